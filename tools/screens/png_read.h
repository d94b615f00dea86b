#pragma once
// Reading back the 8-bit RGB PNGs the screen's writer makes (any compression level, any of
// the five row filters), so that two pictures are compared by their pixels, not their bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace screenshots {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, row by row

    bool operator==(const RgbPicture&) const = default;
};

// The picture in the file, or nothing with the reason in `error`.
std::optional<RgbPicture> readRgbPng(const std::string& hostPath, std::string& error);

// zlib at its best compression, for pictures that are committed.
std::vector<std::uint8_t> deflateBest(const std::vector<std::uint8_t>& raw);

}  // namespace screenshots
