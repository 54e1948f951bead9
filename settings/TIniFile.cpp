/*
 * Parses profile text into a list of sections, each with a list of entries, and serves reads and
 * writes from memory. Typed reads go through Find and typed writes end in WriteString; both use
 * the same first-match search, so a read sees what was last written. Order and duplicates survive
 * parsing and come out again in Text. Nothing here writes to disk: changes last only if the caller
 * stores the result of Text.
 */
#include "settings/TIniFile.h"

#include "settings/IntegerText.h"
#include "utils/RegularFile.h"
#include "utils/SameText.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The length test keeps a single quote character from counting as both the opening and the closing
// one.
bool IsQuoted(std::string_view s)
{
    return s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front();
}

// Quotes keep what the reader would otherwise strip: blanks at either end, or enclosing quotes.
std::string ValueText(std::string_view value)
{
    // A value that already has enclosing quotes gets a second pair, because the parser removes
    // exactly one.
    if (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value)))
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

// The first element of that name: later sections and keys of an equal name are shadowed, as
// with the platform's profile functions.
template <class TItems, class TName> auto FindNamed(TItems& items, std::string_view name, TName member)
{
    // The member pointer lets one search serve sections by Name and entries by Key.
    return std::find_if(items.begin(), items.end(),
                        [&](const auto& item) { return SameText(item.*member, name); });
}

} // namespace

TIniFile::TIniFile(std::string_view text)
{
    // Notepad may have saved the file with a UTF-8 byte order mark.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    TSection* current = nullptr;
    while (!text.empty())
    {
        // The last line may lack a line feed: end is then npos, substr takes the rest, and the
        // text is emptied below.
        const std::size_t end = text.find('\n');
        // Trimming also removes the CR of a CR LF ending.
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[')
        {
            const std::size_t close = line.find(']');
            // Text behind the "]" is ignored, and without a "]" the name runs to the end of the
            // line: "[Main] x" and "[Main" both give "Main".
            const std::string_view name =
                Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            FSections.push_back({std::string(name), {}});
            // Taken anew after each push_back, which may move the sections and leave the old
            // pointer dangling.
            current = &FSections.back();
            continue;
        }
        const std::size_t equals = line.find('=');
        // An entry before the first section header has no section to belong to and is dropped.
        if (current == nullptr || equals == std::string_view::npos)
            continue;
        // Only the first "=" separates, so "a=b=c" gives key "a" and value "b=c".
        const std::string_view key = Trim(line.substr(0, equals));
        std::string_view value = Trim(line.substr(equals + 1));
        // The quotes come off after trimming, so blanks inside them are kept.
        if (IsQuoted(value))
            value = value.substr(1, value.size() - 2);
        if (!key.empty())
            current->Entries.push_back({std::string(key), std::string(value)});
    }
}

TIniFile TIniFile::FromFile(const std::string& path)
{
    // A file that cannot be read, or is not a regular file, reads as an empty one.
    constexpr std::uint64_t MaxIniSize = std::uint64_t{16} << 20;
    try
    {
        // Only std::runtime_error turns into an empty file; other exceptions, such as
        // std::bad_alloc, reach the caller.
        return TIniFile(ReadRegularFile(path, MaxIniSize));
    }
    catch (const std::runtime_error&)
    {
        return {};
    }
}

// The pointer leads into the vectors, so use it before the next write, which may move the entries.
const TIniFile::TEntry* TIniFile::Find(std::string_view section, std::string_view key) const
{
    // Only the first section of that name is searched; a key that stands only in a later duplicate
    // counts as missing.
    const auto s = FindNamed(FSections, section, &TSection::Name);
    if (s == FSections.end())
        return nullptr;
    const auto e = FindNamed(s->Entries, key, &TEntry::Key);
    return e == s->Entries.end() ? nullptr : &*e;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 const std::string& defaultValue) const
{
    const TEntry* entry = Find(section, key);
    if (entry == nullptr)
        return defaultValue;
    // The cut applies to the returned copy, in bytes; the stored value stays whole and Text writes
    // it in full.
    return entry->Value.substr(0, MaxValueLength);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const
{
    const TEntry* entry = Find(section, key);
    if (entry == nullptr)
        return defaultValue;
    return TryStrToInt(std::string_view(entry->Value).substr(0, MaxValueLength)).value_or(defaultValue);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    // A text such as "yes" is no integer, so it gives the default, not true.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    auto s = FindNamed(FSections, section, &TSection::Name);
    // The insertion may move the sections, so s is taken from its result. The new section is
    // empty, and the key search below then adds the entry.
    if (s == FSections.end())
        s = FSections.insert(s, {std::string(section), {}});
    // An existing key keeps its place and its spelling; only the value changes.
    const auto e = FindNamed(s->Entries, key, &TEntry::Key);
    if (e == s->Entries.end())
        s->Entries.push_back({std::string(key), std::string(value)});
    else
        e->Value = value;
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

std::string TIniFile::Text() const
{
    std::string text;
    for (const TSection& section : FSections)
    {
        text += "[" + section.Name + "]\r\n";
        for (const TEntry& entry : section.Entries)
            text += entry.Key + "=" + ValueText(entry.Value) + "\r\n";
    }
    return text;
}
