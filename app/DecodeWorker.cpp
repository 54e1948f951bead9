#include "app/DecodeWorker.h"

#include "playlist/ThumbnailWorker.h"
#include "utils/ProcessMemory.h"
#include "utils/TWorkerPool.h"

#include <QGuiApplication>

#include <cstring>

bool IsDecodeWorker(int argc, char* argv[])
{
    return argc == 2 && std::strcmp(argv[1], TWorkerPool::WorkerOption) == 0;
}

int RunDecodeWorker(const std::function<void(const std::string& path)>& beforeDecode)
{
    ConfigureProcessMemory();
    // Metafiles draw text, which needs the toolkit's fonts; a worker shows no window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "orvane-decoder";
    char* argv[] = {name, nullptr};
    const QGuiApplication app(argc, argv);
    return TWorkerPool::Serve([&beforeDecode](const TWorkerPool::TMessage& request) {
        if (!IsThumbnailRequest(request))
            return TWorkerPool::TMessage{};
        TWorkerPool::TMessage answer = ServeThumbnail(request, beforeDecode);
        // What the decode freed goes back now: an idle worker keeps little.
        ReleaseFreedMemory();
        return answer;
    });
}
