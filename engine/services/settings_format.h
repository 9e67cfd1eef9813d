#pragma once
// The on-disk text form of the settings store.
//
//   salon-settings 1
//   b soundState 1
//   i levelCount 3
//   s gameName0 Pony%20Salon
//   end 3 5c1f09a2
//
// One entry per line, sorted by key: a type letter, the key and the value, separated by one
// space. Keys and string values escape '%', spaces, control bytes and DEL as %XX, so any byte
// string survives a round trip. The last line holds the number of entries and the CRC-32 of
// every byte before it; a file whose count or checksum disagree is damaged (that is how a
// truncated or partly overwritten file is told apart from a good one).
//
// A file without the "end" line is one a person wrote or edited (README): read line by line,
// CRLF as LF, the header optional, blank and '#' lines passed over, spaces allowed in string
// values, a repeated key taking its last value. Each of its lines must still be whole and
// valid, so a file cut inside a line is damaged.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/settings_value.h"

namespace engine::detail {

/// Keys to values, ordered by key (the order of the file).
using SettingsMap = std::map<std::string, SettingValue, std::less<>>;

/// Encodes `values` as the complete text of a settings file.
std::string encodeSettings(const SettingsMap& values);

/// Bytes `text` takes in the file once escaped.
std::size_t encodedTextSize(std::string_view text);
/// Bytes the line of one entry takes in the file, its newline included.
std::size_t encodedEntrySize(std::string_view key, const SettingValue& value);
/// Bytes of the first and the last line of a file of `count` entries.
std::size_t encodedFrameSize(std::size_t count);

/// Result of decoding a settings file: the values, or why the text is not a valid file.
struct DecodedSettings {
    std::optional<SettingsMap> values;  ///< set when the text is a complete, valid file
    std::string error;                  ///< what is wrong and on which line, when not valid
    bool handEdited = false;            ///< the file had no "end" line: read as written by hand
};

/// Decodes the text of a settings file. Never throws and never reads past `text`.
DecodedSettings decodeSettings(std::string_view text);

/// CRC-32 (IEEE 802.3, as used by zlib and PNG) of `bytes`.
std::uint32_t crc32(std::string_view bytes);

}  // namespace engine::detail
