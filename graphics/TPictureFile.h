#pragma once

#include "graphics/TDecodeBudget.h"
#include "utils/TFileBytes.h"

#include <QByteArray>
#include <QSize>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

// A picture file's bytes, read with the room to decode them held from the decode budget: first
// the file's own size (so a huge file is never read whole), then its cost as the header tells it.
// Waiting for room never happens while holding any. A picture that can never fit is refused with
// "The picture is too large to open: W x H"; file errors throw as the file reader raises them.
class TPictureFile
{
public:
    struct TCost
    {
        std::int64_t Bytes; // besides the file's own
        QSize Size;         // the picture's own size, for the message
    };
    // The cost of decoding the bytes, or an exception where they are no picture.
    using TCostOf = std::function<TCost(const QByteArray& data)>;

    TPictureFile(const std::string& path, TDecodeBudget& budget, const TCostOf& costOf);
    TPictureFile(const TPictureFile&) = delete;
    TPictureFile& operator=(const TPictureFile&) = delete;

    // The file's bytes, valid as long as this object.
    const QByteArray& Data() const { return FData; }
    // Holds `bytes` more (a decode that turned out costlier), waiting for room with nothing held;
    // refused as the constructor refuses, naming the picture's `size`, where it can never fit.
    void Grow(std::int64_t bytes, TDecodeBudget& budget, QSize size);
    // Gives the room back once the decoded picture is all that is left.
    void Release() { FHeld.Release(); }
    // The room held, for work that may outlive this object.
    TDecodeBudget::TReservation TakeReservation() { return std::move(FHeld); }
    // The refusal of a picture that can never fit.
    static std::runtime_error TooLarge(QSize size);

private:
    void Read(const std::string& path, std::uint64_t limit);

    std::optional<TFileBytes> FBytes;
    QByteArray FData;
    TDecodeBudget::TReservation FHeld;
};
