#include "playlist/TPlaylistModel.h"

#include <algorithm>

TPlaylistModel::TPlaylistModel(QObject* parent) : QAbstractListModel(parent) {}

int TPlaylistModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant TPlaylistModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return Path(index.row());
    if (role == ItemInfoRole)
        return QVariant::fromValue(reinterpret_cast<quintptr>(&Info(index.row())));
    return {};
}

QStringList TPlaylistModel::Paths() const
{
    QStringList paths;
    paths.reserve(Count());
    for (const TEntry& e : FEntries)
        paths << e.Path;
    return paths;
}

void TPlaylistModel::Append(const QString& path, TItemInfo info)
{
    // Grow first: once the view has been told of the row, nothing may fail.
    if (FEntries.size() == FEntries.capacity())
        FEntries.reserve(std::max<std::size_t>(64, FEntries.capacity() * 2));
    beginInsertRows({}, Count(), Count());
    FEntries.push_back({path, std::move(info)});
    endInsertRows();
}

void TPlaylistModel::DeleteItem(int index)
{
    if (index < 0 || index >= Count())
        return;
    beginRemoveRows({}, index, index);
    FEntries.erase(FEntries.begin() + index);
    endRemoveRows();
}

void TPlaylistModel::ClearList()
{
    beginResetModel();
    FEntries.clear();
    endResetModel();
}
