#pragma once
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/core.h"

// A fresh engine with its settings in a private temporary folder.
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
    std::string str() const { return path.string(); }
};

struct EngineFixture {
    TempDir dir;
    eng::Engine engine{eng::EngineDesc{.seed = 1, .dataDir = dir.str()}};
};
