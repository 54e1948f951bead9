/*
 * Helpers for tests against a real desktop: they make pictures, run programs, wait for a condition
 * and read the X root window. TRootWindowView opens one connection in its constructor, and its
 * queries use the screen and atom found there until the destructor closes it. Each query waits for
 * the server's reply, which xcb allocates and the caller must free; a missing reply turns into 0,
 * false or an empty list instead of an error.
 */
#include "DesktopTestSupport.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

// The mark is the colour with its lower 24 bits inverted, so it differs from the rest: 0x112233
// gets a first pixel of 0xEEDDCC. Rows have no padding, so the stride is four bytes per pixel.
TTestPicture::TTestPicture(std::int32_t width, std::int32_t height, std::uint32_t colour)
    : Width(width), Height(height), Stride(static_cast<std::size_t>(width) * 4),
      Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour)
{
    if (!Pixels.empty())
        Pixels.front() = ~colour & 0xFFFFFFu;
}

// Needs at least the program's name in the list. Only standard output is caught; standard error
// stays the test's own.
std::string RunProgram(const std::vector<std::string>& arguments)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // The pointers lead into `arguments`, which outlives the call; the list must end with a null
    // pointer.
    std::vector<char*> argv;
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Searches PATH for the program and returns an error number instead of setting errno.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    // Read to the end before waiting for the child, which would otherwise block for good once the
    // pipe is full. The end comes only when no write end is open, hence the close of the parent's
    // own copy above.
    while (spawned == 0 && (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal counts as failed too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed: " + output);
    return output;
}

// The condition is tested before the clock, so it runs at least once even with a zero deadline.
// The call can outlast the deadline by one sleep and one run of the condition.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string MakeTempFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/orvane-desktop-XXXXXX";
    // mkdtemp replaces the X's in place, so `pattern` then holds the real folder name.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

TRootWindowView::TRootWindowView() : FConnection(xcb_connect(nullptr, nullptr))
{
    // xcb_connect returns an object even on failure, and it must be released here: the destructor
    // does not run when the constructor throws.
    if (xcb_connection_has_error(FConnection))
    {
        xcb_disconnect(FConnection);
        throw std::runtime_error("no X server");
    }
    // The first screen; its data belongs to the connection and is not freed separately.
    FScreen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
    const char name[] = "_XROOTPMAP_ID";
    // The 0 lets the server create the atom when no client has named it yet; the length leaves out
    // the ending zero.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(FConnection, xcb_intern_atom(FConnection, 0, sizeof name - 1, name), nullptr);
    FRootAtom = atom != nullptr ? atom->atom : 0;
    std::free(atom);
}

TRootWindowView::~TRootWindowView()
{
    xcb_disconnect(FConnection);
}

std::int32_t TRootWindowView::Width() const
{
    return FScreen->width_in_pixels;
}

std::int32_t TRootWindowView::Height() const
{
    return FScreen->height_in_pixels;
}

xcb_pixmap_t TRootWindowView::RootPixmap() const
{
    // Asks for one 32-bit unit of type PIXMAP. A missing property, or one of another type, comes
    // back with no value, so the result stays 0.
    auto* reply = xcb_get_property_reply(
        FConnection, xcb_get_property(FConnection, 0, FScreen->root, FRootAtom, XCB_ATOM_PIXMAP, 0, 1),
        nullptr);
    xcb_pixmap_t id = 0;
    if (reply != nullptr && xcb_get_property_value_length(reply) == 4)
        std::memcpy(&id, xcb_get_property_value(reply), 4);
    std::free(reply);
    return id;
}

bool TRootWindowView::PixmapExists(xcb_pixmap_t id) const
{
    // A freed pixmap yields an error and no reply. Taking the error here keeps it out of the
    // connection's event queue.
    xcb_generic_error_t* error = nullptr;
    auto* reply = xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, id), &error);
    std::free(error);
    const bool exists = reply != nullptr;
    std::free(reply);
    return exists;
}

std::vector<std::uint32_t> TRootWindowView::Shown(std::int32_t x, std::int32_t y, std::int32_t w,
                                                  std::int32_t h) const
{
    auto* image =
        xcb_get_image_reply(FConnection,
                            xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FScreen->root,
                                          static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                          static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), ~0u),
                            nullptr);
    std::vector<std::uint32_t> pixels;
    // Accepts only four bytes per pixel: a 10 x 2 rectangle must bring 80 bytes. Another pixel
    // size, or a rectangle reaching past the root, which the server refuses, gives an empty list.
    if (image != nullptr && static_cast<std::size_t>(xcb_get_image_data_length(image)) ==
                                static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
    {
        pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        std::memcpy(pixels.data(), xcb_get_image_data(image), pixels.size() * 4);
        for (auto& pixel : pixels)
            pixel &= 0xFFFFFFu;
    }
    std::free(image);
    return pixels;
}
