#include "utils/TWorkerProcess.h"

#include "utils/posix/ProcessCpuTime.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include <poll.h>
#include <spawn.h>
#include <sys/pidfd.h>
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

namespace {

// Asks a launcher for a worker: the worker's end of its socket goes along, the worker's pid and
// a pidfd of it come back.
constexpr char LaunchType = '\x01';

// A program started as a worker (fd 3 its socket), or -1 with the reason in errno.
pid_t Spawn(const std::string& program, int socket)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 onto the agreed number clears close-on-exec there only.
    posix_spawn_file_actions_adddup2(&actions, socket, WorkerSocket);
    const std::string path = program.empty() ? std::string("/proc/self/exe") : program;
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(TWorkerPool::WorkerOption), nullptr};
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    errno = error;
    return error == 0 ? pid : -1;
}

void WaitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {}
}

// A worker started once, idle, that forks the other workers: a fork costs a small part of an
// executable's start (its libraries' loading and relocation), which every worker of an intake
// would pay again. It lives while a worker of its program does, so that nothing stays after the
// work; a launcher that has stopped is replaced.
class TLauncher
{
public:
    explicit TLauncher(const std::string& program)
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        FPid = Spawn(program, ends[1]);
        ::close(ends[1]);
        if (FPid > 0)
            FSocket = ends[0];
        else
            ::close(ends[0]);
    }
    ~TLauncher()
    {
        if (FSocket < 0)
            return;
        ::close(FSocket); // it ends when its connection closes
        WaitFor(FPid);
    }
    TLauncher(const TLauncher&) = delete;
    TLauncher& operator=(const TLauncher&) = delete;

    bool Works() const
    {
        const std::lock_guard lock(FLock);
        return FSocket >= 0 && !FBroken;
    }
    // A worker forked on `socket`: its pid and a pidfd of it, or false. Requests from several
    // threads go out at once and are answered in their order, so that the launcher forks a first
    // wave of workers one after the other without waiting for the program in between.
    bool Launch(int socket, pid_t& pid, int& pidfd)
    {
        std::unique_lock lock(FLock);
        if (FSocket < 0 || FBroken)
            return false;
        const std::uint64_t ticket = FSent++;
        if (!Send(FSocket, {LaunchType, {}, socket}))
            return Fail(lock);
        FTurn.wait(lock, [&] { return FBroken || FAnswered == ticket; });
        if (FBroken)
            return false;
        // The one reading now; the others may send meanwhile.
        lock.unlock();
        TWorkerPool::TMessage reply;
        const bool got = Receive(FSocket, reply) && reply.Type == LaunchType &&
                         reply.Bytes.size() == sizeof pid && reply.SharedMemory >= 0;
        lock.lock();
        ++FAnswered;
        if (!got)
        {
            CloseShared(reply);
            return Fail(lock);
        }
        FTurn.notify_all();
        std::memcpy(&pid, reply.Bytes.data(), sizeof pid);
        pidfd = reply.SharedMemory;
        return true;
    }

private:
    bool Fail(std::unique_lock<std::mutex>&)
    {
        FBroken = true;
        FTurn.notify_all();
        return false;
    }

    mutable std::mutex FLock;
    std::condition_variable FTurn;
    std::uint64_t FSent = 0, FAnswered = 0;
    int FSocket = -1;
    pid_t FPid = -1;
    bool FBroken = false;
};

// The launcher of a program, shared by every pool that starts it, started when none works.
std::shared_ptr<TLauncher> LauncherFor(const std::string& program)
{
    static std::mutex lock;
    static std::map<std::string, std::weak_ptr<TLauncher>> launchers;
    const std::lock_guard hold(lock);
    std::shared_ptr<TLauncher> launcher = launchers[program].lock();
    if (!launcher || !launcher->Works())
    {
        launcher = std::make_shared<TLauncher>(program);
        launchers[program] = launcher;
    }
    return launcher;
}

} // namespace

struct TWorkerPool::TWorker::TProcess
{
    int Socket = -1;
    pid_t Pid = -1;
    int PidFd = -1; // a launcher's worker, which is the launcher's child
    std::shared_ptr<TLauncher> Launcher;
};

TWorkerPool::TWorker::TWorker(const std::string& program) : F(std::make_unique<TProcess>())
{
    const auto start = [&](bool launched) {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            throw std::runtime_error(std::string("Cannot make a decoder's socket: ") + std::strerror(errno));
        if (launched)
        {
            F->Launcher = LauncherFor(program);
            if (!F->Launcher->Launch(ends[1], F->Pid, F->PidFd))
                F->Launcher.reset();
        }
        else
            F->Pid = Spawn(program, ends[1]);
        const int error = errno;
        ::close(ends[1]);
        if (F->Launcher || F->Pid > 0)
        {
            F->Socket = ends[0];
            return true;
        }
        ::close(ends[0]);
        errno = error;
        return false;
    };
    // Started as the launcher itself is where no launcher works.
    if (!start(true) && !start(false))
        throw std::runtime_error(std::string("Cannot start a decoder: ") + std::strerror(errno));
}

TWorkerPool::TWorker::~TWorker()
{
    ::close(F->Socket);
    if (!FClean)
        Kill();
    if (F->PidFd < 0)
    {
        WaitFor(F->Pid);
        return;
    }
    // The launcher reaps it; its pidfd tells when it has ended.
    pollfd ended{F->PidFd, POLLIN, 0};
    while (::poll(&ended, 1, -1) < 0 && errno == EINTR)
    {}
    ::close(F->PidFd);
}

int TWorkerPool::TWorker::Pid() const
{
    return F->Pid;
}

void TWorkerPool::TWorker::Kill() const
{
    if (F->PidFd >= 0)
        ::pidfd_send_signal(F->PidFd, SIGKILL, nullptr, 0);
    else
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

void ReapWorkers(int)
{
    const int saved = errno;
    while (::waitpid(-1, nullptr, WNOHANG) > 0)
    {}
    errno = saved;
}

// The launcher's side: forks a worker onto the socket that came along and answers with its pid
// and a pidfd of it. The launcher serves no picture, so it forks with one thread and no decoder's
// state; it reaps its workers, whose CPU time so counts as the program's.
void LaunchWorker(TWorkerPool::TMessage& request)
{
    static const bool reaping = [] {
        struct sigaction action = {};
        action.sa_handler = ReapWorkers;
        action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGCHLD, &action, nullptr) == 0;
    }();
    const int socket = std::exchange(request.SharedMemory, -1);
    // Not reaped before its pidfd is taken.
    sigset_t child, before;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &child, &before);
    const pid_t launcher = ::getpid();
    const pid_t pid = reaping && socket >= 0 ? ::fork() : -1;
    if (pid == 0)
    {
        ::signal(SIGCHLD, SIG_DFL);
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        ::dup2(socket, WorkerSocket); // in place of the launcher's connection
        ::close(socket);
        // Ends with the launcher, which ends with the program.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != launcher)
            ::_exit(0);
        return;
    }
    TWorkerPool::TMessage answer{LaunchType, std::string(reinterpret_cast<const char*>(&pid), sizeof pid),
                                 pid > 0 ? ::pidfd_open(pid, 0) : -1};
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (socket >= 0)
        ::close(socket);
    const bool sent = Send(WorkerSocket, answer);
    CloseShared(answer);
    if (!sent)
        ::_exit(0); // the program is gone
}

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
        if (request.Type == LaunchType)
        {
            // Goes on here in the launcher and in the worker it forks, which serves its own socket.
            LaunchWorker(request);
            continue;
        }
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
