#include "utils/RegularFile.h"
#include "playlist/ListFile.h"
#include "settings/TIniFile.h"
#include "utils/TFileBytes.h"

#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs `work` in a child that the kernel ends after a few seconds, so a read that blocks fails
// the test instead of hanging it. The child's exit code: 0 when `work` held, 1 when not.
int InChild(const std::function<bool()>& work)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::alarm(3);
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

// Names that are not regular files, directly and behind a link, refused at once by the list
// reader and read as an empty file by the INI reader; never a blocked or endless read.
TEST(RegularFile, OnlyRegularFilesAreRead)
{
    const fs::path dir = fs::temp_directory_path() / ("orvane-regular-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.lst");
    ASSERT_EQ(::mkfifo((dir / "fifo.lst").c_str(), 0600), 0);
    fs::create_symlink(dir / "fifo.lst", dir / "link-to-fifo.lst");
    fs::create_symlink("/dev/zero", dir / "zero.lst");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "socket.lst").string();
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const struct
    {
        const char* Name;
        const char* Kind;
    } cases[] = {
        {"fifo.lst", "(a FIFO)"},     {"link-to-fifo.lst", "(a FIFO)"}, {"zero.lst", "(a device)"},
        {"socket.lst", "(a socket)"}, {"folder.lst", "(a folder)"},
    };
    for (const auto& c : cases)
    {
        const std::string path = (dir / c.Name).string();
        EXPECT_EQ(InChild([&] {
                      const std::string error = ErrorOf([&] { ReadListFile(path); });
                      return error.find(path) != std::string::npos &&
                             error.find(std::string("not a regular file ") + c.Kind) != std::string::npos;
                  }),
                  0)
            << c.Name;
        EXPECT_EQ(InChild([&] {
                      return TIniFile::FromFile(path).ReadString("Settings", "Interval", "none") == "none";
                  }),
                  0)
            << c.Name;
        EXPECT_EQ(InChild([&] {
                      return ErrorOf([&] {
                                 TFileBytes(path, 1 << 20);
                             }).find(std::string("not a regular file ") + c.Kind) != std::string::npos;
                  }),
                  0)
            << c.Name;
    }
    ::close(listener);
    fs::remove_all(dir);
}

// A huge (sparse) file is refused by its size before anything is read.
TEST(RegularFile, SizeIsBoundedBeforeReading)
{
    const fs::path file =
        fs::temp_directory_path() / ("orvane-sparse-" + std::to_string(::getpid()) + ".lst");
    std::ofstream(file) << "x";
    fs::resize_file(file, std::uintmax_t{1000} << 20);
    EXPECT_NE(ErrorOf([&] { ReadRegularFile(file.string(), 1 << 20); }).find("too large"), std::string::npos);
    EXPECT_NE(ErrorOf([&] { TFileBytes(file.string(), 1 << 20); }).find("too large"), std::string::npos);
    fs::remove(file);
}

// A picture's bytes mapped are the file's own, an empty file's none, each to the last byte.
TEST(RegularFile, MappedBytesAreTheFilesOwn)
{
    const fs::path file = fs::temp_directory_path() / ("orvane-mapped-" + std::to_string(::getpid()));
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{70001}})
    {
        std::string bytes(size, '\0');
        for (std::size_t k = 0; k < size; ++k)
            bytes[k] = static_cast<char>(k * 7 + k / 251);
        std::ofstream(file, std::ios::binary) << bytes;
        EXPECT_EQ(TFileBytes(file.string(), 1 << 20).Bytes(), bytes) << size;
    }
    fs::remove(file);
}
#endif
