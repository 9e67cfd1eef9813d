#pragma once
// A host bridge that hands every call on to another bridge (the host shell's) and records it
// with what came back, so a headless run played by the host shell still reports its host
// calls.
//
//   RecordedHost host(shell.makeBridge());
//   ... the game calls Services::host() ...
//   for (const HostCall& c : host.takeCalls()) report(c);

#include <memory>
#include <utility>
#include <vector>

#include "engine/headless/recording_host.h"
#include "engine/services/host_bridge.h"

namespace salon {

class RecordedHost : public engine::HostBridge {
  public:
    /// Hands the calls on to `inner` (not null).
    explicit RecordedHost(std::unique_ptr<engine::HostBridge> inner) : inner_(std::move(inner)) {}

    /// The calls since the previous takeCalls(), in order.
    std::vector<engine::HostCall> takeCalls() { return std::exchange(calls_, {}); }

  protected:
    engine::HostCallResult invoke(const std::string& name, const std::string& signature,
                                  const engine::HostSignature&,
                                  const std::vector<engine::HostValue>& arguments) override {
        engine::HostCallResult result = inner_->call(name, signature, arguments);
        calls_.push_back({name, signature, arguments, result.found, result.value});
        return result;
    }

  private:
    std::unique_ptr<engine::HostBridge> inner_;
    std::vector<engine::HostCall> calls_;
};

}  // namespace salon
