/*
 * Points XFCE's desktop at new picture files by rewriting properties its settings daemon already
 * holds. Apply lists the backdrops, picks a file for each through PathFor, moves spanning styles
 * to zoom, writes the images and finally reads each one back. The property and path vectors run in
 * parallel, so index i means the same backdrop in the write and read-back loops. Only properties
 * found in the listing are written; with no last-image among them Apply raises.
 */
#include "wallpaper/desktop/posix/TXfceApplier.h"

#include "wallpaper/desktop/posix/GLibHandles.h"
#include "wallpaper/desktop/posix/WallpaperAlias.h"

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {
constexpr const char* Service = "org.xfce.Xfconf";
constexpr const char* Object = "/org/xfce/Xfconf";
constexpr const char* Interface = "org.xfce.Xfconf";
constexpr const char* Channel = "xfce4-desktop";

// xfdesktop's image style that stretches one picture over every monitor.
constexpr gint32 SpanningStyle = 6;
constexpr gint32 ZoomedStyle = 5;

struct TBackdrops
{
    std::vector<std::string> LastImages; // every /backdrop/screenN/monitorM/workspaceK/last-image
    std::vector<std::string> Spanning;   // their image-style properties that span the monitors
};

bool EndsWith(std::string_view text, std::string_view suffix)
{
    // The strict comparison keeps the unsigned subtraction from wrapping, and a text that is
    // nothing but the suffix does not match.
    return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

TBackdrops Backdrops(GDBusConnection* bus)
{
    TBackdrops backdrops;
    GError* raw = nullptr;
    TGVariant reply(Gio().DbusConnectionCallSync(
        bus, Service, Object, Interface, "GetAllProperties", g_variant_new("(ss)", Channel, "/backdrop"),
        G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NONE, BusCallTimeoutMs, nullptr, &raw));
    TGError error(raw);
    if (!reply)
    {
        // The error name is null when the failure did not come from the remote side.
        // PropertyNotFound gives empty lists, which Apply reports in its own words; other errors
        // raise here with their text.
        TGString name(error ? Gio().DbusErrorGetRemoteError(error.get()) : nullptr);
        if (name && std::string_view(name.get()) == "org.xfce.Xfconf.Error.PropertyNotFound")
            return backdrops;
        throw std::runtime_error("Cannot read the XFCE desktop's backdrops: " + BusErrorText(error.get()));
    }
    TGVariant all(g_variant_get_child_value(reply.get(), 0));
    GVariantIter iter;
    g_variant_iter_init(&iter, all.get());
    const gchar* name = nullptr;
    GVariant* item = nullptr;
    while (g_variant_iter_next(&iter, "{&sv}", &name, &item))
    {
        // g_variant_iter_next hands over a reference to each value, which this handle releases
        // every turn. The name is only lent by the container, so the lists below store copies of
        // it.
        const TGVariant value(item);
        const std::string_view property(name);
        if (EndsWith(property, "/last-image"))
            backdrops.LastImages.emplace_back(property);
        else if (EndsWith(property, "/image-style") &&
                 g_variant_is_of_type(value.get(), G_VARIANT_TYPE_INT32) &&
                 g_variant_get_int32(value.get()) == SpanningStyle)
            backdrops.Spanning.emplace_back(property);
    }
    return backdrops;
}
} // namespace

// Takes the text between "/monitor" and the next slash:
// /backdrop/screen0/monitorDP-1/workspace0/last-image gives "DP-1". Without a further slash the
// rest of the string is the name, and without the monitor part the result is empty.
std::string TXfceApplier::MonitorOf(const std::string& property)
{
    constexpr std::string_view MonitorPart = "/monitor";
    const auto start = property.find(MonitorPart);
    if (start == std::string::npos)
        return {};
    const auto from = start + MonitorPart.size();
    const auto end = property.find('/', from);
    return property.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::string TXfceApplier::PathFor(const std::string& property, const TWallpaper& wallpaper)
{
    const std::string name = MonitorOf(property);
    const TMonitorWallpaper* primary = nullptr;
    for (const auto& monitor : wallpaper.Monitors)
    {
        // An unnamed monitor must not match here: MonitorOf returns an empty name for a property
        // without a monitor part, and the two empty strings would compare equal.
        if (!monitor.Monitor.Name.empty() && monitor.Monitor.Name == name)
            return monitor.Path;
        // Only remembered, not returned, since a later monitor may still match by name.
        if (monitor.Monitor.Primary)
            primary = &monitor;
    }
    // A monitor the layout does not know (gone, or named the old way by number) shows the
    // primary's picture until it is back in the layout.
    if (primary == nullptr)
        throw std::runtime_error("There is no screen to set the XFCE wallpaper for.");
    return primary->Path;
}

void TXfceApplier::Apply(const TWallpaper& wallpaper)
{
    TGObject<GDBusConnection> bus = SessionBus("XFCE");
    const TBackdrops backdrops = Backdrops(bus.get());
    const std::vector<std::string>& properties = backdrops.LastImages;
    if (properties.empty())
        throw std::runtime_error("The XFCE desktop has no backdrop to set (no last-image in xfce4-desktop); "
                                 "is xfdesktop running?");

    // The desktop stores UTF-8 strings: a name of other bytes goes by a link of a plain name, one
    // link for each such file.
    std::vector<std::string> paths;
    // Keyed by the original path, because several workspaces of one monitor bring the same file:
    // four of them share one link instead of asking for four.
    std::map<std::string, std::string> aliases;
    for (const auto& property : properties)
    {
        // Every path is settled before the first property is written, so a layout without a
        // fitting monitor raises while the settings are still untouched.
        const std::string path = PathFor(property, wallpaper);
        if (g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr))
            paths.push_back(path);
        else
        {
            auto alias = aliases.find(path);
            // The size is taken before the insertion, so the first aliased file gets index 0 and
            // the next different one index 1.
            if (alias == aliases.end())
                alias = aliases.emplace(path, WallpaperAlias(path, "XFCE", aliases.size())).first;
            paths.push_back(alias->second);
        }
    }
    // Each monitor's file is made for that monitor alone: spread over all of them it would be cut.
    for (const auto& style : backdrops.Spanning)
        CallBus(bus.get(), Service, Object, Interface, "SetProperty",
                g_variant_new("(ssv)", Channel, style.c_str(), g_variant_new_int32(ZoomedStyle)), nullptr,
                "set the XFCE image style " + style);
    for (std::size_t i = 0; i < properties.size(); ++i)
        CallBus(
            bus.get(), Service, Object, Interface, "SetProperty",
            g_variant_new("(ssv)", Channel, properties[i].c_str(), g_variant_new_string(paths[i].c_str())),
            nullptr, "set the XFCE wallpaper " + properties[i]);

    // The read-back starts once all writes are done and compares with the path that was sent,
    // which is the link's where one stands in.
    for (std::size_t i = 0; i < properties.size(); ++i)
    {
        TGVariant reply = CallBus(bus.get(), Service, Object, Interface, "GetProperty",
                                  g_variant_new("(ss)", Channel, properties[i].c_str()),
                                  G_VARIANT_TYPE("(v)"), "read back the XFCE wallpaper " + properties[i]);
        // The reply is a tuple holding a variant, so two steps are needed: child 0 is the box, and
        // opening it gives the stored value.
        TGVariant boxed(g_variant_get_child_value(reply.get(), 0));
        TGVariant stored(g_variant_get_variant(boxed.get()));
        // The type is tested first because g_variant_get_string demands a string value; a property
        // that now holds another type counts as not taken.
        if (!g_variant_is_of_type(stored.get(), G_VARIANT_TYPE_STRING) ||
            paths[i] != g_variant_get_string(stored.get(), nullptr))
            throw std::runtime_error("The XFCE desktop did not take the wallpaper (" + properties[i] + ").");
    }
}
