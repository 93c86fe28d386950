/*
 * Turns a file_question into a file request for the current prompter and returns the picked path,
 * or an empty path when nothing was chosen.
 */
#include "settings_store/file_question.h"

#include "platform/ui/prompter.h"

namespace tarnok {

std::filesystem::path ask_file_on_prompter(const file_question& q)
{
    ui::file_request r;
    r.title = q.title;
    r.filters = {{q.file_type, "*." + q.extension}};
    r.default_extension = "." + q.extension;
    const std::optional<ui::file_choice> choice = ui::current().choose_file(r);
    return choice ? std::filesystem::path(choice->path) : std::filesystem::path();
}

} // namespace tarnok
