#pragma once

// The layer shell's client header for C++: the protocol names an argument "namespace", a word of
// C++, which only the protocol's own declarations may see renamed (the headers they include
// come first).
#include <wayland-client.h>

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
