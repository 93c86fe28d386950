#pragma once
// `imp_ibiscalc`: an IBIS estimate read into the new estimate of the window that opens it.
// Three tables of one folder: the estimate (the name opened), its texts (the name with "W"
// for its first character) and its general data (with "G"); the last two may be missing.

#include "exchange/imported_estimate.h"

#include <optional>
#include <string>
#include <vector>

namespace tarnok::estimates {

// `FormatMemo`: the text wrapped into lines of at most `width` characters, each paragraph
// (ended by a carriage return) on lines of its own; a line breaks after its last blank, or
// at the width when it has none.
std::vector<std::string> format_memo(const std::string& text, long width);

// Nothing, after "Dit bestand is geen leesbare begroting.", when the estimate table cannot
// be opened or lacks a field the read needs.
std::optional<estimate_engine_steps> imp_ibiscalc(const estimate_context& c,
                                                  document_host& window, tarnok::locals& l,
                                                  const std::string& file);

} // namespace tarnok::estimates
