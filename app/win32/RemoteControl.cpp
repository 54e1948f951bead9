#include "app/RemoteControl.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <string>
#include <thread>

#include <windows.h>

#include <sddl.h>

namespace {

constexpr DWORD AnswerWithinMs = 5000;
constexpr DWORD LongestCommand = 64;
const char Taken[] = "ok";

// Closes a handle when it goes out of scope.
struct THandle
{
    HANDLE Value = nullptr;
    explicit THandle(HANDLE value) : Value(value == INVALID_HANDLE_VALUE ? nullptr : value) {}
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle()
    {
        if (Value)
            CloseHandle(Value);
    }
};

// The user's security identifier in its string form ("S-1-5-21-..."), or empty.
std::wstring UserSid()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    const THandle closer(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        return {};
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
        return {};
    std::wstring sid(text);
    LocalFree(text);
    return sid;
}

// One pipe per user and program folder: programs started from other folders are other programs,
// and another user's programs find no pipe of theirs under this name.
std::wstring PipeName(const std::string& programFolder)
{
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(programFolder), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return L"\\\\.\\pipe\\OrvaneWallpaperChanger." + UserSid() + L"." +
           QString::fromLatin1(hash).toStdWString();
}

// Waits for an overlapped operation on `pipe`, at most `ms` (INFINITE for no limit), or until
// `stop` is set. True when it completed.
bool Complete(HANDLE pipe, OVERLAPPED& io, HANDLE stop, DWORD ms, DWORD& bytes)
{
    const HANDLE events[] = {stop, io.hEvent};
    if (WaitForMultipleObjects(2, events, FALSE, ms) != WAIT_OBJECT_0 + 1)
    {
        CancelIo(pipe);
        GetOverlappedResult(pipe, &io, &bytes, TRUE);
        return false;
    }
    return GetOverlappedResult(pipe, &io, &bytes, FALSE) != FALSE;
}

// The running program's end of the pipe: one client at a time, each sending one command and
// reading one answer. Only the user's own programs may open it (its access list names the user
// alone, and clients on other machines are refused).
class TPipeListener : public TRemoteControl
{
public:
    TPipeListener(HANDLE pipe, THandler handler)
        : FPipe(pipe), FStop(CreateEventW(nullptr, TRUE, FALSE, nullptr)), FHandler(std::move(handler))
    {
        FThread = std::thread([this] { Serve(); });
    }

    ~TPipeListener() override
    {
        SetEvent(FStop.Value);
        FThread.join();
    }

private:
    THandle FPipe;
    THandle FStop;
    THandler FHandler;
    std::thread FThread;

    void Serve()
    {
        const THandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        for (;;)
        {
            OVERLAPPED io{};
            io.hEvent = event.Value;
            DWORD bytes = 0;
            if (!ConnectNamedPipe(FPipe.Value, &io))
            {
                const DWORD error = GetLastError();
                // Without a time limit only the end of the program ends the wait.
                if (error == ERROR_IO_PENDING ? !Complete(FPipe.Value, io, FStop.Value, INFINITE, bytes)
                                              : error != ERROR_PIPE_CONNECTED)
                    return;
            }
            Answer(event.Value);
            DisconnectNamedPipe(FPipe.Value);
            if (WaitForSingleObject(FStop.Value, 0) == WAIT_OBJECT_0)
                return;
        }
    }

    // Reads the client's command, hands it to the UI thread and answers.
    void Answer(HANDLE event)
    {
        char buffer[LongestCommand];
        OVERLAPPED io{};
        io.hEvent = event;
        DWORD bytes = 0;
        if (!ReadFile(FPipe.Value, buffer, sizeof buffer, nullptr, &io) && GetLastError() != ERROR_IO_PENDING)
            return;
        if (!Complete(FPipe.Value, io, FStop.Value, AnswerWithinMs, bytes))
            return;
        // What the command means is the window's business; it ignores one it does not know.
        const QString command = QString::fromUtf8(buffer, static_cast<qsizetype>(bytes));
        QMetaObject::invokeMethod(
            this, [this, command] { FHandler(command); }, Qt::QueuedConnection);
        io = OVERLAPPED{};
        io.hEvent = event;
        if (WriteFile(FPipe.Value, Taken, sizeof Taken - 1, nullptr, &io) ||
            GetLastError() == ERROR_IO_PENDING)
            if (Complete(FPipe.Value, io, FStop.Value, AnswerWithinMs, bytes))
                FlushFileBuffers(FPipe.Value);
    }
};

} // namespace

std::unique_ptr<TRemoteControl> TRemoteControl::Listen(const std::string& programFolder, THandler handler)
{
    const std::wstring sid = UserSid();
    if (sid.empty())
        return nullptr;
    // Full access for the user alone; no inherited entries.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW((L"D:P(A;;GA;;;" + sid + L")").c_str(),
                                                              SDDL_REVISION_1, &descriptor, nullptr))
        return nullptr;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    // The first instance only: another program of the folder already listening keeps the pipe.
    const HANDLE pipe =
        CreateNamedPipeW(PipeName(programFolder).c_str(),
                         PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                         PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_REJECT_REMOTE_CLIENTS, 1,
                         LongestCommand, LongestCommand, 0, &attributes);
    LocalFree(descriptor);
    if (pipe == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::make_unique<TPipeListener>(pipe, std::move(handler));
}

bool TRemoteControl::Send(const std::string& programFolder, const QString& command, QString& error)
{
    const std::wstring name = PipeName(programFolder);
    HANDLE opened = INVALID_HANDLE_VALUE;
    // The running program takes one client at a time: wait for the pipe when it is busy.
    for (int attempt = 0; attempt < 2 && opened == INVALID_HANDLE_VALUE; ++attempt)
    {
        // Identification only: the running program cannot act as this one.
        opened = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (opened == INVALID_HANDLE_VALUE &&
            (GetLastError() != ERROR_PIPE_BUSY || !WaitNamedPipeW(name.c_str(), AnswerWithinMs)))
            break;
    }
    const THandle pipe(opened);
    if (!pipe.Value)
    {
        error = QCoreApplication::translate("RemoteControl", "The program is not running.");
        return false;
    }
    DWORD mode = PIPE_READMODE_MESSAGE;
    SetNamedPipeHandleState(pipe.Value, &mode, nullptr, nullptr);
    // The user started this program: the running one may then bring its window to the front.
    ULONG server = 0;
    if (GetNamedPipeServerProcessId(pipe.Value, &server))
        AllowSetForegroundWindow(server);
    const QByteArray text = command.toUtf8();
    DWORD bytes = 0;
    char answer[sizeof Taken] = {};
    if (!WriteFile(pipe.Value, text.constData(), static_cast<DWORD>(text.size()), &bytes, nullptr) ||
        !ReadFile(pipe.Value, answer, sizeof answer, &bytes, nullptr) || std::string(answer, bytes) != Taken)
    {
        error = QCoreApplication::translate("RemoteControl", "The running program did not take the command.");
        return false;
    }
    return true;
}
