#include "wallpaper/desktop/posix/TPcmanfmApplier.h"

#include "utils/SameText.h"
#include "wallpaper/desktop/posix/FindDesktopWindow.h"
#include "wallpaper/desktop/posix/RunExternalProgram.h"

#include <stdexcept>
#include <utility>

TPcmanfmApplier::TPcmanfmApplier(std::string desktopName, std::string program, std::string spanningMode,
                                 std::string windowClass, TDesktopWindowProbe desktopWindowClass)
    : FDesktopName(std::move(desktopName)), FProgram(std::move(program)),
      FSpanningMode(std::move(spanningMode)), FWindowClass(std::move(windowClass)),
      FDesktopWindowClass(std::move(desktopWindowClass))
{}

// pcmanfm-qt stretches one picture over its desktop, which covers the whole virtual desktop;
// pcmanfm's "screen" mode spreads it over all monitors, its "stretch" would repeat it on each.
// pcmanfm (1.3) hands the command to the desktop of the first monitor alone: the command names no
// monitor, and the other monitors' desktops read their wallpaper only when they are made (at its
// start, or when a monitor is added) or from its preferences dialog. So under LXDE the first
// monitor shows its part of the bitmap and the others keep the wallpaper pcmanfm has for them.
TPcmanfmApplier TPcmanfmApplier::Lxqt()
{
    return {"LXQt", "pcmanfm-qt", "stretch", "pcmanfm-qt", FindDesktopWindow};
}

TPcmanfmApplier TPcmanfmApplier::Lxde()
{
    return {"LXDE", "pcmanfm", "screen", "Pcmanfm", FindDesktopWindow};
}

std::vector<std::string> TPcmanfmApplier::Command(const std::string& path) const
{
    // One argument each, never through a shell: any bytes of the path arrive as they are.
    return {FProgram, "--set-wallpaper=" + path, "--wallpaper-mode=" + FSpanningMode};
}

void TPcmanfmApplier::Apply(const TWallpaper& wallpaper)
{
    if (wallpaper.Path.empty() || wallpaper.Path[0] != '/')
        throw std::runtime_error("The wallpaper path \"" + wallpaper.Path + "\" cannot be given to " +
                                 FDesktopName + ": not an absolute path.");
    if (const std::optional<std::string> shown = FDesktopWindowClass();
        !shown || !SameText(*shown, FWindowClass))
        throw std::runtime_error(
            "The wallpaper cannot be set: the " + FDesktopName + " desktop is not running (\"" + FProgram +
            " --desktop\" draws it, and no desktop window of " + FProgram + " was found).");
    const TProgramResult result = RunExternalProgram(Command(wallpaper.Path));
    if (result.ExitStatus != 0)
        throw std::runtime_error("The " + FDesktopName + " desktop did not take the wallpaper: " + FProgram +
                                 " ended with " +
                                 (result.ExitStatus < 0 ? std::string("a signal")
                                                        : "status " + std::to_string(result.ExitStatus)) +
                                 (result.Output.empty() ? std::string(".") : ": " + result.Output));
}
