// One change of the program for the real-desktop tests: a picture of two halves (LEFT and RIGHT,
// 400 x 300) fitted proportionally to each monitor the toolkit reports, on BG, written beside
// TEMP-FILE and handed to the running desktop. The tests read each monitor back from the screen.
//
//   orvane_apply_wallpaper TEMP-FILE LEFT RIGHT BG [classic]     (colours as RRGGBB)

#include "settings/TSettings.h"
#include "wallpaper/CurrentMonitorLayout.h"
#include "wallpaper/TWallpaperChanger.h"
#include "wallpaper/desktop/CreateWallpaperApplier.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {
QRgb Colour(const char* text)
{
    return 0xFF000000u | static_cast<QRgb>(std::stoul(text, nullptr, 16));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6)
    {
        std::fprintf(stderr, "usage: %s TEMP-FILE LEFT RIGHT BG [classic]\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    try
    {
        const std::filesystem::path file = argv[1];
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Colour(argv[2]));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = picture.width() / 2; x < picture.width(); ++x)
                picture.setPixel(x, y, Colour(argv[3]));
        const QRgb background = Colour(argv[4]);

        TSettings settings;
        settings.TempSaveDir = file.parent_path().string();
        settings.TempSaveName = file.filename().string();
        settings.StretchProportionally = true;
        settings.BGColor =
            static_cast<TColor>(qBlue(background) << 16 | qGreen(background) << 8 | qRed(background));
        settings.ChangeOldFashioned = argc == 6 && std::string(argv[5]) == "classic";
        TWallpaperChanger changer(
            settings, [&](const std::string&) { return picture; }, CreateWallpaperApplier,
            CurrentMonitorLayout);
        changer.ChangeWallpaper("/picture.png");
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
