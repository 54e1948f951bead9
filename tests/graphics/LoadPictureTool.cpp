// Loads one picture as the program does, in a process of its own, and tells how it went and what
// it cost by the kernel's accounting: the hostile-file tests run it per file.
//
//   orvane_load_picture thumbnail|wallpaper PATH
//
// Prints "ok WIDTH HEIGHT" or "error MESSAGE", then "cpu MS" (the load's CPU time, all its
// threads), "ms ELAPSED" and "hwm PEAK-KB".

#include "graphics/LoadWallpaperPicture.h"
#include "playlist/TThumbnailer.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

long PeakKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// The process's CPU time so far, its ended threads included.
long long CpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<long long>(t.tv_sec) * 1000 + t.tv_usec / 1000;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s thumbnail|wallpaper PATH\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const std::string mode = argv[1];
    const std::string path = argv[2];
    QElapsedTimer timer;
    timer.start();
    const long long cpuBefore = CpuMs();
    try
    {
        if (mode == "thumbnail")
        {
            const TItemInfo info = TThumbnailer::Load(path, 96, 1.0);
            std::printf("ok %d %d\n", info.ImageSize.X, info.ImageSize.Y);
        }
        else
        {
            const QImage image = LoadWallpaperPicture(path);
            std::printf("ok %d %d\n", image.width(), image.height());
        }
    }
    catch (const std::exception& e)
    {
        std::printf("error %s\n", e.what());
    }
    std::printf("cpu %lld\nms %lld\nhwm %ld\n", CpuMs() - cpuBefore, static_cast<long long>(timer.elapsed()),
                PeakKb());
    return 0;
}
