/*
 * Keeps one connection to the Wayland compositor and draws pictures from shared memory on its
 * outputs. The constructor binds the globals in a first roundtrip and asks for the outputs' names
 * and places in a second. The listeners write what the compositor says into the TOutput they were
 * given, and the methods read those fields after a Roundtrip has let the answers arrive. Show
 * pairs outputs with pictures, maps surfaces where none is usable, waits for their configure and
 * then attaches the buffers. A surface therefore passes from mapped to configured to shown, and
 * DropSurface takes it back to the start.
 */
#include "wallpaper/desktop/posix/TBackgroundSurfaces.h"

#include "wallpaper/desktop/posix/LayerShellProtocol.h"

#include "viewporter-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

// The listeners hold the address of this object as their data, so it must not move while its
// proxies exist. FOutputs keeps it behind a unique_ptr, so the vector can grow without moving it.
struct TBackgroundSurfaces::TOutput
{
    // The registry's number for this output. A removal is announced by this number alone, so
    // OnGlobalRemove finds the output by it.
    std::uint32_t Global = 0;
    wl_output* Output = nullptr;
    zxdg_output_v1* Description = nullptr;
    std::string Name;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    // Tells a reported position of 0,0 from one that has not come yet; without it a picture at 0,0
    // would match an output of unknown place.
    bool Placed = false;

    wl_surface* Surface = nullptr;
    zwlr_layer_surface_v1* Layer = nullptr;
    wp_viewport* Viewport = nullptr;
    std::uint32_t Width = 0; // the size the compositor gave the surface, in its coordinates
    std::uint32_t Height = 0;
    bool Configured = false;
    bool Closed = false;
    bool Shown = false; // a buffer is attached

    // Destroys the viewport and the layer role before the surface they are built on. The pointers
    // and flags are reset so that Map can start again on the same output and a second call does
    // nothing.
    void DropSurface()
    {
        if (Viewport != nullptr)
            wp_viewport_destroy(Viewport);
        if (Layer != nullptr)
            zwlr_layer_surface_v1_destroy(Layer);
        if (Surface != nullptr)
            wl_surface_destroy(Surface);
        Viewport = nullptr;
        Layer = nullptr;
        Surface = nullptr;
        Configured = Closed = Shown = false;
    }
    ~TOutput()
    {
        DropSurface();
        if (Description != nullptr)
            zxdg_output_v1_destroy(Description);
        if (Output != nullptr)
            wl_output_destroy(Output);
    }
};

namespace {
// Picks the lower of the two versions. Binding above the offered one is a protocol error, and
// above ours could bring events the listeners have no handler for: offered 6 with ours 4 gives 4,
// offered 2 gives 2.
std::uint32_t Version(std::uint32_t offered, std::uint32_t ours)
{
    return offered < ours ? offered : ours;
}

template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface, std::uint32_t version)
{
    return static_cast<T*>(wl_registry_bind(registry, name, &interface, version));
}

// The compositor releases a buffer once a newer one shows in its place.
const wl_buffer_listener BufferListener{[](void*, wl_buffer* buffer) { wl_buffer_destroy(buffer); }};

const wl_output_listener OutputListener{
    [](void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t, std::int32_t,
       const char*, const char*, std::int32_t) {
        auto* output = static_cast<TBackgroundSurfaces::TOutput*>(data);
        // The geometry position counts only while there is no xdg-output object. Once there is
        // one, its logical position is used, and a later geometry event must not overwrite it.
        if (output->Description == nullptr)
        {
            output->X = x;
            output->Y = y;
            output->Placed = true;
        }
    },
    [](void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {},
    [](void*, wl_output*) {},
    [](void*, wl_output*, std::int32_t) {},
    [](void* data, wl_output*, const char* name) {
        // This event exists from version 4 of wl_output. With an older compositor the name can
        // still come through the xdg-output listener below.
        static_cast<TBackgroundSurfaces::TOutput*>(data)->Name = name;
    },
    [](void*, wl_output*, const char*) {},
};

const zxdg_output_v1_listener DescriptionListener{
    [](void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
        auto* output = static_cast<TBackgroundSurfaces::TOutput*>(data);
        output->X = x;
        output->Y = y;
        output->Placed = true;
    },
    [](void*, zxdg_output_v1*, std::int32_t, std::int32_t) {},
    [](void*, zxdg_output_v1*) {},
    [](void* data, zxdg_output_v1*, const char* name) {
        static_cast<TBackgroundSurfaces::TOutput*>(data)->Name = name;
    },
    [](void*, zxdg_output_v1*, const char*) {},
};

const zwlr_layer_surface_v1_listener LayerListener{
    [](void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
       std::uint32_t height) {
        auto* output = static_cast<TBackgroundSurfaces::TOutput*>(data);
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        // Compared before the new size is stored, otherwise no change would ever be seen. The ack
        // above takes effect with the next commit: Attach's for a new surface, the one below for a
        // resized one that already shows a picture.
        const bool resized = width != output->Width || height != output->Height;
        output->Width = width;
        output->Height = height;
        output->Configured = true;
        // A surface that shows a picture follows a new size of its output at once.
        if (output->Shown && resized)
        {
            if (output->Viewport != nullptr && width > 0 && height > 0)
                wp_viewport_set_destination(output->Viewport, static_cast<std::int32_t>(width),
                                            static_cast<std::int32_t>(height));
            // Applies the ack and the new destination together. No buffer is attached here, so the
            // surface keeps its present one, which the viewport, if there is one, scales to the
            // new size.
            wl_surface_commit(output->Surface);
        }
    },
    [](void* data, zwlr_layer_surface_v1*) {
        // Only marks the output: the surface is replaced at the next Show, which maps closed ones
        // again.
        static_cast<TBackgroundSurfaces::TOutput*>(data)->Closed = true;
    },
};

const wl_registry_listener RegistryListener{
    [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
        TBackgroundSurfaces::OnGlobal(data, registry, name, interface, version);
    },
    [](void* data, wl_registry* registry, std::uint32_t name) {
        TBackgroundSurfaces::OnGlobalRemove(data, registry, name);
    },
};
} // namespace

