#pragma once

// A socket to the desktop (sway's IPC, the background process) that a change waits on: while it
// is held, EndDesktopTools shuts the socket down, so the wait on it ends at once with an error
// instead of holding up Exit when the other side hangs. Made once the program is ending, it
// raises std::runtime_error. The socket itself stays with its owner and must outlive this.
class TDesktopConnection
{
public:
    explicit TDesktopConnection(int socket);
    ~TDesktopConnection();
    TDesktopConnection(const TDesktopConnection&) = delete;
    TDesktopConnection& operator=(const TDesktopConnection&) = delete;

private:
    const int FSocket;
};
