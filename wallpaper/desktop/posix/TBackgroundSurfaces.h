#pragma once

#include "wallpaper/desktop/posix/BackgroundRequest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_output;
struct zwlr_layer_shell_v1;
struct zxdg_output_manager_v1;
struct wp_viewporter;

// A Wayland client that shows a picture on each output as its background: one surface per
// output in the layer shell's background layer, anchored to every edge and under every panel.
// A new picture is attached to the surface that shows the old one, so the compositor swaps them
// in one frame; a surface is mapped (configure, ack, commit with its buffer) before anything
// relies on it. Outputs that come later get a surface at the next Show.
class TBackgroundSurfaces
{
public:
    // Connects to the compositor of WAYLAND_DISPLAY. Raises std::runtime_error when there is none
    // or it lacks what a background needs (the layer shell, shared memory).
    TBackgroundSurfaces();
    ~TBackgroundSurfaces();
    TBackgroundSurfaces(const TBackgroundSurfaces&) = delete;
    TBackgroundSurfaces& operator=(const TBackgroundSurfaces&) = delete;

    // The connection's socket, to wait on; Dispatch once it is readable.
    int Fd() const;
    // Sends what is queued; call before waiting on Fd.
    void Flush();
    // Reads and handles the compositor's events; false once the connection is gone.
    bool Dispatch();

    // Shows each picture on the output it names (by name, else by position; one picture goes on
    // every output) and returns once the compositor has taken every buffer. Raises
    // std::runtime_error when no picture found its output or the compositor refused one.
    void Show(std::vector<TBackgroundPicture> pictures);
    // False once the connection failed: the compositor is gone or ended it for an error.
    bool Connected() const;

    // For the protocol's listeners.
    struct TOutput;
    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

private:
    void Disconnect();
    void AddOutput(std::uint32_t name, std::uint32_t version);
    void DescribeOutput(TOutput& output);
    void Map(TOutput& output);
    void Attach(TOutput& output, const TBackgroundPicture& picture);
    void Roundtrip();

    wl_display* FDisplay = nullptr;
    wl_registry* FRegistry = nullptr;
    wl_compositor* FCompositor = nullptr;
    wl_shm* FShm = nullptr;
    zwlr_layer_shell_v1* FLayerShell = nullptr;
    zxdg_output_manager_v1* FOutputManager = nullptr;
    wp_viewporter* FViewporter = nullptr;
    std::vector<std::unique_ptr<TOutput>> FOutputs;
};
