#pragma once
// CPU-side RGBA8 images: procedural textures, screenshots, decoded files.
#include <cstdint>
#include <glm/gtc/type_precision.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

namespace eng {

/// An 8-bit RGBA image, rows stored top row first (as image files store them).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  ///< width * height * 4 bytes

    Image() = default;
    Image(int w, int h, glm::u8vec4 fill = {0, 0, 0, 255});

    [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
    /// Pixel at column x, row y (y = 0 is the top row). No bounds check beyond an assert.
    [[nodiscard]] glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 c);
    /// Pixel at x from the left and y from the bottom: screen coordinates.
    [[nodiscard]] glm::u8vec4 AtScreen(int x, int yFromBottom) const {
        return At(x, height - 1 - yFromBottom);
    }
    /// Mean colour of a (2r+1)^2 block around a screen point, clipped to the image.
    [[nodiscard]] glm::vec4 MeanAtScreen(int x, int yFromBottom, int r) const;
    /// Reverses the row order (GL reads rows bottom first).
    void FlipRows();
};

/// Writes a PNG; false (and a log line) when the file cannot be written.
[[nodiscard]] bool SavePng(const Image& image, const std::string& path);
/// Reads PNG/JPEG/TGA/BMP into RGBA8; empty (and a log line) when missing or malformed.
[[nodiscard]] std::optional<Image> LoadImageFile(const std::string& path);

/// Converts "#RRGGBB" or "#RRGGBBAA" to a colour in 0..1; magenta for a malformed string.
[[nodiscard]] glm::vec4 HexColor(const char* hex);

}  // namespace eng
