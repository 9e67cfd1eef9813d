/*
 * Checks calls to the host's static methods against their JNI-style signatures before and after
 * they are made. call() parses the signature, compares each argument's type with it, hands over to
 * invoke() and then checks the type that came back. The typed helpers build on call() and rely on
 * those checks when they unpack the result.
 */
#include "engine/services/host_bridge.h"

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kStringType = "Ljava/lang/String;";

// Reads one type at `pos` and moves `pos` past it; on failure `pos` stays put.
std::optional<HostValueType> parseType(const std::string& s, std::size_t& pos, bool allowVoid) {
    if (pos >= s.size()) return std::nullopt;
    char c = s[pos];
    if (c == 'I') return ++pos, HostValueType::Int;
    if (c == 'Z') return ++pos, HostValueType::Bool;
    if (c == 'V' && allowVoid) return ++pos, HostValueType::Void;
    if (s.compare(pos, std::char_traits<char>::length(kStringType), kStringType) == 0) {
        pos += std::char_traits<char>::length(kStringType);
        return HostValueType::String;
    }
    return std::nullopt;
}

}  // namespace

// "(ILjava/lang/String;)V" reads Int at 1 and String at 2, meets ')' at 20 and Void at 21, and
// ends at 22, the full length. Arrays, other classes and trailing characters give nullopt.
std::optional<HostSignature> parseHostSignature(const std::string& signature) {
    if (signature.empty() || signature[0] != '(') return std::nullopt;
    HostSignature parsed;
    std::size_t pos = 1;
    while (pos < signature.size() && signature[pos] != ')') {
        auto type = parseType(signature, pos, false);
        if (!type) return std::nullopt;
        parsed.arguments.push_back(*type);
    }
    if (pos >= signature.size()) return std::nullopt;
    ++pos;  // ')'
    auto result = parseType(signature, pos, true);
    if (!result || pos != signature.size()) return std::nullopt;
    parsed.result = *result;
    return parsed;
}

// The numbers are positions in the HostValue variant, so reordering its alternatives means
// changing these cases too.
HostValueType hostValueType(const HostValue& value) {
    switch (value.index()) {
        case 1:
            return HostValueType::Int;
        case 2:
            return HostValueType::Bool;
        case 3:
            return HostValueType::String;
        default:
            return HostValueType::Void;
    }
}

HostCallResult HostBridge::call(const std::string& name, const std::string& signature,
                                const std::vector<HostValue>& arguments) {
    auto parsed = parseHostSignature(signature);
    if (!parsed) {
        logError("host: %s%s: unsupported or malformed signature; not called", name.c_str(),
                 signature.c_str());
        return {};
    }
    bool match = parsed->arguments.size() == arguments.size();
    // A differing count ends the loop before it starts, so the index stays inside both lists. An
    // empty value counts as Void, which no parsed argument can be, and is refused.
    for (std::size_t i = 0; match && i < arguments.size(); ++i) {
        match = hostValueType(arguments[i]) == parsed->arguments[i];
    }
    if (!match) {
        logError("host: %s%s: the arguments do not match the signature; not called", name.c_str(),
                 signature.c_str());
        return {};
    }
    HostCallResult result = invoke(name, signature, *parsed, arguments);
    if (!result.found) {
        logWarning("host: static method %s%s not found", name.c_str(), signature.c_str());
        return {};
    }
    if (hostValueType(result.value) != parsed->result) {
        logError("host: %s%s returned a value of another type; ignored", name.c_str(),
                 signature.c_str());
        result.value = std::monostate{};
        // A void method that returned something still counts as called and only loses the value;
        // elsewhere the caller sees the call as not found.
        if (parsed->result != HostValueType::Void) result.found = false;
    }
    return result;
}

bool HostBridge::callVoidInt(const std::string& name, int argument) {
    return call(name, "(I)V", {argument}).found;
}

std::optional<std::string> HostBridge::callString(const std::string& name) {
    HostCallResult r = call(name, "()Ljava/lang/String;", {});
    if (!r.found) return std::nullopt;
    // Cannot throw: call() leaves `found` true for this signature only when the value is a string.
    return std::get<std::string>(r.value);
}

}  // namespace engine
