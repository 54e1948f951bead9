/*
 * Keeps the socket listed in TDesktopWaits for the object's lifetime, under the lock
 * EndDesktopTools also takes, so a socket is either refused here or already listed when the
 * shutdown runs.
 */
#include "wallpaper/desktop/posix/TDesktopConnection.h"

#include "wallpaper/desktop/posix/TDesktopWaits.h"

#include <algorithm>
#include <stdexcept>

TDesktopConnection::TDesktopConnection(int socket) : FSocket(socket)
{
    TDesktopWaits& waits = TDesktopWaits::Now();
    const std::lock_guard lock(waits.Lock);
    if (waits.Ended)
        throw std::runtime_error("The desktop is not told: the program is ending.");
    waits.Sockets.push_back(FSocket);
}

TDesktopConnection::~TDesktopConnection()
{
    TDesktopWaits& waits = TDesktopWaits::Now();
    const std::lock_guard lock(waits.Lock);
    waits.Sockets.erase(std::find(waits.Sockets.begin(), waits.Sockets.end(), FSocket));
}
