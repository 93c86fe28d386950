#pragma once
// `frmcommondialog`: every open and save dialog of the program, chosen by an action code.
// It reads the global settings and the translator of the application object, asks the
// code's question through the current prompter and writes back the remembered folder
// (`lastuseddirectory`) and, for code 1, `readonlygeopend`. Callers test the result for
// emptiness.

#include "app/procedures/commondialog.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarnok {

class application;

// The chosen path (`retval`), or empty. `document` is the active document window as codes
// 2 and 6 read it; none: the defaults of commondialog_document.
std::string frmcommondialog(application& app, int actie, std::string_view filename = {},
                            const std::optional<commondialog_document>& document = {});

} // namespace tarnok
