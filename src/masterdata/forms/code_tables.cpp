/*
 * Sets up the three code table windows on top of `frmstamgegevens` and keeps the elements in step
 * with their codes. The constructors open the related tables beside the code table, and `renamed`
 * and `cmdDelete` find them again by alias in the window's workspace. A rename rewrites the
 * matching rows; a delete first looks for an element that still uses the code and goes to the base
 * class only when there is none.
 */
#include "masterdata/forms/code_tables.h"

#include "app/procedures/questions.h"
#include "masterdata/element_key.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <filesystem>
#include <functional>

namespace tarnok {

using xbase::table;
using xbase::value;

namespace {

// Opens a table of the data folder in the window's workspace, keeping the selection.
table* open_beside(frmstamgegevens& w, const char* stem, const char* alias)
{
    const std::filesystem::path file = w.data_folder() / (std::string(stem) + ".dbf");
    if (!std::filesystem::exists(file)) return nullptr;
    // Opening a table may change the selected alias, so the earlier one is selected again. A file
    // that does not exist gives a null pointer, which callers have to allow for.
    const std::string keep = w.workspace().selected_alias();
    table& t = w.workspace().open(file, alias);
    if (!keep.empty()) w.workspace().select(keep);
    return &t;
}

// The first visible row meeting `pred`; 0 when none.
long first_row(table& t, const std::function<bool()>& pred)
{
    xbase::position_guard keep(t);
    t.set_order("");
    for (t.go_top(); !t.eof(); t.skip(1))
        if (pred()) return t.recno();
    return 0;
}

void replace_where(table& t, const char* field, const std::function<bool()>& pred, const value& to)
{
    xbase::position_guard keep(t);
    t.set_order("");
    // The record numbers are gathered before anything is written, because the predicate usually
    // reads the very field that is replaced. The scan thus sees only old values, and no write can
    // disturb its course.
    std::vector<long> rows;
    for (t.go_top(); !t.eof(); t.skip(1))
        if (pred()) rows.push_back(t.recno());
    for (long n : rows) {
        t.go(n);
        t.set(field, to);
    }
}

bool in_use(table* tari, const std::function<bool()>& pred)
{
    // Without an element table nothing counts as in use, and the predicate is not called. That is
    // why callers may capture the pointer without testing it.
    if (!tari) return false;
    const long n = first_row(*tari, pred);
    if (n == 0) return false;
    // `first_row` has put the position back, so the row is visited again for its number in the
    // message; the guard then returns the table to where it stood.
    xbase::position_guard keep(*tari);
    tari->go(n);
    xakkoord("Nummer is nog in gebruik in tarief " + tari->get("nummer").as_string(), "", 16);
    return true;
}

} // namespace

frmnivo::frmnivo(kelm& menus, stam_env env, QWidget* parent)
    : frmstamgegevens(menus, std::move(env), parent)
{
    setObjectName("Frmstamgegevens1");
    setWindowTitle("Stamgegevens niveaus");
    unique_numbers = true;
    if (table* tari = open_beside(*this, "_element", "tari"))
        if (tari->has_tag("tari_c")) tari->set_order("tari_c");
    open_beside(*this, "_koppeling", "pm");
    open_beside(*this, "levprijs", "levprijs");
    open_table("nivo", "nivo", "nummer", true);
    // A second alias on the same file, with a position of its own. `cmdDelete` reads the number
    // there by record number, not from the row being edited.
    stored_view = open_beside(*this, "nivo", "nivo_stored");
    add_field("Niveau:", "nummer", "txtNummer");
    add_field("Omschrijving:", "omschrijf", "txtOmschrijf");
    list_fields = {"nummer", "omschrijf"};
    list_captions = {"Niveau", "Omschrijving"};
}

// The level occurs on both sides of a build-up row, in `nivo` for the composite and `tnivo` for
// the component. Both are replaced; otherwise a row would lose one of its elements after the
// rename.
void frmnivo::renamed(const value& from, const value& to)
{
    const std::string old_level = from.as_string();
    if (table* tari = workspace().find("tari"))
        replace_where(
            *tari, "nivo", [&] { return tari->get("nivo").as_string() == old_level; }, to);
    if (table* pm = workspace().find("pm")) {
        replace_where(
            *pm, "nivo", [&] { return pm->get("nivo").as_string() == old_level; }, to);
        replace_where(
            *pm, "tnivo", [&] { return pm->get("tnivo").as_string() == old_level; }, to);
    }
    // Supplier prices follow their element.
    if (table* lev = workspace().find("levprijs"))
        replace_where(
            *lev, "nivo", [&] { return lev->get("nivo").as_string() == old_level; }, to);
}

void frmnivo::cmdDelete()
{
    table& t = selected();
    // A row that is added but not yet written is left alone here, as is a stored row with a blank
    // level.
    if (t.eof() || added_unwritten(t.recno())) return;
    stored_view->go(t.recno());
    const std::string level = stored_view->get("nummer").as_string();
    if (text::alltrim(level).empty()) return;
    table* tari = workspace().find("tari");
    if (in_use(tari, [&] { return tari->get("nivo").as_string() == level; })) return;
    frmstamgegevens::cmdDelete();
}

frmtariefsoort::frmtariefsoort(kelm& menus, stam_env env, QWidget* parent)
    : frmstamgegevens(menus, std::move(env), parent)
{
    setObjectName("frmWerksoort");
    setWindowTitle("Stamgegevens tariefsoorten");
    unique_numbers = true;
    table& t = open_table("tsoort", "tsoort", {}, true);
    // The tag `nummer` is preferred, then `tsoort`; with neither, the order stays as `open_table`
    // left it.
    if (t.has_tag("nummer"))
        t.set_order("nummer");
    else if (t.has_tag("tsoort"))
        t.set_order("tsoort");
    add_field("Tariefsoort:", "nummer", "txtNummer");
    add_field("Omschrijving:", "omschrijf", "txtOmschrijf");
    list_fields = {"nummer", "omschrijf"};
    list_captions = {"Tariefsoort", "Omschrijving"};
}

bool frmtariefsoort::accept_value(const std::string& field, const std::string& typed)
{
    // Only the number is tested: 1 is the lowest accepted and 0 is refused.
    return field != "nummer" || text::val(typed) >= 1;
}

frmprijsindex::frmprijsindex(kelm& menus, stam_env env, QWidget* parent)
    : frmstamgegevens(menus, std::move(env), parent)
{
    setObjectName("Frmstamgegevens1");
    setWindowTitle("Stamgegevens prijsindexen");
    unique_numbers = true;
    open_beside(*this, "_element", "tari");
    open_table("prijsidx", "prijsidx", "nummer", true);
    stored_view = open_beside(*this, "prijsidx", "prijsidx_stored");
    add_field("Prijsindex:", "nummer", "txtNummer");
    add_field("Omschrijving:", "omschrijf", "txtOmschrijf");
    list_fields = {"nummer", "omschrijf"};
    list_captions = {"Prijsindex", "Omschrijving"};
    // The extra field needs both the setting and a table that has the column. Field and caption
    // are appended together, since the two lists are matched by position.
    if (this->env().isrvld && selected().has_field("abwvrij")) {
        add_field("ABW-code voor vrij tarief:", "abwvrij", "txtAbwvrij");
        list_fields.push_back("abwvrij");
        list_captions.push_back("ABW-code voor vrij tarief");
    }
}

bool frmprijsindex::accept_value(const std::string& field, const std::string& typed)
{
    // Unlike a tariff kind, a price index may be 0; only negative numbers are refused.
    return field != "nummer" || text::val(typed) >= 0;
}

void frmprijsindex::renamed(const value& from, const value& to)
{
    if (table* tari = workspace().find("tari"))
        replace_where(
            *tari, "prijsindex",
            [&] { return number_of(*tari, "prijsindex") == from.as_number(); }, to);
}

void frmprijsindex::cmdDelete()
{
    table& t = selected();
    if (t.eof()) return;
    // An added row that is not yet written skips the check on use and goes straight to the base
    // class.
    if (!added_unwritten(t.recno())) {
        stored_view->go(t.recno());
        const double number = number_of(*stored_view, "nummer");
        table* tari = workspace().find("tari");
        if (in_use(tari, [&] { return number_of(*tari, "prijsindex") == number; })) return;
    }
    frmstamgegevens::cmdDelete();
}

} // namespace tarnok