TBackgroundSurfaces::TBackgroundSurfaces()
{
    FDisplay = wl_display_connect(nullptr);
    if (FDisplay == nullptr)
    {
        const char* display = std::getenv("WAYLAND_DISPLAY");
        throw std::runtime_error(
            std::string("Cannot connect to the Wayland compositor (WAYLAND_DISPLAY is ") +
            (display != nullptr ? "\"" + std::string(display) + "\"" : "not set") +
            "): " + std::strerror(errno));
    }
    FRegistry = wl_display_get_registry(FDisplay);
    wl_registry_add_listener(FRegistry, &RegistryListener, this);
    // OnGlobal runs inside this call, so the pointers tested next are set only once it returns.
    Roundtrip();
    if (FCompositor == nullptr || FShm == nullptr || FLayerShell == nullptr)
    {
        // The destructor does not run for an object whose constructor throws, so the connection is
        // closed here.
        Disconnect();
        throw std::runtime_error("The Wayland compositor does not offer what a background surface needs "
                                 "(wl_compositor, wl_shm and the layer shell, zwlr_layer_shell_v1).");
    }
    // Covers outputs announced before the output manager. Those announced after it were described
    // in AddOutput, and DescribeOutput passes over them.
    for (const auto& output : FOutputs)
        DescribeOutput(*output);
    Roundtrip(); // the outputs' names and places
}

TBackgroundSurfaces::~TBackgroundSurfaces()
{
    Disconnect();
}

void TBackgroundSurfaces::Disconnect()
{
    if (FDisplay == nullptr)
        return;
    // The outputs go first and the display last, because destroying a proxy needs the connection
    // it belongs to. FDisplay ends as null, so another call returns at the top.
    FOutputs.clear();
    if (FViewporter != nullptr)
        wp_viewporter_destroy(FViewporter);
    if (FOutputManager != nullptr)
        zxdg_output_manager_v1_destroy(FOutputManager);
    if (FLayerShell != nullptr)
        zwlr_layer_shell_v1_destroy(FLayerShell);
    if (FShm != nullptr)
        wl_shm_destroy(FShm);
    if (FCompositor != nullptr)
        wl_compositor_destroy(FCompositor);
    if (FRegistry != nullptr)
        wl_registry_destroy(FRegistry);
    FViewporter = nullptr;
    FOutputManager = nullptr;
    FLayerShell = nullptr;
    FShm = nullptr;
    FCompositor = nullptr;
    FRegistry = nullptr;
    wl_display_disconnect(std::exchange(FDisplay, nullptr));
}

