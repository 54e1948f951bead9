/*
 * Stores the playlist's thumbnails in one file, so that a later run can show them without decoding
 * the pictures again. Write saves a record per entry together with the picture file's size and
 * modification time, Read loads the records into a map by path, and Find returns one only while
 * the file still has both values. Read must have run before Find can return anything from an
 * earlier run.
 */
#include "playlist/TThumbnailCache.h"

#include "playlist/TPlaylistModel.h"
#include "playlist/TThumbnailer.h"
#include "ui/PathText.h"
#include "utils/AtomicFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>

#include <filesystem>
#include <string_view>

namespace {

constexpr quint32 Magic = 0x4F565443; // "OVTC"
// Read accepts exactly this number, so any change to the fields or their order in Write needs a
// new one.
constexpr quint32 Version = 1;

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
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        // Fixes the encoding of the stream whatever Qt the program runs with; Read has to set the
        // same value.
        out.setVersion(QDataStream::Qt_6_4);
        out << Magic << Version;
        for (int k = 0; k < model.Count(); ++k)
        {
            const std::string& path = model.Path(k);
            const auto identity = Identity(path);
            // A picture whose file cannot be asked gets no record, as Find could never match it.
            if (!identity)
                continue;
            const TItemInfo& info = model.Info(k);
            // Records hold the whole thumbnail, as they always have.
            const QImage thumb = TThumbnailer::Square(info);
            // Read takes the fields in exactly this order. The bytes include each row's padding,
            // so bytesPerLine goes with them.
            out << QByteArray::fromStdString(path) << qint64(identity->first) << qint64(identity->second)
                << qint32(info.ImageSize.X) << qint32(info.ImageSize.Y) << qint32(info.FileSize)
                << qint32(thumb.format()) << qint32(thumb.width()) << qint32(thumb.height())
                << qint32(thumb.bytesPerLine()) << thumb.devicePixelRatio()
                << QByteArray(reinterpret_cast<const char*>(thumb.constBits()), thumb.sizeInBytes());
        }
    }
    WriteFileAtomically(FPath, std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
}

void TThumbnailCache::Read()
{
    // Emptied first, so a missing, foreign or damaged file leaves an empty cache and not the
    // former records.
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
    // Filled aside and moved over at the end: one bad record drops the whole file, not just the
    // rest of it.
    std::unordered_map<std::string, TRecord> records;
    while (!in.atEnd())
    {
        QByteArray path, bits;
        qint64 size = 0, modified = 0;
        qint32 width = 0, height = 0, fileSize = 0, format = 0, thumbWidth = 0, thumbHeight = 0,
               bytesPerLine = 0;
        double ratio = 1;
        in >> path >> size >> modified >> width >> height >> fileSize >> format >> thumbWidth >>
            thumbHeight >> bytesPerLine >> ratio >> bits;
        // The product is taken in 64 bits, so large dimensions cannot overflow and match a short
        // byte array by chance.
        if (in.status() != QDataStream::Ok || format <= QImage::Format_Invalid ||
            format >= QImage::NImageFormats || thumbWidth <= 0 || thumbHeight <= 0 || bytesPerLine <= 0 ||
            bits.size() != qint64(bytesPerLine) * thumbHeight)
            return; // damaged: nothing of it is trusted
        QImage thumb(thumbWidth, thumbHeight, static_cast<QImage::Format>(format));
        // The bytes are copied in one run, which is right only if the new image pads its rows as
        // the stored one did.
        if (thumb.isNull() || thumb.bytesPerLine() != bytesPerLine)
            return;
        std::copy(bits.cbegin(), bits.cend(), reinterpret_cast<char*>(thumb.bits()));
        thumb.setDevicePixelRatio(ratio);
        TItemInfo info;
        info.ImageSize = {width, height};
        info.FileSize = fileSize;
        info.Thumbnail = std::move(thumb);
        TThumbnailer::KeepPicturePart(info);
        // A path listed twice in the playlist has two records; the later one replaces the earlier.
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
