/*
 * Asks the Wayland compositor for its interface names over a short-lived connection: the listener
 * gathers them into a vector while the roundtrip runs. A failed connection or roundtrip gives no
 * value, not an empty list.
 */
#include "wallpaper/desktop/posix/WaylandGlobals.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdint>

namespace {
const wl_registry_listener NameCollector{
    [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
        auto& found = *static_cast<std::vector<std::string>*>(data);
        if (std::find(found.begin(), found.end(), interface) == found.end())
            found.emplace_back(interface);
    },
    [](void*, wl_registry*, std::uint32_t) {},
};
} // namespace

std::optional<std::vector<std::string>> WaylandGlobals()
{
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return std::nullopt;
    std::vector<std::string> names;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &NameCollector, &names);
    // Blocks until the compositor has handled the registry request, by which time its
    // announcements have reached the listener.
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered)
        return std::nullopt;
    return names;
}
