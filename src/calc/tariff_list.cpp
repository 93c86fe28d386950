// The document's tariff list (part "80"): storing a tariff, a typed unit price, project
// tariffs, deleting and cleaning up document tariffs, taking a master price over.
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "document/row_plain_text.h"
#include "document/undo_interface.h"
#include "masterdata/element_key.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

// Gives an empty text for a field that is absent, null, not of the date kind or holding an empty
// date, so callers can store the result without testing it.
std::string date_text(const table& tari, const char* field)
{
    if (!tari.has_field(field) || tari.is_null(tari.field_index(field))) return {};
    const value v = tari.get(field);
    if (v.kind() != xbase::value_kind::date) return {};
    const text::date d = v.as_date();
    return d.empty() ? std::string() : d.dmy();
}

} // namespace

// Numbers ending in 99, such as "123499", are free tariffs: the storing methods here leave them
// out of both the document list and the project tariffs.
bool calc_rows::free_tariff(const std::string& number)
{
    return text::right(text::rtrim(number), 2) == "99";
}

// Cuts a number at the width of `indicatief`. With width 8, "12345678AB" becomes base "12345678"
// and rest "AB", while "1234" becomes "1234" padded to 8 and an empty rest. The base stays padded
// because it is compared with the raw field and used in seek keys.
calc_rows::tariff_key calc_rows::split_tariff(const table& t, const std::string& number)
{
    const int i = t.field_index("indicatief");
    const int width = i >= 0 ? t.field(i).width : 8;
    return {text::padr(text::left(number, width), width),
            text::rtrim(text::substr(number, width + 1))};
}

// Puts the number together again from the two fields that `split_tariff` fills. The second part is
// filled only when the number is longer than the first field.
std::string calc_rows::list_number(const table& t)
{
    return indicatief(t) + text::alltrim(t.get("wpakket").as_string());
}

// A list row can carry its price in either field; `prijs` wins unless it is 0.
double calc_rows::document_price(const table& t)
{
    const double p = numeric(t, "prijs");
    return p != 0 ? p : numeric(t, "hoeveelhd");
}

// Both fields get the price, so code that reads just one of them sees the same amount.
void calc_rows::set_document_price(table& t, double price)
{
    set_number(t, "prijs", price);
    set_number(t, "hoeveelhd", price);
}

// Leaves the table on the first row of the tariff, whatever its set, supplier or level; callers
// compare those themselves. It changes the order and, on failure, the position too, so callers
// hold a position guard and clear the filter first.
bool calc::find_document_tariff(table& t, const std::string& number)
{
    const tariff_key k = split_tariff(t, number);
    const auto same = [&] {
        return part(t) == "80" && t.get("indicatief").as_string() == k.base &&
               trimmed_text(t, "wpakket") == k.rest && regelnr(t) == 1;
    };
    const std::string tag = l_.level && t.has_tag("zp5") ? "zp5" : "zp1";
    if (!t.has_tag(tag)) {
        for (t.go_top(); !t.eof(); t.skip(1))
            if (same()) return true;
        return false;
    }
    t.set_order(tag);
    if (!t.seek(value("80" + k.base + "0" + k.rest))) return false;
    // The seek may land on another row of the same base, so the walk goes on until the whole
    // number and row number 1 match, or the base changes.
    for (; !t.eof() && part(t) == "80" && t.get("indicatief").as_string() == k.base; t.skip(1))
        if (same()) return true;
    return false;
}

// The header is the part "80" row with a blank `indicatief`. The guard lets callers ask this in
// the middle of their work without losing their row.
bool calc::has_list_header(table& t)
{
    xbase::position_guard keep(t);
    const int width = t.field(t.field_index("indicatief")).width;
    if (t.has_tag("zp1")) {
        t.set_order("zp1");
        return t.seek(value("80" + text::space(width))) && part(t) == "80" &&
               indicatief(t).empty();
    }
    for (t.go_top(); !t.eof(); t.skip(1))
        if (part(t) == "80" && indicatief(t).empty()) return true;
    return false;
}

