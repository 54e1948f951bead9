/*
 * Checks the request that carries monitor pictures from the program to the background process over
 * a local socket. Two tests send real memory files through a socket pair and receive them at the
 * other end; the last skips the socket and gives altered bytes, with a file count, straight to the
 * parser. Bad requests must raise a runtime_error at the receiving side, since sending and
 * formatting let them through.
 */
#include "wallpaper/desktop/posix/BackgroundRequest.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// Makes a picture whose rows are packed at 4 bytes a pixel. The file's size is given apart from
// width and height, so a test can make it too short for them.
TBackgroundPicture Picture(std::string output, std::int32_t x, std::int32_t width, std::int32_t height,
                           std::size_t fileBytes)
{
    TBackgroundPicture picture;
    picture.Output = std::move(output);
    picture.X = x;
    picture.Width = width;
    picture.Height = height;
    picture.Stride = static_cast<std::uint32_t>(width) * 4;
    picture.Pixels = TFileDescriptor(::memfd_create("test-pixels", MFD_CLOEXEC));
    const std::string pixels(fileBytes, static_cast<char>(0x40 + x % 64));
    // The ASSERT macros return without a value, so a function with a result has to use EXPECT.
    EXPECT_EQ(::write(picture.Pixels.Get(), pixels.data(), pixels.size()),
              static_cast<ssize_t>(pixels.size()));
    return picture;
}

// A connected pair that keeps message boundaries: one request sent is one request received, never
// merged with the next.
struct TSocketPair
{
    TSocketPair()
    {
        int ends[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
        Program = TFileDescriptor(ends[0]);
        Background = TFileDescriptor(ends[1]);
    }
    TFileDescriptor Program;
    TFileDescriptor Background;
};
} // namespace

// Each monitor's picture arrives with its own memory file, holding the pixels that were sent.
TEST(BackgroundRequest, CarriesEachPictureWithItsPixels)
{
    TSocketPair sockets;
    std::vector<TBackgroundPicture> sent;
    sent.push_back(Picture("HEADLESS-1", 0, 16, 9, 16 * 9 * 4));
    sent.push_back(Picture("", 1920, 8, 4, 8 * 4 * 4));
    // Sending ends before receiving starts on this same thread, so the request must fit in the
    // socket's buffer.
    SendBackgroundRequest(sockets.Program.Get(), sent);

    const std::vector<TBackgroundPicture> got = ReceiveBackgroundRequest(sockets.Background.Get());
    ASSERT_EQ(got.size(), 2u);
    for (std::size_t k = 0; k < got.size(); ++k)
    {
        EXPECT_EQ(got[k].Output, sent[k].Output);
        EXPECT_EQ(got[k].X, sent[k].X);
        EXPECT_EQ(got[k].Width, sent[k].Width);
        EXPECT_EQ(got[k].Height, sent[k].Height);
        EXPECT_EQ(got[k].Stride, sent[k].Stride);
        char first = 0;
        // Writing left the file offset at the end; pread names offset 0 and does not depend on it.
        ASSERT_EQ(::pread(got[k].Pixels.Get(), &first, 1, 0), 1);
        EXPECT_EQ(first, static_cast<char>(0x40 + sent[k].X % 64));
    }
}

// A memory file shorter than its picture would make the compositor read past its end.
TEST(BackgroundRequest, RefusesTooFewPixels)
{
    TSocketPair sockets;
    std::vector<TBackgroundPicture> sent;
    // 16 x 9 pixels need 576 bytes; the file holds 575.
    sent.push_back(Picture("HEADLESS-1", 0, 16, 9, 16 * 9 * 4 - 1));
    SendBackgroundRequest(sockets.Program.Get(), sent);
    EXPECT_THROW(ReceiveBackgroundRequest(sockets.Background.Get()), std::runtime_error);
}

TEST(BackgroundRequest, RefusesBytesThatAreNoRequest)
{
    std::vector<TBackgroundPicture> pictures;
    pictures.push_back(Picture("DP-1", 0, 4, 2, 32));
    const std::string good = FormatBackgroundRequest(pictures);
    // The unaltered request parses, so the refusals of its altered copies below come from the
    // alteration.
    ASSERT_NO_THROW(ParseBackgroundRequest(good, 1));

    // Formats one picture with the given sizes and no memory file. A width of 4 needs a stride of
    // 16, so 15 is one short; 40000 with 160000 agrees, leaving only the width to refuse.
    const auto withSize = [](std::int32_t width, std::int32_t height, std::uint32_t stride) {
        std::vector<TBackgroundPicture> one(1);
        one[0].Width = width;
        one[0].Height = height;
        one[0].Stride = stride;
        return FormatBackgroundRequest(one);
    };
    struct TCase
    {
        const char* What;
        std::string Bytes;
        std::size_t Files;
    };
    std::string otherKind = good;
    // Flips one bit of the first byte and keeps the length, so the size checks cannot be what
    // refuses it.
    otherKind[0] ^= 1;
    const TCase cases[] = {
        {"empty", "", 1},
        {"cut short", good.substr(0, good.size() - 1), 1},
        {"too long", good + '\0', 1},
        {"another kind", otherKind, 1},
        {"more files than pictures", good, 2},
        {"no files", good, 0},
        {"no pictures", FormatBackgroundRequest({}), 0},
        {"no pixels", withSize(0, 2, 0), 1},
        {"rows shorter than the width", withSize(4, 2, 15), 1},
        {"wider than the compositor draws", withSize(40000, 2, 160000), 1},
        {"a negative height", withSize(4, -2, 16), 1},
        {"a name past its limit",
         [] {
             std::vector<TBackgroundPicture> one(1);
             one[0].Output.assign(MaxOutputName + 1, 'x');
             one[0].Width = one[0].Height = 1;
             one[0].Stride = 4;
             return FormatBackgroundRequest(one);
         }(),
         1},
    };
    for (const TCase& c : cases)
    {
        // Caught by hand because the message is checked too; ADD_FAILURE lets the remaining cases
        // run.
        try
        {
            ParseBackgroundRequest(c.Bytes, c.Files);
            ADD_FAILURE() << c.What << ": taken";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_NE(std::string(e.what()).find("not valid"), std::string::npos)
                << c.What << ": " << e.what();
        }
    }
}
