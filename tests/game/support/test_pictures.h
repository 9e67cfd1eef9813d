#pragma once
// PNG pictures made for tests of what arrives from the promotion server.

#include <cstdint>
#include <string>

namespace game::test {

/// Bytes of a PNG of `width` by `height` pixels: a gradient, or one colour when `flat` (which
/// compresses to almost nothing, as a decompression bomb does).
std::string pngOfSize(int width, int height, bool flat = false);
/// A small PNG whose header claims `width` by `height` pixels, with a header checksum that
/// holds: a bomb for anything that trusts the header.
std::string bombPng(std::uint32_t width, std::uint32_t height);

}  // namespace game::test
