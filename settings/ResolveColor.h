#pragma once

#include "settings/TSettings.h"

#include <QColor>

// The concrete colour a stored colour value stands for: ordinary colours are $00BBGGRR; system
// colours ($80000000 + index) take the toolkit palette's current value for the nearest role;
// values that name no concrete colour (clDefault, clNone) use their low 24 bits, as the graphics
// layer does, so clDefault fills black.
QColor ResolveColor(TColor color);
