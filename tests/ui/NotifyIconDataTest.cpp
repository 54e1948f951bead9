/*
 * Checks what MakeNotifyIconData derives from an id and a tip: the callback message, the flags and
 * a tip cut to 63 bytes.
 */
#include "ui/TNotifyIconData.h"

#include <gtest/gtest.h>

namespace {

TEST(NotifyIconData, CallbackMessageAndFlagsFollowIdAndTip)
{
    const TNotifyIconData withTip = MakeNotifyIconData(1, "Click to show Orvane Wallpaper Changer", {});
    EXPECT_EQ(withTip.Id, 1U);
    // The message is 0x400 plus the id: id 1 gives 0x401, id 2 below gives 0x402.
    EXPECT_EQ(withTip.CallbackMessage, 0x401U);
    EXPECT_EQ(withTip.Flags, 7U);
    EXPECT_EQ(withTip.Tip, "Click to show Orvane Wallpaper Changer");
    EXPECT_TRUE(withTip.Icon.empty()); // the system's logo icon

    const TNotifyIconData noTip = MakeNotifyIconData(2, "", {});
    EXPECT_EQ(noTip.CallbackMessage, 0x402U);
    // An empty tip drops the flag worth 4, so 7 becomes 3.
    EXPECT_EQ(noTip.Flags, 3U);
}

TEST(NotifyIconData, TipIsCutToTheShellLimitOnACharacterBoundary)
{
    const std::string exact(63, 'x');
    EXPECT_EQ(MakeNotifyIconData(1, exact, {}).Tip, exact);
    EXPECT_EQ(MakeNotifyIconData(1, exact + "yz", {}).Tip, exact);
    // "é" is two bytes: the 63-byte cut would split the one at bytes 62-63.
    const std::string accented = std::string(62, 'x') + "\xC3\xA9" + "tail";
    // The whole character goes, which leaves 62 bytes, one less than the limit.
    EXPECT_EQ(MakeNotifyIconData(1, accented, {}).Tip, std::string(62, 'x'));
}

} // namespace
