// Drives GNOME Shell on Wayland for the desktop test as a remote desktop client does: keys go
// through a remote desktop session of the compositor's, screenshots and the window list come
// from the shell. A session lives as long as the connection that made it, so this tool stays
// and takes one command a line on standard input, answering each with one line ("ok ..." or
// "error: ...").
//
//   keys KEY...   xdotool's names: alt+f, ctrl+q, Down, Right, Return, a letter
//   shot PATH     a PNG of the whole screen
//   focused       "ok WIDTH HEIGHT TITLE" of the window with the keyboard focus
//
//   orvane_gnome_remote

#include <gio/gio.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
const char* const RemoteDesktop = "org.gnome.Mutter.RemoteDesktop";

// The shell takes screenshots and lists windows only for callers that own one of a few names:
// the screenshot program's and the desktop portal's are among them. The test's bus has neither.
const char* const ScreenshotOwner = "org.gnome.Screenshot";
const char* const IntrospectOwner = "org.freedesktop.impl.portal.desktop.gnome";

GVariant* Call(GDBusConnection* bus, const char* destination, const char* path, const char* interface,
               const char* method, GVariant* arguments)
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, destination, path, interface, method, arguments,
                                                  nullptr, G_DBUS_CALL_FLAGS_NONE, 20000, nullptr, &error);
    if (reply == nullptr)
    {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error(std::string(method) + ": " + message);
    }
    return reply;
}

std::uint32_t Keysym(const std::string& name)
{
    static const std::map<std::string, std::uint32_t> named{
        {"alt", 0xffe9},   {"ctrl", 0xffe3}, {"shift", 0xffe1},  {"Down", 0xff54},   {"Up", 0xff52},
        {"Right", 0xff53}, {"Left", 0xff51}, {"Return", 0xff0d}, {"Escape", 0xff1b}, {"Tab", 0xff09},
    };
    if (const auto it = named.find(name); it != named.end())
        return it->second;
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<std::uint32_t>(name[0]); // Latin letters are their own keysyms
    throw std::runtime_error("unknown key " + name);
}

class TRemote
{
public:
    TRemote()
    {
        GError* error = nullptr;
        FBus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (FBus == nullptr)
            throw std::runtime_error(error->message);
        for (const char* name : {ScreenshotOwner, IntrospectOwner})
            g_variant_unref(Call(FBus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", name, 4u)));
        GVariant* session = Call(FBus, RemoteDesktop, "/org/gnome/Mutter/RemoteDesktop", RemoteDesktop,
                                 "CreateSession", nullptr);
        const gchar* path = nullptr;
        g_variant_get(session, "(&o)", &path);
        FSession = path;
        g_variant_unref(session);
        g_variant_unref(Call(FBus, RemoteDesktop, FSession.c_str(), "org.gnome.Mutter.RemoteDesktop.Session",
                             "Start", nullptr));
        // The session's keyboard joins the seat with its first key: a Shift now, so that a
        // program started later finds a keyboard at once and misses no key.
        Key("shift");
    }
    ~TRemote() { g_object_unref(FBus); }
    TRemote(const TRemote&) = delete;
    TRemote& operator=(const TRemote&) = delete;

    // "alt+f": the modifier held around the key.
    void Key(const std::string& combination)
    {
        std::vector<std::uint32_t> keys;
        std::istringstream parts(combination);
        for (std::string part; std::getline(parts, part, '+');)
            keys.push_back(Keysym(part));
        for (const std::uint32_t key : keys)
            Send(key, true);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            Send(*it, false);
    }

    void Shot(const std::string& path)
    {
        GVariant* reply = Call(FBus, "org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                               "org.gnome.Shell.Screenshot", "Screenshot",
                               g_variant_new("(bbs)", FALSE, FALSE, path.c_str()));
        gboolean done = FALSE;
        const gchar* written = nullptr;
        g_variant_get(reply, "(b&s)", &done, &written);
        g_variant_unref(reply);
        if (!done)
            throw std::runtime_error("the shell took no screenshot");
    }

    std::string Focused()
    {
        GVariant* reply = Call(FBus, "org.gnome.Shell", "/org/gnome/Shell/Introspect",
                               "org.gnome.Shell.Introspect", "GetWindows", nullptr);
        GVariantIter* windows = nullptr;
        g_variant_get(reply, "(a{ta{sv}})", &windows);
        std::string found;
        guint64 id = 0;
        GVariant* properties = nullptr;
        while (found.empty() && g_variant_iter_next(windows, "{t@a{sv}}", &id, &properties))
        {
            gboolean focused = FALSE;
            const gchar* title = nullptr;
            guint32 width = 0;
            guint32 height = 0;
            if (g_variant_lookup(properties, "has-focus", "b", &focused) && focused &&
                g_variant_lookup(properties, "title", "&s", &title))
            {
                g_variant_lookup(properties, "width", "u", &width);
                g_variant_lookup(properties, "height", "u", &height);
                found = std::to_string(width) + " " + std::to_string(height) + " " + title;
            }
            g_variant_unref(properties);
        }
        g_variant_iter_free(windows);
        g_variant_unref(reply);
        if (found.empty())
            throw std::runtime_error("no window has the focus");
        return found;
    }

private:
    void Send(std::uint32_t keysym, bool pressed)
    {
        g_variant_unref(Call(FBus, RemoteDesktop, FSession.c_str(), "org.gnome.Mutter.RemoteDesktop.Session",
                             "NotifyKeyboardKeysym", g_variant_new("(ub)", keysym, pressed)));
    }

    GDBusConnection* FBus = nullptr;
    std::string FSession;
};
} // namespace

int main()
{
    try
    {
        TRemote remote;
        std::cout << "ready" << std::endl;
        for (std::string line; std::getline(std::cin, line);)
        {
            std::istringstream words(line);
            std::string command;
            words >> command;
            try
            {
                std::string answer;
                if (command == "keys")
                    for (std::string key; words >> key;)
                        remote.Key(key);
                else if (command == "shot")
                {
                    std::string path;
                    std::getline(words >> std::ws, path);
                    remote.Shot(path);
                }
                else if (command == "focused")
                    answer = " " + remote.Focused();
                else
                    throw std::runtime_error("unknown command " + command);
                std::cout << "ok" << answer << std::endl;
            }
            catch (const std::exception& e)
            {
                std::cout << "error: " << e.what() << std::endl;
            }
        }
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
