/*
 * Plays the host from a table keyed by name and signature together, so overloads of one method are
 * configured separately, and logs each invocation whether or not the table has an entry.
 */
#include "engine/headless/recording_host.h"

namespace engine {

void RecordingHost::answer(const std::string& name, const std::string& signature,
                           HostValue result) {
    // Answering again for the same pair replaces the earlier result.
    answers_[{name, signature}] = std::move(result);
}

void RecordingHost::remove(const std::string& name, const std::string& signature) {
    answers_.erase({name, signature});
}

std::vector<HostCall> RecordingHost::takeCalls() {
    std::vector<HostCall> fresh(calls_.begin() + static_cast<std::ptrdiff_t>(taken_), calls_.end());
    taken_ = calls_.size();
    return fresh;
}

HostCallResult RecordingHost::invoke(const std::string& name, const std::string& signature,
                                     const HostSignature&,
                                     const std::vector<HostValue>& arguments) {
    HostCall call{name, signature, arguments, false, {}};
    auto it = answers_.find({name, signature});
    if (it != answers_.end()) {
        call.found = true;
        // The log keeps its own copy, so a later answer() or remove() does not alter past calls.
        call.result = it->second;
    }
    calls_.push_back(call);
    return {call.found, call.result};
}

}  // namespace engine
