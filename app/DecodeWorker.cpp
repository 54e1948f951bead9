#include "app/DecodeWorker.h"

#include "graphics/PreviewWorker.h"
#include "graphics/TBudgetBroker.h"
#include "graphics/TPictureLoader.h"
#include "playlist/ThumbnailWorker.h"
#include "utils/ProcessMemory.h"
#include "utils/TWorkerService.h"
#include "wallpaper/WallpaperWorker.h"

#include <QGuiApplication>

#include <cstring>
#include <memory>

namespace {

bool NeedsFonts(const std::string& path)
{
    const TPictureFormat* format = TPictureLoader::FormatOf(path);
    if (format == nullptr)
        return true;
    switch (format->Kind)
    {
    case TPictureKind::Jpeg:
    case TPictureKind::Png:
    case TPictureKind::Gif:
    case TPictureKind::Bitmap:
    case TPictureKind::Icon:
    case TPictureKind::Webp:
    case TPictureKind::Tiff:
    case TPictureKind::Avif:
    case TPictureKind::Heif:
    case TPictureKind::Jxl:
        return false;
    default:
        return true;
    }
}

} // namespace

bool IsDecodeWorker(int argc, char* argv[])
{
    return argc == 2 && std::strcmp(argv[1], TWorkerPool::WorkerOption) == 0;
}

int RunDecodeWorker(const std::function<void(const std::string& path)>& beforeDecode)
{
    ConfigureProcessMemory();
    // Decodes hold their cost from the program's budget, shared by all its workers.
    TBudgetBroker budget;
    TDecodeBudget::Shared().SetBroker(&budget);
    std::unique_ptr<QGuiApplication> app;
    // Every kind of work the program sends its workers.
    const TWorkerService services[] = {ThumbnailService(), PreviewService(), WallpaperService()};
    return TWorkerService::ServeAll(services, [&beforeDecode, &app](const std::string& path) {
        // Pictures that draw text (metafiles, vector formats) need the toolkit's fonts, which need
        // its application object: made for the first of them only, as it costs a worker 15 MB.
        if (!app && NeedsFonts(path))
        {
            qputenv("QT_QPA_PLATFORM", "offscreen"); // a worker shows no window
            static int argc = 1;
            static char name[] = "orvane-decoder";
            static char* argv[] = {name, nullptr};
            app = std::make_unique<QGuiApplication>(argc, argv);
        }
        if (beforeDecode)
            beforeDecode(path);
    });
}