void calc::bewaartariefinbestek(const std::string& number, const std::string& tekst,
                                const std::string& unit, double price)
{
    // Without a set the tariff goes into the document's current one, `l_.calcset`, on level "00",
    // and an existing row only has its gaps filled.
    bewaartariefinbestek(number, tekst, unit, price, std::nullopt, "00", false, {});
}

void calc::bewaartariefinbestek(const std::string& number, const std::string& tekst,
                                const std::string& unit, double price, std::optional<double> set,
                                const std::string& level, bool change, const std::string& supplier)
{
    // The one price serves both with and without surcharge, hence the surcharge of 0.
    bewaartariefinbestek2(number, tekst, unit, price, price, 0, set, level, change, supplier);
}

void calc::bewaartariefinbestek2(const std::string& number, const std::string& calcset,
                                 const std::string& level)
{
    // Only the number, set and level are known here, so a row that already exists is left as it
    // is: empty texts and a zero price never overwrite.
    bewaartariefinbestek2(number, {}, {}, 0, 0, 0, text::val(calcset), level, false, {});
}

void calc::bewaartariefinbestek2(const std::string& number, const std::string& tekst,
                                 const std::string& unit, double price_ex, double price,
                                 double surcharge, double calcset, const std::string& level,
                                 bool change)
{
    bewaartariefinbestek2(number, tekst, unit, price_ex, price, surcharge, calcset, level, change,
                          {});
}

