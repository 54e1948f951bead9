/*
 * Tracks a playlist's file name and its saved and modified flags, which saving, resetting and
 * restoring each set together.
 */
#include "playlist/TDocumentState.h"

#include "playlist/ListNames.h"

#include <utility>

std::string TDocumentState::ListName() const
{
    return ListNameFromPath(FListFileName);
}

bool TDocumentState::MarkModified()
{
    // Only the first change after a save returns true.
    if (FModified)
        return false;
    FModified = true;
    return true;
}

void TDocumentState::Saved(const std::string& path)
{
    FModified = false;
    FListSaved = true;
    FListFileName = path;
}

void TDocumentState::Reset()
{
    // FLoading stays as it is; SetLoading alone changes it.
    FModified = false;
    FListSaved = false;
    FListFileName = Untitled;
}

void TDocumentState::Restore(std::string listFileName, bool listSaved, bool modified)
{
    FListFileName = std::move(listFileName);
    FListSaved = listSaved;
    FModified = modified;
}
