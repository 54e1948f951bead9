#include "wallpaper/desktop/posix/TLayerShellApplier.h"

#include "utils/HelperProgram.h"
#include "wallpaper/desktop/posix/BackgroundRequest.h"
#include "wallpaper/desktop/posix/TDesktopConnection.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {
[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

sockaddr_un AddressOf(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

TFileDescriptor TryConnect(const std::string& path)
{
    TFileDescriptor socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!socket.Valid())
        Fail("Cannot make a socket for the background process");
    const sockaddr_un address = AddressOf(path);
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    return socket;
}

// Starts the background process, detached (its parent ends at once, so it leaves no zombie),
// and waits until it listens or says why it cannot.
void StartBackgroundProcess()
{
    // A socket pair rather than a pipe, so that the end of the program can shut the wait down.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        Fail("Cannot start the background process");
    TFileDescriptor readEnd(ends[0]), writeEnd(ends[1]);
    const TDesktopConnection held(readEnd.Get());
    const std::string program = std::to_string(::getpid());
    // The small executable of its own where it is there, else the running one.
    std::string executable = HelperProgram("orvane-background");
    if (executable.empty())
        executable = "/proc/self/exe";
    char* argv[] = {executable.data(), const_cast<char*>(TLayerShellApplier::ProcessOption),
                    const_cast<char*>(program.c_str()), nullptr};
    // Only async-signal-safe calls between fork and exec: the program has threads.
    const pid_t child = ::fork();
    if (child < 0)
        Fail("Cannot start the background process");
    if (child == 0)
    {
        if (::fork() == 0)
        {
            // The answer goes to descriptor 3, open across exec; the program's input and output
            // are not the background's (a reader of them would wait for it to end).
            const int nothing = ::open("/dev/null", O_RDWR);
            if (nothing >= 0 && ::dup2(nothing, 0) == 0 && ::dup2(nothing, 1) == 1 &&
                ::dup2(writeEnd.Get(), 3) == 3 && (writeEnd.Get() != 3 || ::fcntl(3, F_SETFD, 0) == 0))
                ::execv(executable.c_str(), argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    writeEnd.Close();
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {}
    std::string answer;
    char buffer[512];
    for (;;)
    {
        const ssize_t got = ::read(readEnd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || answer.size() > 4096)
            break;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    if (answer != "ready")
        throw std::runtime_error(
            answer.empty() ? std::string("The background process for the wallpaper did not start.") : answer);
}

// The program's background process, started when none listens. A lock beside the socket keeps
// two changes from starting one each.
TFileDescriptor ConnectToBackgroundProcess()
{
    const std::string path = TLayerShellApplier::SocketPath(::getpid());
    TFileDescriptor lock(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.Valid())
        Fail("Cannot reach the background process at " + path);
    while (::flock(lock.Get(), LOCK_EX) != 0)
        if (errno != EINTR)
            Fail("Cannot reach the background process at " + path);
    if (TFileDescriptor socket = TryConnect(path); socket.Valid())
        return socket;
    StartBackgroundProcess();
    TFileDescriptor socket = TryConnect(path);
    if (!socket.Valid())
        Fail("Cannot reach the background process at " + path);
    return socket;
}

// A sealed memory file of the monitor's rows, as the compositor reads them.
TBackgroundPicture PictureOf(const TMonitorWallpaper& monitor)
{
    const TBitmapView& pixels = monitor.Pixels;
    TBackgroundPicture picture;
    picture.Output = monitor.Monitor.Name;
    picture.X = monitor.Monitor.Rect.Left;
    picture.Y = monitor.Monitor.Rect.Top;
    picture.Width = pixels.Width;
    picture.Height = pixels.Height;
    picture.Stride = static_cast<std::uint32_t>(pixels.Width) * 4;
    picture.Pixels = TFileDescriptor(::memfd_create("orvane-wallpaper", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!picture.Pixels.Valid())
        Fail("Cannot make shared memory for the wallpaper");
    for (std::int32_t y = 0; y < pixels.Height; ++y)
    {
        const auto* row = pixels.Bits + static_cast<std::size_t>(y) * pixels.Stride;
        std::size_t left = picture.Stride;
        while (left > 0)
        {
            const ssize_t written = ::write(picture.Pixels.Get(), row + (picture.Stride - left), left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                Fail("Not enough memory for the wallpaper");
            left -= static_cast<std::size_t>(written);
        }
    }
    // The compositor maps the file, so it must keep its size (compositors map it writable, so
    // writes cannot be sealed).
    if (::fcntl(picture.Pixels.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0)
        Fail("Cannot seal the wallpaper's shared memory");
    return picture;
}
} // namespace

std::string TLayerShellApplier::SocketPath(pid_t program)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0')
        throw std::runtime_error("The wallpaper cannot be drawn: XDG_RUNTIME_DIR is not set.");
    const std::string path =
        std::string(runtime) + "/orvane-wallpaper-changer." + std::to_string(program) + ".backgrounds";
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        throw std::runtime_error("The wallpaper cannot be drawn: the runtime folder's path is too long: " +
                                 std::string(runtime));
    return path;
}

void TLayerShellApplier::Apply(const TWallpaper& wallpaper)
{
    if (wallpaper.Monitors.empty())
        throw std::runtime_error("There is no screen to draw the wallpaper on.");
    std::vector<TBackgroundPicture> pictures;
    for (const TMonitorWallpaper& monitor : wallpaper.Monitors)
        pictures.push_back(PictureOf(monitor));
    const TFileDescriptor socket = ConnectToBackgroundProcess();
    const TDesktopConnection held(socket.Get());
    SendBackgroundRequest(socket.Get(), pictures);
    pictures.clear(); // the compositor holds the pixels now
    char answer[4096];
    ssize_t got = -1;
    do
        got = ::recv(socket.Get(), answer, sizeof answer, 0);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
        throw std::runtime_error("The background process stopped before the compositor took the wallpaper.");
    const std::string text(answer, static_cast<std::size_t>(got));
    if (text != ShownAnswer)
        throw std::runtime_error(text);
}
