#pragma once

#include <string>

// Which list file the playlist belongs to and whether it has unsaved changes. Each method is one
// transition of the document; callers refresh the caption afterwards.
class TDocumentState
{
public:
    static constexpr const char* Untitled = "Untitled";

    const std::string& ListFileName() const { return FListFileName; }
    bool Modified() const { return FModified; }
    bool ListSaved() const { return FListSaved; }
    bool Loading() const { return FLoading; }
    std::string ListName() const;

    // An entry was added, failed to load, or was deleted (intake skips this while a list loads).
    // True when the flag has just changed, so the caption needs refreshing.
    bool MarkModified();
    void SetLoading(bool loading) { FLoading = loading; }
    // A list file was written to or read from `path`.
    void Saved(const std::string& path);
    void Loaded(const std::string& path) { Saved(path); }
    // New: an empty playlist without a file.
    void Reset();
    // The document as an earlier run left it.
    void Restore(std::string listFileName, bool listSaved, bool modified);

private:
    std::string FListFileName = Untitled;
    bool FModified = false;
    bool FListSaved = false;
    bool FLoading = false;
};
