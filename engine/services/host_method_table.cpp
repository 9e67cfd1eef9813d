/*
 * Keeps callable host methods in a map keyed by name and signature text, filled by define() and
 * searched by invoke().
 */
#include "engine/services/host_method_table.h"

#include "engine/core/log.h"

namespace engine {

bool HostMethodTable::define(const std::string& name, const std::string& signature, Method method) {
    if (!parseHostSignature(signature)) {
        logError("host: cannot define %s%s: unsupported signature", name.c_str(),
                 signature.c_str());
        return false;
    }
    // One name can hold both "(I)V" and "(Z)V" as separate entries; repeating a pair replaces its
    // function.
    methods_[{name, signature}] = std::move(method);
    return true;
}

void HostMethodTable::undefine(const std::string& name, const std::string& signature) {
    methods_.erase({name, signature});
}

HostCallResult HostMethodTable::invoke(const std::string& name, const std::string& signature,
                                       const HostSignature&,
                                       const std::vector<HostValue>& arguments) {
    auto it = methods_.find({name, signature});
    // define() accepts an empty function, and calling one would throw, so it counts as not found.
    if (it == methods_.end() || !it->second) return {};
    Method method = it->second;  // the method may redefine itself
    return {true, method(arguments)};
}

}  // namespace engine
