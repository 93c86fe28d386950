#pragma once
// The save dialogs' overwrite question, asked again for a name the program changed after
// the dialog (another extension, characters taken out): the dialog asked only for the name
// it returned.

#include <filesystem>
#include <string_view>

namespace tarnok {

// Whether `written` may be written: true when it is the name the dialog returned
// (`chosen`), when no file of that name exists, or when the user answers "Ja" to
// "<name> bestaat al. Wilt u het vervangen?" under `title` ("Nee" is the default).
bool may_replace(const std::filesystem::path& written, const std::filesystem::path& chosen,
                 std::string_view title);

} // namespace tarnok