// Makes sure the document has a row for this tariff. An existing copy of the same set, and of the
// same supplier when supplier prices are on, is completed or, with `change`, overwritten;
// otherwise a new row is appended, preceded by the list header when that is still absent. Free and
// empty numbers do nothing.
void calc::bewaartariefinbestek2(const std::string& number_in, const std::string& tekst,
                                 const std::string& unit, double price_ex, double price,
                                 double surcharge, std::optional<double> calcset,
                                 const std::string& level_in, bool change,
                                 const std::string& supplier)
{
    const std::string number = text::rtrim(number_in);
    if (number.empty() || free_tariff(number)) return;
    // A given set of 0 counts as a set; only an absent one falls back to the document's.
    const double set = calcset ? *calcset : l_.calcset;
    const std::string level = level_in.empty() ? "00" : level_in;
    table& t = s_.select(alias_);
    xbase::position_guard keep(t);
    t.clear_filter();
    const tariff_key k = split_tariff(t, number);

    long match = 0;
    if (find_document_tariff(t, number)) {
        const bool by_supplier = settings_.levprijzen;
        const auto same_copy = [&](bool with_level) {
            return numeric(t, "calcset") == set &&
                   (!by_supplier || trimmed_text(t, "levnr") == text::rtrim(supplier)) &&
                   (!with_level || level_of(t) == level);
        };
        // The first copy is accepted without looking at its level. If its set or supplier differs,
        // the whole table is searched, and there the level has to match as well.
        if (same_copy(false)) {
            match = t.recno();
        } else {
            // The search runs without an index order, and the order that was active is put back
            // afterwards.
            const std::string tag = t.order();
            t.set_order("");
            for (t.go_top(); !t.eof() && match == 0; t.skip(1))
                if (part(t) == "80" && regelnr(t) == 1 &&
                    t.get("indicatief").as_string() == k.base &&
                    trimmed_text(t, "wpakket") == k.rest && same_copy(true))
                    match = t.recno();
            t.set_order(tag);
        }
    }
    undo_interface* undo = window_->undo();
    if (match != 0) {
        // The loop above skips once more after a hit, so the row is reached again by its record
        // number.
        t.go(match);
        // The undo step is recorded before the fields change, so that it can hold the old
        // contents.
        if (undo) undo->nieuweactie("DIVERSE", "80", t.get("indicatief").as_string());
        // A filled text, unit or price is replaced only when `change` is set, and an empty or zero
        // argument never replaces anything.
        if (!tekst.empty() && (document::row_plain_text(t).empty() || change))
            t.set("tekstrtf", tekst);
        if (!unit.empty() && (trimmed_text(t, "eenheid").empty() || change))
            t.set("eenheid", unit);
        if (price_ex != 0 && (document_price(t) == 0 || change)) set_document_price(t, price_ex);
        return;
    }

    if (l_.fold_mode != "ADMI" && !has_list_header(t)) {
        // Undoing the step takes the new header away too.
        if (undo) undo->nieuweactie("NIEUW80KOP", "80", "");
        // The header takes two rows, numbered 0 and 1, and only row 1 carries the title.
        for (int line : {0, 1}) {
            t.append_blank();
            t.set("bestekdeel", "80");
            t.set("regelnr", line);
            set_if(t, "versie_rb", "0");
            if (line == 1) {
                set_if(t, "tekst", "Tarieven in dit bestek");
                set_if(t, "tekstrtf", "Tarieven in dit bestek");
            }
        }
        window_->structure_changed();
    }
    double incl = price, ex = price_ex, perc = surcharge;
    std::string ends, starts;
    // With project tariffs in use the price comes from `gettariefbedrag2` and not from the
    // arguments, and the surcharge and both dates stay empty.
    if (l_.tarieveninbestek == 3) {
        tariff_query q;
        q.calcset = set;
        q.number = number;
        q.level = "00";
        q.fallback = price;
        incl = ex = gettariefbedrag2(&q, nullptr);
        // A successful lookup leaves the master tariff table on the element, which is why the
        // dates can be read straight from it.
        perc = 0;
    } else if (data_.zoekelement(set, level, number, settings_.extelementnr)) {
        if (table* tari = data_.master_table("tari")) {
            ends = date_text(*tari, "einddatum");
            starts = date_text(*tari, "begindatum");
        }
    }
    // Either the price with surcharge is stored alone, or the bare price with the surcharge beside
    // it. For 100 plus 10% that is 110 with `perc1` 0, or 100 with `perc1` 10; a bare price of 0
    // falls back to the full price.
    double stored = incl, perc1 = 0;
    if (settings_.tariefovernemenmetopslag) {
        stored = ex != 0 ? ex : incl;
        perc1 = perc;
    }
    t.append_blank();
    t.set("bestekdeel", "80");
    t.set("indicatief", k.base);
    set_if(t, "versie_rb", "0");
    t.set("wpakket", k.rest);
    t.set("regelnr", 1);
    set_if(t, "tekstrtf", tekst);
    t.set("eenheid", unit);
    set_document_price(t, stored);
    t.set("perc1", perc1);
    t.set("calcset", set);
    t.set("nivo", level);
    set_if(t, "levnr", supplier);
    // "1" marks the price as the document's own: `gettariefbedrag2` then prefers it to the master
    // or project price.
    t.set("code_aanw", "1");
    const auto text_field = [&](const char* name) {
        const int i = t.field_index(name);
        return i >= 0 && t.field(i).type == xbase::field_type::character && t.field(i).width == 10;
    };
    // The dates are copied as text, and only when both fields are character fields of width 10;
    // fields of another type stay untouched.
    if (text_field("einddatum") && text_field("begindatum")) {
        t.set("einddatum", ends);
        t.set("begindatum", starts);
    }
    if (undo) undo->nieuweactie("NIEUW80TARIEF", "80", number);
}

