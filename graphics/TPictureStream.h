#pragma once

#include "graphics/TDecodeBudget.h"
#include "graphics/TPictureFile.h"
#include "utils/TFileReader.h"

#include <functional>
#include <string>

// A picture file opened to be read in pieces as it decodes, with the room to decode it held from
// the decode budget: its cost as the header tells it, which for a decoder of rows is a few rows
// whatever the file's size. Nothing is held while the header is read or while waiting for room.
// A picture that can never fit is refused as TPictureFile refuses it; file errors throw as the
// file reader raises them.
class TPictureStream
{
public:
    // The cost of decoding the file, or an exception where it is no picture.
    using TCostOf = std::function<TPictureFile::TCost(TByteSource& file)>;

    TPictureStream(const std::string& path, TDecodeBudget& budget, const TCostOf& costOf);

    TByteSource& File() { return FFile; }

private:
    TFileReader FFile;
    TDecodeBudget::TReservation FHeld;
};
