#include "tests/support/ErrorOf.h"
#include "wallpaper/desktop/DesktopTools.h"
#include "wallpaper/desktop/TWallpaper.h"
#include "wallpaper/desktop/posix/TFileDescriptor.h"
#include "wallpaper/desktop/posix/TSwayApplier.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

// Exit while sway has the command and never answers: the end shuts the socket down, so the change
// fails at once instead of holding up Exit, and no later change talks to the desktop.
TEST(DesktopConnection, TheEndEndsAWaitForTheDesktopsAnswer)
{
    char folder[] = "/tmp/orvane-sway-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/ipc.sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    TFileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_EQ(::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener.Get(), 1), 0);
    ::setenv("SWAYSOCK", path.c_str(), 1);

    const TWallpaper wallpaper = TWallpaper::SingleFile("/tmp/w.bmp", {});
    std::string failure;
    std::thread change([&] { failure = ErrorOf([&] { TSwayApplier().Apply(wallpaper); }); });
    // A silent compositor: it takes the connection and the command's header, and answers nothing.
    TFileDescriptor compositor(::accept(listener.Get(), nullptr, nullptr));
    ASSERT_TRUE(compositor.Valid());
    char header[14];
    ASSERT_EQ(::recv(compositor.Get(), header, sizeof header, MSG_WAITALL),
              static_cast<ssize_t>(sizeof header));

    EndDesktopTools();
    change.join();
    EXPECT_EQ(failure, "sway closed its IPC socket without an answer.");
    EXPECT_EQ(ErrorOf([&] { TSwayApplier().Apply(wallpaper); }),
              "The desktop is not told: the program is ending.");
    std::filesystem::remove_all(folder);
}
