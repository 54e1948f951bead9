/*
 * Sends sway one run-command message over its Unix socket and waits for the verdict. Apply has
 * Command build the text, frames it as magic, length, type and payload, then reads a reply framed
 * the same way, which CheckReply turns into a plain return or an exception. The two transfer
 * helpers loop until the exact byte count has passed, since a stream socket may split the data at
 * any point in either direction.
 */
#include "wallpaper/desktop/posix/TSwayApplier.h"

#include "wallpaper/desktop/posix/TDesktopConnection.h"
#include "wallpaper/desktop/posix/TFileDescriptor.h"
#include "wallpaper/desktop/posix/WallpaperAlias.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {
constexpr std::uint32_t RunCommand = 0;
// Six characters with no terminating zero, so sizeof Magic is exactly the number of bytes on the
// wire.
constexpr char Magic[] = {'i', '3', '-', 'i', 'p', 'c'};

void SendAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        // MSG_NOSIGNAL turns a write to a closed socket into an EPIPE error; otherwise SIGPIPE
        // would by default end the whole program.
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            throw std::runtime_error(std::string("Cannot talk to sway: ") + std::strerror(errno));
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
}

void ReceiveAll(int fd, char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t got = ::recv(fd, data, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the stream: a reply cut short raises here instead of looping for
        // bytes that cannot come.
        if (got <= 0)
            throw std::runtime_error("sway closed its IPC socket without an answer.");
        data += got;
        size -= static_cast<std::size_t>(got);
    }
}

// sway answers [{"success": true}] or [{"success": false, "error": "..."}] per command.
void CheckReply(const std::string& reply)
{
    // A failure anywhere outweighs a success, because a command joined with "; " brings one result
    // per part: with two outputs and one refused, both texts are in the reply. A reply with
    // neither text counts as refused too.
    const bool failed = reply.find("\"success\": false") != std::string::npos ||
                        reply.find("\"success\":false") != std::string::npos;
    if (!failed && (reply.find("\"success\": true") != std::string::npos ||
                    reply.find("\"success\":true") != std::string::npos))
        return;
    std::string message = reply;
    const auto at = reply.find("\"error\"");
    if (at != std::string::npos)
    {
        // In "error": "No such output" the search starts after the colon, so open is the quote
        // before No and close the one after output. If no such pair is found, the message stays
        // the whole reply.
        const auto open = reply.find('"', reply.find(':', at) + 1);
        const auto close = open == std::string::npos ? open : reply.find('"', open + 1);
        if (close != std::string::npos)
            message = reply.substr(open + 1, close - open - 1);
    }
    throw std::runtime_error("sway did not take the wallpaper: " + message);
}

} // namespace

bool TSwayApplier::IsPlainPath(const std::string& path)
{
    return ::IsPlainPath(path);
}

std::string TSwayApplier::Command(const TWallpaper& wallpaper)
{
    const auto& monitors = wallpaper.Monitors;
    if (monitors.empty())
        throw std::runtime_error("There is no screen to set the sway wallpaper for.");
    const auto background = [](const std::string& output, const std::string& path, std::size_t index) {
        return "output " + output + " bg \"" +
               (IsPlainPath(path) ? path : WallpaperAlias(path, "sway", index)) + "\" fill";
    };
    if (monitors.size() == 1)
        return background("*", monitors.front().Path, 0);
    std::string command;
    for (std::size_t i = 0; i < monitors.size(); ++i)
    {
        const std::string& name = monitors[i].Monitor.Name;
        // The name goes between quotes in the command, so it must pass the same test as a path;
        // the added slash gives it the form of one. Unlike a path, a name has no link to stand in
        // for it, so an unfit one raises.
        const bool plainName =
            !name.empty() && IsPlainPath("/" + name) && name.find('/') == std::string::npos;
        if (!plainName)
            throw std::runtime_error("sway's output \"" + name + "\" cannot be named in a command.");
        command += (i == 0 ? "" : "; ") + background("\"" + name + "\"", monitors[i].Path, i);
    }
    return command;
}

void TSwayApplier::Apply(const TWallpaper& wallpaper)
{
    const char* socketPath = std::getenv("SWAYSOCK");
    if (socketPath == nullptr || *socketPath == '\0')
        throw std::runtime_error("sway's IPC socket is not known (SWAYSOCK is not set).");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The >= keeps a byte for the terminating zero that strcpy writes: with Linux's 108-byte
    // sun_path, 107 characters is the longest path that passes.
    if (std::strlen(socketPath) >= sizeof address.sun_path)
        throw std::runtime_error(std::string("sway's IPC socket path is too long: ") + socketPath);
    std::strcpy(address.sun_path, socketPath);

    TFileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.Get() < 0 ||
        ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error(std::string("Cannot connect to sway at ") + socketPath + ": " +
                                 std::strerror(errno));
    const TDesktopConnection held(socket.Get());

    const std::string command = Command(wallpaper);
    std::string message(Magic, sizeof Magic);
    // The length counts the command text alone, not the 14 header bytes, and both integers go in
    // the machine's own byte order, as the i3 IPC protocol has it.
    const auto length = static_cast<std::uint32_t>(command.size());
    message.append(reinterpret_cast<const char*>(&length), sizeof length);
    message.append(reinterpret_cast<const char*>(&RunCommand), sizeof RunCommand);
    message += command;
    SendAll(socket.Get(), message.data(), message.size());

    char header[sizeof Magic + 8];
    ReceiveAll(socket.Get(), header, sizeof header);
    std::uint32_t replyLength = 0;
    std::memcpy(&replyLength, header + sizeof Magic, sizeof replyLength);
    // The bound is tested before the reply's buffer is allocated, so a bogus length cannot ask for
    // up to 4 GiB; exactly 1 MiB still passes.
    if (std::memcmp(header, Magic, sizeof Magic) != 0 || replyLength > (1u << 20))
        throw std::runtime_error("sway gave an answer that is not an IPC reply.");
    std::string reply(replyLength, '\0');
    ReceiveAll(socket.Get(), reply.data(), reply.size());
    CheckReply(reply);
}
