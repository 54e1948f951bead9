// One change of the program for the real-desktop tests: a picture of two halves (LEFT and RIGHT,
// 400 x 300) fitted proportionally to each monitor the toolkit reports, on BG, written beside
// TEMP-FILE and handed to the running desktop. The tests read each monitor back from the screen.
// With "each" every monitor gets a picture of its own: the second from the left (and every other
// one after it) the picture with its halves swapped.
//
//   orvane_apply_wallpaper TEMP-FILE LEFT RIGHT BG [classic] [each]     (colours as RRGGBB)

#include "settings/TSettings.h"
#include "wallpaper/CurrentMonitorLayout.h"
#include "wallpaper/EachMonitorOrder.h"
#include "wallpaper/TWallpaperChanger.h"
#include "wallpaper/desktop/CreateWallpaperApplier.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {
QRgb Colour(const char* text)
{
    return 0xFF000000u | static_cast<QRgb>(std::stoul(text, nullptr, 16));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || argc > 7)
    {
        std::fprintf(stderr, "usage: %s TEMP-FILE LEFT RIGHT BG [classic] [each]\n", argv[0]);
        return 2;
    }
    bool classic = false, each = false;
    for (int k = 5; k < argc; ++k)
    {
        classic = classic || std::string(argv[k]) == "classic";
        each = each || std::string(argv[k]) == "each";
    }
    QGuiApplication app(argc, argv);
    try
    {
        const std::filesystem::path file = argv[1];
        const auto halves = [](QRgb left, QRgb right) {
            QImage picture(400, 300, QImage::Format_RGB32);
            picture.fill(left);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = picture.width() / 2; x < picture.width(); ++x)
                    picture.setPixel(x, y, right);
            return picture;
        };
        const QImage pictures[] = {halves(Colour(argv[2]), Colour(argv[3])),
                                   halves(Colour(argv[3]), Colour(argv[2]))};
        const QRgb background = Colour(argv[4]);

        TSettings settings;
        settings.TempSaveDir = file.parent_path().string();
        settings.TempSaveName = file.filename().string();
        settings.StretchProportionally = true;
        settings.BGColor =
            static_cast<TColor>(qBlue(background) << 16 | qGreen(background) << 8 | qRed(background));
        settings.ChangeOldFashioned = classic;
        const TMonitorLayout layout = CurrentMonitorLayout();
        std::vector<std::string> paths{"/0"};
        if (each)
        {
            const std::vector<std::size_t> leftToRight = MonitorsLeftToRight(layout);
            paths.resize(leftToRight.size());
            for (std::size_t k = 0; k < leftToRight.size(); ++k)
                paths[leftToRight[k]] = "/" + std::to_string(k % 2);
        }
        TWallpaperChanger changer(
            settings, [&](const std::string& path) { return pictures[path == "/1" ? 1 : 0]; },
            CreateWallpaperApplier, [&layout] { return layout; });
        changer.ChangeWallpaper(paths);
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
