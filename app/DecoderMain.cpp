// The decoder workers' executable: only the decoding code and the libraries it needs, so that
// each of the program's workers maps a fraction of what the whole program would.
#include "app/DecodeWorker.h"
#include "graphics/CodecModule.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    if (IsDecodeWorker(argc, argv))
    {
        UseCodecModule();
        return RunDecodeWorker();
    }
    std::fputs("orvane-decoder: decodes pictures for Orvane Wallpaper Changer, which starts it\n", stderr);
    return 2;
}
