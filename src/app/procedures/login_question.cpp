#include "app/procedures/login_question.h"

#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"

namespace tarnok {

namespace {

std::string ask(const ui::login_request& request)
{
    const auto answer = ui::current().log_in(request);
    if (!answer) return {};
    return text::rtrim(answer->name) + "|" + text::rtrim(answer->password);
}

} // namespace

std::string frmdrawinloggen(const std::string& name, const std::string& password,
                            const std::string& caption, const std::string& icons_folder)
{
    ui::login_request request{name, password, caption, {}};
    if (caption.starts_with(cost_data_product))
        if (auto icon = files::find_nocase(std::filesystem::path(icons_folder) / "reed.ico"))
            request.icon_file = icon->string();
    return ask(request);
}

std::string frmreedinloggen(const std::string& name, const std::string& password,
                            const std::string& caption)
{
    return ask({name, password, caption, {}, true});
}

std::pair<std::string, std::string> split_login(std::string_view answer)
{
    const auto bar = answer.find('|');
    if (bar == std::string_view::npos) return {std::string(answer), {}};
    return {std::string(answer.substr(0, bar)), std::string(answer.substr(bar + 1))};
}

} // namespace tarnok
