#include "wallpaper/desktop/TPlasmaApplier.h"

#include "wallpaper/desktop/GLibHandles.h"

#include <cstdio>
#include <stdexcept>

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

std::string TPlasmaApplier::Script(const std::string& fileUri)
{
    return "var uri = " + ScriptString(fileUri) +
           ";\n"
           "var all = desktops();\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "  var d = all[i];\n"
           "  d.wallpaperPlugin = \"org.kde.image\";\n"
           "  d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "  d.writeConfig(\"Image\", \"\");\n"
           "  d.writeConfig(\"Image\", uri);\n"
           "  print(d.readConfig(\"Image\") == uri ? \"ok\\n\" : \"refused\\n\");\n"
           "}\n";
}

void TPlasmaApplier::Apply(const std::string& bmpPath, const TBitmapView&)
{
    GError* raw = nullptr;
    TGString uri(g_filename_to_uri(bmpPath.c_str(), nullptr, &raw));
    TGError uriError(raw);
    if (!uri)
        throw std::runtime_error("The wallpaper path \"" + bmpPath + "\" cannot be given to Plasma: " +
                                 (uriError ? uriError->message : "not an absolute path"));

    TGObject<GDBusConnection> bus = SessionBus("KDE Plasma");
    TGVariant reply =
        CallBus(bus.get(), "org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript",
                g_variant_new("(s)", Script(uri.get()).c_str()), nullptr, "set the KDE Plasma wallpaper");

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
