#pragma once
// A real GL ES 3 context on SDL's offscreen driver (no display needed) and a renderer on it
// (support/offscreen_shot.h, which also holds Luma and the other pixel checks).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/window.h"
#include "engine/render/render.h"
#include "support/offscreen_shot.h"

namespace sftest {

class GlTest : public ::testing::Test {
  protected:
    static constexpr glm::ivec2 kPortrait{720, 1280};

    void SetUp() override { Open(kPortrait); }

    void Open(glm::ivec2 size) {
        ASSERT_NO_FATAL_FAILURE(OpenOffscreen(size, window_, renderer_));
        const eng::Size2i d = window_->DrawableSize();
        screen_ = {d.width, d.height};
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
        return sftest::SaveShot(img, TempDir(), name);
    }

    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<eng::Renderer> renderer_;
    glm::ivec2 screen_{0, 0};
    std::filesystem::path temp_;
};

}  // namespace sftest