// Called for the globals present at the start and again, from whichever call dispatches events,
// for an output plugged in later. Globals come in no fixed order, and those not named here are
// ignored.
void TBackgroundSurfaces::OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                                   const char* interface, std::uint32_t version)
{
    auto& self = *static_cast<TBackgroundSurfaces*>(data);
    const std::string_view offered = interface;
    if (offered == wl_compositor_interface.name)
        self.FCompositor = Bind<wl_compositor>(registry, name, wl_compositor_interface, Version(version, 4));
    else if (offered == wl_shm_interface.name)
        self.FShm = Bind<wl_shm>(registry, name, wl_shm_interface, 1);
    else if (offered == zwlr_layer_shell_v1_interface.name)
        self.FLayerShell =
            Bind<zwlr_layer_shell_v1>(registry, name, zwlr_layer_shell_v1_interface, Version(version, 3));
    else if (offered == zxdg_output_manager_v1_interface.name)
        self.FOutputManager = Bind<zxdg_output_manager_v1>(registry, name, zxdg_output_manager_v1_interface,
                                                           Version(version, 3));
    else if (offered == wp_viewporter_interface.name)
        self.FViewporter = Bind<wp_viewporter>(registry, name, wp_viewporter_interface, 1);
    else if (offered == wl_output_interface.name)
        self.AddOutput(name, version);
}

void TBackgroundSurfaces::OnGlobalRemove(void* data, wl_registry*, std::uint32_t name)
{
    auto& outputs = static_cast<TBackgroundSurfaces*>(data)->FOutputs;
    // Erasing the entry runs ~TOutput, which destroys the surface along with the output's proxies.
    std::erase_if(outputs, [name](const std::unique_ptr<TOutput>& output) { return output->Global == name; });
}

void TBackgroundSurfaces::AddOutput(std::uint32_t name, std::uint32_t version)
{
    auto output = std::make_unique<TOutput>();
    output->Global = name;
    output->Output = Bind<wl_output>(FRegistry, name, wl_output_interface, Version(version, 4));
    wl_output_add_listener(output->Output, &OutputListener, output.get());
    // Outputs that come after the start are described at once; the first ones once every
    // global is known.
    if (FOutputManager != nullptr)
        DescribeOutput(*output);
    FOutputs.push_back(std::move(output));
}

// Does nothing without an output manager or when the output already has its description, so it can
// be called twice for one output. The answers arrive with a later dispatch.
void TBackgroundSurfaces::DescribeOutput(TOutput& output)
{
    if (FOutputManager == nullptr || output.Description != nullptr)
        return;
    output.Description = zxdg_output_manager_v1_get_xdg_output(FOutputManager, output.Output);
    zxdg_output_v1_add_listener(output.Description, &DescriptionListener, &output);
}

int TBackgroundSurfaces::Fd() const
{
    return wl_display_get_fd(FDisplay);
}

void TBackgroundSurfaces::Flush()
{
    // Events already read into the queue would not make the socket readable again, so they are
    // handled before the caller waits. Requests their handlers make, such as an ack, then leave
    // with the flush.
    wl_display_dispatch_pending(FDisplay);
    wl_display_flush(FDisplay);
}

bool TBackgroundSurfaces::Connected() const
{
    return wl_display_get_error(FDisplay) == 0;
}

bool TBackgroundSurfaces::Dispatch()
{
    // Blocks when no event is queued or readable, hence the wait on Fd first.
    return wl_display_dispatch(FDisplay) >= 0;
}

// Sends the queued requests and handles events until the compositor has answered all of them, so
// replies to earlier requests are in place on return. A failure is raised as an exception: EPROTO
// means the compositor rejected a request, and the interface and code say which kind; other errors
// mean the connection broke.
void TBackgroundSurfaces::Roundtrip()
{
    if (wl_display_roundtrip(FDisplay) >= 0)
        return;
    const int error = wl_display_get_error(FDisplay);
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(FDisplay, &interface, &id);
    if (error == EPROTO && interface != nullptr)
        throw std::runtime_error(std::string("The Wayland compositor refused the background (") +
                                 interface->name + " error " + std::to_string(code) + ").");
    throw std::runtime_error(std::string("The connection to the Wayland compositor is lost: ") +
                             std::strerror(error));
}

