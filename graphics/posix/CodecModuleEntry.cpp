// The one symbol the codec module shows: its decoders, asked for by the decoder as it opens it.
#include "graphics/posix/CodecLibraries.h"

extern "C" __attribute__((visibility("default"))) TCodecLibraries OrvaneCodecLibraries()
{
    return LinkedCodecLibraries();
}
