#pragma once

#include "wallpaper/desktop/posix/TFileDescriptor.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the program asks its background process to show: for each monitor the output it is for
// (by name, else by the position of its top-left corner) and its pixels, rows of 32-bit XRGB in
// a sealed memory file that goes along with the request.
struct TBackgroundPicture
{
    std::string Output;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint32_t Stride = 0; // bytes from one row to the next
    TFileDescriptor Pixels;
};

// A request holds no more pictures than this, and no longer an output name.
constexpr std::size_t MaxBackgroundPictures = 16;
constexpr std::size_t MaxOutputName = 256;

// The request's bytes, without the memory files (they travel beside them).
std::string FormatBackgroundRequest(const std::vector<TBackgroundPicture>& pictures);
// The pictures of a request that came with `fileCount` memory files, without them. Raises
// std::runtime_error on bytes that are not such a request: cut short, too long, another count,
// a size that is empty, too large or does not fit its stride.
std::vector<TBackgroundPicture> ParseBackgroundRequest(std::string_view bytes, std::size_t fileCount);

// The request over a socket of its own kind (SOCK_SEQPACKET), the memory files attached. Raises
// std::runtime_error when it cannot be sent.
void SendBackgroundRequest(int socket, const std::vector<TBackgroundPicture>& pictures);
// The next request from the socket, each picture with its memory file; raises
// std::runtime_error when none comes or it is not a request.
std::vector<TBackgroundPicture> ReceiveBackgroundRequest(int socket);
