// Runs one command in a fresh process and reads its cost from the kernel: wall time, CPU time
// (user + system, its children included, from wait4) and peak resident memory. A program that
// decodes in worker processes is measured as its whole tree: the marks' CPU time counts its
// workers too, tree_peak_kb is the highest sum of the tree's resident memory, sampled, and
// tree_pss_peak_kb the highest sum of the processes' proportional shares of it, and tree_hwm_kb
// the sum of every process's own peak (VmHWM), each as last seen, ended workers included.
// --marks: the program prints "mark NAME" on its standard output when it wants to be sampled
// (/proc/PID/status VmRSS and VmHWM, /proc/PID/stat CPU so far) and waits for a line on its
// standard input, which comes once the sample is taken.
//
// Usage: orvane_measure [--marks | --window-shown] COMMAND [ARGS...]
// Prints one line per mark and a last line for the whole run:
//   mark NAME rss_kb=... hwm_kb=... cpu_ms=... wall_ms=... tree_rss_kb=... tree_peak_kb=...
//                                     tree_pss_peak_kb=... tree_hwm_kb=...
//   exit status=... wall_ms=... cpu_ms=... maxrss_kb=...
// --window-shown: also prints "shown wall_ms=..." when the process first maps a top-level
// window on $DISPLAY, then, once the process has used no CPU for half a second (its start-up
// work done), "idle rss_kb=... cpu_ms=...", and ends the process.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

// A field in kB of one of the process's files in /proc (status, smaps_rollup), or -1.
long ProcKb(pid_t pid, const char* file, const char* key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::strlen(key)));
    return -1;
}

long StatusKb(pid_t pid, const char* key)
{
    return ProcKb(pid, "status", key);
}

// User + system time so far, in milliseconds; with `reaped`, that of its ended children too.
double CpuMs(pid_t pid, bool reaped = false)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    if (text.empty())
        return 0;
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long ticks = 0;
    for (int i = 3; i <= 17 && rest >> field; ++i)
        if (i == 14 || i == 15 || (reaped && (i == 16 || i == 17)))
            ticks += std::stoull(field);
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The process's children now.
std::vector<pid_t> Children(pid_t pid)
{
    std::vector<pid_t> children;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
    // A worker may end between finding it and reading its tasks: it has no children then.
    std::error_code gone;
    for (const auto& task : std::filesystem::directory_iterator(
             tasks, std::filesystem::directory_options::skip_permission_denied, gone))
    {
        std::ifstream list(task.path() / "children");
        for (pid_t child = 0; list >> child;)
            children.push_back(child);
    }
    return children;
}

// The resident memory of the process and its descendants, in kB: each one's whole resident set
// (the shared libraries' pages counted in every process), or with `proportional` each one's
// share of its pages (PSS), which adds up to what the tree really holds.
long TreeRssKb(pid_t pid, bool proportional = false)
{
    long total = std::max(0L, proportional ? ProcKb(pid, "smaps_rollup", "Pss:") : StatusKb(pid, "VmRSS:"));
    std::error_code error;
    if (!std::filesystem::exists("/proc/" + std::to_string(pid), error))
        return 0;
    for (const pid_t child : Children(pid))
        total += TreeRssKb(child, proportional);
    return total;
}

// Each process of the tree by its id, with its VmHWM now.
void TreeHwm(pid_t pid, std::map<pid_t, long>& peaks)
{
    const long hwm = StatusKb(pid, "VmHWM:");
    if (hwm < 0)
        return;
    peaks[pid] = std::max(peaks[pid], hwm);
    for (const pid_t child : Children(pid))
        TreeHwm(child, peaks);
}

// The CPU time of the process and of its descendants, ended ones included, in milliseconds.
double TreeCpuMs(pid_t pid)
{
    double total = CpuMs(pid, true);
    for (const pid_t child : Children(pid))
        total += TreeCpuMs(child);
    return total;
}

