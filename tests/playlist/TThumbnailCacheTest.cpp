#include "playlist/TThumbnailCache.h"
#include "playlist/TPlaylistModel.h"
#include "playlist/TThumbnailer.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>

// The cache gives back the records it wrote; a record of any other kind (a palette format, a
// pixel ratio no screen has), which only a damaged or foreign file holds, leaves the cache empty
// instead of being drawn.
TEST(TThumbnailCache, GivesBackOnlyRecordsOfItsOwnKind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string picture = dir.filePath(QStringLiteral("a.png")).toStdString();
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    TPlaylistModel model;
    model.Append(picture, TThumbnailer::Load(picture, 96, 1));
    const std::string path = dir.filePath(QStringLiteral("cache")).toStdString();
    TThumbnailCache(path).Write(model);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    {
        TThumbnailCache cache(path);
        cache.Read();
        const std::optional<TItemInfo> record = cache.Find(picture);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->ImageSize.X, 60);
    }
    // A record: magic and version, the path, size and time, three sizes, then the format and
    // the thumbnail's sizes, its pixel ratio.
    const qsizetype format = 8 + 4 + static_cast<qsizetype>(picture.size()) + 16 + 12;
    const qsizetype ratio = format + 16;
    const auto patched = [&](qsizetype at, const QByteArray& value) {
        QByteArray bytes = written;
        bytes.replace(at, value.size(), value);
        return bytes;
    };
    const auto int32 = [](qint32 v) {
        QByteArray bytes(4, '\0');
        qToBigEndian(v, bytes.data());
        return bytes;
    };
    const auto real = [](double v) {
        QByteArray bytes(8, '\0');
        qToBigEndian(v, bytes.data());
        return bytes;
    };
    ASSERT_EQ(written.mid(format, 4), int32(QImage::Format_RGB888));
    for (const QByteArray& bytes :
         {patched(format, int32(QImage::Format_Indexed8)), patched(format, int32(QImage::Format_Mono)),
          patched(ratio, real(0)), patched(ratio, real(-2)), patched(ratio, real(qQNaN()))})
    {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        TThumbnailCache cache(path);
        cache.Read();
        EXPECT_FALSE(cache.Find(picture));
    }
}
