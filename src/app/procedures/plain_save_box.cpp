#include "app/procedures/plain_save_box.h"

#include "app/procedures/replace_question.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"

#include <algorithm>
#include <optional>

namespace tarnok {

std::string putfile(std::string_view prompt, std::string_view name,
                    const std::vector<std::string>& extensions,
                    const std::filesystem::path& folder)
{
    ui::file_request r;
    r.mode = ui::file_request::kind::save;
    r.title = "Opslaan als";
    r.name_caption = std::string(prompt);
    r.name = std::string(name);
    r.folder = folder.string();
    for (const std::string& e : extensions)
        r.filters.push_back({text::upper(e), "*." + text::lower(e)});
    if (!extensions.empty()) r.default_extension = "." + text::lower(extensions.front());
    for (;;) {
        const std::optional<ui::file_choice> choice = ui::current().choose_file(r);
        if (!choice) return {};
        const std::filesystem::path typed(text::alltrim(choice->path));
        if (typed.empty() || typed.filename().empty()) return {};
        std::filesystem::path path = typed;
        const std::string ext = text::upper(path.extension().string());
        const bool allowed = std::any_of(extensions.begin(), extensions.end(), [&](const auto& e) {
            return "." + text::upper(e) == ext;
        });
        // A listed extension stays as typed, in any case; one supplied is lower case.
        if (!allowed && !extensions.empty()) {
            const int at = choice->filter >= 1 && choice->filter <= int(extensions.size())
                               ? choice->filter - 1
                               : 0;
            path.replace_extension("." + text::lower(extensions[std::size_t(at)]));
        }
        if (may_replace(path, typed, r.title)) return path.string();
        r.name = typed.string();
    }
}

} // namespace tarnok