// Samples the tree's resident memory every few milliseconds and keeps the highest sum.
class TTreePeak
{
public:
    explicit TTreePeak(pid_t pid)
        : FThread([this, pid] {
              while (!FDone)
              {
                  FPeak = std::max(FPeak.load(), TreeRssKb(pid));
                  FPssPeak = std::max(FPssPeak.load(), TreeRssKb(pid, true));
                  const std::lock_guard lock(FLock);
                  TreeHwm(pid, FHwm);
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          })
    {}
    ~TTreePeak()
    {
        FDone = true;
        FThread.join();
    }
    long Kb() const { return FPeak; }
    long PssKb() const { return FPssPeak; }
    long HwmSumKb() const
    {
        const std::lock_guard lock(FLock);
        long total = 0;
        for (const auto& [pid, kb] : FHwm)
            total += kb;
        return total;
    }

private:
    std::atomic<bool> FDone{false};
    std::atomic<long> FPeak{0};
    std::atomic<long> FPssPeak{0};
    mutable std::mutex FLock;
    std::map<pid_t, long> FHwm;
    std::thread FThread;
};

double Ms(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
}

// An X connection that hears of every window mapped on the root.
xcb_connection_t* WatchMaps()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
    {
        std::fprintf(stderr, "orvane_measure: no X display\n");
        std::exit(2);
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the selection holds before the program starts.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    const bool windowShown = argc > 1 && std::strcmp(argv[1], "--window-shown") == 0;
    const bool marks = argc > 1 && std::strcmp(argv[1], "--marks") == 0;
    if (windowShown || marks)
        ++first;
    if (first >= argc)
    {
        std::fprintf(stderr, "usage: orvane_measure [--marks | --window-shown] COMMAND [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* x = windowShown ? WatchMaps() : nullptr;
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        return 2;
    const TClock::time_point start = TClock::now();
    const pid_t pid = fork();
    if (pid == 0)
    {
        if (marks)
        {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
        }
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            close(fd);
        execvp(argv[first], argv + first);
        std::perror(argv[first]);
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    std::fflush(stdout);
    if (x != nullptr)
    {
        while (xcb_generic_event_t* event = xcb_wait_for_event(x))
        {
            const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                                !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
            std::free(event);
            if (mapped)
            {
                std::printf("shown wall_ms=%.1f\n", MsSince(start));
                break;
            }
        }
        // Idle: the CPU time stands still over ten samples 50 ms apart (or 10 s have passed).
        double cpu = CpuMs(pid);
        for (int still = 0, samples = 0; still < 10 && samples < 200; ++samples)
        {
            usleep(50000);
            const double now = CpuMs(pid);
            still = now == cpu ? still + 1 : 0;
            cpu = now;
        }
        std::printf("idle rss_kb=%ld cpu_ms=%.0f\n", StatusKb(pid, "VmRSS:"), cpu);
        kill(pid, SIGTERM);
    }
    else if (marks)
    {
        const TTreePeak peak(pid);
        FILE* out = fdopen(fromChild[0], "r");
        char line[4096];
        while (std::fgets(line, sizeof line, out) != nullptr)
        {
            if (std::strncmp(line, "mark ", 5) != 0)
            {
                std::fputs(line, stdout);
                continue;
            }
            line[std::strcspn(line, "\n")] = '\0';
            std::printf("%s rss_kb=%ld hwm_kb=%ld cpu_ms=%.0f wall_ms=%.1f tree_rss_kb=%ld tree_peak_kb=%ld "
                        "tree_pss_peak_kb=%ld tree_hwm_kb=%ld\n",
                        line, StatusKb(pid, "VmRSS:"), StatusKb(pid, "VmHWM:"), TreeCpuMs(pid),
                        MsSince(start), TreeRssKb(pid), std::max(peak.Kb(), StatusKb(pid, "VmHWM:")),
                        peak.PssKb(), peak.HwmSumKb());
            std::fflush(stdout);
            if (write(toChild[1], "\n", 1) != 1)
                break;
        }
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    std::printf("exit status=%d wall_ms=%.1f cpu_ms=%.1f maxrss_kb=%ld\n",
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), MsSince(start),
                Ms(usage.ru_utime) + Ms(usage.ru_stime), usage.ru_maxrss);
    if (x != nullptr)
        xcb_disconnect(x);
    return 0;
}
