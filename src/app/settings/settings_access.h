#pragma once
// The application object's access to the per-user settings (`getdefaultvalue`,
// `setdefaultvalue`, `deletedefaultvalue`): it chooses group and user and forwards to the
// settings store. Every subsystem reads and writes its settings through it.

#include "settings_store/settings_store.h"

#include <functional>
#include <string>
#include <string_view>

namespace tarnok {

// The pseudo-user whose writes go to every user of the store.
inline constexpr std::string_view all_users = "DivEvuzuzizi";

class settings_access
{
public:
    // `current_user` gives the running user (the global settings' `username`).
    settings_access(default_store& store, std::function<std::string()> current_user);

    // The group a caller's group argument stands for: empty or "DEFAULT.ZP_BESTAND"
    // "algemeen", "DEFAULT.ZP_WINDOW" "scherm", "DEFAULT.ZP_BST" "history", else itself.
    static std::string settingsgroup(std::string_view group);

    // For the current user; always a value of the asked type ("C", "N", "D", "L").
    xbase::value getdefaultvalue(std::string_view key, std::string_view type,
                                 std::string_view group = {},
                                 const xbase::value& default_value = xbase::value(false));
    // For `user`, else the current user; "DivEvuzuzizi" writes for every user.
    void setdefaultvalue(std::string_view key, const xbase::value& value,
                         std::string_view group = {}, std::string_view user = {});
    // For `user`, else the current user; "DivEvuzuzizi" deletes the key of every user.
    bool deletedefaultvalue(std::string_view key, std::string_view group = {},
                            std::string_view user = {});

    // Typed forms of getdefaultvalue.
    std::string text(std::string_view key, std::string_view group = {},
                     std::string_view default_value = {});
    double number(std::string_view key, std::string_view group = {}, double default_value = 0);
    bool logical(std::string_view key, std::string_view group = {}, bool default_value = false);

    default_store& store() noexcept { return store_; }
    std::string username() const { return current_user_(); }

private:
    default_store& store_;
    std::function<std::string()> current_user_;
};

} // namespace tarnok
