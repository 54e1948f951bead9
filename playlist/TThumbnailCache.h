#pragma once

#include "playlist/TItemInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

class TPlaylistModel;

// The playlist's records kept in a file beside the state file, so that the list of the last
// run comes back without decoding its pictures again. A record counts only while its picture
// file has the size and modification time it had when the record was made.
class TThumbnailCache
{
public:
    explicit TThumbnailCache(std::string path) : FPath(std::move(path)) {}

    const std::string& Path() const { return FPath; }
    // Replaces the file with the records of the model's entries, in one step; raises
    // std::runtime_error naming the file when that fails.
    void Write(const TPlaylistModel& model) const;
    // Takes the file's records; a missing or damaged file gives none. Never raises.
    void Read();
    // The record of `path` (bytes) while the file is as it was.
    std::optional<TItemInfo> Find(const std::string& path) const;

private:
    struct TRecord
    {
        std::int64_t Size;
        std::int64_t Modified;
        TItemInfo Info;
    };

    std::string FPath;
    std::unordered_map<std::string, TRecord> FRecords;
};
