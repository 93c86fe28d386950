#pragma once
// `implorvik`: a Lorvik contract administration file (DAT, delimited lines in numbered
// sections) read into the new administration of the window that opens it: the general
// data, the items, the quantities executed per week, a rounding item when the items do not
// add up to the contract sum, and the wage and fuel risk shares. No byte of the file is
// taken as a command or a path.

#include "platform/text/date.h"
#include "platform/xbase/session.h"

#include <functional>
#include <string>
#include <vector>

namespace tarnok {
class document_host;
class locals;
} // namespace tarnok

namespace tarnok::kpd {

// The fields of one line: the separator is the first of tab, ";" and "," found outside
// quotes in the file's first line; a field may be in double quotes, a doubled quote
// standing for one.
char lorvik_separator(const std::string& first_line);
std::vector<std::string> lorvik_fields(const std::string& line, char separator);

// Fills the window's document table, its "admi.bwk" (made by `createadmitable`) and its
// settings. False, after "Administratie bestaat al!", when the administration table
// exists beside the working copy; also false when the file cannot be read. The undo
// switch `isundo` (`oapp.global.isundo`; nullptr: none) is off while it reads, so the read
// records no undo step, and is back as it was on every way out.
bool implorvik(xbase::session& s, document_host& window, tarnok::locals& locals,
               const std::function<void()>& createadmitable, const std::string& file,
               text::date today, bool* isundo = nullptr);

} // namespace tarnok::kpd
