// Feeds arbitrary bytes to the promotion feed client: tag extraction (the first line names
// the tag, the rest is the feed) must return contents that lie in the text, one per opening
// tag at most; both response handlers must store what they find and start their downloads
// without crashing, whatever the body.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/http_client.h"
#include "promotion/promotion.h"

using salon::Promotion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        engine::setLogToStderr(false);
        engine::setLogLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)once;
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t newline = input.find('\n');
    std::string tag =
        newline == std::string::npos ? "name" : input.substr(0, std::min<std::size_t>(newline, 32));
    std::string text = newline == std::string::npos ? input : input.substr(newline + 1);

    std::vector<std::string> found = Promotion::getData(text, tag);
    std::size_t openings = 0;
    for (std::size_t at = text.find("<" + tag); at != std::string::npos;
         at = text.find("<" + tag, at + 1))
        ++openings;
    if (found.size() > openings) std::abort();
    for (const std::string& item : found)
        if (text.find(item) == std::string::npos) std::abort();

    // The handlers, with the fallback services: settings in memory, downloads that fail.
    engine::HttpResponse response;
    response.succeeded = true;
    response.statusCode = 200;
    response.body.assign(data, data + size);
    Promotion* client = Promotion::shared();
    client->onHttpRequestCompletedMoreApps(nullptr, response);
    client->onHttpRequestCompletedBigBanner(nullptr, response);
    return 0;
}
