/*
 * Escapes text one byte at a time, so a two-byte UTF-8 letter comes out as two \xNN groups.
 */
#include "engine/core/printable.h"

namespace engine {

std::string printable(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Plain char may be signed, and a negative value would index outside hex.
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace engine
