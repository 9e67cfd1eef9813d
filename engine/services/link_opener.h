#pragma once
// Opens store and web links with the platform, after checking them: only the schemes a store
// link needs are let through ("market", "https"; "http" only when the policy allows it), and
// only well-formed links without spaces, control characters or characters a URL never holds.
// Everything else is refused and logged. Links are never handed to a shell.
//
// The game has one door out: engine::openLinkOutOfGame (link_gate.h), which asks the game's
// gate first. `open` is that door's alone: game code calling `Services::links().open(url)`
// does not compile. A test of an opener itself makes `open` public in a subclass of its own.
//
//   openLinkOutOfGame("market://details?id=net.zorbeta.tavilomerix");
//   std::string page = browserAddress("market://details?id=x");   // the store's web page

#include <string>

namespace engine {

/// What links may be opened.
struct LinkPolicy {
    bool allowHttp = false;  ///< let plain http links through as well
};

/// Empty when `url` may be opened under `policy`, otherwise why not.
std::string checkLink(const std::string& url, const LinkPolicy& policy);

/// What a platform without a store app (a desktop, a browser) opens for the checked link
/// `url`: the store's web page for "market://details?id=X", the link itself for a web link,
/// and nothing (empty) for any other store link.
std::string browserAddress(const std::string& url);

void openLinkOutOfGame(const std::string& url);

class LinkOpener {
  public:
    virtual ~LinkOpener() = default;

    /// Replaces the policy.
    void setPolicy(const LinkPolicy& policy) { policy_ = policy; }
    /// The policy in force.
    const LinkPolicy& policy() const { return policy_; }

  protected:
    /// Checks `url` and hands it to the platform. False when it was refused (logged) or the
    /// platform could not open it. Only the door out of the game calls it.
    bool open(const std::string& url);
    friend void openLinkOutOfGame(const std::string& url);

    /// Hands a checked link to the platform; false when that failed.
    virtual bool launch(const std::string& url) = 0;
    /// Called for a refused link with the reason (after it was logged).
    virtual void refused(const std::string& url, const std::string& reason) {}

  private:
    LinkPolicy policy_;
};

}  // namespace engine
