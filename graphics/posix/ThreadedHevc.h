#pragma once

// libheif's own HEVC decoder runs libde265 on one thread, so a HEIC photo takes over a second of
// a single core while the budget, which a whole-picture decode fills quickly, leaves the other
// cores idle. This registers a decoder of libde265's worker threads (the encoders' wavefronts
// decode side by side) ahead of libheif's; the planes come out as the stream holds them.
void UseThreadedHevcDecoder();
