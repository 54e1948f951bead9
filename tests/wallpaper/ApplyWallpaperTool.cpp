// Writes a solid-coloured wallpaper bitmap and hands it to the running desktop, as one change
// of the program would: the desktop tests start a real desktop around it and read its screen.
//
//   orvane_apply_wallpaper BMP-PATH WIDTH HEIGHT RRGGBB [classic]

#include "utils/AtomicFile.h"
#include "wallpaper/BitmapFile.h"
#include "wallpaper/desktop/CreateWallpaperApplier.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6)
    {
        std::fprintf(stderr, "usage: %s BMP-PATH WIDTH HEIGHT RRGGBB [classic]\n", argv[0]);
        return 2;
    }
    try
    {
        const std::string path = argv[1];
        const auto width = static_cast<std::int32_t>(std::stol(argv[2]));
        const auto height = static_cast<std::int32_t>(std::stol(argv[3]));
        const auto colour = static_cast<std::uint32_t>(std::stoul(argv[4], nullptr, 16));
        const bool classic = argc == 6 && std::string(argv[5]) == "classic";
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                          colour);
        const TBitmapView view{reinterpret_cast<const std::uint8_t*>(pixels.data()), width, height,
                               static_cast<std::size_t>(width) * 4};
        WriteFileAtomically(path, EncodeBitmapFile(view));
        CreateWallpaperApplier(classic)->Apply(TWallpaper::SingleFile(path, view));
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
