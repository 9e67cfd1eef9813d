// Feeds arbitrary bytes to the settings file decoder: it must refuse them or give values
// that encode back to a file decoding to the same values.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/services/settings_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::detail;
    DecodedSettings decoded =
        decodeSettings(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!decoded.values) {
        if (decoded.error.empty()) std::abort();  // a refusal says why
        return 0;
    }
    std::string again = encodeSettings(*decoded.values);
    DecodedSettings round = decodeSettings(again);
    if (!round.values || *round.values != *decoded.values) std::abort();
    if (encodeSettings(*round.values) != again) std::abort();
    return 0;
}
