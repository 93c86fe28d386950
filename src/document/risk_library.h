#pragma once
// The safety-and-health risk library of the data folder, which the explorer's tree, search,
// info pane, the document's drop, the plan operations and the library's own screen read
// under the aliases `vgplan` (risks) and `vgplan32` (their links to main codes).

#include "platform/xbase/session.h"

#include <filesystem>
#include <string>

namespace tarnok::document {

// `vgaboma31` when `outside`, else `vgplan31`, opened under `vgplan` in place of whichever
// was open there (its file name in any case); none when the folder lacks it. The selected
// table stays selected.
xbase::table* open_risk_library(xbase::session& s, const std::filesystem::path& folder,
                                bool outside, const xbase::open_options& options = {});
// The same for the link table: `vgaboma32` or `vgplan32` under `vgplan32`.
xbase::table* open_risk_links(xbase::session& s, const std::filesystem::path& folder, bool outside,
                              const xbase::open_options& options = {});
// The outside library counts as present when its risk table is in the folder.
bool outside_library_present(const std::filesystem::path& folder);

// The stores of the own library's screen, on its risk and link tables (buffered there).
// Those of "Nieuw", a phase, a number and a link write what they changed; a text and a
// typed link are written with the rest when the screen next writes its tables.

// "Nieuw" on the risk list: a risk numbered "nieuw", without a phase and not a heading;
// written, and `risks` stands on it. Its record.
long append_new_risk(xbase::table& risks);
// The phase a stored letter stands for: 0 design ("O"), 1 execution ("U", or "V", the
// older letter), 2 management ("B"); -1 for none.
int risk_phase_index(const std::string& letter);
// Whether a risk other than record `except` has `number` in the phase of `letter`. Filter
// and position stay.
bool risk_phase_taken(xbase::table& risks, const std::string& number, const std::string& letter,
                      long except);
// The phase chosen for risk `rec`; refused (false, nothing written) when another risk of its
// number has it. `risks` stands on `rec`.
bool store_risk_phase(xbase::table& risks, long rec, const std::string& letter);
// The number typed for risk `rec`, trailing blanks dropped; every link of its old number
// takes the new one. `risks` stands on `rec`; the filter of `links` stays.
void store_risk_number(xbase::table& risks, xbase::table& links, long rec,
                       const std::string& number);
// A text of the risk's details (`knelpunt`, `maatregel`, `verantw`, `overleggen`,
// `opmerking`) as its box hands it over, lines ending in CR LF.
void store_risk_text(xbase::table& risks, long rec, const std::string& field,
                     const std::string& text);
// A link of risk `number` to `code` with `text` cut to its 50 characters, appended and
// written; `links` stands on it. "Nieuw" on the links page adds one with code "nieuw" and
// no text, the drops one with the dropped code and its heading. Its record.
long append_risk_link(xbase::table& links, const std::string& number, const std::string& code,
                      const std::string& text = {});
// The main code typed into link `rec`, trailing blanks dropped; refused (false, nothing
// changed) when another link of its risk has that code. `links` stands on `rec`.
bool store_link_code(xbase::table& links, long rec, const std::string& code);
// The text typed into link `rec`, cut to 50 characters.
void store_link_text(xbase::table& links, long rec, const std::string& text);

} // namespace tarnok::document
