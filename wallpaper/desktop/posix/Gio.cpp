/*
 * Fills the table of GIO calls at run time instead of linking the library. The first use opens the
 * library and looks up every entry by name, and one failure raises an error, so callers get a
 * complete table or none.
 */
#include "wallpaper/desktop/posix/Gio.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace {

constexpr char Library[] = "libgio-2.0.so.0";

// T is deduced from the table's field, so the cast takes the type that GIO's header declares. The
// name is not checked against that field: a mismatched pair would compile.
template <typename T> void Resolve(void* library, const char* name, T& call)
{
    call = reinterpret_cast<T>(dlsym(library, name));
    if (call == nullptr)
        throw std::runtime_error(std::string("The desktop's settings cannot be reached: ") + Library +
                                 " lacks " + name + ".");
}

TGio Open()
{
    // RTLD_NOW binds the library's own symbols at once, so a broken installation fails here and
    // not in a later call.
    void* library = dlopen(Library, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        // Read once and kept, because dlerror clears its message when asked.
        const char* reason = dlerror();
        throw std::runtime_error(std::string("The desktop's settings cannot be reached: ") +
                                 (reason != nullptr ? reason : Library));
    }
    // Fields start as null: one added to TGio needs its Resolve line here, or calling it crashes.
    TGio gio{};
    Resolve(library, "g_object_unref", gio.ObjectUnref);
    Resolve(library, "g_io_error_quark", gio.IoErrorQuark);
    Resolve(library, "g_bus_get_sync", gio.BusGetSync);
    Resolve(library, "g_dbus_connection_call_sync", gio.DbusConnectionCallSync);
    Resolve(library, "g_dbus_error_get_remote_error", gio.DbusErrorGetRemoteError);
    Resolve(library, "g_settings_schema_source_get_default", gio.SettingsSchemaSourceGetDefault);
    Resolve(library, "g_settings_schema_source_lookup", gio.SettingsSchemaSourceLookup);
    Resolve(library, "g_settings_schema_has_key", gio.SettingsSchemaHasKey);
    Resolve(library, "g_settings_schema_unref", gio.SettingsSchemaUnref);
    Resolve(library, "g_settings_new_full", gio.SettingsNewFull);
    Resolve(library, "g_settings_get_string", gio.SettingsGetString);
    Resolve(library, "g_settings_set_string", gio.SettingsSetString);
    Resolve(library, "g_settings_is_writable", gio.SettingsIsWritable);
    Resolve(library, "g_settings_delay", gio.SettingsDelay);
    Resolve(library, "g_settings_apply", gio.SettingsApply);
    Resolve(library, "g_settings_sync", gio.SettingsSync);
    return gio;
}

} // namespace

const TGio& Gio()
{
    // Opened once for the process's life; a failed opening is tried again at the next call.
    static const TGio gio = Open();
    // Threads that arrive together at the first call wait for one opening, as the language
    // guarantees for local statics.
    return gio;
}
