#pragma once
// Pictures from the real renderer with no display, for engine and game tests alike (engine only):
// an offscreen GL ES 3 window on SDL's offscreen driver with a renderer on its context, PNGs saved
// into a test's folder and, when STONEFLICK_SHOT_DIR is set, there too, and the pixel checks the
// screenshot tests make, with points given from the top-left as screens are designed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/sanitizer_support.h"
#include "engine/platform/window.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_color.h"

namespace sftest {

/// Opens an offscreen window of `size` and a renderer on it. A machine where GL cannot be created
/// fails the test: rendering is required to work headless. When more set-up follows, call it through
/// ASSERT_NO_FATAL_FAILURE so that a failure here stops the rest.
inline void OpenOffscreen(glm::ivec2 size, std::unique_ptr<eng::Window>& window,
                          std::unique_ptr<eng::Renderer>& renderer) {
    // llvmpipe is far faster with one thread per core; keep a caller's choice.
    const std::string cores = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
    setenv("LP_NUM_THREADS", cores.c_str(), 0);
    auto w = eng::Window::Create(
        {.width = size.x, .height = size.y, .resizable = false, .vsync = false, .offscreen = true});
    ASSERT_NE(w.window, nullptr) << "cannot create an offscreen GL ES 3 window: " << w.error;
    window = std::move(w.window);
    // The GL driver is loaded now; kept mapped, it can be named in leak reports of sanitized runs.
    eng::PinLoadedLibraries();
    auto r = eng::Renderer::Create();
    ASSERT_NE(r.renderer, nullptr) << "cannot create the renderer: " << r.error;
    renderer = std::move(r.renderer);
    renderer->SetWindowKeepsPicture(window->KeepsPicture());  // as the game sets it
}

/// Saves `img` as `dir`/`name`, and a copy into $STONEFLICK_SHOT_DIR when that is set; returns the
/// path in `dir`.
inline std::filesystem::path SaveShot(const eng::Image& img, const std::filesystem::path& dir,
                                      const std::string& name) {
    const auto path = dir / name;
    EXPECT_TRUE(eng::SavePng(img, path.string())) << path;
    if (const char* out = std::getenv("STONEFLICK_SHOT_DIR"); out != nullptr && out[0] != '\0') {
        std::filesystem::create_directories(out);
        EXPECT_TRUE(eng::SavePng(img, (std::filesystem::path(out) / name).string()));
    }
    return path;
}

/// Perceived brightness, 0..255.
inline float Luma(glm::vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

/// Mean colour (0..255) of a small block around a point given from the top-left.
inline glm::vec4 At(const eng::Image& img, float x, float yFromTop, int r = 2) {
    return img.MeanAtScreen(static_cast<int>(x),
                            static_cast<int>(static_cast<float>(img.height - 1) - yFromTop), r);
}

/// Each channel of `got` (0..255) within `tol` of the colour `hex`.
inline void ExpectColor(glm::vec4 got, const char* hex, float tol, const char* what) {
    const eng::Color want = eng::Hex(hex) * 255.0f;
    EXPECT_NEAR(got.r, want.r, tol) << what;
    EXPECT_NEAR(got.g, want.g, tol) << what;
    EXPECT_NEAR(got.b, want.b, tol) << what;
}

/// Pixels in a box (from the top-left, every second one) that differ clearly from `background`:
/// glyphs or strokes drawn there.
inline int InkIn(const eng::Image& img, float x0, float y0, float x1, float y1, const char* background) {
    const eng::Color bg = eng::Hex(background) * 255.0f;
    int n = 0;
    for (float y = y0; y < y1; y += 2)
        for (float x = x0; x < x1; x += 2) {
            const glm::vec4 c = At(img, x, y, 0);
            n += std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 90 ? 1 : 0;
        }
    return n;
}

}  // namespace sftest
