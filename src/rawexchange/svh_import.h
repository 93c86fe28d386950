#pragma once
// `imp_isis`: an SVH bill file of another package ("#versie: 3", records H, B, C and D)
// read into the items of part 23 of a new document made from the bestek template.

#include "document/calc_interface.h"
#include "rawexchange/exchange_context.h"

#include <filesystem>

namespace tarnok::raw {

// The document table is the open table whose alias is the stem of `working_copy` (a path
// without extension). False, with a message and nothing changed, when the header is
// wrong. `llisgecalculeerd` becomes true when a "C" record was read. The catalogue of
// 1995 serves the look-ups; the alias `cat` has its former table back afterwards.
bool imp_isis(exchange_context& ctx, const std::filesystem::path& file,
              const std::filesystem::path& working_copy, calc_interface& calc, bool& llisgecalculeerd);

} // namespace tarnok::raw
