/*
 * Converts the session state to line-based text and back. Format writes the format line, one "key
 * value" line per value and the end line, and Write puts that text in place in one step. Read
 * loads the whole file and hands it to Parse, which checks the first and last lines before it
 * looks at a value. Parse fills a default-constructed state, so an absent key keeps its default,
 * and a malformed value throws before the caller receives anything. Escape and Unescape, like
 * Numbers and ParseNumbers, must stay inverses of each other.
 */
#include "settings/TStateFile.h"

#include "settings/TSettingsStore.h"
#include "utils/AtomicFile.h"
#include "utils/TextLines.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Parse compares the whole line, so changing the number in it makes Parse refuse the files written
// until then.
constexpr std::string_view Magic = "Orvane Wallpaper Changer state 1";
constexpr std::string_view EndLine = "end";

// Each value must fit on one line, so a line feed in a path becomes "%0A"; "%" itself becomes
// "%25" to keep Unescape unambiguous. Bytes from 0x80 up pass unchanged, which leaves UTF-8 names
// readable.
std::string Escape(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        // Where char is signed, a byte such as 0xC3 is negative: without the cast it would count
        // as a control character and the shift would give a negative index into Hex.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '%')
        {
            out += '%';
            out += Hex[byte >> 4];
            out += Hex[byte & 15];
        }
        else
            out += c;
    }
    return out;
}

// The noreturn mark is what lets HexDigit and Flag end in a call to this function without
// returning a value.
[[noreturn]] void Damaged(const std::string& why)
{
    throw std::runtime_error("The state file is damaged: " + why);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    Damaged("a bad escape");
}

std::string Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k)
    {
        if (text[k] != '%')
        {
            out += text[k];
            continue;
        }
        // Both digits must exist: in "a%4" the sign is at 1 and 1 + 2 reaches the size 3, so it
        // throws, while "a%41" has size 4 and gives "aA".
        if (k + 2 >= text.size())
            Damaged("a cut escape");
        out += static_cast<char>(HexDigit(text[k + 1]) * 16 + HexDigit(text[k + 2]));
        k += 2;
    }
    return out;
}

// The whole text must be one number that fits T. from_chars skips no blanks and ignores the
// locale; the end check refuses "12x", and an unsigned T refuses "-1".
template <typename T> T Number(std::string_view text)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        Damaged("\"" + std::string(text) + "\" is no number");
    return value;
}

bool Flag(std::string_view text)
{
    if (text == "0" || text == "1")
        return text == "1";
    Damaged("\"" + std::string(text) + "\" is no flag");
}

std::string Numbers(const std::vector<std::int32_t>& values)
{
    std::string out;
    for (const std::int32_t v : values)
    {
        if (!out.empty())
            out += ' ';
        out += std::to_string(v);
    }
    return out;
}

// Takes one number per round: "3 1" yields 3 and leaves "1", where no space is found and the rest
// is taken whole. Empty text gives an empty list, which is how Numbers writes one; two spaces in a
// row leave an empty piece, which Number refuses.
std::vector<std::int32_t> ParseNumbers(std::string_view text)
{
    std::vector<std::int32_t> values;
    while (!text.empty())
    {
        const std::size_t space = text.find(' ');
        values.push_back(Number<std::int32_t>(text.substr(0, space)));
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    }
    return values;
}

} // namespace

