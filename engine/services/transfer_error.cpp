/*
 * Gives transfer errors their log names and screens addresses before a fetch. The check goes
 * through emptiness, bytes, scheme and host in that order and returns the first problem as text.
 */
#include "engine/services/transfer_error.h"

#include <cctype>

namespace engine {

const char* transferErrorName(TransferError error) {
    switch (error) {
        case TransferError::None:
            return "none";
        case TransferError::InvalidRequest:
            return "invalid-request";
        case TransferError::ConnectFailed:
            return "connect-failed";
        case TransferError::Timeout:
            return "timeout";
        case TransferError::HttpStatus:
            return "http-status";
        case TransferError::TooLarge:
            return "too-large";
        case TransferError::Truncated:
            return "truncated";
        case TransferError::FileError:
            return "file-error";
        case TransferError::Other:
            return "other";
    }
    return "?";
}

std::string checkFetchableUrl(const std::string& url) {
    if (url.empty()) return "the address is empty";
    for (char ch : url) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // count as control characters.
        auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return "the address holds a space or a control character";
    }
    std::string lower;
    for (std::size_t i = 0; i < url.size() && i < 8; ++i) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    }
    std::size_t hostStart = 0;
    if (lower.rfind("https://", 0) == 0) {
        hostStart = 8;
    } else if (lower.rfind("http://", 0) == 0) {
        hostStart = 7;
    } else {
        return "only http and https addresses are fetched";
    }
    if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == ':' ||
        url[hostStart] == '?' || url[hostStart] == '#') {
        return "the address has no host";
    }
    return {};
}

}  // namespace engine
