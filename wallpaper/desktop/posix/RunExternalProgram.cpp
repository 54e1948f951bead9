/*
 * Runs a program to its end and returns its exit status with the start of what it printed.
 * Standard output and standard error share one unlinked temporary file, read after the end. While
 * it runs, the child is listed in TDesktopWaits, whose lock and Ended flag coordinate with the
 * program's shutdown. The order is start and list, wait without reaping, unlist, then reap.
 */
#include "wallpaper/desktop/posix/RunExternalProgram.h"

#include "wallpaper/desktop/posix/TDesktopWaits.h"
#include "wallpaper/desktop/posix/TFileDescriptor.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>

extern char** environ;

namespace {
constexpr std::size_t KeptOutput = 8192;

// Not copyable, since two owners would destroy the same actions twice.
class TSpawnActions
{
public:
    TSpawnActions() { ::posix_spawn_file_actions_init(&FActions); }
    ~TSpawnActions() { ::posix_spawn_file_actions_destroy(&FActions); }
    TSpawnActions(const TSpawnActions&) = delete;
    TSpawnActions& operator=(const TSpawnActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &FActions; }

private:
    posix_spawn_file_actions_t FActions;
};

// Waits until the child has ended, leaving it unreaped: 0, or the error of the wait.
int WaitUntilEnded(pid_t child)
{
    siginfo_t info{};
    // WNOWAIT leaves the child a zombie, so its id cannot pass to another process while it is
    // still listed in Children.
    while (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) < 0)
        if (errno != EINTR)
            return errno;
    return 0;
}
} // namespace

TProgramResult RunExternalProgram(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        throw std::logic_error("RunExternalProgram needs a program.");
    // The output goes to a nameless file, not a pipe: a program that leaves a daemon behind
    // (pcmanfm starting its desktop) would hold a pipe open for as long as the daemon runs.
    char name[] = "/tmp/orvane-output-XXXXXX";
    // Close-on-exec keeps this descriptor out of the child, which gets only the two duplicates
    // made below; dup2 does not carry the flag over.
    TFileDescriptor output(::mkostemp(name, O_CLOEXEC));
    if (output.Get() < 0)
        throw std::runtime_error("Cannot start " + arguments[0] + ": " + std::strerror(errno));
    ::unlink(name);

    TSpawnActions actions;
    ::posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(actions.Get(), output.Get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(actions.Get(), output.Get(), STDERR_FILENO);
    std::vector<char*> argv;
    // The pointers borrow the caller's strings, which outlive the spawn.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    TDesktopWaits& running = TDesktopWaits::Now();
    {
        // Started under the lock: EndDesktopTools either finds the child or keeps it from starting.
        const std::lock_guard lock(running.Lock);
        if (running.Ended)
            throw std::runtime_error("Cannot start " + arguments[0] + ": the program is ending.");
        // Returns the error number itself rather than setting errno, and looks the program up in
        // PATH.
        if (const int error = ::posix_spawnp(&child, argv[0], actions.Get(), nullptr, argv.data(), environ);
            error != 0)
            throw std::runtime_error("Cannot start " + arguments[0] + ": " + std::strerror(error));
        running.Children.push_back(child);
    }
    // Waited for without the lock, so other runs and the shutdown can take it meanwhile.
    const int waitError = WaitUntilEnded(child);
    {
        const std::lock_guard lock(running.Lock);
        // Unlisted before waitpid frees the id: anyone going through Children under the lock finds
        // only ids that still belong to our children.
        running.Children.erase(std::find(running.Children.begin(), running.Children.end(), child));
    }
    if (waitError != 0)
        throw std::runtime_error("Cannot wait for " + arguments[0] + ": " + std::strerror(waitError));
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error("Cannot wait for " + arguments[0] + ": " + std::strerror(errno));

    TProgramResult result;
    // A child ended by a signal has no exit status and gives -1.
    result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.Output.resize(KeptOutput);
    // Read from offset 0, because the duplicates share one file position and the child's writing
    // has moved it. Output beyond KeptOutput is dropped.
    const ssize_t got = ::pread(output.Get(), result.Output.data(), result.Output.size(), 0);
    // A failed read gives empty output, not an error, so the exit status still reaches the caller.
    result.Output.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return result;
}
