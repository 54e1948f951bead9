#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

// A folder of the test's own under the temporary folder, removed with what it holds. Several
// builds run their tests at the same time on one machine: a fixed name would be shared.
class TTestFolder
{
public:
    explicit TTestFolder(const std::string& stem)
    {
        static unsigned made = 0;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        // Creating the folder is exclusive: a name another process took is passed over.
        do
            FPath = base / (stem + "-" +
                            std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) +
                            "-" + std::to_string(++made));
        while (!std::filesystem::create_directory(FPath));
    }
    ~TTestFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    TTestFolder(const TTestFolder&) = delete;
    TTestFolder& operator=(const TTestFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};
