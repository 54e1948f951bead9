#include "utils/HelperProgram.h"

#include "utils/ExecutablePath.h"
#include "utils/FileRoutines.h"
#include "utils/RegularFile.h"

std::string HelperProgram(std::string_view name)
{
#ifdef _WIN32
    const std::string file = std::string(name) + ".exe";
#else
    const std::string file(name);
#endif
    const std::string folder = ProgramFolder();
    const std::string sep(1, PathSeparator());
    // A package puts helpers that are no commands of their own under libexec, not on the PATH.
    for (const std::string& candidate :
         {folder + file, folder + ".." + sep + "libexec" + sep + "orvane-wallpaper-changer" + sep + file})
        if (IsRegularFile(candidate))
            return candidate;
    return {};
}
