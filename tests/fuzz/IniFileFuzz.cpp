// The settings file's text: any bytes give sections and keys, and the text written of them reads
// back to the same values.
#include "settings/TIniFile.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TIniFile ini(std::string_view(reinterpret_cast<const char*>(data), size));
    const TIniFile again(ini.Text());
    if (again.Text() != ini.Text())
        std::abort();
    for (const char* key : {"Interval", "BGColor", "TempSaveDir", "ChangeOldFashioned"})
    {
        ini.ReadString("Options", key, "");
        ini.ReadInteger("Options", key, 0);
    }
    return 0;
}
