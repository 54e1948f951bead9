#pragma once

#include "wallpaper/desktop/TWallpaperApplier.h"

#include <string>
#include <vector>

// Desktops that keep their wallpaper in GSettings: GNOME and its relatives (picture-uri and,
// where the schema has it, picture-uri-dark as file URIs), Cinnamon (picture-uri) and MATE
// (picture-filename, a plain path). The picture is one bitmap of the whole virtual desktop, so
// picture-options is set to spanned: each monitor shows its own part of it. Budgie draws GNOME's
// keys but keeps each picture it has shown by name: every change names the file through a link
// of a new name.
class TGSettingsApplier final : public TWallpaperApplier
{
public:
    enum class TValueForm
    {
        FileUri,
        PlainPath,
    };

    // `requiredKey` must exist in the schema; `optionalKeys` are set where the schema has them.
    TGSettingsApplier(std::string desktopName, std::string schemaId, std::string requiredKey,
                      std::vector<std::string> optionalKeys, TValueForm form, bool newNameEachChange = false);

    static TGSettingsApplier Gnome();
    static TGSettingsApplier Cinnamon();
    static TGSettingsApplier Mate();
    static TGSettingsApplier Budgie();

    bool KeepsWallpaper() const override { return true; }
    void Apply(const TWallpaper& wallpaper) override;

private:
    std::string FDesktopName;
    std::string FSchemaId;
    std::string FRequiredKey;
    std::vector<std::string> FOptionalKeys;
    TValueForm FForm;
    bool FNewNameEachChange;
};
