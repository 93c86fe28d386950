#include "app/procedures/replace_question.h"

#include "app/procedures/questions.h"

#include <string>
#include <system_error>

namespace tarnok {

bool may_replace(const std::filesystem::path& written, const std::filesystem::path& chosen,
                 std::string_view title)
{
    std::error_code ec;
    if (written == chosen || !std::filesystem::exists(written, ec)) return true;
    // Yes/No with the exclamation icon, "Nee" the default: the file dialog's own box.
    return xakkoord(written.filename().string() + " bestaat al.\nWilt u het vervangen?", title,
                    4 + 48 + 256) == "J";
}

} // namespace tarnok
