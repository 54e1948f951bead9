/*
 * Starts the program at sign-in through a value under the current user's Run key. Command builds
 * the command line both for storing and for checking, so AutostartEnabled is true only for exactly
 * the text SetAutostart would store for the same executable.
 */
#include "utils/Autostart.h"

#include <stdexcept>
#include <windows.h>

namespace {

constexpr const char* RunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* ValueName = "Orvane Wallpaper Changer";

std::string Command(const std::string& executable)
{
    // The quotes keep a path with spaces together as one argument.
    return "\"" + executable + "\" " + AutostartArgument;
}

[[noreturn]] void Fail(const std::string& what, LONG error)
{
    throw std::runtime_error(what + " (error " + std::to_string(error) + ")");
}

} // namespace

std::string AutostartLocation()
{
    return std::string("HKEY_CURRENT_USER\\") + RunKey + "\\" + ValueName;
}

bool AutostartEnabled(const std::string& executable)
{
    char data[4096];
    DWORD size = sizeof data;
    DWORD type = 0;
    if (RegGetValueA(HKEY_CURRENT_USER, RunKey, ValueName, RRF_RT_REG_SZ, &type, data, &size) !=
        ERROR_SUCCESS)
        return false;
    // The size counts the terminating null, hence the minus one. A missing value, one longer than
    // the buffer or one naming another path all count as off.
    return size > 0 && std::string(data, size - 1) == Command(executable);
}

void SetAutostart(bool on, const std::string& executable)
{
    HKEY key = nullptr;
    const LONG opened =
        RegCreateKeyExA(HKEY_CURRENT_USER, RunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (opened != ERROR_SUCCESS)
        Fail("Cannot open the Run key of the user", opened);
    LONG result;
    if (on)
    {
        const std::string command = Command(executable);
        result = RegSetValueExA(key, ValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                                static_cast<DWORD>(command.size() + 1));
    }
    else
    {
        result = RegDeleteValueA(key, ValueName);
        // Switching off what is already off is a success.
        if (result == ERROR_FILE_NOT_FOUND)
            result = ERROR_SUCCESS;
    }
    // Closed before the check, as Fail throws and would leave the key open.
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        Fail(on ? "Cannot write the autostart value" : "Cannot remove the autostart value", result);
}
