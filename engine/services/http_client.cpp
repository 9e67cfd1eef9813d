/*
 * Builds the failed response for a request that is not sent, and reads a body as text. The
 * request's tag and address are copied over so that a shared handler can still tell which request
 * failed.
 */
#include "engine/services/http_client.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/services/transfer_error.h"

namespace engine {

std::string HttpResponse::textUpToFirstZero() const {
    auto end = std::find(body.begin(), body.end(), std::uint8_t{0});
    return std::string(body.begin(), end);
}

HttpResponse refusedResponse(const HttpRequest& request, const std::string& problem) {
    logWarning("http: '%s' refused: %s", request.url.c_str(), problem.c_str());
    HttpResponse response;
    response.tag = request.tag;
    response.url = request.url;
    response.error = TransferError::InvalidRequest;
    response.errorMessage = request.url + ": " + problem;
    return response;
}

}  // namespace engine
