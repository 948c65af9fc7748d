#pragma once
// The frame a window test has drawn: read back, saved as a PNG when GAME_TEST_SHOTS names a
// folder (for looking at it), and read pixel by pixel.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Render.h"

inline std::vector<uint8_t> captureFrame(const std::string& name, int& width, int& height) {
    std::vector<uint8_t> px = platform::Render::readFrame(width, height);
    if (const char* dir = std::getenv("GAME_TEST_SHOTS"); dir && *dir && !px.empty())
        platform::Render::writePng(std::filesystem::path(dir) / (name + ".png"), width, height, px);
    return px;
}

// Red, green and blue (0..255) of the pixel at x, y (top-left origin) of an RGBA frame.
inline platform::Vec3 pixelAt(const std::vector<uint8_t>& px, int width, int x, int y) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {static_cast<float>(px[i]), static_cast<float>(px[i + 1]), static_cast<float>(px[i + 2])};
}
