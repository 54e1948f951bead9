/*
 * An empty body: calling it loads nothing and changes no state.
 */
#include "graphics/CodecModule.h"

void UseCodecModule() {}
