#include "utils/TWorkerProcess.h"

#include "utils/posix/ProcessCpuTime.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The worker's end of the socket, as the program hands it over.
constexpr int WorkerSocket = 3;
// A message's bytes are bounded: a worker gone wrong cannot make the program allocate at will.
constexpr std::uint32_t MaxMessageBytes = 64u << 20;

bool SendAll(int fd, const char* data, std::size_t size, int sharedMemory)
{
    bool first = true;
    while (size > 0)
    {
        iovec part{const_cast<char*>(data), size};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
        if (first && sharedMemory >= 0)
        {
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            cmsghdr* header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = SOL_SOCKET;
            header->cmsg_type = SCM_RIGHTS;
            header->cmsg_len = CMSG_LEN(sizeof(int));
            std::memcpy(CMSG_DATA(header), &sharedMemory, sizeof(int));
        }
        // No SIGPIPE when the other side is gone: the write fails instead.
        const ssize_t sent = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        first = false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Reads exactly `size` bytes; a file descriptor that comes along goes to `sharedMemory`.
bool ReceiveAll(int fd, char* data, std::size_t size, int& sharedMemory)
{
    while (size > 0)
    {
        iovec part{data, size};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t got = ::recvmsg(fd, &message, MSG_CMSG_CLOEXEC);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header))
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS &&
                header->cmsg_len == CMSG_LEN(sizeof(int)))
            {
                int received = -1;
                std::memcpy(&received, CMSG_DATA(header), sizeof(int));
                if (sharedMemory >= 0)
                    ::close(received); // one a message
                else
                    sharedMemory = received;
            }
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool Send(int fd, const TWorkerPool::TMessage& message)
{
    if (message.Bytes.size() > MaxMessageBytes)
        return false;
    char header[5];
    header[0] = message.Type;
    const auto length = static_cast<std::uint32_t>(message.Bytes.size());
    std::memcpy(header + 1, &length, sizeof length);
    std::string whole(header, sizeof header);
    whole += message.Bytes;
    return SendAll(fd, whole.data(), whole.size(), message.SharedMemory);
}

bool Receive(int fd, TWorkerPool::TMessage& message)
{
    message = {};
    char header[5];
    if (!ReceiveAll(fd, header, sizeof header, message.SharedMemory))
        return false;
    message.Type = header[0];
    std::uint32_t length = 0;
    std::memcpy(&length, header + 1, sizeof length);
    if (length > MaxMessageBytes)
        return false;
    message.Bytes.resize(length);
    return ReceiveAll(fd, message.Bytes.data(), length, message.SharedMemory);
}

void CloseShared(TWorkerPool::TMessage& message)
{
    if (message.SharedMemory >= 0)
        ::close(std::exchange(message.SharedMemory, -1));
}

} // namespace

struct TWorkerPool::TWorker::TProcess
{
    int Socket = -1;
    pid_t Pid = -1;
};

TWorkerPool::TWorker::TWorker(const std::string& program) : F(std::make_unique<TProcess>())
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw std::runtime_error(std::string("Cannot make a decoder's socket: ") + std::strerror(errno));
    F->Socket = ends[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 onto the agreed number clears close-on-exec there only.
    posix_spawn_file_actions_adddup2(&actions, ends[1], WorkerSocket);
    const std::string path = program.empty() ? std::string("/proc/self/exe") : program;
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(WorkerOption), nullptr};
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (error != 0)
    {
        ::close(F->Socket);
        throw std::runtime_error(std::string("Cannot start a decoder: ") + std::strerror(error));
    }
    F->Pid = pid;
}

TWorkerPool::TWorker::~TWorker()
{
    ::close(F->Socket);
    if (!FClean)
        ::kill(F->Pid, SIGKILL);
    int status = 0;
    while (::waitpid(F->Pid, &status, 0) < 0 && errno == EINTR)
    {}
}

int TWorkerPool::TWorker::Pid() const
{
    return F->Pid;
}

void TWorkerPool::TWorker::Kill() const
{
    ::kill(F->Pid, SIGKILL);
}

bool TWorkerPool::TWorker::Send(const TMessage& message)
{
    return ::Send(F->Socket, message);
}

bool TWorkerPool::TWorker::Receive(TMessage& message)
{
    return ::Receive(F->Socket, message);
}

// --- The worker's side ------------------------------------------------------------------------

namespace {
std::mutex AskLock;
} // namespace

int TWorkerPool::Serve(const TServe& serve)
{
    // Ends with the program, however the program ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A decoder's fault leaves no core file of the pictures it held.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    for (;;)
    {
        TMessage request;
        if (!Receive(WorkerSocket, request))
            return 0; // the program closed the socket: no more work
        TMessage answer = serve(request);
        CloseShared(request);
        const bool sent = Send(WorkerSocket, answer);
        CloseShared(answer);
        if (!sent)
            return 0;
    }
}

TWorkerPool::TMessage TWorkerPool::Ask(const TMessage& message)
{
    const std::lock_guard lock(AskLock);
    TMessage reply;
    if (!Send(WorkerSocket, message) || !Receive(WorkerSocket, reply))
        ::_exit(1); // the program is gone
    return reply;
}

void TWorkerPool::LimitCpuTime(int seconds)
{
    const auto spent = static_cast<rlim_t>(std::chrono::ceil<std::chrono::seconds>(ProcessCpuTime()).count());
    rlimit limit{};
    ::getrlimit(RLIMIT_CPU, &limit);
    // Past the soft limit the kernel sends SIGXCPU, which ends the process.
    limit.rlim_cur = spent + static_cast<rlim_t>(std::max(1, seconds));
    if (limit.rlim_max != RLIM_INFINITY)
        limit.rlim_cur = std::min(limit.rlim_cur, limit.rlim_max);
    ::setrlimit(RLIMIT_CPU, &limit);
}
