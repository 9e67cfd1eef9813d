/*
 * Walks a folder tree once, adding up file sizes and, from PNG headers alone, the memory the
 * pictures would take decoded.
 */
#include "bench/game/pack_size.h"

#include <filesystem>
#include <fstream>

namespace bench {

namespace fs = std::filesystem;

PackSize measurePack(const std::string& root) {
    PackSize size;
    std::error_code ec;
    // A root that cannot be opened yields the end iterator, so every total stays zero.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && it->path().filename() == "promo-sample") {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        std::uint64_t bytes = it->file_size();
        size.packBytes += bytes;
        ++size.files;
        if (it->path().extension() != ".png") continue;
        size.pngBytes += bytes;
        // Width and height from the header chunk, big-endian at bytes 16 and 20.
        unsigned char header[24] = {};
        std::ifstream in(it->path(), std::ios::binary);
        // A .png shorter than 24 bytes still counts in pngBytes but adds nothing to decodedBytes.
        if (!in.read(reinterpret_cast<char*>(header), sizeof header)) continue;
        auto word = [&header](int at) {
            return (std::uint32_t(header[at]) << 24) | (std::uint32_t(header[at + 1]) << 16) |
                   (std::uint32_t(header[at + 2]) << 8) | std::uint32_t(header[at + 3]);
        };
        // Widened to 64 bits before multiplying; a 1024 x 512 picture adds 2,097,152 bytes.
        size.decodedBytes += std::uint64_t(word(16)) * word(20) * 4;
    }
    return size;
}

}  // namespace bench
