/*
 * Loads a picture file while a budget reservation covers both its bytes and their decoding. The
 * constructor reserves the file size, reads, asks costOf for the decoding cost and enlarges the
 * reservation, starting over with the full amount if there is no room. Grow enlarges it later in
 * the same way, but keeps the bytes already read.
 */
#include "graphics/TPictureFile.h"

#include "utils/RegularFile.h"

#include <QCoreApplication>
#include <QString>

#include <stdexcept>

std::runtime_error TPictureFile::TooLarge(QSize size)
{
    return std::runtime_error(
        QCoreApplication::translate("TPictureFile", "The picture is too large to open: %1 x %2")
            .arg(size.width())
            .arg(size.height())
            .toStdString());
}

TPictureFile::TPictureFile(const std::string& path, TDecodeBudget& budget, const TCostOf& costOf)
{
    const std::uint64_t size = RegularFileSize(path);
    if (size == 0)
        throw std::runtime_error(
            QCoreApplication::translate("TPictureFile", "The file is empty").toStdString());
    // Clamped so that a huge unsigned size cannot turn negative and seem to fit.
    if (!budget.Fits(static_cast<std::int64_t>(std::min<std::uint64_t>(size, INT64_MAX))))
        throw std::runtime_error(
            QCoreApplication::translate("TPictureFile", "The file is too large for a picture").toStdString());
    FHeld = budget.Reserve(static_cast<std::int64_t>(size));
    Read(path, size);
    TCost cost = costOf(FData);
    const auto tooLarge = [&] { return TooLarge(cost.Size); };
    if (!budget.Fits(FData.size() + cost.Bytes))
        throw tooLarge();
    // Only the difference is added: with 2 MB held for a 2 MB file costing 30 MB more, it grows by
    // 30 MB.
    if (budget.TryGrow(FHeld, FData.size() + cost.Bytes - FHeld.Bytes()))
        return;
    // No room now: give everything back before waiting, then read again with the whole cost held.
    const std::int64_t need = FData.size() + cost.Bytes;
    // Cleared before FBytes, whose memory it points into.
    FData.clear();
    FBytes.reset();
    FHeld.Release();
    FHeld = budget.Reserve(need);
    Read(path, static_cast<std::uint64_t>(need));
    cost = costOf(FData);
    // The file may differ on the second read: with 32 MB held, 3 MB of data costing 30 MB is
    // refused.
    if (FData.size() + cost.Bytes > FHeld.Bytes())
        throw std::runtime_error(
            QCoreApplication::translate("TPictureFile", "The file changed while it was read").toStdString());
}

void TPictureFile::Read(const std::string& path, std::uint64_t limit)
{
    FData.clear();
    FBytes.reset();
    const std::string_view bytes = FBytes.emplace(path, limit).Bytes();
    if (bytes.empty())
        throw std::runtime_error(
            QCoreApplication::translate("TPictureFile", "The file is empty").toStdString());
    // No copy is made, so FData is valid only while FBytes holds these bytes.
    FData = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void TPictureFile::Grow(std::int64_t bytes, TDecodeBudget& budget, QSize size)
{
    const std::int64_t need = FHeld.Bytes() + bytes;
    if (!budget.Fits(need))
        throw TooLarge(size);
    if (budget.TryGrow(FHeld, bytes))
        return;
    // Two pictures that each kept their share while waiting for more could block each other
    // forever.
    FHeld.Release();
    FHeld = budget.Reserve(need);
}
