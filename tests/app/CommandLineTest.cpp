/*
 * A table of argument lists goes through ParseCommandLine, and each row gives the expected command
 * and remote word. Two checks after the table look at the wording of an error and of the help
 * text.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, OptionsAndTheirErrors)
{
    struct TCase
    {
        std::vector<std::string> Arguments;
        TStartCommand Command;
        std::string Remote;
    };
    // Options match exactly: "--NEXT", "-next" and "next" are all refused, and so are two options
    // that are each valid alone.
    const TCase cases[] = {
        {{}, TStartCommand::Run, ""},
        {{"--autostart"}, TStartCommand::Autostart, ""},
        {{"--next"}, TStartCommand::Remote, "next"},
        {{"--previous"}, TStartCommand::Remote, "previous"},
        {{"--play"}, TStartCommand::Remote, "play"},
        {{"--pause"}, TStartCommand::Remote, "pause"},
        {{"--stop"}, TStartCommand::Remote, "stop"},
        {{"--show"}, TStartCommand::Remote, "show"},
        {{"--help"}, TStartCommand::Help, ""},
        {{"-h"}, TStartCommand::Help, ""},
        {{"--version"}, TStartCommand::Version, ""},
        {{"--nex"}, TStartCommand::Invalid, ""},
        {{"next"}, TStartCommand::Invalid, ""},
        {{"-next"}, TStartCommand::Invalid, ""},
        {{"--NEXT"}, TStartCommand::Invalid, ""},
        {{""}, TStartCommand::Invalid, ""},
        {{"/pictures/a.jpg"}, TStartCommand::Invalid, ""},
        {{"--next", "--stop"}, TStartCommand::Invalid, ""},
    };
    for (const TCase& c : cases)
    {
        const TCommandLine line = ParseCommandLine(c.Arguments);
        // An empty list has no element 0, so it needs a label of its own.
        const std::string shown = c.Arguments.empty() ? "(none)" : c.Arguments[0];
        EXPECT_EQ(line.Command, c.Command) << shown;
        EXPECT_EQ(line.Remote, c.Remote) << shown;
        // An error text is present exactly when the command is Invalid.
        EXPECT_EQ(line.Error.empty(), c.Command != TStartCommand::Invalid) << shown;
    }
    // The error quotes the argument it refuses.
    EXPECT_NE(ParseCommandLine({"--frobnicate"}).Error.find("\"--frobnicate\""), std::string::npos);
    EXPECT_NE(CommandLineHelp("orvane-wallpaper-changer").find("Usage: orvane-wallpaper-changer [OPTION]"),
              std::string::npos);
}
