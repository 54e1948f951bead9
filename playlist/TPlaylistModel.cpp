/*
 * Holds the playlist's entries for Qt's views and keeps the decode budget told of the bytes their
 * thumbnails take. Each change to the list goes through Keep, which adds the difference to a
 * running total and reports that total, and is announced to the views by the matching Qt signals.
 * Views read back through data(), which answers the text roles and hands out the stored record.
 */
#include "playlist/TPlaylistModel.h"

#include "graphics/TDecodeBudget.h"
#include "playlist/EntryText.h"
#include "utils/qt/PathText.h"

#include <QLocale>

#include <algorithm>

TPlaylistModel::TPlaylistModel(QObject* parent) : QAbstractListModel(parent) {}

TPlaylistModel::~TPlaylistModel()
{
    TDecodeBudget::Shared().SetKept(0);
}

// `more` is a difference and may be negative: replacing a 30000-byte thumbnail with one of 12000
// passes -18000. The budget is given the new total, not the difference.
void TPlaylistModel::Keep(std::int64_t more)
{
    FThumbnailBytes += more;
    TDecodeBudget::Shared().SetKept(FThumbnailBytes);
}

int TPlaylistModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : Count();
}

QVariant TPlaylistModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return FEntries[static_cast<std::size_t>(index.row())].Display;
    // The pointer leads into FEntries, so it holds only until the list grows or loses entries.
    if (role == ItemInfoRole)
        return QVariant::fromValue(reinterpret_cast<quintptr>(&Info(index.row())));
    // A screen reader names a row by its file and reads the rest of what the row shows after it.
    const TEntry& entry = FEntries[static_cast<std::size_t>(index.row())];
    if (role == Qt::AccessibleTextRole)
        return DecodePath(FileNamePart(entry.Path));
    if (role == Qt::AccessibleDescriptionRole)
    {
        const std::string kilobytes =
            KilobyteText(entry.Info.FileSize, QLocale().groupSeparator().toStdString());
        // A text without any digit is replaced by words below, so that the description still names
        // a size.
        const bool digits =
            std::any_of(kilobytes.begin(), kilobytes.end(), [](char c) { return c >= '0' && c <= '9'; });
        const QString size = digits ? QString::fromStdString(kilobytes) : QString();
        return tr("in %1, %2 by %3 pixels, %4")
            .arg(DecodePath(FolderPart(entry.Path)))
            .arg(entry.Info.ImageSize.X)
            .arg(entry.Info.ImageSize.Y)
            .arg(size.isEmpty() ? tr("under half a kilobyte") : size);
    }
    return {};
}

std::vector<std::string> TPlaylistModel::Paths() const
{
    std::vector<std::string> paths;
    paths.reserve(FEntries.size());
    for (const TEntry& e : FEntries)
        paths.push_back(e.Path);
    return paths;
}

QStringList TPlaylistModel::DisplayPaths() const
{
    QStringList paths;
    paths.reserve(Count());
    for (const TEntry& e : FEntries)
        paths << e.Display;
    return paths;
}

void TPlaylistModel::Append(const std::string& path, TItemInfo info)
{
    // Grow first: once the view has been told of the row, nothing may fail.
    if (FEntries.size() == FEntries.capacity())
        FEntries.reserve(std::max<std::size_t>(64, FEntries.capacity() * 2));
    // First and last are the same row, the one past the present end: row 5 when there are 5
    // entries.
    beginInsertRows({}, Count(), Count());
    // The size is read before the next line moves the record away.
    Keep(info.Thumbnail.sizeInBytes());
    FEntries.push_back({path, DecodePath(path), std::move(info)});
    endInsertRows();
}

void TPlaylistModel::SetInfo(int index, TItemInfo info)
{
    if (index < 0 || index >= Count())
        return;
    // Counted before the assignment, while the old thumbnail can still be measured.
    Keep(info.Thumbnail.sizeInBytes() - Info(index).Thumbnail.sizeInBytes());
    FEntries[static_cast<std::size_t>(index)].Info = std::move(info);
    emit dataChanged(this->index(index), this->index(index));
}

void TPlaylistModel::DeleteItem(int index)
{
    if (index < 0 || index >= Count())
        return;
    beginRemoveRows({}, index, index);
    // Likewise before the erase: afterwards this index is the next entry or none.
    Keep(-Info(index).Thumbnail.sizeInBytes());
    FEntries.erase(FEntries.begin() + index);
    endRemoveRows();
}

void TPlaylistModel::ClearList()
{
    beginResetModel();
    Keep(-FThumbnailBytes);
    FEntries.clear();
    endResetModel();
}
