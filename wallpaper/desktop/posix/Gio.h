#pragma once

#include <gio/gio.h>

// The calls into GIO and GObject that the desktop appliers make. The libraries are opened at the
// first call: most desktops take their wallpaper without them, and linked they would be loaded at
// every start of the program (over a megabyte and part of its start-up). GLib itself is the
// toolkit's and linked as usual.
struct TGio
{
    decltype(&g_object_unref) ObjectUnref;
    decltype(&g_io_error_quark) IoErrorQuark;
    decltype(&g_bus_get_sync) BusGetSync;
    decltype(&g_dbus_connection_call_sync) DbusConnectionCallSync;
    decltype(&g_dbus_error_get_remote_error) DbusErrorGetRemoteError;
    decltype(&g_settings_schema_source_get_default) SettingsSchemaSourceGetDefault;
    decltype(&g_settings_schema_source_lookup) SettingsSchemaSourceLookup;
    decltype(&g_settings_schema_has_key) SettingsSchemaHasKey;
    decltype(&g_settings_schema_unref) SettingsSchemaUnref;
    decltype(&g_settings_new_full) SettingsNewFull;
    decltype(&g_settings_get_string) SettingsGetString;
    decltype(&g_settings_set_string) SettingsSetString;
    decltype(&g_settings_is_writable) SettingsIsWritable;
    decltype(&g_settings_delay) SettingsDelay;
    decltype(&g_settings_apply) SettingsApply;
    decltype(&g_settings_sync) SettingsSync;
};

// GIO's calls, the library opened at the first; raises where it cannot be opened.
const TGio& Gio();
