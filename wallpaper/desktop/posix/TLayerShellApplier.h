#pragma once

#include "wallpaper/desktop/TWallpaperApplier.h"

#include <string>

#include <sys/types.h>

// A Wayland compositor with the layer shell and no wallpaper setting of its own (Wayfire,
// Hyprland, river, labwc, niri, ...): the program draws the background itself, each monitor's
// part of the bitmap on its output, through a background process of its own (the executable
// started again with ProcessOption) that keeps the surfaces while the program runs and ends
// with it. The first change starts it; each change hands it the pixels, and Apply returns once
// the compositor has taken them.
class TLayerShellApplier final : public TWallpaperApplier
{
public:
    void Apply(const TWallpaper& wallpaper) override;

    // The first argument that makes the program the background process, and its second: the
    // program's process id.
    static constexpr const char* ProcessOption = "--background-surfaces";
    // The socket the background process of the program `program` listens on, in the user's
    // runtime folder. Raises std::runtime_error where there is none.
    static std::string SocketPath(pid_t program);
    // What the background process answers when the compositor has taken the pictures.
    static constexpr const char* ShownAnswer = "shown";
};
