/*
 * Reads a property list by scanning for angle brackets instead of building a tree.
 * PropertyList::parse starts after the first <dict>, goes from tag to tag, pairs a top-level <key>
 * with the element that follows it and stores the pair in values_. The getters then look names up
 * in that map and give the fallback when the key is absent or holds the other kind of value. A new
 * parse empties the map first; one that fails part way leaves the entries it had read before the
 * fault.
 */
#include "engine/assets/property_list.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// Works in a single pass and does not scan its own output again, so "&amp;lt;" becomes "&lt;" and
// not "<".
std::string unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        auto rest = s.substr(i);
        struct Entity {
            const char* text;
            char c;
        };
        static constexpr Entity kEntities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        bool matched = false;
        for (const Entity& e : kEntities) {
            std::string_view et(e.text);
            if (rest.substr(0, et.size()) == et) {
                out += e.c;
                // Moves to the entity's last byte, since the loop's own ++i takes the final step:
                // for "&lt;" that is 3 here and 1 there.
                i += et.size() - 1;
                matched = true;
                break;
            }
        }
        // An ampersand that begins none of the five entities is kept as text, so "&#65;" comes out
        // unchanged.
        if (!matched) out += '&';
    }
    return out;
}

// Line number of byte `pos` in `text`, for messages.
int lineOf(std::string_view text, std::size_t pos) {
    int line = 1;
    // Starting from 1, each newline before `pos` adds one, so an offset in the first line gives 1.
    for (std::size_t i = 0; i < pos && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

}  // namespace

bool PropertyList::parse(std::string_view text, std::string& error) {
    values_.clear();
    std::size_t dict = text.find("<dict>");
    if (dict == std::string_view::npos) {
        error = "no <dict> element";
        return false;
    }
    std::size_t pos = dict + 6;
    int depth = 0;  // nesting below the top dictionary; nested content is skipped
    while (true) {
        std::size_t lt = text.find('<', pos);
        if (lt == std::string_view::npos) {
            error = "the top <dict> is not closed";
            return false;
        }
        std::size_t gt = text.find('>', lt);
        if (gt == std::string_view::npos) {
            error = "unclosed tag at line " + std::to_string(lineOf(text, lt));
            return false;
        }
        std::string_view tag = text.substr(lt + 1, gt - lt - 1);
        pos = gt + 1;
        // Must be tested before the general closing tags below: at depth 0 this tag ends the whole
        // parse, deeper down it only closes a nested dictionary.
        if (tag == "/dict" && depth == 0) return true;
        if (tag == "dict" || tag == "array") {
            ++depth;
            continue;
        }
        if (tag == "/dict" || tag == "/array") {
            --depth;
            continue;
        }
        // Keys at a depth above 0 are passed over too, so a nested key cannot overwrite a
        // top-level one of the same name.
        if (depth > 0 || tag != "key") continue;

        std::size_t keyEnd = text.find("</key>", pos);
        if (keyEnd == std::string_view::npos) {
            error = "unclosed <key> at line " + std::to_string(lineOf(text, lt));
            return false;
        }
        std::string key = unescape(text.substr(pos, keyEnd - pos));
        pos = keyEnd + 6;
        std::size_t vlt = text.find('<', pos);
        // A missing '<' is carried over as npos, so the one test below covers both a missing and
        // an unclosed value tag.
        std::size_t vgt = vlt == std::string_view::npos ? vlt : text.find('>', vlt);
        if (vgt == std::string_view::npos) {
            error = "key '" + key + "' has no value";
            return false;
        }
        std::string_view vtag = text.substr(vlt + 1, vgt - vlt - 1);
        pos = vgt + 1;
        Value value;
        if (vtag == "true/" || vtag == "false/") {
            value.isNumber = true;
            value.number = vtag == "true/" ? 1.0 : 0.0;
        } else if (vtag == "real" || vtag == "integer" || vtag == "string") {
            std::string close = "</" + std::string(vtag) + ">";
            std::size_t end = text.find(close, pos);
            if (end == std::string_view::npos) {
                error = "value of key '" + key + "' is not closed";
                return false;
            }
            std::string raw = unescape(text.substr(pos, end - pos));
            pos = end + close.size();
            if (vtag == "string") {
                value.text = raw;
            } else {
                // strtod sets errno on a range error but does not clear it on success, so an old
                // ERANGE would otherwise refuse a good number. The isfinite test catches "inf" and
                // "nan", which strtod accepts.
                errno = 0;
                char* stop = nullptr;
                double d = std::strtod(raw.c_str(), &stop);
                if (stop == raw.c_str() || errno == ERANGE || !std::isfinite(d)) {
                    error = "key '" + key + "' holds '" + raw + "', which is not a number";
                    return false;
                }
                value.isNumber = true;
                value.number = d;
            }
        } else if (vtag == "dict" || vtag == "array") {
            // The opening tag has been consumed here, so the main loop will not count it; without
            // this step the nested closing tag would be taken for the end of the top dictionary.
            // The key gets no entry.
            ++depth;  // a nested value: skipped
            continue;
        } else {
            continue;  // an unknown value kind is ignored
        }
        // When a key occurs twice, the later value replaces the earlier one.
        values_[key] = std::move(value);
    }
}

double PropertyList::number(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.isNumber ? it->second.number : fallback;
}

std::string PropertyList::string(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && !it->second.isNumber ? it->second.text : fallback;
}

}  // namespace engine
