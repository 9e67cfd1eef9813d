#pragma once
// Calls into the host activity: static methods of its class, looked up by name and JNI
// signature, as the ads bridge needs them.
//
//   HostBridge& host = Services::host();
//   host.callVoidInt("loadAd", 2);                        // "(I)V"
//   std::optional<std::string> id = host.callString("getUniqueID");  // "()Ljava/lang/String;"
//
// The supported signature letters are I (int), Z (bool), V (no result, return only) and
// Ljava/lang/String; (string). A call whose arguments do not match its signature, or whose
// method the host lacks, does nothing, is logged and reports "not found".

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// A value passed to or returned by a host method; monostate stands for "no value" (V).
using HostValue = std::variant<std::monostate, int, bool, std::string>;

/// The kinds of value a signature names.
enum class HostValueType { Void, Int, Bool, String };

/// A parsed JNI method signature.
struct HostSignature {
    std::vector<HostValueType> arguments;        ///< argument types in order
    HostValueType result = HostValueType::Void;  ///< the return type
};

/// Parses a signature such as "(I)V"; nullopt when malformed or using other types.
std::optional<HostSignature> parseHostSignature(const std::string& signature);

/// The type of a value.
HostValueType hostValueType(const HostValue& value);

/// What a host call found and returned.
struct HostCallResult {
    bool found = false;  ///< the method exists with this signature and was called
    HostValue value;     ///< its result (monostate for V or when not found)
};

class HostBridge {
  public:
    virtual ~HostBridge() = default;

    /// Calls the static method `name` with `signature` and `arguments` after checking that
    /// they match; a mismatch or a missing method is logged and reported as not found.
    HostCallResult call(const std::string& name, const std::string& signature,
                        const std::vector<HostValue>& arguments);
    /// Calls a "(I)V" method; true when it was found.
    bool callVoidInt(const std::string& name, int argument);
    /// Calls a "()Ljava/lang/String;" method; its string, or nullopt when not found.
    std::optional<std::string> callString(const std::string& name);

  protected:
    /// Backend part of call(): arguments already match the parsed signature. Returns found =
    /// false when the host has no such method; a found result must match the signature's
    /// return type.
    virtual HostCallResult invoke(const std::string& name, const std::string& signature,
                                  const HostSignature& parsed,
                                  const std::vector<HostValue>& arguments) = 0;
};

}  // namespace engine
