#include "app/settings/settings_access.h"

#include "platform/text/strings.h"

namespace tarnok {

settings_access::settings_access(default_store& store, std::function<std::string()> current_user)
    : store_(store), current_user_(std::move(current_user))
{
}

std::string settings_access::settingsgroup(std::string_view group)
{
    const std::string upper = text::upper(text::alltrim(group));
    if (upper.empty() || upper == "DEFAULT.ZP_BESTAND") return "algemeen";
    if (upper == "DEFAULT.ZP_WINDOW") return "scherm";
    if (upper == "DEFAULT.ZP_BST") return "history";
    return std::string(group);
}

xbase::value settings_access::getdefaultvalue(std::string_view key, std::string_view type,
                                              std::string_view group,
                                              const xbase::value& default_value)
{
    return store_.getkey(current_user_(), settingsgroup(group), key, default_value, type);
}

void settings_access::setdefaultvalue(std::string_view key, const xbase::value& value,
                                      std::string_view group, std::string_view user)
{
    const std::string g = settingsgroup(group);
    if (user == all_users) {
        store_.setkeyall(g, key, value);
        return;
    }
    store_.setkey(user.empty() ? current_user_() : std::string(user), g, key, value);
}

bool settings_access::deletedefaultvalue(std::string_view key, std::string_view group,
                                         std::string_view user)
{
    const std::string g = settingsgroup(group);
    if (user == all_users) {
        for (const auto& each : store_.getusers())
            store_.deletekey(each, g, key);
        return true;
    }
    return store_.deletekey(user.empty() ? current_user_() : std::string(user), g, key);
}

std::string settings_access::text(std::string_view key, std::string_view group,
                                  std::string_view default_value)
{
    return getdefaultvalue(key, "C", group, xbase::value(std::string(default_value))).as_string();
}

double settings_access::number(std::string_view key, std::string_view group, double default_value)
{
    return getdefaultvalue(key, "N", group, xbase::value(default_value)).as_number();
}

bool settings_access::logical(std::string_view key, std::string_view group, bool default_value)
{
    return getdefaultvalue(key, "L", group, xbase::value(default_value)).as_logical();
}

} // namespace tarnok
