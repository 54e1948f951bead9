#include "wallpaper/desktop/posix/TGSettingsApplier.h"

#include "wallpaper/desktop/posix/GLibHandles.h"
#include "wallpaper/desktop/posix/WallpaperAlias.h"

#include <unistd.h>

#include <stdexcept>
#include <utility>

TGSettingsApplier::TGSettingsApplier(std::string desktopName, std::string schemaId, std::string requiredKey,
                                     std::vector<std::string> optionalKeys, TValueForm form,
                                     bool newNameEachChange)
    : FDesktopName(std::move(desktopName)), FSchemaId(std::move(schemaId)),
      FRequiredKey(std::move(requiredKey)), FOptionalKeys(std::move(optionalKeys)), FForm(form),
      FNewNameEachChange(newNameEachChange)
{}

// The dark variant is an optional key, so a schema without it still works.
TGSettingsApplier TGSettingsApplier::Gnome()
{
    return {
        "GNOME", "org.gnome.desktop.background", "picture-uri", {"picture-uri-dark"}, TValueForm::FileUri};
}

TGSettingsApplier TGSettingsApplier::Cinnamon()
{
    return {"Cinnamon", "org.cinnamon.desktop.background", "picture-uri", {}, TValueForm::FileUri};
}

TGSettingsApplier TGSettingsApplier::Budgie()
{
    return {
        "Budgie", "org.gnome.desktop.background", "picture-uri", {"picture-uri-dark"}, TValueForm::FileUri,
        true};
}

// Takes the path itself, not a URI, which brings in the UTF-8 check in Apply.
TGSettingsApplier TGSettingsApplier::Mate()
{
    return {"MATE", "org.mate.background", "picture-filename", {}, TValueForm::PlainPath};
}

namespace {
constexpr char OptionsKey[] = "picture-options";
constexpr char Spanned[] = "spanned";
} // namespace

void TGSettingsApplier::Apply(const TWallpaper& wallpaper)
{
    const std::string& bmpPath = wallpaper.Path;
    const TGio& gio = Gio();
    GSettingsSchemaSource* source = gio.SettingsSchemaSourceGetDefault();
    TGSchema schema(source ? gio.SettingsSchemaSourceLookup(source, FSchemaId.c_str(), TRUE) : nullptr);
    // A missing schema or key aborts the process inside GSettings: ask first.
    if (!schema || !gio.SettingsSchemaHasKey(schema.get(), FRequiredKey.c_str()))
        throw std::runtime_error("The " + FDesktopName + " wallpaper setting (" + FSchemaId + " " +
                                 FRequiredKey + ") is not installed.");

    std::string value = bmpPath;
    if (FForm == TValueForm::FileUri)
    {
        std::string named = bmpPath;
        if (FNewNameEachChange)
        {
            // A name the desktop has never shown (it keeps pictures by name): the link after the
            // one shown now, which stays while the desktop may still fade from it; the one
            // before it goes.
            TGObject<GSettings> current(gio.SettingsNewFull(schema.get(), nullptr, nullptr));
            TGString shown(gio.SettingsGetString(current.get(), FRequiredKey.c_str()));
            TGString shownFile(g_filename_from_uri(shown.get(), nullptr, nullptr));
            const std::size_t shownIndex = shownFile ? WallpaperAliasIndex(shownFile.get()) : 0;
            named = WallpaperAlias(bmpPath, FDesktopName, shownIndex + 1);
            if (shownIndex > 1)
                ::unlink(WallpaperAliasPath(shownIndex - 1).c_str());
        }
        GError* raw = nullptr;
        TGString uri(g_filename_to_uri(named.c_str(), nullptr, &raw));
        TGError error(raw);
        if (!uri)
            throw std::runtime_error("The wallpaper path \"" + bmpPath + "\" cannot be given to " +
                                     FDesktopName + ": " + (error ? error->message : "not an absolute path"));
        value = uri.get();
    }
    else if (!g_utf8_validate(bmpPath.data(), static_cast<gssize>(bmpPath.size()), nullptr))
    {
        // A plain-path key holds UTF-8 only: other bytes go by a link of a plain name.
        value = WallpaperAlias(bmpPath, FDesktopName);
    }

    std::vector<std::pair<std::string, std::string>> keys{{FRequiredKey, value}};
    for (const auto& key : FOptionalKeys)
        if (gio.SettingsSchemaHasKey(schema.get(), key.c_str()))
            keys.emplace_back(key, value);
    if (gio.SettingsSchemaHasKey(schema.get(), OptionsKey))
        keys.emplace_back(OptionsKey, Spanned);

    {
        TGObject<GSettings> settings(gio.SettingsNewFull(schema.get(), nullptr, nullptr));
        // One change for the desktop: the new picture never shows with the old option.
        gio.SettingsDelay(settings.get());
        for (const auto& [key, text] : keys)
            if (!gio.SettingsIsWritable(settings.get(), key.c_str()) ||
                !gio.SettingsSetString(settings.get(), key.c_str(), text.c_str()))
                throw std::runtime_error("The " + FDesktopName + " setting " + key + " is not writable.");
        gio.SettingsApply(settings.get());
        gio.SettingsSync();
    }

    // The backend accepts a write it cannot store (dconf without a session bus keeps the old
    // value): only a fresh read tells whether the desktop got it.
    TGObject<GSettings> check(gio.SettingsNewFull(schema.get(), nullptr, nullptr));
    for (const auto& [key, text] : keys)
    {
        TGString stored(gio.SettingsGetString(check.get(), key.c_str()));
        if (text != stored.get())
            throw std::runtime_error("The " + FDesktopName + " desktop did not take the wallpaper (" +
                                     FSchemaId + " " + key + " still reads \"" + stored.get() + "\").");
    }
}
