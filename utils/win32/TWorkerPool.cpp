#include "utils/TWorkerProcess.h"

#include "utils/ExecutablePath.h"
#include "utils/TSharedMemory.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <thread>
#include <utility>

#include <windows.h>

// Workers on Windows: the program's executable started again with CreateProcessW, its two
// anonymous pipes the only handles it inherits, in a job that ends it with the program. Bitmaps
// come back as sections: the worker sends its handle's value, and the program takes the handle
// over into its own table (closing the worker's), so no pixel is copied and the worker never
// holds a handle of the program.

namespace {

// Where a worker finds its pipes: the values of its two inherited handles, "in,out".
constexpr wchar_t PipesVariable[] = L"ORVANE_WORKER_PIPES";
// A message's bytes are bounded: a worker gone wrong cannot make the program allocate at will.
constexpr std::uint32_t MaxMessageBytes = 64u << 20;

HANDLE AsHandle(std::intptr_t value)
{
    return reinterpret_cast<HANDLE>(value);
}

// Windows keeps handles within 32 bits, so that processes of either width can share them.
int HandleValue(HANDLE handle)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

// Moves exactly `size` bytes through the pipe with ReadFile or WriteFile.
template <typename TData, typename TMove> bool MoveAll(HANDLE pipe, TData* data, std::size_t size, TMove move)
{
    while (size > 0)
    {
        DWORD moved = 0;
        const auto part = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 20));
        if (!move(pipe, data, part, &moved, nullptr) || moved == 0)
            return false;
        data += moved;
        size -= moved;
    }
    return true;
}

bool WriteAll(HANDLE pipe, const char* data, std::size_t size)
{
    return MoveAll(pipe, data, size, WriteFile);
}

bool ReadAll(HANDLE pipe, char* data, std::size_t size)
{
    return MoveAll(pipe, data, size, ReadFile);
}

// A message as its type, its length, the value of the handle it carries (-1: none) and its bytes.
bool Send(HANDLE pipe, const TWorkerPool::TMessage& message, int handle)
{
    if (message.Bytes.size() > MaxMessageBytes)
        return false;
    char header[9];
    header[0] = message.Type;
    const auto length = static_cast<std::uint32_t>(message.Bytes.size());
    std::memcpy(header + 1, &length, sizeof length);
    std::memcpy(header + 5, &handle, sizeof handle);
    std::string whole(header, sizeof header);
    whole += message.Bytes;
    return WriteAll(pipe, whole.data(), whole.size());
}

// The handle value is left in message.SharedMemory as it was sent.
bool Receive(HANDLE pipe, TWorkerPool::TMessage& message)
{
    message = {};
    char header[9];
    if (!ReadAll(pipe, header, sizeof header))
        return false;
    message.Type = header[0];
    std::uint32_t length = 0;
    std::memcpy(&length, header + 1, sizeof length);
    std::memcpy(&message.SharedMemory, header + 5, sizeof message.SharedMemory);
    if (length > MaxMessageBytes)
        return false;
    message.Bytes.resize(length);
    return ReadAll(pipe, message.Bytes.data(), length);
}

std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// The program's environment with the worker's pipes named in it.
std::wstring WorkerEnvironment(HANDLE in, HANDLE out)
{
    std::wstring block;
    const std::wstring prefix = std::wstring(PipesVariable) + L'=';
    if (wchar_t* own = GetEnvironmentStringsW())
    {
        for (const wchar_t* entry = own; *entry != L'\0'; entry += std::wcslen(entry) + 1)
            if (_wcsnicmp(entry, prefix.c_str(), prefix.size()) != 0)
                block.append(entry).push_back(L'\0');
        FreeEnvironmentStringsW(own);
    }
    block += prefix + std::to_wstring(reinterpret_cast<std::intptr_t>(in)) + L',' +
             std::to_wstring(reinterpret_cast<std::intptr_t>(out));
    block.push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

// The job every worker runs in: closed only when the program ends, which ends them all.
HANDLE WorkersJob()
{
    static const HANDLE job = [] {
        HANDLE made = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags =
            JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
        if (made != nullptr)
            SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        return made;
    }();
    return job;
}

[[noreturn]] void CannotStart(const char* what)
{
    throw std::runtime_error(std::string("Cannot start a decoder: ") + what + " (error " +
                             std::to_string(GetLastError()) + ")");
}

} // namespace

