#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The settings file's sections and keys in memory, with the rules of Windows profile files:
// section and key names match ignoring ASCII case, the first of two equal names wins, a value is
// the text after "=" without surrounding blanks and without one pair of enclosing quotes, and
// lines end in CR LF or LF. Comments, blank lines and lines outside a section are not kept.
class TIniFile
{
public:
    // Longest value a read gives; longer ones are cut.
    static constexpr std::size_t MaxValueLength = 2047;

    TIniFile() = default;
    explicit TIniFile(std::string_view text);

    // The file's contents; a missing or unreadable file gives an empty one.
    static TIniFile FromFile(const std::string& path);

    // The value, or `defaultValue` when the section or the key is missing.
    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& defaultValue) const;
    // The value in integer text form; `defaultValue` when it is missing or not an integer.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
    // Any integer other than 0 is true; `defaultValue` when it is missing or not an integer.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Replaces the key's value, or adds the key at the end of its section, adding the section
    // at the end.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // The file text: "[Section]" and "Key=Value" lines, each ending in CR LF.
    std::string Text() const;

private:
    struct TEntry
    {
        std::string Key;
        std::string Value;
    };
    struct TSection
    {
        std::string Name;
        std::vector<TEntry> Entries;
    };

    const TEntry* Find(std::string_view section, std::string_view key) const;

    std::vector<TSection> FSections;
};
