#pragma once
// Headless host bridge: records every call with its arguments and answers as configured.
// A method that was not configured is "not found", as on a host that lacks it.
//
//   RecordingHost host;
//   host.answer("loadAd", "(I)V");                                   // found, no result
//   host.answer("getUniqueID", "()Ljava/lang/String;", std::string("abc"));
//   ... game runs ...
//   for (const HostCall& c : host.takeCalls()) report(c);

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/host_bridge.h"

namespace engine {

/// One recorded call.
struct HostCall {
    std::string name;                  ///< the method's name
    std::string signature;             ///< its signature
    std::vector<HostValue> arguments;  ///< the arguments passed
    bool found = false;                ///< whether the host had the method
    HostValue result;                  ///< what it returned

    bool operator==(const HostCall&) const = default;
};

class RecordingHost : public HostBridge {
  public:
    /// Makes `name` with `signature` exist and return `result` (nothing for "V").
    void answer(const std::string& name, const std::string& signature, HostValue result = {});
    /// Makes `name` with `signature` missing again.
    void remove(const std::string& name, const std::string& signature);

    /// Every call that reached the host, in order (calls refused for a bad signature or
    /// arguments never reach it).
    const std::vector<HostCall>& calls() const { return calls_; }
    /// The calls since the previous takeCalls(), in order.
    std::vector<HostCall> takeCalls();

  protected:
    HostCallResult invoke(const std::string& name, const std::string& signature,
                          const HostSignature& parsed,
                          const std::vector<HostValue>& arguments) override;

  private:
    std::map<std::pair<std::string, std::string>, HostValue> answers_;
    std::vector<HostCall> calls_;
    std::size_t taken_ = 0;
};

}  // namespace engine