// Stores a unit price typed on a line, then carries it to the tariff's row in the list, either as
// a new price or as a surcharge on the existing one, and recalculates what depends on it. For a
// free tariff only the line itself gets the price.
void calc::settariefbedrag(table& line_table, double price, bool as_surcharge)
{
    xbase::position_guard keep(s_, {line_table.alias()});
    table& line = s_.select(line_table.alias());
    set_number(line, "prijs", price);
    // These values are read now because the steps below select other tables and move the row.
    const std::string number = trimmed_text(line, "hoofdcode");
    const double set = numeric(line, "calcset");
    const std::string level = level_of(line), supplier = trimmed_text(line, "levnr");
    // Creates the list row if there is none. Since `change` is false, a price already in the list
    // survives this call and is dealt with below.
    bewaartariefinbestek(number, document::row_plain_text(line), trimmed_text(line, "eenheid"),
                         price, set, level, false, supplier);
    table& t = s_.select(alias_);
    {
        xbase::position_guard keep_list(t);
        t.clear_filter();
        if (!free_tariff(number) && find_document_tariff(t, number)) {
            const long first = t.recno();
            const auto same = [&] {
                return numeric(t, "calcset") == set &&
                       (!settings_.levprijzen || trimmed_text(t, "levnr") == supplier);
            };
            const tariff_key k = split_tariff(t, number);
            // Looks among the neighbouring copies of the tariff for the one of the line's set and
            // supplier; if there is none, the first copy is used.
            while (!same()) {
                t.skip(1);
                if (t.eof() || part(t) != "80" || t.get("indicatief").as_string() != k.base ||
                    trimmed_text(t, "wpakket") != k.rest) {
                    t.go(first);
                    break;
                }
            }
            const bool own = trimmed_text(t, "code_aanw") == "1";
            double base = document_price(t);
            const double row_set = numeric(t, "calcset");
            const std::string row_level = level_of(t);
            // A row without the own mark follows the project or master price, so the surcharge has
            // to be worked out from that price and not from the amount in the row.
            if (!own) {
                if (l_.tarieveninbestek == 3) {
                    double p = 0;
                    if (project_price(row_set, number, p)) base = p;
                } else if (l_.s_tari_aut &&
                           data_.zoekelement(row_set, row_level, number, settings_.extelementnr)) {
                    if (table* tari = data_.master_table("tari")) base = numeric(*tari, "bedrag");
                    tariff_results r;
                    double p = base;
                    // A supplier's price, when there is one, replaces the general master price as
                    // the base.
                    if (settings_.levprijzen &&
                        element_price(row_set, number, row_level, trimmed_text(t, "levnr"), p, r,
                                      false))
                        base = p;
                }
            }
            // Typing 110 on a base of 100 stores a surcharge of 10 and leaves the row's price
            // alone. A base of 0 cannot be divided by, so the typed amount is then stored as a
            // price.
            if (as_surcharge && base != 0) {
                t.set("perc1", text::round((price / base - 1) * 100, 3));
            } else if (l_.tarieveninbestek == 3 && !own) {
                // In this case the price belongs to the project: it goes to the project table as
                // well, and the row does not become the document's own.
                const long row = t.recno();
                bewaartariefinproject(row_set, row_level, number, price);
                s_.select(alias_);
                t.go(row);
                set_document_price(t, price);
            } else {
                set_document_price(t, price);
                if (trimmed_text(t, "code_aanw") != "1") t.set("code_aanw", "1");
            }
        }
    }
    berekenkramelopslagen();
    recalcopslagelemententarief(number);
}

