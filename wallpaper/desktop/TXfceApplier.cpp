/*
 * Points every backdrop XFCE has stored at one bitmap path, through Xfconf on the session bus.
 * LastImageProperties lists the stored properties, Apply writes each of them, and only after the
 * last write does it read them all back, comparing the text with the path. A failure is raised as
 * a runtime_error; one that comes halfway leaves the properties written before it changed.
 */
#include "wallpaper/desktop/TXfceApplier.h"

#include "wallpaper/desktop/GLibHandles.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {
constexpr const char* Service = "org.xfce.Xfconf";
constexpr const char* Object = "/org/xfce/Xfconf";
constexpr const char* Interface = "org.xfce.Xfconf";
constexpr const char* Channel = "xfce4-desktop";

// Every /backdrop/screenN/monitorM/workspaceK/last-image the desktop has stored.
std::vector<std::string> LastImageProperties(GDBusConnection* bus)
{
    std::vector<std::string> properties;
    GError* raw = nullptr;
    // Called directly rather than through CallBus, which would turn the error into plain text
    // before its D-Bus name could be looked at. The call takes over the floating argument tuple,
    // so nothing here releases it.
    TGVariant reply(g_dbus_connection_call_sync(
        bus, Service, Object, Interface, "GetAllProperties", g_variant_new("(ss)", Channel, "/backdrop"),
        G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &raw));
    TGError error(raw);
    if (!reply)
    {
        // An error raised locally, such as a timeout, has no remote name, so this stays null and
        // the failure is raised below.
        TGString name(error ? g_dbus_error_get_remote_error(error.get()) : nullptr);
        if (name && std::string_view(name.get()) == "org.xfce.Xfconf.Error.PropertyNotFound")
            return properties;
        throw std::runtime_error(std::string("Cannot read the XFCE desktop's backdrops: ") +
                                 (error ? error->message : "unknown error"));
    }
    TGVariant all(g_variant_get_child_value(reply.get(), 0));
    GVariantIter iter;
    g_variant_iter_init(&iter, all.get());
    const gchar* name = nullptr;
    GVariant* value = nullptr;
    // "&s" lends a pointer into the reply instead of a copy, so name stays valid after value is
    // released; value is a new reference on each round.
    while (g_variant_iter_next(&iter, "{&sv}", &name, &value))
    {
        g_variant_unref(value);
        const std::string_view property(name);
        constexpr std::string_view suffix = "/last-image";
        if (property.size() > suffix.size() && property.substr(property.size() - suffix.size()) == suffix)
            properties.emplace_back(property);
    }
    return properties;
}
} // namespace

void TXfceApplier::Apply(const std::string& bmpPath, const TBitmapView&)
{
    TGObject<GDBusConnection> bus = SessionBus("XFCE");
    const std::vector<std::string> properties = LastImageProperties(bus.get());
    if (properties.empty())
        throw std::runtime_error("The XFCE desktop has no backdrop to set (no last-image in xfce4-desktop); "
                                 "is xfdesktop running?");

    for (const auto& property : properties)
        CallBus(bus.get(), Service, Object, Interface, "SetProperty",
                g_variant_new("(ssv)", Channel, property.c_str(), g_variant_new_string(bmpPath.c_str())),
                nullptr, "set the XFCE wallpaper " + property);

    for (const auto& property : properties)
    {
        TGVariant reply = CallBus(bus.get(), Service, Object, Interface, "GetProperty",
                                  g_variant_new("(ss)", Channel, property.c_str()), G_VARIANT_TYPE("(v)"),
                                  "read back the XFCE wallpaper " + property);
        // The reply is a tuple holding a variant, so two steps lead to the value. Its type is
        // tested before it is read as a string.
        TGVariant boxed(g_variant_get_child_value(reply.get(), 0));
        TGVariant stored(g_variant_get_variant(boxed.get()));
        if (!g_variant_is_of_type(stored.get(), G_VARIANT_TYPE_STRING) ||
            bmpPath != g_variant_get_string(stored.get(), nullptr))
            throw std::runtime_error("The XFCE desktop did not take the wallpaper (" + property + ").");
    }
}
