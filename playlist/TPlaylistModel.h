#pragma once

#include "playlist/TItemInfo.h"

#include <QAbstractListModel>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

// The playlist's entries in list order. Path and record are one entry, so they are added and
// removed together and a half-made entry cannot exist. The path is kept as the file system's
// bytes; the display role is its decoded text.
class TPlaylistModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The role under which data() hands out a const TItemInfo* (as a quintptr).
    static constexpr int ItemInfoRole = Qt::UserRole + 1;

    explicit TPlaylistModel(QObject* parent = nullptr);
    // The thumbnails' memory is told to the decode budget as the list changes (see
    // TDecodeBudget::SetKept); a list that goes takes it back.
    ~TPlaylistModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int Count() const { return static_cast<int>(FEntries.size()); }
    const std::string& Path(int index) const { return FEntries.at(static_cast<std::size_t>(index)).Path; }
    const TItemInfo& Info(int index) const { return FEntries.at(static_cast<std::size_t>(index)).Info; }
    std::vector<std::string> Paths() const;
    // The paths as shown.
    QStringList DisplayPaths() const;

    void Append(const std::string& path, TItemInfo info);
    // The record of an entry read again. Out-of-range indexes change nothing.
    void SetInfo(int index, TItemInfo info);
    // Out-of-range indexes change nothing.
    void DeleteItem(int index);
    void ClearList();

private:
    struct TEntry
    {
        std::string Path;
        QString Display;
        TItemInfo Info;
    };
    void Keep(std::int64_t more);

    std::vector<TEntry> FEntries;
    std::int64_t FThumbnailBytes = 0;
};