// Keeps in the project table only the prices that differ from the master. With a master price of
// 12.50, storing 13.00 adds or updates a row, and storing 12.50 removes it. Without a project, or
// without the open table, nothing happens.
void calc::bewaartariefinproject(double set, const std::string& level,
                                 const std::string& number_in, double price)
{
    const std::string number = text::rtrim(number_in);
    if (text::alltrim(l_.s_projekt).empty() || free_tariff(number)) return;
    table* found = s_.find("ptari");
    if (!found) return;
    table& ptari = *found;
    const std::string selected = s_.selected_alias();
    xbase::position_guard keep(ptari);
    const int pw = ptari.field(ptari.field_index("projekt")).width;
    const std::string project = text::padr(l_.s_projekt, pw);
    bool exists = false;
    if (ptari.has_tag("ptari")) {
        order_scope order(ptari, "ptari");
        // The number is compared again after the seek, because a key can match on its first
        // characters, as "12" does with "123". The row found stays current for the update or
        // removal below.
        exists = ptari.seek(value(project + set_key(set) + number)) &&
                 trimmed_text(ptari, "tarief") == number;
    }
    // Stays true when the master does not know the tariff, so that such a price is kept. Rounding
    // to six decimals hides floating-point noise.
    bool differs = true;
    if (data_.zoekelement(set, level, number, settings_.extelementnr))
        if (table* tari = data_.master_table("tari"))
            differs = text::round(numeric(*tari, "bedrag"), 6) != text::round(price, 6);
    if (differs) {
        if (!exists) {
            ptari.append_blank();
            ptari.set("projekt", project);
            ptari.set("tarief", number);
            ptari.set("calcset", set);
            ptari.set("bedrag", price);
        } else if (numeric(ptari, "bedrag") != price) {
            ptari.set("bedrag", price);
        }
    } else if (exists) {
        ptari.remove();
    }
    if (!selected.empty()) s_.select(selected);
}

void calc::delstamregel()
{
    table& t = s_.select(alias_);
    // The list header has a blank `indicatief` and is refused here, so it cannot be deleted as if
    // it were a tariff.
    if (t.eof() || part(t) != "80" || indicatief(t).empty()) return;
    const std::string number = list_number(t);
    const double set = numeric(t, "calcset");
    const long row = t.recno();
    {
        xbase::position_guard keep(t);
        // Lines hidden by the filter count as use too, so the filter goes before the search.
        t.clear_filter();
        t.set_order("");
        for (t.go_top(); !t.eof(); t.skip(1))
            if (part(t) == "23" && position(t) == "CC" && trimmed_text(t, "hoofdcode") == number &&
                numeric(t, "calcset") == set) {
                const std::string item = item_of(t);
                // The position is put back before the message, so that the window stands on the
                // tariff again while the message is up.
                keep.restore();
                window_->inform("Stamregel van dit tarief is nog in gebruik bij post " + item,
                                "Verwijderen", 64);
                return;
            }
    }
    if (!window_->ask_yes_no("Stamregel van dit tarief " + number + " verwijderen?",
                             "Verwijderen"))
        return;
    if (undo_interface* undo = window_->undo()) {
        undo->nieuw("Stamregel" + number + " wissen");
        undo->nieuweactie("DIVERSE", "80", t.get("indicatief").as_string());
        undo->nieuwafsluiten();
    }
    // The row above is looked up before the removal, to have somewhere to go afterwards; 0 means
    // there was none, and the first row is taken.
    t.go(row);
    t.skip(-1);
    const long before = t.bof() ? 0 : t.recno();
    t.go(row);
    t.blank();
    t.remove();
    if (before != 0)
        t.go(before);
    else
        t.go_top();
    window_->repaint();
    window_->set_changed();
    window_->zetpositie();
}

