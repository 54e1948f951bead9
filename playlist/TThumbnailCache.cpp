#include "playlist/TThumbnailCache.h"

#include "playlist/TPlaylistModel.h"
#include "utils/AtomicFile.h"
#include "utils/qt/PathText.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>

#include <filesystem>
#include <string_view>
#include <vector>

namespace {

constexpr quint32 Magic = 0x4F565443; // "OVTC"
// 2: the picture's part of each thumbnail and its place (1 held whole thumbnails; such a file
// gives no records and the pictures are read again).
constexpr quint32 Version = 2;

// Size and modification time of a picture file, or nothing when it cannot be asked.
std::optional<std::pair<std::int64_t, std::int64_t>> Identity(const std::string& path)
{
    // The error_code overloads report a missing or unreachable file here instead of throwing.
    std::error_code error;
    const std::filesystem::path file(path);
    const auto size = std::filesystem::file_size(file, error);
    if (error)
        return std::nullopt;
    const auto modified = std::filesystem::last_write_time(file, error);
    if (error)
        return std::nullopt;
    // The time is a raw tick count of the file clock, fit for comparing for equality only.
    return std::pair{static_cast<std::int64_t>(size),
                     static_cast<std::int64_t>(modified.time_since_epoch().count())};
}

} // namespace

void TThumbnailCache::Write(const TPlaylistModel& model) const
{
    // Each record's fields go into a small block of their own and its thumbnail's bytes are
    // written straight from the model's image, so the file is never built whole in memory.
    std::vector<QByteArray> blocks;
    blocks.reserve(static_cast<std::size_t>(model.Count()) + 1);
    const auto stream = [&blocks](const auto& write) {
        QDataStream out(&blocks.emplace_back(), QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        write(out);
    };
    stream([](QDataStream& out) { out << Magic << Version; });
    std::vector<std::string_view> parts;
    parts.reserve(2 * blocks.capacity());
    parts.emplace_back(blocks.back().constData(), static_cast<std::size_t>(blocks.back().size()));
    for (int k = 0; k < model.Count(); ++k)
    {
        const std::string& path = model.Path(k);
        const auto identity = Identity(path);
        if (!identity)
            continue;
        const TItemInfo& info = model.Info(k);
        const QImage& thumb = info.Thumbnail;
        // The bytes close the record as a byte array's length and contents would.
        stream([&](QDataStream& out) {
            out << QByteArray::fromStdString(path) << qint64(identity->first) << qint64(identity->second)
                << qint32(info.ImageSize.X) << qint32(info.ImageSize.Y) << qint32(info.FileSize)
                << qint32(thumb.format()) << qint32(thumb.width()) << qint32(thumb.height())
                << qint32(thumb.bytesPerLine()) << thumb.devicePixelRatio() << qint32(info.ThumbnailAt.x())
                << qint32(info.ThumbnailAt.y()) << quint32(thumb.sizeInBytes());
        });
        parts.emplace_back(blocks.back().constData(), static_cast<std::size_t>(blocks.back().size()));
        parts.emplace_back(reinterpret_cast<const char*>(thumb.constBits()),
                           static_cast<std::size_t>(thumb.sizeInBytes()));
    }
    WriteFileAtomically(FPath, parts, true);
}

void TThumbnailCache::Read()
{
    FRecords.clear();
    QFile file(DecodePath(FPath));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    in >> magic >> version;
    if (magic != Magic || version != Version)
        return;
    std::unordered_map<std::string, TRecord> records;
    while (!in.atEnd())
    {
        QByteArray path, bits;
        qint64 size = 0, modified = 0;
        qint32 width = 0, height = 0, fileSize = 0, format = 0, thumbWidth = 0, thumbHeight = 0,
               bytesPerLine = 0;
        qint32 atX = 0, atY = 0;
        double ratio = 1;
        in >> path >> size >> modified >> width >> height >> fileSize >> format >> thumbWidth >>
            thumbHeight >> bytesPerLine >> ratio >> atX >> atY >> bits;
        // Only what Write makes: three-byte thumbnails of a sound pixel ratio, whose picture part
        // has a size of its own; a format of a palette would be drawn without one.
        if (in.status() != QDataStream::Ok || format != QImage::Format_RGB888 || thumbWidth <= 0 ||
            thumbHeight <= 0 || bytesPerLine <= 0 || atX < 0 || atY < 0 ||
            bits.size() != qint64(bytesPerLine) * thumbHeight || !(ratio >= 0.25 && ratio <= 16) ||
            width < 0 || height < 0)
            return; // damaged: nothing of it is trusted
        QImage thumb(thumbWidth, thumbHeight, static_cast<QImage::Format>(format));
        if (thumb.isNull() || thumb.bytesPerLine() != bytesPerLine)
            return;
        std::copy(bits.cbegin(), bits.cend(), reinterpret_cast<char*>(thumb.bits()));
        thumb.setDevicePixelRatio(ratio);
        TItemInfo info;
        info.ImageSize = {width, height};
        info.FileSize = fileSize;
        info.Thumbnail = std::move(thumb);
        info.ThumbnailAt = QPoint(atX, atY);
        records[path.toStdString()] = TRecord{size, modified, std::move(info)};
    }
    FRecords = std::move(records);
}

std::optional<TItemInfo> TThumbnailCache::Find(const std::string& path) const
{
    const auto it = FRecords.find(path);
    if (it == FRecords.end())
        return std::nullopt;
    const auto identity = Identity(path);
    if (!identity || identity->first != it->second.Size || identity->second != it->second.Modified)
        return std::nullopt;
    // A copy goes out and the record stays, so a path that occurs twice in the list is found both
    // times.
    return it->second.Info;
}
