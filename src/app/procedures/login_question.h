#pragma once
// `frmdrawinloggen`: the program's one log-in question for an outside service, asked
// through the prompter. It only asks; storing and using the answer is the caller's.

#include <string>
#include <string_view>
#include <utility>

namespace tarnok {

// The name of the publisher's online cost-data product, carried by the captions and
// messages of the cost-data services; a log-in caption that begins with it gives the
// log-in dialog the cost-data icon.
inline constexpr std::string_view cost_data_product = "Bouwdata Online";

// The answer: after "OK" the name and the password, trailing blanks removed, joined by
// "|" ("|" when nothing was typed); empty after "Annuleren", Escape or the close box.
// `icons_folder` holds reed.ico (found without regard to case).
std::string frmdrawinloggen(const std::string& name, const std::string& password,
                            const std::string& caption, const std::string& icons_folder);

// `frmreedinloggen`: the same question with the cost-data service's promotional text
// above the fields and always the main window's icon. Nothing in the program asks it.
std::string frmreedinloggen(const std::string& name, const std::string& password,
                            const std::string& caption);

// A log-in answer split at its first "|": the name before it, the password after it (a
// "|" typed in the password stays part of it); without "|" the whole text is the name.
std::pair<std::string, std::string> split_login(std::string_view answer);

} // namespace tarnok
