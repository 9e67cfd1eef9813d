/*
 * Cuts a response body at its first zero byte; without one, the whole body is the text.
 */
#include "engine/services/http_client.h"

#include <algorithm>

namespace engine {

std::string HttpResponse::textUpToFirstZero() const {
    auto end = std::find(body.begin(), body.end(), std::uint8_t{0});
    return std::string(body.begin(), end);
}

}  // namespace engine
