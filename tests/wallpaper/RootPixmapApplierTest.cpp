#include "DesktopTestSupport.h"

#include "wallpaper/desktop/posix/TRootPixmapApplier.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {
class RootPixmapApplierTest : public ::testing::Test
{
protected:
    xcb_pixmap_t RootPixmap() { return FView.RootPixmap(); }
    bool PixmapExists(xcb_pixmap_t id) { return FView.PixmapExists(id); }

    // What the screen shows, pixel for pixel, against the picture (the X byte is undefined).
    bool ScreenShows(const TTestPicture& picture)
    {
        const std::vector<std::uint32_t> shown = FView.Shown(0, 0, picture.Width, picture.Height);
        bool same = shown.size() == picture.Pixels.size();
        for (std::size_t i = 0; same && i < shown.size(); ++i)
            same = shown[i] == (picture.Pixels[i] & 0xFFFFFFu);
        return same;
    }

    TRootWindowView FView;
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
        const TTestPicture picture(FView.Width(), FView.Height(), 0x102030u + change * 0x050709u);
        applier.Apply(TWallpaper::SingleFile("/unused.bmp", picture.View()));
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
    applier.Apply(TWallpaper::SingleFile("/unused.bmp", small.View()));
    EXPECT_TRUE(ScreenShows(small));
    const TTestPicture large(4000, 3000, 0x00336699u); // 48 MB: several requests
    applier.Apply(TWallpaper::SingleFile("/unused.bmp", large.View()));
    const TTestPicture visible(FView.Width(), FView.Height(), 0x00336699u);
    EXPECT_TRUE(ScreenShows(visible));
}

// The upload ahead of a save shows nothing: when the save fails the applier is dropped and
// the wallpaper stays; once applied the uploaded picture shows.
TEST_F(RootPixmapApplierTest, PreparedPictureShowsOnlyWhenApplied)
{
    const TTestPicture before(FView.Width(), FView.Height(), 0x00224466u);
    TRootPixmapApplier().Apply(TWallpaper::SingleFile("/unused.bmp", before.View()));
    const xcb_pixmap_t kept = RootPixmap();
    const TTestPicture after(FView.Width(), FView.Height(), 0x00CC8800u);
    {
        TRootPixmapApplier dropped;
        dropped.Prepare(TWallpaper::SingleFile("/unused.bmp", after.View()));
    }
    EXPECT_EQ(RootPixmap(), kept);
    EXPECT_TRUE(ScreenShows(before));
    TRootPixmapApplier applier;
    applier.Prepare(TWallpaper::SingleFile("/unused.bmp", after.View()));
    EXPECT_TRUE(ScreenShows(before));
    applier.Apply(TWallpaper::SingleFile("/unused.bmp", after.View()));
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
        TRootPixmapApplier().Apply(TWallpaper::SingleFile("/unused.bmp", picture.View()));
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("DISPLAY"), std::string::npos) << e.what();
    }
    if (!display.empty())
        ::setenv("DISPLAY", display.c_str(), 1);
}
