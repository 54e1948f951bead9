// One change of the program for the real-desktop tests: a picture of two halves (LEFT and RIGHT,
// 400 x 300) fitted proportionally to each monitor the toolkit reports, on BG, written beside
// TEMP-FILE and handed to the running desktop. The tests read each monitor back from the screen.
// With "each" every monitor gets a picture of its own: the second from the left (and every other
// one after it) the picture with its halves swapped.
//
//   orvane_apply_wallpaper TEMP-FILE LEFT RIGHT BG [classic] [each]     (colours as RRGGBB)
//   orvane_apply_wallpaper serve
//
// "serve" makes one change for each line read, its arguments separated by tabs, and answers "ok"
// or the error on a line of its own, until its input ends: like the program, it outlives its
// changes (a background it draws itself lasts as long as it runs). A line "screens" is answered
// with the number of monitors the toolkit reports now.

#include "settings/TSettings.h"
#include "wallpaper/CurrentMonitorLayout.h"
#include "wallpaper/EachMonitorOrder.h"
#include "wallpaper/TWallpaperChanger.h"
#include "wallpaper/desktop/BackgroundProcess.h"
#include "wallpaper/desktop/CreateWallpaperApplier.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {
QRgb Colour(const char* text)
{
    return 0xFF000000u | static_cast<QRgb>(std::stoul(text, nullptr, 16));
}

// One change; raises its error.
void Change(const std::vector<std::string>& arguments)
{
    if (arguments.size() < 4 || arguments.size() > 6)
        throw std::invalid_argument("a change is TEMP-FILE LEFT RIGHT BG [classic] [each]");
    bool classic = false, each = false;
    for (std::size_t k = 4; k < arguments.size(); ++k)
    {
        classic = classic || arguments[k] == "classic";
        each = each || arguments[k] == "each";
    }
    const std::filesystem::path file = arguments[0];
    const auto halves = [](QRgb left, QRgb right) {
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(left);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = picture.width() / 2; x < picture.width(); ++x)
                picture.setPixel(x, y, right);
        return picture;
    };
    const QImage pictures[] = {halves(Colour(arguments[1].c_str()), Colour(arguments[2].c_str())),
                               halves(Colour(arguments[2].c_str()), Colour(arguments[1].c_str()))};
    const QRgb background = Colour(arguments[3].c_str());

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
}
} // namespace

int main(int argc, char** argv)
{
    if (IsBackgroundProcess(argc, argv))
        return RunBackgroundProcess(argc, argv);
    const bool serve = argc == 2 && std::string(argv[1]) == "serve";
    if (!serve && (argc < 5 || argc > 7))
    {
        std::fprintf(stderr, "usage: %s TEMP-FILE LEFT RIGHT BG [classic] [each]\n       %s serve\n", argv[0],
                     argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    if (serve)
    {
        for (std::string line; std::getline(std::cin, line);)
        {
            std::vector<std::string> arguments;
            std::istringstream fields(line);
            for (std::string field; std::getline(fields, field, '\t');)
                arguments.push_back(field);
            try
            {
                QGuiApplication::processEvents(); // today's screens
                if (line == "screens")
                {
                    std::cout << CurrentMonitorLayout().Monitors().size() << std::endl;
                    continue;
                }
                Change(arguments);
                std::cout << "ok" << std::endl;
            }
            catch (const std::exception& e)
            {
                std::cout << e.what() << std::endl;
            }
        }
        return 0;
    }
    try
    {
        Change(std::vector<std::string>(argv + 1, argv + argc));
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
