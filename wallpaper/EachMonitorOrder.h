#pragma once

#include "utils/Geometry.h"
#include "wallpaper/TPlayOrder.h"
#include "wallpaper/desktop/TMonitorLayout.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// With a picture of its own on each monitor: which entry each monitor shows. Monitors are taken
// left to right, then top to bottom. The tall monitors walk a play order of their own over the
// portrait pictures; the others walk the program's one order over the landscape pictures, so
// that each shape's pictures are all shown in turn. Where the list has no picture of a monitor's
// shape, that monitor simply takes the next of its order.
enum class TShape
{
    Landscape,
    Portrait,
    Square, // also a size not known
};

TShape ShapeOf(TPoint size);

// A picture fits a monitor of its own shape; a square one, or a square monitor, fits any.
bool PictureFits(TShape picture, TShape monitor);

// The shapes of the layout's monitors, left to right, then top to bottom.
std::vector<TShape> MonitorShapes(const TMonitorLayout& layout);

// The names of the layout's monitors, left to right, then top to bottom.
std::vector<std::string> MonitorNames(const TMonitorLayout& layout);

// The layout's monitor indices left to right, then top to bottom: the order the entries of the
// functions below are given in.
std::vector<std::size_t> MonitorsLeftToRight(const TMonitorLayout& layout);

using TEntryShape = std::function<TShape(std::int32_t entry)>;

// Moves both orders on by one change of every monitor; each monitor's entry (-1 for an empty
// list). A monitor shows another entry than the ones before it wherever the list has enough.
std::vector<std::int32_t> AdvanceEachMonitor(TPlayOrder& wide, TPlayOrder& tall,
                                             const std::vector<TShape>& monitors, std::int32_t count,
                                             const TEntryShape& shapeOf);

// Moves both orders back by one change; the entries each monitor showed then. Empty, and
// nothing moved, when neither order has a change before the one shown (`shown`, per monitor).
std::vector<std::int32_t> BackEachMonitor(TPlayOrder& wide, TPlayOrder& tall,
                                          const std::vector<TShape>& monitors, std::int32_t count,
                                          const std::vector<std::int32_t>& shown);
