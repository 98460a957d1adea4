#pragma once
// Shared by engine and game tests alike: depends on nothing but the standard library.
#include <filesystem>
#include <random>
#include <string>

namespace sftest {

/// A private folder under the system's temporary directory, removed with everything in it when the
/// object goes. Permissions are given back first, so a test that locked the folder still cleans up.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() /
               ("sf-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string str() const { return path.string(); }
};

}  // namespace sftest