struct TWorkerPool::TWorker::TProcess
{
    HANDLE Requests = nullptr; // the program writes
    HANDLE Answers = nullptr;  // the program reads
    HANDLE Process = nullptr;
    DWORD Id = 0;
};

TWorkerPool::TWorker::TWorker(const std::string& program) : F(std::make_unique<TProcess>())
{
    // The worker's ends are made inheritable, and listed as the only handles it inherits, so
    // that no other process keeps them open (a worker's end must close when it ends).
    HANDLE theirIn = nullptr, theirOut = nullptr;
    if (!CreatePipe(&theirIn, &F->Requests, nullptr, 0))
        CannotStart("no pipe");
    if (!CreatePipe(&F->Answers, &theirOut, nullptr, 0))
    {
        CloseHandle(theirIn);
        CloseHandle(F->Requests);
        CannotStart("no pipe");
    }
    const auto closeTheirs = [&] {
        CloseHandle(theirIn);
        CloseHandle(theirOut);
    };
    const auto fail = [&](const char* what) {
        const DWORD error = GetLastError();
        closeTheirs();
        CloseHandle(F->Requests);
        CloseHandle(F->Answers);
        SetLastError(error);
        CannotStart(what);
    };
    SetHandleInformation(theirIn, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    SetHandleInformation(theirOut, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    HANDLE inherited[] = {theirIn, theirOut};
    SIZE_T listSize = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    std::string listBytes(listSize, '\0');
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listBytes.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &listSize))
        fail("no attribute list");
    if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited,
                                   nullptr, nullptr))
    {
        DeleteProcThreadAttributeList(list);
        fail("no handle list");
    }
    const std::wstring path = Wide(program.empty() ? ExecutablePath() : program);
    std::wstring command = L'"' + path + L"\" " + Wide(WorkerOption);
    std::wstring environment = WorkerEnvironment(theirIn, theirOut);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = list;
    PROCESS_INFORMATION started{};
    // Suspended until it is in the job, so that it never runs outside it.
    const BOOL made = CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, TRUE,
                                     CREATE_SUSPENDED | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT |
                                         EXTENDED_STARTUPINFO_PRESENT,
                                     environment.data(), nullptr, &startup.StartupInfo, &started);
    DeleteProcThreadAttributeList(list);
    if (!made)
        fail("the program did not start");
    closeTheirs();
    // A program already in a job that allows no other may fail here: its workers still end
    // when their pipe closes.
    if (WorkersJob() != nullptr)
        AssignProcessToJobObject(WorkersJob(), started.hProcess);
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    F->Process = started.hProcess;
    F->Id = started.dwProcessId;
}

TWorkerPool::TWorker::~TWorker()
{
    // A worker holds nothing worth keeping: an idle one, whose pipe now closes, is ended too
    // rather than waited for.
    CloseHandle(F->Requests);
    CloseHandle(F->Answers);
    TerminateProcess(F->Process, 1);
    WaitForSingleObject(F->Process, INFINITE);
    CloseHandle(F->Process);
}

int TWorkerPool::TWorker::Pid() const
{
    return static_cast<int>(F->Id);
}

void TWorkerPool::TWorker::Kill() const
{
    TerminateProcess(F->Process, 1);
}

bool TWorkerPool::TWorker::Send(const TMessage& message)
{
    // A handle sent along is duplicated into the worker; the sender keeps its own.
    int handle = -1;
    if (message.SharedMemory >= 0)
    {
        HANDLE theirs = nullptr;
        if (!DuplicateHandle(GetCurrentProcess(), AsHandle(message.SharedMemory), F->Process, &theirs, 0,
                             FALSE, DUPLICATE_SAME_ACCESS))
            return false;
        handle = HandleValue(theirs);
    }
    return ::Send(F->Requests, message, handle);
}

