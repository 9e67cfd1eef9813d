#pragma once
// Opens store and web links with the platform, after checking them: only the schemes a store
// link needs are let through ("market", "https"; "http" only when the policy allows it), and
// only well-formed links without spaces, control characters or characters a URL never holds.
// Everything else is refused and logged. Links are never handed to a shell.
//
//   Services::links().open("market://details?id=net.zorbeta.tavilomerix");

#include <string>

namespace engine {

/// What links may be opened.
struct LinkPolicy {
    bool allowHttp = false;  ///< let plain http links through as well
};

/// Empty when `url` may be opened under `policy`, otherwise why not.
std::string checkLink(const std::string& url, const LinkPolicy& policy);

class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    /// Checks `url` and hands it to the platform. False when it was refused (logged) or the
    /// platform could not open it.
    bool open(const std::string& url);
    /// Replaces the policy.
    void setPolicy(const LinkPolicy& policy) { policy_ = policy; }
    /// The policy in force.
    const LinkPolicy& policy() const { return policy_; }

protected:
    /// Hands a checked link to the platform; false when that failed.
    virtual bool launch(const std::string& url) = 0;
    /// Called for a refused link with the reason (after it was logged).
    virtual void refused(const std::string& url, const std::string& reason) {}

private:
    LinkPolicy policy_;
};

}  // namespace engine
