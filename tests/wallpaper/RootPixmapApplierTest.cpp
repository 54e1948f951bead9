#include "DesktopTestSupport.h"

#include "wallpaper/desktop/TRootPixmapApplier.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {
// The test's own view of the server: a long-lived connection, as any other client's.
class RootPixmapApplierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FConnection = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(FConnection)) << "no X server";
        FScreen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
        const char name[] = "_XROOTPMAP_ID";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            FConnection, xcb_intern_atom(FConnection, 0, sizeof name - 1, name), nullptr);
        FRootAtom = atom->atom;
        std::free(atom);
    }
    void TearDown() override { xcb_disconnect(FConnection); }

    xcb_pixmap_t RootPixmap()
    {
        auto* reply = xcb_get_property_reply(
            FConnection, xcb_get_property(FConnection, 0, FScreen->root, FRootAtom, XCB_ATOM_PIXMAP, 0, 1),
            nullptr);
        xcb_pixmap_t id = 0;
        if (reply != nullptr && xcb_get_property_value_length(reply) == 4)
            std::memcpy(&id, xcb_get_property_value(reply), 4);
        std::free(reply);
        return id;
    }

    bool PixmapExists(xcb_pixmap_t id)
    {
        xcb_generic_error_t* error = nullptr;
        auto* reply = xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, id), &error);
        std::free(error);
        const bool exists = reply != nullptr;
        std::free(reply);
        return exists;
    }

    // What the screen shows, pixel for pixel, against the picture (the X byte is undefined).
    bool ScreenShows(const TTestPicture& picture)
    {
        auto* image = xcb_get_image_reply(FConnection,
                                          xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FScreen->root,
                                                        0, 0, static_cast<std::uint16_t>(picture.Width),
                                                        static_cast<std::uint16_t>(picture.Height), ~0u),
                                          nullptr);
        if (image == nullptr)
            return false;
        const auto* data = xcb_get_image_data(image);
        bool same = static_cast<std::size_t>(xcb_get_image_data_length(image)) == picture.Pixels.size() * 4;
        for (std::size_t i = 0; same && i < picture.Pixels.size(); ++i)
        {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, data + i * 4, 4);
            same = (pixel & 0xFFFFFFu) == (picture.Pixels[i] & 0xFFFFFFu);
        }
        std::free(image);
        return same;
    }

    xcb_connection_t* FConnection = nullptr;
    xcb_screen_t* FScreen = nullptr;
    xcb_atom_t FRootAtom = 0;
};
} // namespace

// Each change shows its picture and frees the pixmap of the change before, so after any number
// of changes the server holds exactly one wallpaper pixmap.
TEST_F(RootPixmapApplierTest, EveryChangeShowsAndOnePixmapStays)
{
    TRootPixmapApplier applier;
    xcb_pixmap_t previous = 0;
    for (std::uint32_t change = 0; change < 20; ++change)
    {
        const TTestPicture picture(FScreen->width_in_pixels, FScreen->height_in_pixels,
                                   0x102030u + change * 0x050709u);
        applier.Apply("/unused.bmp", picture.View());
        const xcb_pixmap_t current = RootPixmap();
        ASSERT_NE(current, 0u);
        ASSERT_TRUE(PixmapExists(current));
        ASSERT_TRUE(ScreenShows(picture)) << "change " << change;
        if (previous != 0)
        {
            ASSERT_NE(previous, current);
            ASSERT_FALSE(PixmapExists(previous)) << "change " << change << " left the previous pixmap alive";
        }
        previous = current;
    }
}

// A picture that is not the root's size (a second monitor, a stale screen size) still lands
// at the top-left corner, in more than one put-image request when large.
TEST_F(RootPixmapApplierTest, LargeAndOddSizedPictures)
{
    TRootPixmapApplier applier;
    const TTestPicture small(333, 211, 0x00AA5500u);
    applier.Apply("/unused.bmp", small.View());
    EXPECT_TRUE(ScreenShows(small));
    const TTestPicture large(4000, 3000, 0x00336699u); // 48 MB: several requests
    applier.Apply("/unused.bmp", large.View());
    const TTestPicture visible(FScreen->width_in_pixels, FScreen->height_in_pixels, 0x00336699u);
    EXPECT_TRUE(ScreenShows(visible));
}

// The upload ahead of a save shows nothing: when the save fails the applier is dropped and
// the wallpaper stays; once applied the uploaded picture shows.
TEST_F(RootPixmapApplierTest, PreparedPictureShowsOnlyWhenApplied)
{
    const TTestPicture before(FScreen->width_in_pixels, FScreen->height_in_pixels, 0x00224466u);
    TRootPixmapApplier().Apply("/unused.bmp", before.View());
    const xcb_pixmap_t kept = RootPixmap();
    const TTestPicture after(FScreen->width_in_pixels, FScreen->height_in_pixels, 0x00CC8800u);
    {
        TRootPixmapApplier dropped;
        dropped.Prepare(after.View());
    }
    EXPECT_EQ(RootPixmap(), kept);
    EXPECT_TRUE(ScreenShows(before));
    TRootPixmapApplier applier;
    applier.Prepare(after.View());
    EXPECT_TRUE(ScreenShows(before));
    applier.Apply("/unused.bmp", after.View());
    EXPECT_TRUE(ScreenShows(after));
    EXPECT_FALSE(PixmapExists(kept));
}

TEST(RootPixmapApplier, WithoutDisplayRaisesClearError)
{
    const char* saved = std::getenv("DISPLAY");
    const std::string display = saved != nullptr ? saved : "";
    ::unsetenv("DISPLAY");
    const TTestPicture picture(4, 4, 0);
    try
    {
        TRootPixmapApplier().Apply("/unused.bmp", picture.View());
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("DISPLAY"), std::string::npos) << e.what();
    }
    if (!display.empty())
        ::setenv("DISPLAY", display.c_str(), 1);
}
