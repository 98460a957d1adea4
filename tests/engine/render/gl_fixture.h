#pragma once
// A real GL ES 3 context on SDL's offscreen driver (no display needed) and a renderer on it. A machine
// where GL cannot be created fails these tests: rendering is required to work headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/sanitizer_support.h"
#include "engine/platform/window.h"
#include "engine/render/render.h"

namespace sftest {

class GlTest : public ::testing::Test {
  protected:
    static constexpr glm::ivec2 kPortrait{720, 1280};

    void SetUp() override { Open(kPortrait); }

    void Open(glm::ivec2 size) {
        // llvmpipe is far faster with one thread per core; keep a caller's choice.
        const std::string cores = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
        setenv("LP_NUM_THREADS", cores.c_str(), 0);
        auto w = eng::Window::Create(
            {.width = size.x, .height = size.y, .resizable = false, .vsync = false, .offscreen = true});
        ASSERT_NE(w.window, nullptr) << "cannot create an offscreen GL ES 3 window: " << w.error;
        window_ = std::move(w.window);
        eng::PinLoadedLibraries();
        const eng::Size2i d = window_->DrawableSize();
        screen_ = {d.width, d.height};
        auto r = eng::Renderer::Create();
        ASSERT_NE(r.renderer, nullptr) << "cannot create the renderer: " << r.error;
        renderer_ = std::move(r.renderer);
    }

    void TearDown() override {
        renderer_.reset();
        window_.reset();
        // A failed test keeps its pictures for a look; a passing one leaves nothing behind.
        if (!temp_.empty() && !HasFailure()) {
            std::error_code ec;
            std::filesystem::remove_all(temp_, ec);
        }
    }

    eng::Image Read() const { return renderer_->ReadPixels({}, screen_); }

    /// A fresh folder for this test's files.
    std::filesystem::path TempDir() {
        if (temp_.empty()) {
            std::string tmpl = (std::filesystem::temp_directory_path() / "sf_render_XXXXXX").string();
            char* made = mkdtemp(tmpl.data());
            temp_ = made != nullptr ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
        }
        return temp_;
    }

    /// Saves a PNG into the test's folder, and a copy into $STONEFLICK_SHOT_DIR when that is set.
    std::filesystem::path SaveShot(const eng::Image& img, const std::string& name) {
        const auto path = TempDir() / name;
        EXPECT_TRUE(eng::SavePng(img, path.string()));
        if (const char* dir = std::getenv("STONEFLICK_SHOT_DIR"); dir != nullptr && dir[0] != '\0') {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(eng::SavePng(img, (std::filesystem::path(dir) / name).string()));
        }
        return path;
    }

    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<eng::Renderer> renderer_;
    glm::ivec2 screen_{0, 0};
    std::filesystem::path temp_;
};

/// Perceived brightness, 0..255.
inline float Luma(glm::vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace sftest
