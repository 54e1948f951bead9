#include "wallpaper/desktop/BackgroundProcess.h"

#include "wallpaper/desktop/posix/TBackgroundSurfaces.h"
#include "wallpaper/desktop/posix/TLayerShellApplier.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {
// Where the process says that it listens, or why it cannot (TLayerShellApplier reads it).
constexpr int AnswerDescriptor = 3;

void Answer(int socket, const std::string& text)
{
    while (::send(socket, text.data(), text.size(), MSG_NOSIGNAL) < 0 && errno == EINTR)
    {}
}

// One request of the program: only the program itself may ask.
void Serve(int listener, pid_t program, TBackgroundSurfaces& surfaces)
{
    const TFileDescriptor client(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
    if (!client.Valid())
        return;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(client.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid != program ||
        peer.uid != ::getuid())
        return;
    try
    {
        surfaces.Show(ReceiveBackgroundRequest(client.Get()));
        Answer(client.Get(), TLayerShellApplier::ShownAnswer);
    }
    catch (const std::exception& e)
    {
        Answer(client.Get(), e.what());
    }
}

TFileDescriptor Listen(const std::string& path)
{
    TFileDescriptor listener(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ::unlink(path.c_str()); // left by a program of the same id that ended without its process
    if (!listener.Valid() ||
        ::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.Get(), 4) != 0)
        throw std::runtime_error("The background process cannot listen at " + path + ": " +
                                 std::strerror(errno));
    return listener;
}
} // namespace

bool IsBackgroundProcess(int argc, char* argv[])
{
    return argc == 3 && std::strcmp(argv[1], TLayerShellApplier::ProcessOption) == 0;
}

int RunBackgroundProcess(int argc, char* argv[])
{
    TFileDescriptor answer(AnswerDescriptor);
    // It may run for the whole session: it keeps no folder of the program's in use.
    (void)!::chdir("/");
    const auto say = [&answer](const std::string& text) {
        if (answer.Valid())
            (void)!::write(answer.Get(), text.data(), text.size());
        answer.Close();
    };
    try
    {
        if (argc != 3)
            throw std::logic_error("The background process needs the program's id.");
        const auto program = static_cast<pid_t>(std::stol(argv[2]));
        // Its end is the program's: the program waits for this answer, so it runs still.
        const TFileDescriptor programEnd(static_cast<int>(::syscall(SYS_pidfd_open, program, 0)));
        if (!programEnd.Valid())
            throw std::runtime_error(std::string("The background process cannot watch the program: ") +
                                     std::strerror(errno));
        TBackgroundSurfaces surfaces;
        const std::string path = TLayerShellApplier::SocketPath(program);
        const TFileDescriptor listener = Listen(path);
        say("ready");

        pollfd watched[] = {
            {surfaces.Fd(), POLLIN, 0}, {listener.Get(), POLLIN, 0}, {programEnd.Get(), POLLIN, 0}};
        while (surfaces.Connected())
        {
            surfaces.Flush();
            if (::poll(watched, 3, -1) < 0)
            {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (watched[2].revents != 0)
                break; // the program ended
            if (watched[0].revents != 0 && !surfaces.Dispatch())
                break; // the compositor ended
            if ((watched[1].revents & POLLIN) != 0)
                Serve(listener.Get(), program, surfaces);
        }
        ::unlink(path.c_str());
        ::unlink((path + ".lock").c_str());
        return 0;
    }
    catch (const std::exception& e)
    {
        say(e.what());
        return 1;
    }
}
