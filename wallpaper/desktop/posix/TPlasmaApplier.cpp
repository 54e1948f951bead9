#include "wallpaper/desktop/posix/TPlasmaApplier.h"

#include "wallpaper/desktop/posix/GLibHandles.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {
// A double-quoted script string: everything but plain printable ASCII is escaped, so no path
// can end the literal or change the script. File URIs are ASCII (other bytes are
// percent-encoded), so \x escapes never have to stand for UTF-8.
std::string ScriptString(const std::string& text)
{
    std::string out = "\"";
    for (const char ch : text)
    {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7F && ch != '"' && ch != '\\')
            out += ch;
        else
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out + "\"";
}
} // namespace

std::string TPlasmaApplier::Script(const std::vector<TScreenImage>& screens)
{
    std::string table = "var monitors = [\n";
    std::size_t primary = 0;
    for (std::size_t i = 0; i < screens.size(); ++i)
    {
        const TRect& r = screens[i].Rect;
        table += "  {x: " + std::to_string(r.Left) + ", y: " + std::to_string(r.Top) +
                 ", w: " + std::to_string(r.Right - r.Left) + ", h: " + std::to_string(r.Bottom - r.Top) +
                 ", uri: " + ScriptString(screens[i].FileUri) + "},\n";
        if (screens[i].Primary)
            primary = i;
    }
    table += "];\nvar primary = " + std::to_string(primary) + ";\n";
    // A desktop's screen is matched by its top-left corner (the toolkit keeps it in device
    // pixels), else by the largest overlap; a desktop on no screen gets the primary's picture.
    return table + "function pick(d) {\n"
                   "  if (d.screen < 0) return monitors[primary].uri;\n"
                   "  var g = screenGeometry(d.screen);\n"
                   "  var best = primary, bestArea = 0;\n"
                   "  for (var i = 0; i < monitors.length; i++) {\n"
                   "    var m = monitors[i];\n"
                   "    if (m.x == g.x && m.y == g.y) return m.uri;\n"
                   "    var w = Math.min(m.x + m.w, g.x + g.width) - Math.max(m.x, g.x);\n"
                   "    var h = Math.min(m.y + m.h, g.y + g.height) - Math.max(m.y, g.y);\n"
                   "    if (w > 0 && h > 0 && w * h > bestArea) { best = i; bestArea = w * h; }\n"
                   "  }\n"
                   "  return monitors[best].uri;\n"
                   "}\n"
                   "var all = desktops();\n"
                   "for (var i = 0; i < all.length; i++) {\n"
                   "  var d = all[i];\n"
                   "  var uri = pick(d);\n"
                   "  d.wallpaperPlugin = \"org.kde.image\";\n"
                   "  d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
                   "  d.writeConfig(\"Image\", \"\");\n"
                   "  d.writeConfig(\"Image\", uri);\n"
                   "  print(d.readConfig(\"Image\") == uri ? \"ok\\n\" : \"refused\\n\");\n"
                   "}\n";
}

void TPlasmaApplier::Apply(const TWallpaper& wallpaper)
{
    std::vector<TScreenImage> screens;
    for (const auto& monitor : wallpaper.Monitors)
    {
        GError* raw = nullptr;
        TGString uri(g_filename_to_uri(monitor.Path.c_str(), nullptr, &raw));
        TGError uriError(raw);
        if (!uri)
            throw std::runtime_error(
                "The wallpaper path \"" + monitor.Path +
                "\" cannot be given to Plasma: " + (uriError ? uriError->message : "not an absolute path"));
        screens.push_back({monitor.Monitor.Rect, monitor.Monitor.Primary, uri.get()});
    }
    if (screens.empty())
        throw std::runtime_error("There is no screen to set the KDE Plasma wallpaper for.");

    TGObject<GDBusConnection> bus = SessionBus("KDE Plasma");
    TGVariant reply =
        CallBus(bus.get(), "org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript",
                g_variant_new("(s)", Script(screens).c_str()), nullptr, "set the KDE Plasma wallpaper");

    // Newer shells return the printed lines, empty when the script found no desktop; older ones
    // return no string and print elsewhere, where the call's success is all there is to go by.
    std::string printed;
    if (g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(s)")))
    {
        const gchar* text = nullptr;
        g_variant_get(reply.get(), "(&s)", &text);
        printed = text;
    }
    if (printed.find("refused") != std::string::npos)
        throw std::runtime_error("The KDE Plasma desktop did not take the wallpaper.");
    if (printed.empty() && g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(s)")))
        throw std::runtime_error("The KDE Plasma shell has no desktop to set the wallpaper on.");
}
