#pragma once
// A host bridge whose methods are C++ functions registered by name and signature. The
// desktop player's host shell uses it to play the host activity's part.
//
//   HostMethodTable host;
//   host.define("getUniqueID", "()Ljava/lang/String;",
//               [](const std::vector<HostValue>&) { return HostValue(std::string("desk-1")); });

#include <functional>
#include <map>
#include <utility>

#include "engine/services/host_bridge.h"

namespace engine {

class HostMethodTable : public HostBridge {
  public:
    /// A host method: takes the checked arguments, returns a value of the signature's type.
    using Method = std::function<HostValue(const std::vector<HostValue>&)>;

    /// Defines (or replaces) the method `name` with `signature`. False when the signature is
    /// not supported.
    bool define(const std::string& name, const std::string& signature, Method method);
    /// Removes a method.
    void undefine(const std::string& name, const std::string& signature);

  protected:
    HostCallResult invoke(const std::string& name, const std::string& signature,
                          const HostSignature& parsed,
                          const std::vector<HostValue>& arguments) override;

  private:
    std::map<std::pair<std::string, std::string>, Method> methods_;
};

}  // namespace engine
