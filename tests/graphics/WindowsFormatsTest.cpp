#include "graphics/TPictureLoader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

// The cross build has neither the toolkit's image-format plugins and SVG module nor the codecs'
// libraries: each of today's formats is refused by name, not taken for a damaged file.
TEST(WindowsFormats, TodaysFormatsAreRefusedAsNotAvailable)
{
    const struct
    {
        const char* Name;
        const char* Format;
    } cases[] = {{"good.webp", "WEBP"}, {"good.tiff", "TIFF"}, {"good.svg", "SVG"},
                 {"good.avif", "AVIF"}, {"good.heic", "HEIC"}, {"good.jxl", "JXL"}};
    for (const auto& c : cases)
    {
        try
        {
            TPictureLoader::Load(std::string(ORVANE_FORMATS_DIR "/") + c.Name, 96);
            ADD_FAILURE() << c.Name << " loaded";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_EQ(std::string(error.what()),
                      std::string("The ") + c.Format + " format is not available in this build");
        }
    }
}
