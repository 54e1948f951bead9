/*
 * Packs the pictures for the background process into one message, and unpacks and checks them at
 * the other end. The bytes carry names, positions and sizes, while the pixels travel as open file
 * descriptors in the same message's control data. Sending formats the bytes and attaches one
 * descriptor per picture. Receiving collects the descriptors, has the bytes parsed against their
 * number, then joins the two by position, so the order of pictures and descriptors must stay the
 * same on both sides.
 */
#include "wallpaper/desktop/posix/BackgroundRequest.h"

#include "utils/TMessageReader.h"
#include "utils/TMessageWriter.h"

#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {
constexpr std::uint32_t Magic = 0x4F524247; // "ORBG"
constexpr std::int32_t MaxSide = 1 << 15;
// The largest request: every picture with the longest name.
constexpr std::size_t MaxRequestBytes = 8 + MaxBackgroundPictures * (MaxOutputName + 32);

// ParseBackgroundRequest recognises these errors by the opening words of the message. Reword them
// there too, or each exact reason turns into "it is cut short".
[[noreturn]] void Refuse(const std::string& why)
{
    throw std::runtime_error("The background request is not valid: " + why + ".");
}

// Counted in 64 bits: the largest picture let through has rows of 131072 bytes and 32768 of them,
// which is 2^32 and would wrap to 0 in 32 bits.
std::uint64_t PixelBytes(const TBackgroundPicture& picture)
{
    return std::uint64_t{picture.Stride} * static_cast<std::uint64_t>(picture.Height);
}
} // namespace

// The order of the fields is the format: ParseBackgroundRequest reads them back in the same order
// and with the same widths. The limits on count, name and size are not checked here but by the
// receiver.
std::string FormatBackgroundRequest(const std::vector<TBackgroundPicture>& pictures)
{
    TMessageWriter writer;
    writer.Put(Magic).Put(static_cast<std::uint32_t>(pictures.size()));
    for (const TBackgroundPicture& picture : pictures)
        writer.PutString(picture.Output)
            .Put(picture.X)
            .Put(picture.Y)
            .Put(picture.Width)
            .Put(picture.Height)
            .Put(picture.Stride);
    return writer.Bytes();
}

std::vector<TBackgroundPicture> ParseBackgroundRequest(std::string_view bytes, std::size_t fileCount)
{
    std::vector<TBackgroundPicture> pictures;
    try
    {
        TMessageReader reader(bytes);
        if (reader.Get<std::uint32_t>() != Magic)
            Refuse("it is of another kind");
        const auto count = reader.Get<std::uint32_t>();
        // Checked before the loop, so a made-up count cannot drive it, and a match with fileCount
        // lets the receiver index its files by picture.
        if (count == 0 || count > MaxBackgroundPictures || count != fileCount)
            Refuse("it holds " + std::to_string(count) + " pictures with " + std::to_string(fileCount) +
                   " memory files");
        for (std::uint32_t k = 0; k < count; ++k)
        {
            TBackgroundPicture picture;
            picture.Output = reader.GetString();
            picture.X = reader.Get<std::int32_t>();
            picture.Y = reader.Get<std::int32_t>();
            picture.Width = reader.Get<std::int32_t>();
            picture.Height = reader.Get<std::int32_t>();
            picture.Stride = reader.Get<std::uint32_t>();
            if (picture.Output.size() > MaxOutputName)
                Refuse("an output name is too long");
            // The signs are tested first, so the cast of Width is sound. A row may be padded but
            // not short: 1920 pixels need a stride of at least 7680.
            if (picture.Width <= 0 || picture.Height <= 0 || picture.Width > MaxSide ||
                picture.Height > MaxSide ||
                picture.Stride < std::uint32_t{4} * static_cast<std::uint32_t>(picture.Width) ||
                picture.Stride > std::uint32_t{4} * MaxSide)
                Refuse("a picture is " + std::to_string(picture.Width) + " x " +
                       std::to_string(picture.Height) + " pixels in rows of " +
                       std::to_string(picture.Stride) + " bytes");
            pictures.push_back(std::move(picture));
        }
        if (!reader.AtEnd())
            Refuse("it goes on past its pictures");
    }
    catch (const std::runtime_error& e)
    {
        // Refusals made above pass through unchanged. Another runtime_error out of the block is
        // reported as a request that ended too early.
        if (std::string_view(e.what()).starts_with("The background request"))
            throw;
        Refuse("it is cut short");
    }
    return pictures;
}

void SendBackgroundRequest(int socket, const std::vector<TBackgroundPicture>& pictures)
{
    std::string bytes = FormatBackgroundRequest(pictures);
    std::vector<int> files;
    // Borrowed only: the kernel gives the receiver its own duplicates, and the pictures keep and
    // close theirs.
    for (const TBackgroundPicture& picture : pictures)
        files.push_back(picture.Pixels.Get());
    std::vector<char> control(CMSG_SPACE(sizeof(int) * files.size()));
    iovec part{bytes.data(), bytes.size()};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control.data();
    message.msg_controllen = control.size();
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    if (header == nullptr)
        throw std::logic_error("A background request needs room for its memory files.");
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    // CMSG_LEN leaves out the padding that CMSG_SPACE reserves, and the receiver counts
    // descriptors from it. On 64-bit Linux one descriptor gives a length of 20, and (20 - 16) / 4
    // is 1; the padded 24 would count as 2.
    header->cmsg_len = CMSG_LEN(sizeof(int) * files.size());
    std::memcpy(CMSG_DATA(header), files.data(), sizeof(int) * files.size());
    ssize_t sent = -1;
    do
        sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error(std::string("Cannot hand the wallpaper to the background process: ") +
                                 std::strerror(errno));
}

std::vector<TBackgroundPicture> ReceiveBackgroundRequest(int socket)
{
    std::string bytes(MaxRequestBytes + 1, '\0');
    // Aligned because the CMSG macros read it as cmsghdr. It has room for one descriptor per
    // allowed picture; when more come than fit, the kernel sets MSG_CTRUNC.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * MaxBackgroundPictures)];
    iovec part{bytes.data(), bytes.size()};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got = -1;
    do
        got = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    // Every file that came is taken over first, so none stays open whatever the bytes say.
    std::vector<TFileDescriptor> files;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header))
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS)
            for (std::size_t k = 0; k < (header->cmsg_len - CMSG_LEN(0)) / sizeof(int); ++k)
            {
                int fd = -1;
                // Copied out rather than read through an int pointer, as CMSG_DATA does not
                // promise alignment.
                std::memcpy(&fd, CMSG_DATA(header) + k * sizeof(int), sizeof fd);
                files.emplace_back(fd);
            }
    if (got <= 0)
        throw std::runtime_error("No background request came.");
    // A packet longer than the buffer loses its tail, so the flags are looked at before the bytes
    // are parsed.
    if ((message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0)
        Refuse("it is too long");
    bytes.resize(static_cast<std::size_t>(got));
    std::vector<TBackgroundPicture> pictures = ParseBackgroundRequest(bytes, files.size());
    for (std::size_t k = 0; k < pictures.size(); ++k)
    {
        struct stat status
        {};
        // Rows read from a mapping beyond the file's end would raise SIGBUS, so the size must
        // cover the whole picture: 1080 rows of 7680 bytes need 8294400.
        if (::fstat(files[k].Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            static_cast<std::uint64_t>(status.st_size) < PixelBytes(pictures[k]))
            Refuse("a memory file is not there or holds too few pixels");
        pictures[k].Pixels = std::move(files[k]);
    }
    return pictures;
}
