/*
 * Checks how a desktop is recognised from its name or its window's class, and how the session's
 * facts lead to the desktop whose wallpaper is set. Both tests walk tables of cases. In the
 * second, the questions to the X server and to the Wayland compositor are lambdas that give the
 * row's prepared answer and note that they were called, so a row checks which questions were asked
 * as well as the result.
 */
#include "wallpaper/desktop/DetectDesktop.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The value is a list split at colons, and the first name that is known wins: "ubuntu:GNOME"
// passes over ubuntu, while "Budgie:GNOME" stops at Budgie. Empty parts are skipped, as in
// "::KDE", and a name must match whole, so "GNOMEX:" is unknown. With an empty value, the sway
// socket decides.
TEST(DetectDesktop, NamesFromXdgCurrentDesktop)
{
    struct TCase
    {
        const char* Value;
        bool SwaySocket;
        TDesktopKind Expected;
    };
    const TCase cases[] = {
        {"GNOME", false, TDesktopKind::Gnome},
        {"ubuntu:GNOME", false, TDesktopKind::Gnome},
        {"Budgie:GNOME", false, TDesktopKind::Budgie},
        {"X-Cinnamon", false, TDesktopKind::Cinnamon},
        {"MATE", false, TDesktopKind::Mate},
        {"xfce", false, TDesktopKind::Xfce},
        {"KDE", false, TDesktopKind::Plasma},
        {"sway", false, TDesktopKind::Sway},
        {"", true, TDesktopKind::Sway},
        {"LXQt", false, TDesktopKind::Lxqt},
        {"LXDE", false, TDesktopKind::Lxde},
        {"Enlightenment", false, TDesktopKind::Unknown},
        {"", false, TDesktopKind::Unknown},
        {"GNOMEX:", false, TDesktopKind::Unknown},
        {"::KDE", false, TDesktopKind::Plasma},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectDesktop(c.Value, c.SwaySocket), c.Expected) << '"' << c.Value << '"';
    EXPECT_EQ(DesktopOfWindowClass("xfdesktop"), TDesktopKind::Xfce);
    // One class name begins with the other yet they belong to different desktops, so a match on
    // the beginning alone would mix up LXQt and LXDE.
    EXPECT_EQ(DesktopOfWindowClass("pcmanfm-qt"), TDesktopKind::Lxqt);
    EXPECT_EQ(DesktopOfWindowClass("Pcmanfm"), TDesktopKind::Lxde);
    EXPECT_EQ(DesktopOfWindowClass("Nemo-desktop"), TDesktopKind::Unknown);
}

