/*
 * Turns the program's arguments into one TCommandLine and builds the usage text. The parser
 * accepts a single option, tries the fixed ones first and then the remote command names. Whatever
 * matches neither comes back as Invalid with the reason in Error; nothing here prints or sends.
 */
#include "app/CommandLine.h"

#include "utils/Autostart.h"

#include <array>
#include <string_view>

namespace {

// Kept without the dashes, as TMainForm::RemoteCommand compares bare names. A name added only here
// parses, but the window ignores it.
constexpr std::array<std::string_view, 6> RemoteCommands{"next", "previous", "play", "pause", "stop", "show"};

} // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    TCommandLine line;
    // Command keeps its default, Run.
    if (arguments.empty())
        return line;
    // Checked before any option is read, so "--help --next" is refused as well.
    if (arguments.size() > 1)
    {
        line.Command = TStartCommand::Invalid;
        line.Error = "one option at a time, not \"" + arguments[1] + "\" after \"" + arguments[0] + "\"";
        return line;
    }
    const std::string_view argument = arguments[0];
    if (argument == "--help" || argument == "-h")
        line.Command = TStartCommand::Help;
    else if (argument == "--version")
        line.Command = TStartCommand::Version;
    else if (argument == AutostartArgument)
        line.Command = TStartCommand::Autostart;
    else
    {
        // "--next" has 6 characters, 4 + 2, so a bare "next" fails the length test. That test also
        // guarantees the two characters substr(2) needs in order not to throw.
        for (const std::string_view command : RemoteCommands)
            if (argument.size() == command.size() + 2 && argument.substr(0, 2) == "--" &&
                argument.substr(2) == command)
            {
                line.Command = TStartCommand::Remote;
                line.Remote = std::string(command);
                return line;
            }
        line.Command = TStartCommand::Invalid;
        line.Error = "unknown option \"" + arguments[0] + "\"";
    }
    return line;
}

std::string CommandLineHelp(const std::string& program)
{
    // Written by hand, so a change to RemoteCommands has to be repeated here.
    return "Usage: " + program +
           " [OPTION]\n"
           "Changes the desktop wallpaper from a playlist of pictures at an interval.\n"
           "\n"
           "Without an option the program starts with its window, or shows the window of the copy\n"
           "already running with the same settings. An option sends a command to that copy, then\n"
           "ends (exit status 1 when none runs):\n"
           "  --next        show the next picture at once and start the countdown again\n"
           "  --previous    show the picture shown before the current one\n"
           "  --play        play (shows the next picture at once)\n"
           "  --pause       stop changing, keeping the place in the list\n"
           "  --stop        stop changing; the next Play starts at the first picture\n"
           "  --show        show the program's window\n"
           "\n"
           "  --autostart   start in the notification area, as the desktop session does\n"
           "  --help        show this text\n"
           "  --version     show the program's version\n";
}
