#pragma once
// The print options of the estimate (`calculatie`, `calculatievorad`) without their
// widgets: the named option sets ("Instelling:"), each the user-default group of its
// options and page layout; the options of the pages "Calculatie" and "Calculatie-layout"
// with the column list; the controls that depend on others; and what storing writes.

#include "platform/text/date.h"
#include "print/dialog/page_options.h"
#include "print/dialog/bestek_options.h"

#include <string>
#include <vector>

namespace tarnok {

struct settings;

// One row of the column list: ticked when its option has `ticked_when`; the key is the
// option's field name.
struct estimate_column
{
    const char* caption;
    const char* key;
    int settings::*field;
    int ticked_when;
    int fallback;
};
const std::vector<estimate_column>& estimate_columns();

// What the estimate options read of the document and the program.
struct estimate_context
{
    bestek_document doc;
    bool layered = false; // `locals.level`
    bool vorad = false;   // printed per business unit
    document_fonts fonts;
    text::date today;
    std::string now; // hhmm
};

struct estimate_page
{
    std::vector<std::string> sets{"algemeen"};
    int chosen = 0;
    // The set whose options the pages hold; empty before the first load.
    std::string current;
    // The rows of the column list (indexes into `estimate_columns`) and their ticks.
    std::vector<std::size_t> rows;
    std::vector<bool> ticks;
    // "Van:" and "T/m:": a part code with the leading characters of a line key; empty for
    // the beginning and the end.
    std::string vanpos, tmpos;
    std::string van_text = "Begin bestek", tm_text = "Einde bestek";

    const std::string& chosen_set() const { return sets[std::size_t(chosen)]; }
};

// Which controls show and which are enabled; options of disabled boxes that are cleared
// with them are cleared in `o`.
struct estimate_controls
{
    bool werkpakketten_shown = true, lagen_shown = false, lagen_enabled = false;
    bool verschil_enabled = true, legeregelwp_enabled = true, metasom_enabled = false;
    bool gedaante_enabled = false, taal_shown = false, postext_row = false;
    // The six options a print per business unit does without.
    bool vorad_hidden = false;
    std::string tarieven_caption = "Tarieven";
};
estimate_controls estimate_rules(settings& o, const estimate_context& c);

// The column list from the options (`calculatiekolommen`), and back.
void calculatiekolommen(const settings& o, estimate_page& page, const estimate_context& c);
void read_columns(settings& o, const estimate_page& page);

// The set list of the store, "algemeen" first.
std::vector<std::string> stored_sets(option_store& store);
// Loads the chosen set's options and page layout and makes it the current set.
layout_controls load_estimate(settings& o, estimate_page& page, option_store& store,
                              const estimate_context& c, const bestek_print_memory& memory);
// Stores the set list and every option under the chosen set, and the print date; then sets
// what this print alone changes.
void store_estimate(settings& o, estimate_page& page, option_store& store,
                    const estimate_context& c, bestek_print_memory& memory);

// Two set names the store would keep under one group.
bool same_set(const std::string& a, const std::string& b);

} // namespace tarnok