std::string TStateFile::Format(const TSessionState& state)
{
    std::ostringstream out;
    const auto line = [&out](std::string_view key, const std::string& value) {
        out << key << ' ' << value << '\n';
    };
    const auto flag = [](bool value) { return std::string(value ? "1" : "0"); };
    out << Magic << '\n';
    line("list", Escape(state.ListFileName));
    line("saved", flag(state.ListSaved));
    line("modified", flag(state.Modified));
    line("playing", flag(state.Playing));
    line("next-change", std::to_string(state.NextChangeAt));
    // The tall monitors' order has the same keys with "tall-" before them.
    for (const auto& [prefix, order] :
         {std::pair<std::string, const TPlayOrderState&>{"", state.Order}, {"tall-", state.TallOrder}})
    {
        line(prefix + "change-index", std::to_string(order.ChangeIndex));
        line(prefix + "current", std::to_string(order.Current));
        // Only the main order's shuffle flag has a key; the one in TallOrder is not stored and has
        // its default after Parse.
        if (prefix.empty())
            line("shuffle", flag(order.Shuffle));
        line(prefix + "round-position", std::to_string(order.RoundPosition));
        line(prefix + "round", Numbers(order.Round));
        line(prefix + "history", Numbers(order.History));
        line(prefix + "forward", Numbers(order.Forward));
    }
    line("each-monitor", flag(state.EachMonitor));
    line("monitor-entries", Numbers(state.MonitorEntries));
    // The key repeats for each path, and Parse appends in reading order, so the order of these
    // lines is the list order that stored indices depend on.
    for (const std::string& entry : state.Entries)
        line("entry", Escape(entry));
    out << EndLine << '\n';
    return out.str();
}

TSessionState TStateFile::Parse(const std::string& text)
{
    const std::vector<std::string> lines = SplitTextLines(text);
    if (lines.empty() || lines.front() != Magic)
        throw std::runtime_error("The state file is of another format or version.");
    // An unfinished file (a copy cut short) is as good as none.
    if (lines.back() != EndLine)
        Damaged("it is incomplete");
    TSessionState state;
    // Starts after the format line and stops before the end line; the checks above guarantee that
    // both are there.
    for (std::size_t k = 1; k + 1 < lines.size(); ++k)
    {
        const std::string_view line = lines[k];
        // Only the first space separates key from value, so a path with spaces stays whole. A line
        // without a space is a key with an empty value.
        const std::size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        const std::string_view value =
            space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        if (key == "entry")
            state.Entries.push_back(Unescape(value));
        else if (key == "list")
            state.ListFileName = Unescape(value);
        else if (key == "saved")
            state.ListSaved = Flag(value);
        else if (key == "modified")
            state.Modified = Flag(value);
        else if (key == "playing")
            state.Playing = Flag(value);
        else if (key == "next-change")
            state.NextChangeAt = Number<std::int64_t>(value);
        else if (key == "shuffle")
            state.Order.Shuffle = Flag(value);
        else if (key == "each-monitor")
            state.EachMonitor = Flag(value);
        else if (key == "monitor-entries")
            state.MonitorEntries = ParseNumbers(value);
        else
        {
            // "tall-round" selects TallOrder and leaves "round", so both orders share the name
            // tests below.
            const bool tall = key.starts_with("tall-");
            TPlayOrderState& order = tall ? state.TallOrder : state.Order;
            const std::string_view name = tall ? key.substr(5) : key;
            if (name == "change-index")
                order.ChangeIndex = Number<std::int32_t>(value);
            else if (name == "current")
                order.Current = Number<std::int32_t>(value);
            else if (name == "round-position")
                order.RoundPosition = Number<std::size_t>(value);
            else if (name == "round")
                order.Round = ParseNumbers(value);
            else if (name == "history")
                order.History = ParseNumbers(value);
            else if (name == "forward")
                order.Forward = ParseNumbers(value);
        }
        // Keys of a later version of the same format are passed over.
    }
    return state;
}

void TStateFile::Write(const TSessionState& state) const
{
    WriteFileAtomically(FPath, Format(state));
}

TSessionState TStateFile::Read() const
{
    // Binary mode keeps the bytes as they were written, with no line-end translation on Windows.
    std::ifstream in(FPath, std::ios::binary);
    if (!in)
        throw std::runtime_error("There is no state file \"" + FPath + "\".");
    std::ostringstream text;
    // An empty file sets the fail state on `text`, not on `in`, so it passes the check below and
    // is refused by Parse for lacking the format line.
    text << in.rdbuf();
    if (in.bad())
        throw std::runtime_error("The state file \"" + FPath + "\" cannot be read.");
    return Parse(text.str());
}

std::string StateFileNameFor(const std::string& iniFileName)
{
    return FileNameBesideIni(iniFileName, ".state");
}
