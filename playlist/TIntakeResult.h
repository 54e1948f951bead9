#pragma once

#include "playlist/TItemInfo.h"

#include <optional>
#include <string>

// What reading one picture file in gave: its record, or why there is none.
struct TIntakeResult
{
    std::optional<TItemInfo> Info;
    bool LineBreak = false; // the name holds CR or LF
    std::string Error;      // why there is no record, where the decoder said
};
