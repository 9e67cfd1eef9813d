#pragma once
// The asset pack on disk, and its pictures against the memory they take decoded.

#include <cstdint>
#include <string>

namespace bench {

struct PackSize {
    std::uint64_t packBytes = 0;  ///< every file of the pack
    std::uint64_t files = 0;
    std::uint64_t pngBytes = 0;      ///< the PNG files among them
    std::uint64_t decodedBytes = 0;  ///< their width * height * 4
};

/// The pack under `root` (the sample promotion server's files are not part of it).
PackSize measurePack(const std::string& root);

}  // namespace bench
