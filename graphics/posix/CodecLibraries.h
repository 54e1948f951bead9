#pragma once

#include "graphics/CodecDecoders.h"

// The decoders through the codecs' and metafiles' own libraries, as the code that links them has them.
TCodecLibraries LinkedCodecLibraries();
