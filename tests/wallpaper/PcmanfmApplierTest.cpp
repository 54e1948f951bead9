/*
 * Checks the command line that TPcmanfmApplier builds, the errors its Apply raises, and
 * RunExternalProgram with real programs. Apply is steered by a callback returning an optional
 * string: an empty one ends in a "not running" error, a value lets the command run.
 */
#include "wallpaper/desktop/posix/RunExternalProgram.h"
#include "wallpaper/desktop/posix/TPcmanfmApplier.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// Gives an empty string when Apply throws nothing, so the callers' searches for a phrase then
// fail; an exception other than runtime_error escapes and fails the test.
std::string ErrorOf(TPcmanfmApplier& applier)
{
    try
    {
        applier.Apply(TWallpaper::SingleFile("/tmp/orvane wall $(x).bmp", {}));
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return {};
}
} // namespace

// The path is one argument of its own, whatever it holds; the command runs only where the
// desktop's window is shown, and a refusal is reported with what the program said.
TEST(PcmanfmApplier, HandsThePathAsOneArgumentOnlyToARunningDesktop)
{
    EXPECT_EQ(TPcmanfmApplier::Lxqt().Command("/tmp/a b;$(c).bmp"),
              (std::vector<std::string>{"pcmanfm-qt", "--set-wallpaper=/tmp/a b;$(c).bmp",
                                        "--wallpaper-mode=stretch"}));
    EXPECT_EQ(TPcmanfmApplier::Lxde().Command("/w.bmp").back(), "--wallpaper-mode=screen");

    // Proves that the error comes from asking the callback, not from an earlier failure.
    bool ran = false;
    TPcmanfmApplier absent("LXDE", "pcmanfm", "screen", "Pcmanfm", [&] {
        ran = true;
        return std::optional<std::string>{};
    });
    const std::string notRunning = ErrorOf(absent);
    EXPECT_TRUE(ran);
    EXPECT_NE(notRunning.find("LXDE desktop is not running"), std::string::npos) << notRunning;
    EXPECT_NE(notRunning.find("pcmanfm --desktop"), std::string::npos) << notRunning;

    // "false" refuses whatever it is given.
    TPcmanfmApplier refusing("Test", "false", "stretch", "test",
                             [] { return std::optional<std::string>("Test"); });
    const std::string refused = ErrorOf(refusing);
    EXPECT_NE(refused.find("ended with status"), std::string::npos) << refused;
}

TEST(RunExternalProgram, ReportsStatusOutputAndAProgramThatCannotStart)
{
    // Standard error must land in the same Output as standard output, in the order written, and a
    // non-zero exit is returned, not thrown.
    const TProgramResult result = RunExternalProgram({"sh", "-c", "echo said; echo >&2 complained; exit 3"});
    EXPECT_EQ(result.ExitStatus, 3);
    EXPECT_EQ(result.Output, "said\ncomplained\n");
    EXPECT_THROW(RunExternalProgram({"/nonexistent/orvane-program"}), std::runtime_error);
}
