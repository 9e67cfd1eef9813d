/*
 * Decides whether a link may leave the game and passes accepted ones to the platform. open() runs
 * checkLink() first, and an empty reason is what lets the link go on to the virtual launch(). A
 * refused link is logged in printable form and reported through refused(). browserAddress()
 * expects a link that has passed the same check and maps it to what a browser can show.
 */
#include "engine/services/link_opener.h"

#include <cctype>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::size_t kMaxLinkLength = 4096;

// Characters a URL may hold as they are (RFC 3986 unreserved and reserved, and '%').
bool isUrlCharacter(unsigned char c) {
    if (std::isalnum(c)) return true;
    // strchr also finds the terminating zero of its string, so a zero byte has to be excluded by
    // hand.
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

bool isLabelCharacter(unsigned char c) {
    return std::isalnum(c) || c == '-';
}

// Empty when `host` is a DNS name: labels of 1 to 63 letters, digits and inner hyphens,
// joined by dots, with at most one trailing dot ("maker.test." is the same host).
std::string checkHost(const std::string& host) {
    if (host.empty()) return "the link has no host";
    // One trailing dot is dropped. With two, "a.." becomes "a.", whose empty last label is refused
    // below.
    std::string name = host.back() == '.' ? host.substr(0, host.size() - 1) : host;
    if (name.empty() || name.size() > 253) return "the link's host is not a name";
    std::size_t start = 0;
    // The bound includes name.size() so that the empty label after a final dot is still examined.
    // For "a.b" the starts are 0 and 2, then 4 ends the loop.
    while (start <= name.size()) {
        std::size_t dot = name.find('.', start);
        if (dot == std::string::npos) dot = name.size();
        std::size_t length = dot - start;
        if (length == 0 || length > 63) return "the link's host is not a name";
        if (name[start] == '-' || name[dot - 1] == '-') return "the link's host is not a name";
        for (std::size_t i = start; i < dot; ++i) {
            if (!isLabelCharacter(static_cast<unsigned char>(name[i])))
                return "the link's host is not a name";
        }
        start = dot + 1;
    }
    return {};
}

// A printable copy of a link for log lines: control bytes become \xNN.
std::string printable(const std::string& url) {
    std::string out;
    // The cut at 200 bytes bounds the log line: with each byte escaped to four characters and the
    // dots added, it is at most 803 long.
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
    // This runs before the link is taken apart, so the parsing below deals with printable ASCII
    // and the reasons it builds can be logged as they are.
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return "the link holds a control character";
        if (c == ' ' || c >= 0x80) return "the link holds a space or a non-ASCII byte";
        if (!isUrlCharacter(c)) return std::string("the link holds the character '") + ch + "'";
    }
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return "the link has no scheme";
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        if (!(std::isalnum(c) || c == '+' || c == '-' || c == '.') ||
            (i == 0 && !std::isalpha(c))) {
            return "the link has no valid scheme";
        }
        // Lower-cased for the comparisons below, so "HTTPS" counts as "https"; the link itself is
        // left unchanged.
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
        if (authority.empty() || authorityEnd >= url.size() - 1)
            return "the store link is incomplete";
        for (char ch : authority) {
            if (!std::isalpha(static_cast<unsigned char>(ch)))
                return "the store link's target is not a word";
        }
        return {};
    }
    if (authority.find('@') != std::string::npos) return "the link carries user information";
    // The first colon ends the host. A bracketed address such as "[::1]" is therefore cut to "[",
    // which checkHost() refuses.
    std::size_t portColon = authority.find(':');
    std::string host = authority.substr(0, portColon);
    if (std::string reason = checkHost(host); !reason.empty()) return reason;
    if (portColon != std::string::npos) {
        std::string port = authority.substr(portColon + 1);
        // At most five digits keeps std::stol below from throwing: 99999 fits any long. Leading
        // zeros pass, so "00080" is port 80.
        if (port.empty() || port.size() > 5) return "the link's port is not a number";
        for (char ch : port) {
            if (!std::isdigit(static_cast<unsigned char>(ch)))
                return "the link's port is not a number";
        }
        // A port is 1 to 65535; a bigger number would wrap or be refused by the browser.
        long number = std::stol(port);
        if (number < 1 || number > 65535)
            return "the link's port " + port + " is not between 1 and 65535";
    }
    return {};
}

std::string browserAddress(const std::string& url) {
    // The scheme and the store's words in any case, as checkLink takes them.
    std::string head;
    // 20 is the length of the details prefix below. Only this lower-cased copy is compared; the id
    // is taken from the original, so its case survives.
    for (char ch : url.substr(0, 20)) head += char(std::tolower(static_cast<unsigned char>(ch)));
    const std::string details = "market://details?id=";
    if (head.rfind(details, 0) == 0)
        return "https://play.google.com/store/apps/details?id=" + url.substr(details.size());
    // Any other store link has no web page here; the empty result tells the caller there is
    // nothing to open.
    if (head.rfind("market:", 0) == 0) return {};
    return url;
}

bool LinkOpener::open(const std::string& url) {
    std::string reason = checkLink(url, policy_);
    if (!reason.empty()) {
        logWarning("links: refused to open '%s': %s", printable(url).c_str(), reason.c_str());
        refused(url, reason);
        return false;
    }
    // An accepted link holds only printable ASCII, so the two log lines from here on print it
    // without printable().
    if (!launch(url)) {
        logWarning("links: '%s' could not be opened", url.c_str());
        return false;
    }
    logInfo("links: opened '%s'", url.c_str());
    return true;
}

}  // namespace engine
