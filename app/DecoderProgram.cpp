#include "app/DecoderProgram.h"

#include "utils/ExecutablePath.h"
#include "utils/FileRoutines.h"
#include "utils/RegularFile.h"

namespace {

#ifdef _WIN32
constexpr char DecoderName[] = "orvane-decoder.exe";
#else
constexpr char DecoderName[] = "orvane-decoder";
#endif

} // namespace

std::string DecoderProgram()
{
    const std::string folder = ProgramFolder();
    const std::string sep(1, PathSeparator());
    // A package puts helpers that are no commands of their own under libexec, not on the PATH.
    for (const std::string& candidate :
         {folder + DecoderName,
          folder + ".." + sep + "libexec" + sep + "orvane-wallpaper-changer" + sep + DecoderName})
        if (IsRegularFile(candidate))
            return candidate;
    return {};
}
