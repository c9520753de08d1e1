// TempDir: a fresh, empty folder for one test (under the system's temporary folder, named after
// the running test), removed with everything in it when the TempDir ends.
#pragma once

#include <filesystem>

namespace engine::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }

private:
    std::filesystem::path path_;
};

}  // namespace engine::testing
