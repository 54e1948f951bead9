/*
 * Chooses which picture each monitor shows when every monitor has its own, forwards and backwards.
 * Monitors are handled from left to right, so names, shapes and chosen entries match by position.
 * Portrait monitors draw from one play order and the others from a second; a step forward advances
 * an order once per monitor, and a step back undoes as many entries as the order has monitors.
 */
#include "wallpaper/EachMonitorOrder.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace {

bool Tall(TShape monitor)
{
    return monitor == TShape::Portrait;
}

} // namespace

TShape ShapeOf(TPoint size)
{
    if (size.X > size.Y)
        return TShape::Landscape;
    return size.Y > size.X ? TShape::Portrait : TShape::Square;
}

bool PictureFits(TShape picture, TShape monitor)
{
    // Square on either side fits anything; only landscape against portrait is refused.
    return monitor == TShape::Square || picture == TShape::Square || picture == monitor;
}

std::vector<std::string> MonitorNames(const TMonitorLayout& layout)
{
    std::vector<std::string> names;
    for (const std::size_t index : MonitorsLeftToRight(layout))
        names.push_back(layout.Monitors()[index].Name);
    return names;
}

std::vector<std::size_t> MonitorsLeftToRight(const TMonitorLayout& layout)
{
    const auto& monitors = layout.Monitors();
    std::vector<std::size_t> order(monitors.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&monitors](std::size_t a, std::size_t b) {
        const TRect &ra = monitors[a].Rect, &rb = monitors[b].Rect;
        // Monitors stacked at the same Left go from top to bottom; the stable sort keeps the
        // layout's order for those that share both edges.
        return ra.Left != rb.Left ? ra.Left < rb.Left : ra.Top < rb.Top;
    });
    return order;
}

std::vector<TShape> MonitorShapes(const TMonitorLayout& layout)
{
    std::vector<TShape> shapes;
    for (const std::size_t index : MonitorsLeftToRight(layout))
    {
        const TRect& r = layout.Monitors()[index].Rect;
        shapes.push_back(ShapeOf({r.Right - r.Left, r.Bottom - r.Top}));
    }
    return shapes;
}

std::vector<std::int32_t> AdvanceEachMonitor(TPlayOrder& wide, TPlayOrder& tall,
                                             const std::vector<TShape>& monitors, std::int32_t count,
                                             const TEntryShape& shapeOf)
{
    std::vector<TShape> shapes;
    for (std::int32_t e = 0; e < count; ++e)
        shapes.push_back(shapeOf(e));
    const auto has = [&shapes](TShape monitor) {
        return std::any_of(shapes.begin(), shapes.end(),
                           [monitor](TShape s) { return PictureFits(s, monitor); });
    };
    // Shared by both orders, so a square picture taken by a landscape monitor is passed over for a
    // portrait one while another fits.
    std::set<std::int32_t> taken;
    std::vector<std::int32_t> entries;
    for (const TShape monitor : monitors)
    {
        TPlayOrder& order = Tall(monitor) ? tall : wide;
        const bool matched = has(monitor);
        const auto fits = [&](std::int32_t e) {
            // Where no entry fits the monitor, shape is ignored: with landscape pictures only, a
            // portrait monitor may take any of them.
            return !matched || PictureFits(shapes[static_cast<std::size_t>(e)], monitor);
        };
        // Another picture than the other monitors' where there is one; a repeat where not.
        std::int32_t entry =
            order.Upcoming(count, [&](std::int32_t e) { return fits(e) && !taken.contains(e); });
        if (entry < 0)
            entry = order.Upcoming(count, fits);
        order.Advance(entry);
        taken.insert(entry);
        entries.push_back(entry);
    }
    return entries;
}

// Steps each order back by itself: one may move while the other's monitors keep what `shown` holds
// for them. `monitors` and `shown` must run in the same order, and an entry stays -1 where neither
// history nor `shown` supplies one.
std::vector<std::int32_t> BackEachMonitor(TPlayOrder& wide, TPlayOrder& tall,
                                          const std::vector<TShape>& monitors, std::int32_t count,
                                          const std::vector<std::int32_t>& shown)
{
    bool moved = false;
    std::vector<std::int32_t> entries(monitors.size(), -1);
    for (const bool tallOnes : {false, true})
    {
        std::vector<std::size_t> mine;
        for (std::size_t k = 0; k < monitors.size(); ++k)
            if (Tall(monitors[k]) == tallOnes)
                mine.push_back(k);
        TPlayOrder& order = tallOnes ? tall : wide;
        // One change of these monitors back: as many entries as they are, or none while the
        // history holds no whole change before the one shown.
        TPlayOrder trial = order;
        std::size_t steps = 0;
        // The steps are tried on a copy, so a history that runs out halfway leaves the real order
        // untouched.
        for (; steps < mine.size() && trial.Previous(count) >= 0; ++steps)
            trial.WentBack();
        if (steps < mine.size())
            steps = 0;
        else
            order = std::move(trial);
        moved = moved || steps > 0;
        const std::vector<std::int32_t>& history = order.State().History;
        for (std::size_t j = 0; j < mine.size(); ++j)
        {
            // The group's last entries are read oldest first: for two monitors and a history
            // ending in 7, 2, the left one gets 7 and the right one 2.
            const std::size_t fromEnd = mine.size() - j;
            if (steps > 0 && history.size() >= fromEnd)
                entries[mine[j]] = history[history.size() - fromEnd];
            else if (mine[j] < shown.size())
                entries[mine[j]] = shown[mine[j]];
        }
    }
    // An empty result tells the caller that neither order could go back.
    if (!moved)
        return {};
    return entries;
}
