#include "DesktopTestSupport.h"

#include "wallpaper/desktop/posix/TGSettingsApplier.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace {
std::string Stored(const char* schema, const char* key)
{
    return RunProgram({"gsettings", "get", schema, key});
}
} // namespace

// Read back by another process (gsettings through dconf), twice, so an unchanged old value
// cannot pass; the picture option is reset in between for the same reason.
TEST(GSettingsApplier, EachDesktopStoresThePath)
{
    struct TCase
    {
        TGSettingsApplier Applier;
        const char* Schema;
        std::vector<const char*> Keys;
        bool Uri;
    };
    TCase cases[] = {
        {TGSettingsApplier::Gnome(),
         "org.gnome.desktop.background",
         {"picture-uri", "picture-uri-dark"},
         true},
        {TGSettingsApplier::Cinnamon(), "org.cinnamon.desktop.background", {"picture-uri"}, true},
        {TGSettingsApplier::Mate(), "org.mate.background", {"picture-filename"}, false},
    };
    for (auto& c : cases)
        for (const std::string name : {"first.bmp", "second wall'paper.bmp"})
        {
            const std::string path = "/tmp/orvane test/" + name;
            c.Applier.Apply(TWallpaper::SingleFile(path, {}));
            const std::string expected =
                c.Uri ? (name == "first.bmp" ? "'file:///tmp/orvane%20test/first.bmp'\n"
                                             : "\"file:///tmp/orvane%20test/second%20wall'paper.bmp\"\n")
                      : (name == "first.bmp" ? "'" + path + "'\n" : "\"" + path + "\"\n");
            for (const char* key : c.Keys)
                EXPECT_EQ(Stored(c.Schema, key), expected) << c.Schema << ' ' << key;
            // One bitmap of the whole virtual desktop: each monitor shows its own part.
            EXPECT_EQ(Stored(c.Schema, "picture-options"), "'spanned'\n") << c.Schema;
            RunProgram({"gsettings", "set", c.Schema, "picture-options", "zoom"});
        }
}

// A Latin-1 name: the URI keys get its bytes escaped, the plain-path key a link naming them.
TEST(GSettingsApplier, NameThatIsNotUtf8)
{
    const std::string path = MakeTempFolder() + "/caf\xe9.bmp";
    TGSettingsApplier::Gnome().Apply(TWallpaper::SingleFile(path, {}));
    const std::string uri = Stored("org.gnome.desktop.background", "picture-uri");
    EXPECT_NE(uri.find("/caf%E9.bmp'"), std::string::npos) << uri;
    EXPECT_EQ(Stored("org.gnome.desktop.background", "picture-uri-dark"), uri);

    TGSettingsApplier::Mate().Apply(TWallpaper::SingleFile(path, {}));
    std::string stored = Stored("org.mate.background", "picture-filename");
    ASSERT_GT(stored.size(), 3u);
    stored = stored.substr(1, stored.size() - 3); // the quotes and the line break
    char linked[4096] = {};
    ASSERT_GT(::readlink(stored.c_str(), linked, sizeof linked - 1), 0) << stored;
    EXPECT_EQ(std::string(linked), path);
}

TEST(GSettingsApplier, MissingSchemaOrKeyRaisesInsteadOfAborting)
{
    TGSettingsApplier noSchema("Test", "org.orvane.no.such.schema", "picture-uri", {},
                               TGSettingsApplier::TValueForm::FileUri);
    EXPECT_THROW(noSchema.Apply(TWallpaper::SingleFile("/tmp/a.bmp", {})), std::runtime_error);
    TGSettingsApplier noKey("Test", "org.gnome.desktop.background", "no-such-key", {},
                            TGSettingsApplier::TValueForm::FileUri);
    EXPECT_THROW(noKey.Apply(TWallpaper::SingleFile("/tmp/a.bmp", {})), std::runtime_error);
}

TEST(GSettingsApplier, RelativePathIsRefused)
{
    EXPECT_THROW(TGSettingsApplier::Gnome().Apply(TWallpaper::SingleFile("relative.bmp", {})),
                 std::runtime_error);
}

// dconf without a session bus takes the write and keeps the old value.
TEST(GSettingsApplierNoSessionBus, RefusedWriteIsReported)
{
    try
    {
        TGSettingsApplier::Gnome().Apply(TWallpaper::SingleFile("/tmp/orvane-no-bus.bmp", {}));
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("did not take"), std::string::npos) << e.what();
    }
}
