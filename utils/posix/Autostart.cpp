#include "utils/Autostart.h"

#include "utils/AtomicFile.h"
#include "utils/TextLines.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#ifndef ORVANE_APP_ID
#error "ORVANE_APP_ID names the autostart entry"
#endif

namespace {

// Only valid UTF-8 without control characters can stand in a desktop entry.
bool FitsDesktopEntry(std::string_view text)
{
    for (std::size_t k = 0; k < text.size();)
    {
        const auto byte = static_cast<unsigned char>(text[k]);
        // A line break in the path would otherwise start a new line of the entry.
        if (byte < 0x20 || byte == 0x7F)
            return false;
        // The lead byte's top bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
        // continuation byte in lead position gives 0 and is refused.
        const std::size_t length = byte < 0x80         ? 1
                                   : (byte >> 5) == 6  ? 2
                                   : (byte >> 4) == 14 ? 3
                                   : (byte >> 3) == 30 ? 4
                                                       : 0;
        // The length check comes before the loop below, which would otherwise read past the end of
        // a cut-off sequence.
        if (length == 0 || k + length > text.size())
            return false;
        for (std::size_t j = 1; j < length; ++j)
            if ((static_cast<unsigned char>(text[k + j]) >> 6) != 2)
                return false;
        k += length;
    }
    return true;
}

// A string value: a backslash is written twice.
std::string StringValue(std::string_view text)
{
    std::string out;
    for (const char c : text)
    {
        if (c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// The Exec value: the program as one quoted argument (quoting rules first, then the string
// rule), then the start argument. "%" introduces field codes, so it is doubled (SetAutostart
// takes no such path, but an entry of another copy is still read by the rules).
std::string ExecValue(const std::string& executable)
{
    std::string quoted = "\"";
    for (const char c : executable)
    {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string out;
    // The path /opt/a$b%c is first quoted as "/opt/a\$b%c", then its backslash is doubled, then
    // the percent sign, giving "/opt/a\\$b%%c". A backslash in the path itself ends up as four.
    for (const char c : StringValue(quoted))
    {
        out += c;
        if (c == '%')
            out += '%';
    }
    return out + ' ' + AutostartArgument;
}

// TryExec takes the bare path under the string rule alone, without the quotes and doubled percent
// signs of Exec.
std::string Entry(const std::string& executable)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Orvane Wallpaper Changer\n"
           "Comment=Changes the desktop wallpaper from a playlist; starts in the notification area\n"
           "Icon=" ORVANE_APP_ID "\n"
           "Exec=" +
           ExecValue(executable) +
           "\n"
           "TryExec=" +
           StringValue(executable) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty text, which the query takes as autostart being
    // off.
    if (!in)
        return std::string();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string AutostartLocation()
{
    // A relative XDG_CONFIG_HOME is ignored, as the base-directory rules say.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config != nullptr && config[0] == '/')
        folder = config;
    else
    {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/')
            throw std::runtime_error("There is no home folder to keep the autostart entry in.");
        folder = std::string(home) + "/.config";
    }
    return folder + "/autostart/" ORVANE_APP_ID ".desktop";
}

bool AutostartEnabled(const std::string& executable)
{
    std::string path;
    try
    {
        path = AutostartLocation();
    }
    catch (const std::exception&)
    {
        // Without a usable home folder there can be no entry, so the query answers false where
        // SetAutostart would raise.
        return false;
    }
    bool runsUs = false;
    for (const std::string& line : SplitTextLines(ReadFile(path)))
    {
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return false;
        // The loop goes on after a match, because a later line may still switch the entry off.
        if (line == "Exec=" + ExecValue(executable))
            runsUs = true;
    }
    return runsUs;
}

void SetAutostart(bool on, const std::string& executable)
{
    const std::string path = AutostartLocation();
    if (!on)
    {
        std::error_code error;
        std::filesystem::remove(path, error);
        if (error)
            throw std::runtime_error("Cannot remove the autostart entry \"" + path +
                                     "\": " + error.message());
        return;
    }
    if (!FitsDesktopEntry(executable))
        throw std::runtime_error("The program's path \"" + executable +
                                 "\" cannot stand in an autostart entry (it is not UTF-8 text or holds a "
                                 "control character).");
    // GLib, which starts the sessions of GNOME, Cinnamon, MATE and XFCE, looks for the program
    // under the Exec value's path before it undoes the entry's "%%", so it can start no program
    // whose path holds "%": refused here, before an entry is written that would start nothing.
    if (executable.find('%') != std::string::npos)
        throw std::runtime_error("The program's path \"" + executable +
                                 "\" holds \"%\", which the desktop sessions cannot start from an autostart "
                                 "entry: move the program to a folder whose name has no \"%\".");
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error)
        throw std::runtime_error("Cannot create the autostart folder for \"" + path +
                                 "\": " + error.message());
    WriteFileAtomically(path, Entry(executable));
}
