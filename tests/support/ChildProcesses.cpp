/*
 * Counts, ends and probes processes for the tests, through the Win32 API on Windows and through
 * /proc and signals elsewhere.
 */
#include "tests/support/ChildProcesses.h"

#ifdef _WIN32
#include <windows.h>

#include <tlhelp32.h>

int Children()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    int count = 0;
    PROCESSENTRY32W entry{};
    // Must be set before the first call, which fails without it.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == GetCurrentProcessId())
            ++count;
    CloseHandle(snapshot);
    return count;
}

bool KillProcess(int pid)
{
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
    const bool ended = process != nullptr && TerminateProcess(process, 9);
    if (process != nullptr)
        CloseHandle(process);
    return ended;
}

bool ProcessEnded(int pid)
{
    // A process that cannot be opened counts as ended.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr)
        return true;
    // A wait of zero milliseconds only asks: the handle is signalled once the process has ended.
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}
#else
#include <QDir>
#include <QFile>
#include <QString>

#include <csignal>

using namespace Qt::StringLiterals;

int Children()
{
    int count = 0;
    // The kernel lists children under the thread that started them, so the lists of all threads
    // are added up.
    for (const QString& task : QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        QFile file(u"/proc/self/task/"_s + task + u"/children"_s);
        if (file.open(QIODevice::ReadOnly))
            count +=
                static_cast<int>(QString::fromLatin1(file.readAll()).split(u' ', Qt::SkipEmptyParts).size());
    }
    return count;
}

bool KillProcess(int pid)
{
    return ::kill(pid, SIGKILL) == 0;
}

bool ProcessEnded(int pid)
{
    // Signal 0 delivers nothing and only tests for existence. An ended child still exists until it
    // is reaped, so until then this gives false.
    return ::kill(pid, 0) != 0;
}
#endif