// Removes the tariffs that no build-up line uses. One pass collects the lines and the tariff rows,
// and removal starts after that, so deleting cannot disturb the walk through the table.
void calc::tarievenlijstopschonen()
{
    if (!window_->ask_yes_no("Niet gebruikte tarieven verwijderen?", "Tarieven in dit bestek"))
        return;
    window_->set_busy(true);
    window_->status("Tarievenlijst opschonen");
    table& t = s_.select(alias_);
    // The filter is lifted for the count, since a hidden line still uses its tariff, and set again
    // once the removal is done.
    const auto filter = t.filter();
    t.clear_filter();
    struct used_line
    {
        std::string number, level;
        double set;
    };
    std::vector<used_line> lines;
    std::vector<long> tariffs;
    {
        xbase::position_guard keep(t);
        t.set_order("");
        for (t.go_top(); !t.eof(); t.skip(1)) {
            if (part(t) == "80" && !indicatief(t).empty()) tariffs.push_back(t.recno());
            // Lines of kind "W" do not keep a tariff in the list.
            if (part(t) == "23" && position(t) == "CC" && trimmed_text(t, "aard_regel") != "W")
                lines.push_back(
                    {trimmed_text(t, "hoofdcode"), level_of(t), numeric(t, "calcset")});
        }
    }
    const long count = static_cast<long>(tariffs.size());
    for (long i = 0; i < count; ++i) {
        window_->progress(i, count, "Tarievenlijst opschonen");
        t.go(tariffs[i]);
        const std::string number = list_number(t), level = level_of(t);
        const double set = numeric(t, "calcset");
        bool used = false;
        // The line's code may be longer than the tariff's: a line with "12345678AB" keeps tariff
        // "12345678", provided set and level are equal.
        for (const used_line& l : lines)
            if (l.number.starts_with(number) && l.set == set && l.level == level) {
                used = true;
                break;
            }
        if (!used) {
            t.blank();
            t.remove();
        }
    }
    window_->progress_done();
    window_->status("");
    t.set_filter(filter);
    if (has_list_header(t)) {
        const int width = t.field(t.field_index("indicatief")).width;
        t.set_order("zp1");
        // Ends one row past the header row that the seek finds.
        if (t.seek(value("80" + text::space(width) + "0"))) t.skip(1);
    }
    window_->zetpositie();
    window_->repaint();
    window_->set_busy(false);
    window_->set_changed();
}

// Replaces the price of the tariff at hand with the master price after asking. With project
// tariffs in use, the project price is taken over at two decimals without a question, and nothing
// is said when there is none.
void calc::tariefuitstam()
{
    table& t = s_.select(alias_);
    if (t.eof() || part(t) != "80" || indicatief(t).empty()) return;
    xbase::position_guard keep(t);
    const std::string number = list_number(t);
    const double set = numeric(t, "calcset");
    const std::string title = "Tariefprijs overnemen";
    if (l_.tarieveninbestek == 3) {
        double p = 0;
        if (project_price(set, number, p) && document_price(t) != text::round(p, 2))
            set_document_price(t, text::round(p, 2));
        return;
    }
    const long row = t.recno();
    if (!data_.zoekelement(set, level_of(t), number, settings_.extelementnr)) {
        window_->inform("Dit tarief bestaat niet in de stamgegevens.", title, 64);
        return;
    }
    table* tari = data_.master_table("tari");
    const int pd = price_decimals();
    const double master = tari ? text::round(numeric(*tari, "bedrag"), pd) : 0;
    // The lookup and the dialogs may move the table, so the row is set again before it is read and
    // before it is written.
    t.go(row);
    // Both sides are rounded alike, so at two decimals 12.504 equals 12.50 and no question is
    // asked.
    if (text::round(document_price(t), pd) == master) {
        window_->inform("De prijs is gelijk aan de prijs in de stamgegevens.", title, 64);
        return;
    }
    const std::string shown = text::strtran(text::alltrim(text::str(master, 8, pd)), ".", ",");
    if (!window_->ask_yes_no("De prijs in de stamgegevens is " + shown + ".\r" +
                                 "Moet de tariefprijs in de begroting aangepast worden?",
                             title))
        return;
    t.go(row);
    set_document_price(t, master);
    // The item range runs from the lowest to the highest six-digit number, and the tariff number
    // narrows the refresh.
    if (l_.iscalcauto == 2) inschrijfprijzenrefresh("000000", "999999", true, number, false);
    window_->repaint();
}

void calc::postenbijtarief()
{
    table& t = s_.select(alias_);
    if (t.eof() || (part(t) != "23" && part(t) != "80") || indicatief(t).empty()) return;
    window_->set_busy(true);
    if (!l_.bestektree || l_.kantlijn < 45) window_->show_structure_pane();
    // A build-up line names its tariff in `hoofdcode`, while a list row has to put its number
    // together.
    const std::string number = part(t) == "23" ? trimmed_text(t, "hoofdcode") : list_number(t);
    window_->zoektarief(text::rtrim(number));
    window_->set_busy(false);
}

} // namespace tarnok
