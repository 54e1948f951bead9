#pragma once

#include "wallpaper/desktop/posix/Gio.h"

#include <memory>
#include <stdexcept>
#include <string>

// Owning handles for the GLib objects the desktop appliers use, so every path out of a call,
// also a raised one, releases them.
struct TGObjectUnref
{
    void operator()(gpointer p) const { Gio().ObjectUnref(p); }
};
struct TGVariantUnref
{
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
struct TGErrorFree
{
    void operator()(GError* e) const { g_error_free(e); }
};
struct TGFree
{
    void operator()(gpointer p) const { g_free(p); }
};
struct TGSchemaUnref
{
    void operator()(GSettingsSchema* s) const { Gio().SettingsSchemaUnref(s); }
};

template <typename T> using TGObject = std::unique_ptr<T, TGObjectUnref>;
using TGVariant = std::unique_ptr<GVariant, TGVariantUnref>;
using TGError = std::unique_ptr<GError, TGErrorFree>;
using TGString = std::unique_ptr<gchar, TGFree>;
using TGSchema = std::unique_ptr<GSettingsSchema, TGSchemaUnref>;

// The session bus, or an error that says what the desktop needs it for.
inline TGObject<GDBusConnection> SessionBus(const std::string& desktop)
{
    GError* raw = nullptr;
    TGObject<GDBusConnection> bus(Gio().BusGetSync(G_BUS_TYPE_SESSION, nullptr, &raw));
    TGError error(raw);
    if (!bus)
        throw std::runtime_error("Cannot reach the session bus to set the " + desktop +
                                 " wallpaper: " + (error ? error->message : "unknown error"));
    return bus;
}

// How long a desktop service may take to answer one call: a busy one answers well within it,
// a hung one is reported while the user still waits for the change.
constexpr int BusCallTimeoutMs = 5000;

// The reason a call failed, in the user's words where the service did not answer at all.
inline std::string BusErrorText(const GError* error)
{
    if (error != nullptr && g_error_matches(error, Gio().IoErrorQuark(), G_IO_ERROR_TIMED_OUT))
        return "the desktop did not answer within " + std::to_string(BusCallTimeoutMs / 1000) + " seconds";
    return error != nullptr ? error->message : "unknown error";
}

// A synchronous method call on the session bus; raises with the service's own message.
inline TGVariant CallBus(GDBusConnection* bus, const char* service, const char* object, const char* interface,
                         const char* method, GVariant* arguments, const GVariantType* replyType,
                         const std::string& what)
{
    GError* raw = nullptr;
    TGVariant reply(Gio().DbusConnectionCallSync(bus, service, object, interface, method, arguments,
                                                 replyType, G_DBUS_CALL_FLAGS_NONE, BusCallTimeoutMs, nullptr,
                                                 &raw));
    TGError error(raw);
    if (!reply)
        throw std::runtime_error("Cannot " + what + ": " + BusErrorText(error.get()));
    return reply;
}
