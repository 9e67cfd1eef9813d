/*
 * Keeps the installed gate in one process-wide slot and sends outgoing links through it, or
 * straight to the opener.
 */
#include "engine/services/link_gate.h"

#include "engine/services/link_opener.h"
#include "engine/services/services.h"

namespace engine {
namespace {
std::shared_ptr<LinkGate>& installed() {
    static std::shared_ptr<LinkGate> gate;
    return gate;
}
}  // namespace

void setLinkGate(std::shared_ptr<LinkGate> gate) {
    installed() = std::move(gate);
}

LinkGate* linkGate() {
    return installed().get();
}

void openLinkOutOfGame(const std::string& url) {
    // Held while it decides, should it be replaced meanwhile.
    std::shared_ptr<LinkGate> gate = installed();
    if (!gate || !checkLink(url, Services::links().policy()).empty()) {
        Services::links().open(url);
        return;
    }
    // The callback owns a copy of the address, since the gate may call it after this function has
    // returned.
    gate->ask(url, [url] { Services::links().open(url); });
}

}  // namespace engine
