#pragma once
// Why a network transfer (an HTTP request or a download) failed.

#include <string>

namespace engine {

enum class TransferError {
    None,            ///< no failure
    InvalidRequest,  ///< the address is not http(s) or malformed, or the destination is refused
    ConnectFailed,   ///< the host could not be resolved or refused the connection
    Timeout,         ///< the connect or the whole-transfer time-out ran out
    HttpStatus,      ///< the server answered with a status outside 200-299
    TooLarge,        ///< the body passed the size cap
    Truncated,       ///< the connection ended before the whole body arrived
    FileError,       ///< the downloaded file could not be written or moved into place
    Other,           ///< any other transfer failure (the message tells)
};

/// Name of an error as it appears in logs ("timeout", "http-status", ...).
const char* transferErrorName(TransferError error);

/// Empty when `url` is an address the network backends fetch: http or https, a host, and no
/// space or control byte. Otherwise what is wrong with it.
std::string checkFetchableUrl(const std::string& url);

}  // namespace engine