void TBackgroundSurfaces::Map(TOutput& output)
{
    // A closed layer surface cannot be used again, so its remains go before a new one is made.
    output.DropSurface();
    output.Surface = wl_compositor_create_surface(FCompositor);
    // The background takes no input: clicks on the desktop go to the compositor.
    wl_region* nothing = wl_compositor_create_region(FCompositor);
    wl_surface_set_input_region(output.Surface, nothing);
    wl_region_destroy(nothing);
    output.Layer = zwlr_layer_shell_v1_get_layer_surface(FLayerShell, output.Surface, output.Output,
                                                         ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND, "wallpaper");
    zwlr_layer_surface_v1_add_listener(output.Layer, &LayerListener, &output);
    // Zero leaves the size to the compositor, which the protocol allows only with the surface
    // anchored to opposite edges, as the next call does.
    zwlr_layer_surface_v1_set_size(output.Layer, 0, 0);
    zwlr_layer_surface_v1_set_anchor(
        output.Layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                          ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // With -1 the surface ignores the space panels reserve and reaches under them to the edges of
    // the output.
    zwlr_layer_surface_v1_set_exclusive_zone(output.Layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(output.Layer, 0);
    if (FViewporter != nullptr)
        output.Viewport = wp_viewporter_get_viewport(FViewporter, output.Surface);
    // A buffer may be attached only after the first configure is acknowledged, so Show makes a
    // roundtrip between Map and Attach.
    wl_surface_commit(output.Surface); // without a buffer: the compositor answers with its size
}

void TBackgroundSurfaces::Attach(TOutput& output, const TBackgroundPicture& picture)
{
    // Multiplied in 64 bits because the protocol takes the pool size as a signed 32-bit number. A
    // stride of 131072 with 16384 rows makes 2147483648 bytes, one more than fits, and is refused.
    const std::uint64_t bytes = std::uint64_t{picture.Stride} * static_cast<std::uint64_t>(picture.Height);
    if (bytes > INT32_MAX)
        throw std::runtime_error("The wallpaper of output \"" + output.Name +
                                 "\" is too large for the compositor.");
    wl_shm_pool* pool = wl_shm_create_pool(FShm, picture.Pixels.Get(), static_cast<std::int32_t>(bytes));
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, picture.Width, picture.Height,
                                  static_cast<std::int32_t>(picture.Stride), WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, so the pool can go at once; BufferListener
    // destroys the buffer later.
    wl_shm_pool_destroy(pool);
    wl_buffer_add_listener(buffer, &BufferListener, nullptr);
    // The monitor's pixels fill the surface whatever the output's scale.
    const auto width = static_cast<std::int32_t>(output.Width);
    const auto height = static_cast<std::int32_t>(output.Height);
    // Without a viewport only a whole scale, equal in both directions, can be set: 3840x2160 on a
    // 1920x1080 surface gives 2. A picture 2880 wide on 1920 leaves a remainder, so the scale
    // stays as it was.
    if (output.Viewport != nullptr && width > 0 && height > 0)
        wp_viewport_set_destination(output.Viewport, width, height);
    else if (width > 0 && picture.Width % width == 0 && picture.Width / width == picture.Height / height &&
             picture.Width / width > 1)
        wl_surface_set_buffer_scale(output.Surface, picture.Width / width);
    wl_surface_attach(output.Surface, buffer, 0, 0);
    // Marks the whole surface as changed, whatever its size; the commit then applies buffer, scale
    // and damage as one step.
    wl_surface_damage(output.Surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(output.Surface);
    output.Shown = true;
}

void TBackgroundSurfaces::Show(std::vector<TBackgroundPicture> pictures)
{
    Roundtrip(); // the outputs as the compositor has them now, with the names of new ones
    std::vector<std::pair<TOutput*, const TBackgroundPicture*>> plan;
    for (const auto& output : FOutputs)
    {
        // A single picture goes on every output. Otherwise a name match wins over a position
        // match, and the first match in the list is kept. An output that matches nothing is left
        // out of the plan and keeps what it shows.
        const TBackgroundPicture* chosen = pictures.size() == 1 ? &pictures.front() : nullptr;
        for (const TBackgroundPicture& picture : pictures)
            if (chosen == nullptr && !output->Name.empty() && picture.Output == output->Name)
                chosen = &picture;
        for (const TBackgroundPicture& picture : pictures)
            if (chosen == nullptr && output->Placed && picture.X == output->X && picture.Y == output->Y)
                chosen = &picture;
        if (chosen != nullptr)
            plan.emplace_back(output.get(), chosen);
    }
    if (plan.empty())
    {
        std::string names;
        for (const auto& output : FOutputs)
            names += (names.empty() ? "\"" : ", \"") + output->Name + '"';
        throw std::runtime_error("The Wayland compositor has no output for the wallpaper (its outputs: " +
                                 (names.empty() ? std::string("none") : names) + ").");
    }

    bool mapping = false;
    // Outputs with a live surface are not mapped again, so their old picture stays until the new
    // buffer replaces it.
    for (const auto& [output, picture] : plan)
        if (output->Surface == nullptr || output->Closed)
        {
            Map(*output);
            mapping = true;
        }
    if (mapping)
        Roundtrip(); // the configure of each new surface

    std::size_t shown = 0;
    // A surface that has no configure yet, or was closed meanwhile, is skipped; the call fails
    // only when this leaves none.
    for (const auto& [output, picture] : plan)
        if (output->Configured && !output->Closed)
        {
            Attach(*output, *picture);
            ++shown;
        }
    Roundtrip(); // every buffer taken, or the compositor's error
    if (shown == 0)
        throw std::runtime_error("The Wayland compositor closed every background surface.");
}
