#pragma once

#include "playlist/TItemInfo.h"

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

// The playlist's entries in list order. Path and record are one entry, so they are added and
// removed together and a half-made entry cannot exist. The display role is the path.
class TPlaylistModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The role under which data() hands out a const TItemInfo* (as a quintptr).
    static constexpr int ItemInfoRole = Qt::UserRole + 1;

    explicit TPlaylistModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int Count() const { return static_cast<int>(FEntries.size()); }
    const QString& Path(int index) const { return FEntries.at(static_cast<std::size_t>(index)).Path; }
    const TItemInfo& Info(int index) const { return FEntries.at(static_cast<std::size_t>(index)).Info; }
    QStringList Paths() const;

    void Append(const QString& path, TItemInfo info);
    // Out-of-range indexes change nothing.
    void DeleteItem(int index);
    void ClearList();

private:
    struct TEntry
    {
        QString Path;
        TItemInfo Info;
    };
    std::vector<TEntry> FEntries;
};
