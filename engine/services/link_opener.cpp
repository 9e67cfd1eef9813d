/*
 * Decides whether a link may go to the platform, and opens those that pass. open() runs checkLink
 * under the current policy; a non-empty reason is logged and given to refused(), and launch() is
 * not reached. checkLink narrows step by step, from the length and characters of the whole link to
 * its scheme and then its authority, and the later steps rely on the earlier ones.
 */
#include "engine/services/link_opener.h"

#include <cctype>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::size_t kMaxLinkLength = 4096;

// Characters a URL may hold as they are (RFC 3986 unreserved and reserved, and '%').
bool isUrlCharacter(unsigned char c) {
    if (std::isalnum(c)) return true;
    // strchr also matches the terminating zero of the list, so a zero byte has to be ruled out
    // separately.
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

bool isHostCharacter(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; }

// A printable copy of a link for log lines: control bytes become \xNN.
std::string printable(const std::string& url) {
    std::string out;
    for (char ch : url.substr(0, 200)) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    if (url.size() > 200) out += "...";
    return out;
}

}  // namespace

std::string checkLink(const std::string& url, const LinkPolicy& policy) {
    if (url.empty()) return "the link is empty";
    if (url.size() > kMaxLinkLength) return "the link is longer than 4096 bytes";
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return "the link holds a control character";
        if (c == ' ' || c >= 0x80) return "the link holds a space or a non-ASCII byte";
        // The character can be quoted in the reason because control and non-ASCII bytes have
        // already returned above.
        if (!isUrlCharacter(c)) return std::string("the link holds the character '") + ch + "'";
    }
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return "the link has no scheme";
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        if (!(std::isalnum(c) || c == '+' || c == '-' || c == '.') || (i == 0 && !std::isalpha(c))) {
            return "the link has no valid scheme";
        }
        scheme += static_cast<char>(std::tolower(c));
    }
    bool web = scheme == "https" || (scheme == "http" && policy.allowHttp);
    if (scheme != "market" && !web) {
        return "the scheme '" + scheme + "' is not allowed" +
               (scheme == "http" ? " (plain http is switched off)" : "");
    }
    if (url.compare(colon, 3, "://") != 0) return "the link does not continue with \"://\"";
    std::size_t authorityStart = colon + 3;
    std::size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string::npos) authorityEnd = url.size();
    std::string authority = url.substr(authorityStart, authorityEnd - authorityStart);
    if (scheme == "market") {
        // market://details?id=... : a target word and a query, nothing else before it.
        if (authority.empty() || authorityEnd >= url.size() - 1) return "the store link is incomplete";
        for (char ch : authority) {
            if (!std::isalpha(static_cast<unsigned char>(ch))) return "the store link's target is not a word";
        }
        return {};
    }
    if (authority.find('@') != std::string::npos) return "the link carries user information";
    std::size_t portColon = authority.find(':');
    // Without a port portColon is npos and substr takes the whole authority. A bracketed IPv6
    // address is cut at its first colon, and the "[" then fails the host check.
    std::string host = authority.substr(0, portColon);
    if (host.empty()) return "the link has no host";
    for (char ch : host) {
        if (!isHostCharacter(static_cast<unsigned char>(ch))) return "the link's host is not a name";
    }
    if (portColon != std::string::npos) {
        std::string port = authority.substr(portColon + 1);
        if (port.empty() || port.size() > 5) return "the link's port is not a number";
        for (char ch : port) {
            if (!std::isdigit(static_cast<unsigned char>(ch))) return "the link's port is not a number";
        }
    }
    return {};
}

bool LinkOpener::open(const std::string& url) {
    std::string reason = checkLink(url, policy_);
    if (!reason.empty()) {
        logWarning("links: refused to open '%s': %s", printable(url).c_str(), reason.c_str());
        refused(url, reason);
        return false;
    }
    if (!launch(url)) {
        // The link is logged as it is, since checkLink has let only printable ASCII through;
        // refused links need printable().
        logWarning("links: '%s' could not be opened", url.c_str());
        return false;
    }
    logInfo("links: opened '%s'", url.c_str());
    return true;
}

}  // namespace engine
