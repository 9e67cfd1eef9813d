#pragma once
// A settings key of the game as a typed constant, and the only way the game reads and writes
// the engine's settings store. A key carries its name in the store, the type of its value and
// the value a read gives when the key is absent (or holds another type); the accessors pick
// the store's getter and setter from the key's type. So a misspelt key, or a value of the wrong
// type, is a compile error rather than a default read in silence. Every key of the game is in
// shared/settings_keys.h.
//
//   if (settings::read(keys::MoreAppClick)) ...            // a bool, false when absent
//   settings::write(keys::levelCount, 0);                  // an int key takes an int alone
//   settings::write(keys::moregameName.at(3), name);       // the key "moregameName3"
//   settings::read(store, keys::exitVisible);              // over a store of one's own
//
// The accessors without a store use the game's (engine::Services::settings()).

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/services/settings_store.h"

namespace salon {

/// The types a setting holds: those of the engine's store.
template <typename T>
concept SettingType = std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, std::string>;

/// How a key's default is written: the value itself, or a view of the text.
template <SettingType T>
using SettingDefault = std::conditional_t<std::same_as<T, std::string>, std::string_view, T>;

/// One key of a fixed name.
template <SettingType T>
struct Setting {
    using Value = T;
    std::string_view name;            ///< the key in the store, exactly as stored files hold it
    SettingDefault<T> fallback = {};  ///< what a read gives when the key is absent
};

/// One key of an indexed family, its name built (IndexedSetting::at).
template <SettingType T>
struct SettingAt {
    using Value = T;
    std::string name;                 ///< prefix + index + suffix
    SettingDefault<T> fallback = {};  ///< the family's default
};

/// A family of keys named by a decimal index: prefix + index + suffix ("moregameName" + i).
template <SettingType T>
struct IndexedSetting {
    using Value = T;
    std::string_view prefix;          ///< the name before the index
    std::string_view suffix;          ///< the name after it (often empty)
    SettingDefault<T> fallback = {};  ///< what a read of any of them gives when it is absent

    /// The key of index `i`.
    SettingAt<T> at(std::size_t i) const {
        return {std::string(prefix) + std::to_string(i) + std::string(suffix), fallback};
    }
};

/// A key the accessors take: a fixed one or one of a family.
template <typename K>
concept SettingKey = SettingType<typename K::Value> && requires(const K& k) {
    { k.name } -> std::convertible_to<std::string_view>;
    { k.fallback } -> std::convertible_to<SettingDefault<typename K::Value>>;
};

/// A value that a key of type `T` may be given: exactly a bool for a bool key, exactly an int
/// for an int key (no bool, char or double slips through), any text for a string key.
template <typename V, typename T>
concept SettingValueFor = (std::same_as<T, std::string> &&
                           std::convertible_to<const V&, std::string_view>) ||
                          (!std::same_as<T, std::string> &&
                           std::same_as<std::remove_cvref_t<V>, T>);

namespace settings {

/// The game's store (engine::Services::settings()).
engine::SettingsStore& store();

/// The value under `key` in `from`, or the key's default.
template <SettingKey K>
typename K::Value read(const engine::SettingsStore& from, const K& key) {
    using T = typename K::Value;
    if constexpr (std::same_as<T, bool>)
        return from.getBool(key.name, key.fallback);
    else if constexpr (std::same_as<T, int>)
        return from.getInt(key.name, key.fallback);
    else
        return from.getString(key.name, key.fallback);
}

/// Stores `value` under `key` in `to`; false when the store refused it (logged there).
template <SettingKey K, SettingValueFor<typename K::Value> V>
bool write(engine::SettingsStore& to, const K& key, const V& value) {
    using T = typename K::Value;
    if constexpr (std::same_as<T, bool>)
        return to.setBool(key.name, value);
    else if constexpr (std::same_as<T, int>)
        return to.setInt(key.name, value);
    else
        return to.setString(key.name, std::string_view(value));
}

/// True when `in` holds a value under `key` (of any type).
template <SettingKey K>
bool contains(const engine::SettingsStore& in, const K& key) {
    return in.contains(key.name);
}

/// Removes `key` from `from` (nothing when absent).
template <SettingKey K>
void remove(engine::SettingsStore& from, const K& key) {
    from.remove(key.name);
}

/// The same four over the game's store.
template <SettingKey K>
typename K::Value read(const K& key) {
    return read(store(), key);
}
template <SettingKey K, SettingValueFor<typename K::Value> V>
bool write(const K& key, const V& value) {
    return write(store(), key, value);
}
template <SettingKey K>
bool contains(const K& key) {
    return contains(store(), key);
}
template <SettingKey K>
void remove(const K& key) {
    remove(store(), key);
}

}  // namespace settings
}  // namespace salon
