#pragma once
// A reader for the flat property lists that particle designers write: one <dict> of keys with
// <real>, <integer>, <string>, <true/> and <false/> values. Nested dictionaries and arrays are
// skipped. The reader never reads past its input and never recurses.

#include <map>
#include <string>
#include <string_view>

namespace engine {

class PropertyList {
  public:
    /// Parses `text`. On failure returns false and sets `error` to what is wrong and where.
    bool parse(std::string_view text, std::string& error);

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    /// A number (real, integer or a boolean as 0/1), or `fallback` when absent or not a number.
    double number(const std::string& key, double fallback) const;
    /// A string value, or `fallback`.
    std::string string(const std::string& key, const std::string& fallback = {}) const;
    std::size_t size() const { return values_.size(); }

  private:
    struct Value {
        bool isNumber = false;
        double number = 0.0;
        std::string text;
    };
    std::map<std::string, Value> values_;
};

}  // namespace engine
