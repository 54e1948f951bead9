// Takes a name on the session bus and stops itself: a desktop service that has hung while it
// holds its name. Prints "owned" once the bus has given it the name.
#include <gio/gio.h>
#include <signal.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    GVariant* reply = bus == nullptr
                          ? nullptr
                          : g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                        "org.freedesktop.DBus", "RequestName",
                                                        g_variant_new("(su)", argv[1], 0u), nullptr,
                                                        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply == nullptr)
        return 1;
    std::puts("owned");
    std::fflush(stdout);
    raise(SIGSTOP);
    return 0;
}