bool TWorkerPool::TWorker::Receive(TMessage& message)
{
    const bool whole = ::Receive(F->Answers, message);
    // The worker's handle becomes ours, read only, and is closed in the worker; whatever it
    // named that is not a section fails to map later.
    const int theirs = std::exchange(message.SharedMemory, -1);
    HANDLE ours = nullptr;
    if (theirs != -1 && DuplicateHandle(F->Process, AsHandle(theirs), GetCurrentProcess(), &ours,
                                        FILE_MAP_READ, FALSE, DUPLICATE_CLOSE_SOURCE))
        message.SharedMemory = HandleValue(ours);
    return whole;
}

// --- The worker's side ------------------------------------------------------------------------

namespace {

std::mutex AskLock;
HANDLE Requests = nullptr, Answers = nullptr;

double OwnCpuSeconds()
{
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user))
        return 0;
    const auto ticks = [](FILETIME t) { return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
}

// The CPU time the request in hand may take: a thread of the worker compares the process's own
// CPU time with it and ends the process past it. Only the CPU time decides; the checks come
// often enough that the end is at most a fraction of a second late.
class TCpuWatch
{
public:
    ~TCpuWatch()
    {
        {
            const std::lock_guard lock(FLock);
            FEnding = true;
        }
        FChanged.notify_all();
        if (FThread.joinable())
            FThread.join();
    }
    void Limit(double seconds)
    {
        {
            const std::lock_guard lock(FLock);
            FDeadline = OwnCpuSeconds() + seconds;
            if (!FThread.joinable())
                FThread = std::thread([this] { Watch(); });
        }
        FChanged.notify_all();
    }

private:
    void Watch()
    {
        std::unique_lock lock(FLock);
        while (!FEnding)
        {
            const double left = FDeadline - OwnCpuSeconds();
            if (left <= 0)
                TerminateProcess(GetCurrentProcess(), ERROR_NOT_ENOUGH_QUOTA);
            FChanged.wait_for(lock, std::chrono::duration<double>(std::min(left, 0.1)));
        }
    }

    std::mutex FLock;
    std::condition_variable FChanged;
    double FDeadline = 0;
    bool FEnding = false;
    std::thread FThread;
};

TCpuWatch& CpuWatch()
{
    static TCpuWatch watch;
    return watch;
}

// The pipes the program named, taken out of the environment so that nothing the worker starts
// sees them.
bool TakePipes()
{
    wchar_t value[64] = {};
    const DWORD n = GetEnvironmentVariableW(PipesVariable, value, static_cast<DWORD>(std::size(value)));
    SetEnvironmentVariableW(PipesVariable, nullptr);
    if (n == 0 || n >= std::size(value))
        return false;
    wchar_t* end = nullptr;
    const long long in = std::wcstoll(value, &end, 10);
    if (end == nullptr || *end != L',')
        return false;
    const long long out = std::wcstoll(end + 1, &end, 10);
    if (*end != L'\0')
        return false;
    Requests = AsHandle(static_cast<std::intptr_t>(in));
    Answers = AsHandle(static_cast<std::intptr_t>(out));
    DWORD flags = 0;
    return GetHandleInformation(Requests, &flags) && GetHandleInformation(Answers, &flags);
}

} // namespace

int TWorkerPool::Serve(const TServe& serve)
{
    // A decoder's fault ends the worker at once: no dialog of the system's waits for a click.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    _set_error_mode(_OUT_TO_STDERR);
    if (!TakePipes())
        return 1;
    for (;;)
    {
        TMessage request;
        if (!::Receive(Requests, request))
            return 0; // the program closed the pipe: no more work
        TMessage answer = serve(request);
        TSharedMemory::Close(request.SharedMemory);
        // A handle that goes with the answer is the program's to take over and close here.
        if (!::Send(Answers, answer, answer.SharedMemory))
            return 0;
    }
}

TWorkerPool::TMessage TWorkerPool::Ask(const TMessage& message)
{
    const std::lock_guard lock(AskLock);
    TMessage reply;
    if (!::Send(Answers, message, message.SharedMemory) || !::Receive(Requests, reply))
        ExitProcess(1); // the program is gone
    return reply;
}

void TWorkerPool::LimitCpuTime(int seconds)
{
    CpuWatch().Limit(std::max(1, seconds));
}
