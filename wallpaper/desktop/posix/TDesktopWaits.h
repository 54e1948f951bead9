#pragma once

#include <sys/types.h>

#include <mutex>
#include <vector>

// What changes wait on from the desktop now: its programs running (RunExternalProgram) and the
// sockets held (TDesktopConnection). A child stays listed until it has ended but is not yet
// reaped, and a socket until just before its owner closes it, so EndDesktopTools never reaches a
// process id or a descriptor number that went to something else.
struct TDesktopWaits
{
    std::mutex Lock;
    std::vector<pid_t> Children;
    std::vector<int> Sockets;
    bool Ended = false; // the program is ending: nothing new starts

    static TDesktopWaits& Now();
};