// The desktop's own setting wherever a desktop draws the background; the X root only for classic
// mode under a bare window manager; a clear error, naming what was found, where neither works.
TEST(DetectDesktop, ChoosesWhoseWallpaperToSet)
{
    using TFound = std::optional<TDesktopKind>;
    struct TCase
    {
        const char* What;
        TSessionFacts Session;
        bool Classic;
        // The class of the desktop window that the probe reports; nothing means there is no such
        // window.
        std::optional<std::string> DesktopWindow;
        // Empty for the X root and also in the rows that expect an error; ErrorNames tells the two
        // apart.
        TFound Expected;
        std::vector<std::string> ErrorNames; // expected in the message; empty: no error
        bool Probes;
        // What the Wayland compositor offers (nothing: it cannot be reached), and whether it is asked.
        std::optional<std::vector<std::string>> Globals = std::nullopt;
        bool AsksCompositor = false;
    };
    // The lists differ in one entry, zwlr_layer_shell_v1 against xdg_wm_base, so the layer shell
    // alone makes the difference between a result and an error.
    const std::vector<std::string> layerShell{"wl_compositor", "wl_shm", "zwlr_layer_shell_v1", "wl_output"};
    const std::vector<std::string> noLayerShell{"wl_compositor", "wl_shm", "xdg_wm_base", "wl_output"};
    const TSessionFacts bareX{};
    // The fields are the desktop's name, the session type, whether there is a sway socket and
    // whether there is a Wayland display.
    const TSessionFacts waylandOther{"Hyprland", "wayland", false, true};
    // The rows follow the order of the decision. A known name or a sway socket settles it with no
    // question asked. Otherwise a Wayland session, known by its type or its display, asks only the
    // compositor: the first Hyprland row has an Xfdesktop window ready, and it must not be looked
    // for. Any other session asks for the desktop window, and only when there is none does classic
    // mode choose between the X root and an error.
    const TCase cases[] = {
        {"known desktop, classic", {"XFCE", "x11"}, true, std::nullopt, TDesktopKind::Xfce, {}, false},
        {"known desktop, active", {"GNOME", "x11"}, false, std::nullopt, TDesktopKind::Gnome, {}, false},
        {"bare window manager, classic", bareX, true, std::nullopt, std::nullopt, {}, true},
        {"bare window manager, active",
         bareX,
         false,
         std::nullopt,
         std::nullopt,
         {"XDG_CURRENT_DESKTOP is not set"},
         true},
        {"unknown desktop, active",
         {"Enlightenment", "x11"},
         false,
         std::nullopt,
         std::nullopt,
         {"\"Enlightenment\""},
         true},
        {"desktop window, classic", bareX, true, "Xfdesktop", TDesktopKind::Xfce, {}, true},
        {"desktop window, active", bareX, false, "Caja", TDesktopKind::Mate, {}, true},
        {"unknown desktop window",
         {"Enlightenment", ""},
         true,
         "Nemo-desktop",
         std::nullopt,
         {"\"Nemo-desktop\"", "\"Enlightenment\""},
         true},
        {"desktop window of pcmanfm-qt", bareX, true, "pcmanfm-qt", TDesktopKind::Lxqt, {}, true},
        {"Wayland, unknown desktop, no compositor",
         waylandOther,
         true,
         "Xfdesktop",
         std::nullopt,
         {"\"Hyprland\"", "\"wayland\"", "no Wayland compositor answers"},
         false,
         std::nullopt,
         true},
        {"Wayland, a compositor with the layer shell",
         waylandOther,
         true,
         std::nullopt,
         TDesktopKind::LayerShell,
         {},
         false,
         layerShell,
         true},
        {"Wayland, layer shell, active",
         waylandOther,
         false,
         std::nullopt,
         TDesktopKind::LayerShell,
         {},
         false,
         layerShell,
         true},
        {"Wayland, a compositor without the layer shell",
         waylandOther,
         true,
         std::nullopt,
         std::nullopt,
         {"\"Hyprland\"", "zwlr_layer_shell_v1", "It offers: wl_compositor, wl_shm, xdg_wm_base, wl_output.",
          "sway"},
         false,
         noLayerShell,
         true},
        {"Wayland by session type only",
         {"", "wayland"},
         true,
         std::nullopt,
         std::nullopt,
         {"XDG_CURRENT_DESKTOP is not set", "\"wayland\"", "(it is not set)"},
         false,
         std::nullopt,
         true},
        {"Wayland display only",
         {"", "", false, true},
         false,
         std::nullopt,
         TDesktopKind::LayerShell,
         {},
         false,
         layerShell,
         true},
        {"sway on Wayland", {"", "wayland", true, true}, true, std::nullopt, TDesktopKind::Sway, {}, false},
        {"GNOME on Wayland",
         {"ubuntu:GNOME", "wayland", false, true},
         true,
         std::nullopt,
         TDesktopKind::Gnome,
         {},
         false},
    };
    for (const auto& c : cases)
    {
        // Fresh for each row, so a call made in one row cannot count for the next.
        bool probed = false, asked = false;
        const auto probe = [&] {
            probed = true;
            return c.DesktopWindow;
        };
        const auto globals = [&] {
            asked = true;
            return c.Globals;
        };
        try
        {
            const TFound found = ChooseWallpaperDesktop(c.Session, c.Classic, probe, globals);
            // Reached only when nothing was thrown, so a row that expects an error fails here.
            EXPECT_TRUE(c.ErrorNames.empty()) << c.What << ": no error";
            EXPECT_EQ(found, c.Expected) << c.What;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_FALSE(c.ErrorNames.empty()) << c.What << ": " << e.what();
            // Only these pieces must appear in the message; the wording around them is free to
            // change.
            for (const std::string& name : c.ErrorNames)
                EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << c.What << ": " << e.what();
        }
        // Checked after the try block so that rows ending in an error count too: the Nemo-desktop
        // row throws, but only after the window was looked for.
        EXPECT_EQ(probed, c.Probes) << c.What;
        EXPECT_EQ(asked, c.AsksCompositor) << c.What;
    }
}
