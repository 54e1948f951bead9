/*
 * Holds the one shared list of waits and ends them under its lock, setting Ended so that later
 * ones are refused.
 */
#include "wallpaper/desktop/posix/TDesktopWaits.h"

#include "wallpaper/desktop/DesktopTools.h"

#include <signal.h>
#include <sys/socket.h>

TDesktopWaits& TDesktopWaits::Now()
{
    static TDesktopWaits waits;
    return waits;
}

void EndDesktopTools()
{
    TDesktopWaits& waits = TDesktopWaits::Now();
    const std::lock_guard lock(waits.Lock);
    waits.Ended = true;
    for (const pid_t child : waits.Children)
        ::kill(child, SIGKILL);
    // Not closed here, since the owner still does that.
    for (const int socket : waits.Sockets)
        ::shutdown(socket, SHUT_RDWR);
}
