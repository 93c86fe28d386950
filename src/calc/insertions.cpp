// Tariffs, elements and work packages of the master data inserted under an item: tariff
// lines (or items of their own), work packages with their build-up exploded, layered
// elements.
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "document/erp_line.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "document/undo_interface.h"
#include "masterdata/element_key.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <filesystem>

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

// What an inserted line takes of its element.
struct element_values
{
    // When this stays false the other members keep their defaults, so callers can use the price,
    // unit or description without a check and get 0 or blank.
    bool found = false;
    std::string number, description, full_description, unit, supplier, level;
    // price comes from "bedrag". price_ex differs from it only where the table has an "opslag"
    // field; otherwise both hold the same amount and the surcharge is 0.
    double price = 0, price_ex = 0, surcharge = 0;
    double type = 0, prijsindex = 0, kostentype = 0, werksoort = 0;
};

// Prefers "opmerking" and falls back on "omschrijf"; a table with neither field gives an empty
// text, which leaves every description made from it blank as well.
std::string memo_of(const table& tari)
{
    const char* field = tari.has_field("opmerking") ? "opmerking" : "omschrijf";
    return tari.has_field(field) ? tari.get(field).as_string() : std::string();
}

std::string first_line(const std::string& s)
{
    // Cuts at whichever break character comes first, so "Beton\r\nC20" gives "Beton"; a text
    // without breaks is kept whole and loses just its trailing blanks.
    const auto cut = s.find_first_of("\r\n");
    return text::rtrim(cut == std::string::npos ? s : s.substr(0, cut));
}

std::string without_trailing_breaks(std::string s)
{
    // Breaks inside the text stay. The loop stops at the first other character from the end, a
    // space included, so "a\r\nb\r\n" becomes "a\r\nb".
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    return s;
}

// Reads the row the element table stands on, so the caller has to have found the element just
// before. The result is a copy and stays valid when later lookups move that table.
element_values read_values(table* tari, bool found)
{
    element_values e;
    e.found = found && tari;
    if (!e.found) return e;
    e.number = trimmed_text(*tari, "nummer");
    e.full_description = memo_of(*tari);
    e.description = text::left(first_line(e.full_description), 50);
    e.unit = trimmed_text(*tari, "eenheid_c");
    e.supplier = trimmed_text(*tari, "leverancr");
    e.level = level_of(*tari);
    e.price = numeric(*tari, "bedrag");
    const bool has_surcharge = tari->has_field("opslag");
    e.price_ex = has_surcharge ? numeric(*tari, "bedragex") : e.price;
    e.surcharge = has_surcharge ? numeric(*tari, "opslag") : 0;
    e.type = numeric(*tari, "type");
    e.prijsindex = numeric(*tari, "prijsindex");
    e.kostentype = numeric(*tari, "kostentype");
    e.werksoort = numeric(*tari, "werksoort");
    return e;
}

// The fields both tables have, copied from the element to the line.
void copy_shared(table& line, const table* tari, std::initializer_list<const char*> names)
{
    // Without an element nothing is copied, and the new line keeps the values it was appended
    // with.
    if (!tari) return;
    for (const char* name : names)
        if (line.has_field(name) && tari->has_field(name)) {
            const value v = tari->get(name);
            const int field = line.field_index(name);
            // The ERP import adds its fields to the element table allowing null, so the
            // elements of the sets it keeps hold null there: the line gets its blank.
            if (v.is_null() && !line.field(field).nullable) {
                // A null may not go into a field that does not allow it, so the field gets its raw
                // blank, a memo being left as it is. A line field that does allow null falls
                // through to the set below and receives the null.
                if (line.field(field).type != xbase::field_type::memo)
                    line.set_raw(field, line.blank_raw(field));
                continue;
            }
            // An article number held as a number has to become text for a character field: 1234567
            // is written with no decimals in 20 positions and then trimmed to "1234567".
            if (name == std::string_view("sapartikel") &&
                line.field(field).type == xbase::field_type::character &&
                v.kind() == xbase::value_kind::number)
                line.set(name, text::alltrim(text::str(v.as_number(), 20, 0)));
            else
                line.set(name, v);
        }
}

// Compares whole entries between the bars, trimmed on both sides, so "12" does not match an entry
// "123". A list may end with or without a bar: "A1|B2|" and "A1|B2" give the same answers.
bool in_selection(const explorer_selection& s, const std::string& number)
{
    const std::string& list = s.tarievengeselecteerd;
    std::size_t from = 0;
    while (from < list.size()) {
        const std::size_t bar = list.find('|', from);
        const std::string entry = list.substr(from, bar == std::string::npos ? bar : bar - from);
        if (text::alltrim(entry) == text::alltrim(number)) return true;
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return false;
}

// Splits on the same bar as in_selection but drops blank entries: "A1||B2|" gives "A1" and "B2".
// Order and duplicates are kept, so a number listed twice is inserted twice.
std::vector<std::string> selection_numbers(const std::string& list)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from < list.size()) {
        const std::size_t bar = list.find('|', from);
        std::string entry = list.substr(from, bar == std::string::npos ? bar : bar - from);
        if (!text::alltrim(entry).empty()) out.push_back(text::alltrim(entry));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return out;
}

std::string line_code(const table& t, const std::string& item, const std::string& position,
                      bool nota_zero)
{
    // The width of the document's own field decides the layout. Item "123456" with position "CC"
    // and nota_zero gives "1234560CC" in a field of 9, but "123456CC" in a field of 8. Without
    // nota_zero the extra "0" is left out and the code is padded to the width.
    const int width = t.field(t.field_index("indicatief")).width;
    const std::string code = width >= 9 && nota_zero ? item + "0" + position : item + position;
    return text::padr(code, width);
}

// A line dropped on a contract variation is the variation's: unmarked, it would share the
// build-up of the item the variation varies and price that item.
bool dropped_on_variation(const table& t)
{
    // Looks at the current row, so it has to be asked before a line is appended. The field test
    // comes ahead of is_variation because a table may lack "versie_rb".
    return !t.eof() && t.has_field("versie_rb") && is_variation(t);
}

// The main code of an item made from a tariff or element: its first four characters and
// "99"; a "9" or any other character among the four gives "999999".
std::string main_code_of(const std::string& number)
{
    // For example "123456" gives "1234" and then "123499", while the short number "12" gives
    // "1299", padded to "001299". An empty number also ends in "999999".
    const std::string four = text::left(text::alltrim(number), 4);
    if (four.empty() ||
        std::any_of(four.begin(), four.end(), [](char c) { return c < '0' || c > '8'; }))
        return "999999";
    return text::padl(text::alltrim(four + "99"), 6, U'0');
}

// Steps by ten and restores the leading zeros: "000090" becomes 100 and then "000100".
std::string next_item(const std::string& item)
{
    return text::padl(text::alltrim(text::str(text::val(item) + 10, 10, 0)), 6, U'0');
}

// Whether an item of the document bears `item`, whatever the view shows.
bool item_taken(table& t, const std::string& item)
{
    const xbase::position_guard keep(t);
    t.clear_filter();
    // Without the "zp1" order the document cannot be searched, and the item counts as free, which
    // also ends the caller's loop for a free number.
    if (!t.has_tag("zp1")) return false;
    t.set_order("zp1");
    // The key is the part "23" followed by the item padded to six positions, the same form the
    // other searches by item here use.
    return t.seek(value("23" + text::padr(item, 6)));
}

} // namespace

// Tells the user itself and returns true when nothing may be added, so callers just stop. It
// applies to items starting with "9" in a framework agreement or partial order of version 2015 or
// later.
bool calc::framework_refuses(const std::string& item)
{
    if (!((l_.s_overeenkomst || l_.s_deelopdracht) && l_.s_versie >= 2015 &&
          item.starts_with("9")))
        return false;
    window_->inform("In een raamovereenkomst of deelopdracht is het niet mogelijk deze post te "
                    "onderbouwen",
                    "Tarief invoegen", 64);
    return true;
}

// Element fields of a new line: kinds, price index, ERP and risk-settlement fields.
void calc::fill_line_from_element(table& t, table* tari, const std::string& number)
{
    // Reads the element's current row. Callers repeat the element search right before this call,
    // since price and storing calls in between may have moved the table. With a null table the
    // line gets kind -1 and price index 0.
    const element_values e = read_values(tari, tari != nullptr);
    set_if(t, "tsoort", e.found ? bepaaltariefsoort(static_cast<int>(e.type)) : -1);
    set_if(t, "prijsindex", e.found ? bepaalprijsindex(static_cast<int>(e.prijsindex)) : 0);
    set_if(t, "kostentype", e.kostentype);
    set_if(t, "werksoort", e.werksoort);
    copy_shared(t, tari, {"artikelnr", "contractnr", "sapartikel"});
    if (t.has_field("sapactiv")) {
        const auto element_text = [tari](const char* field) {
            return tari && tari->has_field(field) ? trimmed_text(*tari, field) : std::string();
        };
        // Runs for an unknown element too: the number and the found flag are handed on, with blank
        // texts for the qualifier fields.
        document::store_erp_tariff_fields(t,
                                          document::erp_fields_of_tariff(number, e.found,
                                                                         element_text("sapqual"),
                                                                         element_text("sapdisp")),
                                          l_.calc_opslag);
    }
    // The product is the last two characters of the number once trailing blanks are gone, so
    // "120405  " gives "05".
    if (l_.admi_isrisicoraam) set_if(t, "rrproduct", text::right(text::rtrim(number), 2));
}

void calc::addfromtarieven(const std::string& calcset, const std::string& level,
                           const std::string& number, const std::string& item,
                           const std::string& tekst, double quantity, double regelnr,
                           const std::string& wpakket, const std::string& prod_norm,
                           double aant_norm, double prod_kader, double hvrtarief)
{
    // Packs the separate arguments into a tariff_insertion for the overload below, turning the set
    // from text into a number. Members not named here, such as no_paint, keep the defaults of that
    // struct.
    tariff_insertion d;
    d.calcset = text::val(calcset);
    d.level = level;
    d.number = number;
    d.item = item;
    d.text = tekst;
    d.quantity = quantity;
    d.regelnr = regelnr;
    d.wpakket = wpakket;
    d.prod_norm = prod_norm;
    d.aant_norm = aant_norm;
    d.prod_kader = prod_kader;
    d.hvrtarief = hvrtarief;
    addfromtarieven(d);
}

// Inserts one tariff or the whole explorer selection, each either as a line under the item or as
// an item of its own. The prices are settled first, then the rows are written, and the shared
// surcharges are recalculated once the loop is done.
void calc::addfromtarieven(const tariff_insertion& d)
{
    table& t = s_.select(alias_);
    const std::string level = d.level.empty() ? "00" : d.level;
    // Taken from the row the tariff was dropped on, before an append moves the table to a new
    // line; the value is repeated on each tariff line.
    const std::string postext = trimmed_text(t, "postext");
    const explorer_selection sel = window_->selection();
    // The bar added to a single number lets it pass through the same splitting as a selection. A
    // blank number gives an empty list, and the loop then inserts nothing.
    const std::vector<std::string> numbers =
        selection_numbers(sel.tarievenselectie ? sel.tarievengeselecteerd : d.number + "|");
    // A null undo switches off the undo recording below, so each use of it is tested first.
    undo_interface* undo = d.no_paint ? nullptr : window_->undo();
    if (undo && !numbers.empty())
        undo->nieuw(numbers.size() == 1 ? "Tarief " + numbers.front() + " toevoegen"
                                        : "Tarieven toevoegen");
    const long start = t.recno();
    const bool variation = dropped_on_variation(t);
    std::string item = d.item;
    const bool as_item = d.regelnr == 0 && settings_.iscopytariefaspost;
    for (const std::string& number : numbers) {
        s_.select(alias_);
        // Each number starts from the row dropped on. Otherwise the quantity calls for the second
        // tariff would begin at the line just added for the first.
        t.go(start);
        const bool found = data_.zoekelement(d.calcset, level, number, settings_.extelementnr);
        table* tari = found ? data_.master_table("tari") : nullptr;
        element_values e = read_values(tari, found);
        if (e.found) {
            if (l_.tarieveninbestek == 1 || l_.tarieveninbestek == 2) {
                tariff_query q;
                q.calcset = d.calcset;
                q.number = number;
                q.level = e.level;
                // The document's price of the tariff: the surcharges of the row the tariff
                // was dropped on are that row's own.
                e.price = gettariefbedrag2(&q, nullptr);
                // The price query may leave the element table on another row, while the fields
                // copied later must come from this element, so it is searched again. The same
                // holds after the supplier price below.
                zoekelement_again(d.calcset, level, number);
            }
            if (settings_.levprijzen && !sel.verkennerselect.empty()) {
                tariff_results r;
                // Works on a copy, so a supplier without a price for this element leaves the price
                // found so far in place. When there is one, it replaces both price and price_ex.
                double p = e.price;
                if (element_price(d.calcset, number, e.level, sel.verkennerselect, p, r)) {
                    e.price = p;
                    e.price_ex = p;
                }
                zoekelement_again(d.calcset, level, number);
            }
        }
        const std::string hoofdcode = e.found ? e.number : number;
        std::string norm = d.prod_norm;
        // A blank norm becomes zero in eight positions with three decimals, "   0.000".
        if (text::alltrim(norm).empty()) norm = text::str(0, 8, 3);
        double quantity = d.quantity;
        // A quantity passed in wins. It is calculated only when none was given and the row dropped
        // on holds a quantity other than 0.
        if (quantity == 0 && gethoeveelhd("hoeveelhd", false) != 0)
            quantity = berekenhvhtarief(std::nullopt, {}, std::nullopt);
        if (as_item) {
            // Ten higher for each further tariff, past the numbers items bear already: the
            // item moved out of the way of the first one may stand there.
            while (item_taken(t, item))
                item = next_item(item);
            if (undo) undo->nieuweactie("NIEUWPOST", "23", item);
            const std::string main = main_code_of(number);
            const std::string title = text::left(d.text.empty() ? e.description : d.text, 50);
            long head = 0;
            // An item needs two rows with the same code, regelnr 0 and 1. The loop ends on the
            // second one, so the first is remembered in head for the price below.
            for (int line : {0, 1}) {
                t.append_blank();
                t.set("bestekdeel", "23");
                t.set("indicatief", line_code(t, item, "00", false));
                t.set("regelnr", line);
                set_if(t, "tekstrtf", title);
                set_if(t, "tekst", title);
                set_if(t, "werksoort", e.werksoort);
                t.set("hoofdcode", main);
                set_if(t, "defi_inh", "00");
                t.set("eenheid", e.unit);
                t.set("hoeveelhd", 1.0);
                copy_shared(t, tari, {"artikelnr", "contractnr", "sapartikel"});
                if (line == 0) head = t.recno();
            }
            // The price belongs on the row with regelnr 0, and recalc has to start there too, so
            // the table goes back before both.
            t.go(head);
            t.set("calcbedrag", e.price);
            t.set("prijs", e.price);
            recalc(0, e.price);
            item = next_item(item);
        } else {
            // Leaves the loop rather than the method: the undo step is still closed, the starting
            // row restored and the surcharges recalculated.
            if (framework_refuses(item)) break;
            if (text::alltrim(item).empty()) continue;
            if (undo) undo->nieuweactie("NIEUWTARIEF", "23", item);
            t.append_blank();
            t.set("bestekdeel", "23");
            t.set("indicatief", line_code(t, item, "CC", true));
            t.set("regelnr", 1);
            t.set("hoofdcode", hoofdcode);
            t.set("tekst", e.description);
            t.set("eenheid", e.unit);
            t.set("calcset", d.calcset);
            t.set("nivo", level);
            t.set("hoeveelhd", quantity);
            t.set("prod_norm", norm);
            t.set("aant_norm", d.aant_norm);
            t.set("prod_kader", d.prod_kader);
            t.set("hvrtarief", d.hvrtarief);
            t.set("prijs", e.price);
            t.set("wpakket", d.wpakket);
            // Has to follow the flag taken before the loop, since the current row is now the new
            // line, which does not carry the mark yet.
            if (variation) t.set("versie_rb", "*");
            set_if(t, "postext", postext);
            // The supplier chosen in the explorer takes precedence over the one recorded with the
            // element.
            set_if(t, "levnr", sel.verkennerselect.empty() ? e.supplier : sel.verkennerselect);
            if (e.found) zoekelement_again(d.calcset, level, number);
            fill_line_from_element(t, e.found ? data_.master_table("tari") : nullptr, number);
            setwerksoort(alias_);
            if (t.has_field("sapactiv")) setsapactiv(alias_, d.calcset);
        }
        bewaartariefinbestek2(number, text::left(e.description, 35), e.unit, e.price_ex, e.price,
                              e.surcharge, d.calcset, level, false, e.supplier);
    }
    s_.select(alias_);
    // The appends left the table on the last new row; the steps after this are to start from the
    // row the user dropped on.
    t.go(start);
    window_->postnaarrtf(d.item);
    follow_build_up(false);
    if (!d.no_paint) {
        if (undo) undo->nieuwafsluiten();
        if (l_.fold_calc == 0) {
            l_.fold_calc = 1;
            window_->scope();
        }
        window_->zetpositie();
        window_->repaint();
    }
    berekenkramelopslagen();
    for (const std::string& number : numbers)
        recalcopslagelemententarief(number);
    window_->set_changed();
}

void calc::zoekelement_again(double set, const std::string& level, const std::string& number)
{
    // Repeats an earlier search just to put the element table back on its row. The result is
    // dropped, so call it for an element that was found before.
    data_.zoekelement(set, level, number, settings_.extelementnr);
}

// Gives a package code that no "CC" row of the item bears yet, at most 12 characters long. An
// empty result means that the code and its 26 lettered variants are all in use, and the caller
// then has to refuse the insertion.
std::string calc::package_code(table& t, const std::string& item, const std::string& element) const
{
    std::string code = text::alltrim(element);
    // With extended element numbers a code longer than 12 characters keeps the part from position
    // 6 on. The same cut is made wherever a number is stored as a code, so the codes stay
    // comparable.
    if (settings_.extelementnr && text::len(code) > 12) code = text::substr(code, 6);
    code = text::rtrim(text::left(code, 12));
    std::vector<std::string> used;
    {
        xbase::position_guard keep(t);
        if (t.has_tag("zp1")) {
            t.set_order("zp1");
            // In this order the rows of an item stand together, so the walk can stop at the first
            // row of another part or item.
            if (t.seek(value("23" + text::padr(item, 6))))
                for (; !t.eof() && part(t) == "23" && item_of(t) == item; t.skip(1))
                    if (position(t) == "CC") used.push_back(trimmed_text(t, "wpakket"));
        }
    }
    const auto taken = [&](const std::string& c) {
        return std::find(used.begin(), used.end(), c) != used.end();
    };
    if (!taken(code)) return code;
    // A letter replaces the last character: with "BETON" taken the next tries are "BETOa", "BETOb"
    // and so on. A code of one character is lengthened first, so "B" leads to "Ba" and keeps its
    // own letter.
    const std::string base = text::len(code) == 1 ? code + "a" : code;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::string candidate =
            text::left(base, static_cast<long>(text::len(base)) - 1) + letter;
        if (!taken(candidate)) return candidate;
    }
    return {};
}

void calc::addfromelement(int calcset, std::string_view level_in, std::string_view element_in,
                          std::string_view item_in, double line, std::string_view tekst)
{
    // The line value -99 marks an import: it works in the currently selected table, and records no
    // undo step, updates no text window and sets no changed mark.
    const bool import = line == -99;
    const std::string item(item_in), element = text::alltrim(element_in);
    const std::string level = level_in.empty() ? "00" : std::string(level_in);
    table& t = import ? s_.current() : s_.select(alias_);
    const std::string doc_alias = t.alias();
    if (l_.level && !t.eof() && trimmed_text(t, "aard_regel") == "O") return;
    const bool variation = !import && dropped_on_variation(t);
    std::string code = settings_.defaultcode_aanw == "N" ? "N" : "V";
    if (item.starts_with("9"))
        code = item.starts_with("91") ? "" : item.starts_with("95") ? "V" : "N";
    const long here = t.recno();
    const auto filter = t.filter();
    hide_tabs(t);
    // Puts the filter back on every way out, the early returns included. It holds the filter in a
    // member so that it can be replaced when the view changes along the way.
    struct restore_filter
    {
        table& t;
        std::function<bool()> f;
        ~restore_filter() { t.set_filter(f); }
    } restore{t, filter};

    std::string target = doc_alias;
    if (!import && l_.level) {
        const std::filesystem::path file = t.path().parent_path() / "_rawtemp.dbf";
        // With levels on, the build-up is first written to a scratch table with the document's
        // fields. One still open from an earlier insertion has to be closed before the file is
        // created anew.
        if (s_.used("_rawtemp")) s_.close("_rawtemp");
        table::create(file, t.fields(), t.variant());
        s_.open(file, "_rawtemp");
        s_.select(doc_alias);
        target = "_rawtemp";
        if (numeric(t, "status") == 2) t.set("status", 1);
    }
    undo_interface* undo = import ? nullptr : window_->undo();
    const bool found = data_.zoekelement(calcset, level, element, settings_.extelementnr);
    table* tari = found ? data_.master_table("tari") : nullptr;
    const element_values e = read_values(tari, found);

    bool exists = false;
    {
        xbase::position_guard keep(t);
        t.clear_filter();
        if (t.has_tag("zp1")) {
            t.set_order("zp1");
            exists = t.seek(value("23" + text::padr(item, 6))) && item_of(t) == text::rtrim(item);
        }
    }
    int landing = 0; // 1 package head, 2 new item's head row, 3 its first text row
    long landed = 0;
    bool as_item = false;
    // A missing item is made only when the settings allow it and a number was given; otherwise the
    // document stays without new rows.
    if (!exists) {
        if (!settings_.iscopytariefaspost || text::alltrim(item).empty()) return;
        as_item = true;
        new_element_item(t, s_.get(target), calcset, level, element, item, tekst, found, import,
                         landing);
        landed = t.recno();
    } else if (element.empty()) {
        return;
    } else {
        if (framework_refuses(item)) return;
        // With levels on, the element itself serves as the code and no free variant is sought, as
        // the head row then stores no package code.
        const std::string wpakket = l_.level ? element : package_code(t, item, element);
        if (wpakket.empty()) {
            window_->inform("Alle werkpakketcodes van " + element + " zijn in bestekspost " +
                                item + " al gebruikt.",
                            "Element toevoegen", 64);
            return;
        }
        if (undo) {
            undo->nieuw("Element " + element + " toevoegen");
            undo->nieuweactie("NIEUWTARIEF", "23", item);
            undo->nieuwafsluiten();
        }
        const bool was = undo && undo->disabled;
        // The whole insertion is recorded as one step, closed above. Recording is off while the
        // rows are appended and exploded, and then returns to the state kept in was, which may
        // itself have been off.
        if (undo) undo->disabled = true;
        table& out = s_.get(target);
        out.append_blank();
        out.set("bestekdeel", "23");
        out.set("indicatief", line_code(out, item, "CC", false));
        out.set("regelnr", 1);
        out.set("eenheid", e.unit);
        out.set("calcset", static_cast<double>(calcset));
        out.set("nivo", level);
        if (variation) out.set("versie_rb", "*");
        if (l_.level) {
            std::string number = element;
            if (settings_.extelementnr && text::len(number) > 12) number = text::substr(number, 6);
            out.set("hoofdcode", number);
            out.set("prod_norm", text::str(1, 10, 5));
            out.set("prijs", e.price);
            out.set("level", 0);
            out.set("status", 1);
            set_if(out, "tekstrtf", without_trailing_breaks(e.full_description));
            if (!found) out.set("tekst", text::left(tekst, 50));
            if (found) zoekelement_again(calcset, level, element);
            fill_line_from_element(out, found ? data_.master_table("tari") : nullptr, element);
        } else {
            out.set("aard_regel", "W");
            out.set("wpakket", wpakket);
            if (found)
                set_if(out, "tekstrtf", without_trailing_breaks(e.full_description));
            else
                out.set("tekst", text::left(tekst, 50));
            set_if(out, "werksoort", e.werksoort);
            if (found) zoekelement_again(calcset, level, element);
            copy_shared(out, found ? data_.master_table("tari") : nullptr,
                        {"artikelnr", "contractnr", "sapartikel", "sapactiv", "saptekst",
                         "sapqual", "sapdisp"});
        }
        // Noted before the build-up is exploded, which appends further rows and moves the table
        // away from the package head.
        landed = out.recno();
        landing = 1;
        if (l_.level && found && (l_.tarieveninbestek == 1 || l_.tarieveninbestek == 2))
            bewaartariefinbestek2(element, text::left(tekst, 50), e.unit, e.price_ex, e.price,
                                  e.surcharge, static_cast<double>(calcset), level, false, {});
        // The build-up starts at layer 1 because the head row just written is layer 0.
        addmaatregelen(calcset, item, element, target, level, 1, wpakket, variation);
        if (undo) undo->disabled = was;
        if (l_.fold_calc == 0 && l_.fold_mode != "ADMI") {
            l_.fold_calc = 1;
            window_->scope();
            // scope() may have set another filter for the unfolded view; without this line the
            // guard would put the old one back on leaving.
            restore.f = t.filter();
        }
    }
    if (!import) {
        if (l_.level) {
            s_.select(doc_alias);
            // The scratch rows are to be inserted at the row dropped on, so the table returns
            // there before the call.
            t.go(here);
            tarieventussenvoegen(item, true, 0);
            (void)as_item;
        } else {
            s_.select(doc_alias);
            if (landed != 0) t.go(landed);
        }
        window_->postnaarrtf(item);
    } else if (landed != 0) {
        s_.select(doc_alias);
        t.go(landed);
    }
    s_.select(doc_alias);
    berekenkramelopslagen();
    recalcopslagelemententarief("");
    if (!import) window_->set_changed();
}

void calc::new_element_item(table& t, table& target, double set, const std::string& level,
                            const std::string& element, const std::string& item,
                            std::string_view tekst, bool found, bool import, int& landing)
{
    std::string code = settings_.defaultcode_aanw == "N" ? "N" : "V";
    // Among the items starting with "9", those with "91" get a blank code, those with "95" get "V"
    // and the rest "N": "951000" gives "V" and "930000" gives "N". Other items follow the setting.
    if (item.starts_with("9"))
        code = item.starts_with("91") ? "" : item.starts_with("95") ? "V" : "N";
    table* tari = found ? data_.master_table("tari") : nullptr;
    const element_values e = read_values(tari, found);
    undo_interface* undo = import ? nullptr : window_->undo();
    const bool was = undo && undo->disabled;
    const int defi_width = t.field(t.field_index("defi_inh")).width;
    long head = 0;
    if (found && !element.empty()) {
        double quantity = 1;
        const std::string unit = text::upper(e.unit);
        // A unit holding an amount of money gives quantity 0 and code "N", except for items
        // starting with "95". Such an item still gets quantity 0 from the test below but keeps its
        // "V".
        if ((unit.find("GLD") != std::string::npos || unit.find("EUR") != std::string::npos) &&
            !item.starts_with("95")) {
            quantity = 0;
            code = "N";
        }
        if (item.starts_with("9")) quantity = 0;
        const std::string main = main_code_of(element);
        if (undo) {
            undo->nieuw("Werkpakket " + main + " toevoegen");
            undo->nieuweactie("NIEUWPOST", "23", item);
            undo->nieuwafsluiten();
            undo->disabled = true;
        }
        for (int line : {0, 1}) {
            t.append_blank();
            t.set("bestekdeel", "23");
            t.set("indicatief", line_code(t, item, "00", false));
            t.set("regelnr", line);
            t.set("hoofdcode", main);
            t.set("defi_inh", defi_width >= 3 ? "000" : "00");
            // The row with regelnr 0 takes the first line of the description, the one with regelnr
            // 1 the full text without its closing breaks.
            set_if(t, "tekstrtf",
                   line == 0 ? first_line(e.full_description)
                             : without_trailing_breaks(e.full_description));
            t.set("tekst", text::left(first_line(e.full_description), 50));
            t.set("eenheid", e.unit);
            t.set("hoeveelhd", quantity);
            set_if(t, "code_hvh", code);
            set_if(t, "werksoort", e.werksoort);
            zoekelement_again(set, level, element);
            copy_shared(t, data_.master_table("tari"), {"artikelnr", "contractnr", "sapartikel"});
            if (line == 0) head = t.recno();
        }
        std::string number = element;
        if (settings_.extelementnr && text::len(number) > 12) number = text::substr(number, 6);
        // Layer 0, as no package head stands above these lines. They go to the target, which can
        // be the scratch table, while the item's own two rows are in the document.
        addmaatregelen(set, item, element, target.alias(), level, 0,
                       text::rtrim(text::left(number, 12)));
        if (undo) undo->disabled = was;
        landing = 2;
    } else {
        std::string number = element;
        if (settings_.extelementnr && text::len(number) > 12) number = text::substr(number, 6);
        for (int line : {0, 1}) {
            t.append_blank();
            t.set("bestekdeel", "23");
            t.set("indicatief", line_code(t, item, "00", false));
            t.set("regelnr", line);
            t.set("hoofdcode", text::left(number, 12));
            t.set("tekst", std::string(tekst));
            t.set("hoeveelhd", 0.0);
            t.set("eenheid", "");
            set_if(t, "code_hvh", code);
            set_if(t, "aard_regel", "9");
            // Set on both passes, so it ends on the row with regelnr 1, where the branch above
            // keeps the row with regelnr 0.
            head = t.recno();
        }
        landing = 3;
    }
    s_.select(t.alias());
    t.go(landing == 3 ? head : head);
    if (landing == 2) t.go(head);
}

// Starts an explosion with an empty path and no more than the first element. Without a package
// code the element's own number is used, which explode shortens to 12 characters.
void calc::addmaatregelen(double set, const std::string& item, const std::string& element,
                          const std::string& target, const std::string& level, int layer,
                          std::optional<std::string> wpakket, bool variation)
{
    std::vector<std::string> path;
    const std::string out = target.empty() ? alias_ : target;
    explode(set, item, element, out, level.empty() ? "00" : level, layer,
            wpakket ? *wpakket : element, path, variation);
    // The selection has been used up by now; cleared, it cannot narrow down the build-up of the
    // next insertion. The rest of the explorer state is read and written back unchanged.
    explorer_selection sel = window_->selection();
    sel.tarievenselectie = false;
    sel.tarievengeselecteerd.clear();
    window_->set_selection(sel);
    if ((l_.iscalcauto == 2 || l_.level) && out == alias_ && !l_.level) {
        xbase::position_guard keep(s_, {alias_});
        table& t = s_.select(alias_);
        if (t.has_tag("zp1")) {
            t.set_order("zp1");
            if (t.seek(value("23" + text::padr(item, 6)))) prijsovernemen(0, false, true, false);
        }
    }
}

// Appends one line to the target for each usable link of the element in "pm". With levels on it
// calls itself for each of those lines, so the rows come out depth first, each element ahead of
// its own build-up.
void calc::explode(double set, const std::string& item, const std::string& element,
                   const std::string& target, const std::string& level, int layer,
                   const std::string& wpakket_in, std::vector<std::string>& path, bool variation)
{
    table& out = s_.get(target);
    table* pm_table = s_.find("pm");
    if (!pm_table) return;
    table& pm = *pm_table;
    // path holds the elements being exploded, from the outermost to this one. Each return after
    // this point has to take the key off again, or a later sibling would be mistaken for a loop.
    const std::string key = element_key(set, level, element);
    path.push_back(key);
    double item_quantity = 0;
    // The item's quantity scales the hourly tariff further down. With levels on it is not looked
    // up and stays 0, which makes that tariff 0 too.
    if (!l_.level) {
        xbase::position_guard keep(out);
        const auto previous = out.filter();
        out.clear_filter();
        if (out.has_tag("zp1")) {
            out.set_order("zp1");
            if (out.seek(value("23" + text::padr(item, 6))) && item_of(out) == item)
                item_quantity = numeric(out, "hoeveelhd");
        }
        out.set_filter(previous);
    }
    std::string wpakket = text::alltrim(wpakket_in);
    if (settings_.extelementnr && text::len(wpakket) > 12) wpakket = text::substr(wpakket, 6);
    wpakket = text::rtrim(text::left(wpakket, 12));
    const explorer_selection sel = window_->selection();
    const bool selected_only = !l_.level && sel.tarievenselectie;
    if (!data_.zoekkoppeling(set, level, element)) {
        path.pop_back();
        return;
    }
    // The loop ends at the first link of another element, set or level, so it depends on an order
    // that keeps the links of one element together.
    order_scope order(pm, "pmn");
    for (; !pm.eof() && trimmed_text(pm, "wpakket") == text::rtrim(element) &&
           numeric(pm, "calcset") == set && level_of(pm) == level;
         pm.skip(1)) {
        // The lookups and the nested call can move "pm", so the link is remembered and returned to
        // before the loop skips on.
        const long link = pm.recno();
        const double tset = numeric(pm, "tcalcset");
        const std::string tlevel =
            trimmed_text(pm, "tnivo").empty() ? "00" : trimmed_text(pm, "tnivo");
        const std::string number = trimmed_text(pm, "tarief");
        const double production = numeric(pm, "productie"), quantity = numeric(pm, "hoeveelhd");
        // A link with neither production nor quantity adds nothing and gets no line; one of the
        // two is enough.
        if (production == 0 && quantity == 0) continue;
        if (selected_only && !in_selection(sel, number)) continue;
        if (!data_.zoekelement(tset, tlevel, number, settings_.extelementnr)) {
            pm.go(link);
            continue;
        }
        table* tari = data_.master_table("tari");
        const element_values e = read_values(tari, true);
        const std::string kind = pm.has_field("prodtype") ? trimmed_text(pm, "prodtype") : "";
        const double factor = pm.has_field("omr_factor") ? numeric(pm, "omr_factor") : 0;
        const std::string measure =
            pm.has_field("maatregel") ? pm.get("maatregel").as_string() : "";
        out.append_blank();
        out.set("bestekdeel", "23");
        out.set("indicatief", line_code(out, item, "CC", false));
        out.set("regelnr", 1);
        out.set("hoofdcode", number);
        out.set("calcset", tset);
        out.set("nivo", e.level);
        // The text has fixed columns: at most 50 characters and a return, then the factor in 52 to
        // 59 and the measure code in 60 to 64, padded to 65. A factor of 0.5 is written as 5000,
        // right-aligned in its eight positions.
        std::string line_text =
            text::padr(text::rtrim(text::left(first_line(e.full_description), 50)) + "\r", 65);
        if (factor != 0)
            line_text = text::stuff(line_text, 52, 8, text::str(factor * 10000, 8, 0));
        if (pm.has_field("maatregel"))
            line_text = text::stuff(line_text, 60, 5, text::padr(text::left(measure, 5), 5));
        out.set("tekst", line_text);
        if (pm.has_field("maatregel")) {
            // The measure field packs three values: its first five characters go into the text
            // above, the sixth is code_aanw and the seventh aard_regel. "ABCDEVW" gives "ABCDE",
            // "V" and "W".
            set_if(out, "code_aanw", text::substr(measure, 6, 1));
            set_if(out, "aard_regel", text::substr(measure, 7, 1));
        }
        out.set("eenheid", text::left(e.unit, 4));
        // For these two kinds the letter itself takes the place of the norm, and the quantity
        // comes from the link. Other kinds store the production as the norm, with the frame and
        // the number from the link.
        if (kind == "L" || kind == "T") {
            out.set("prod_norm", kind);
            out.set("hoeveelhd", quantity);
            out.set("aant_norm", 1);
            out.set("prod_kader", 1);
            out.set("hvrtarief", 0);
        } else {
            // A rate of 2.50 in the link and an item quantity of 4 give 10.00 on the line.
            out.set("hvrtarief", pm.has_field("hvrtarief")
                                     ? text::round(numeric(pm, "hvrtarief") * item_quantity, 2)
                                     : 0.0);
            // A frame stored as 0 counts as 1; the shared link table is not written here.
            const double frame = pm.has_field("prod_kader") ? numeric(pm, "prod_kader") : 1;
            out.set("prod_kader", frame == 0 ? 1.0 : frame);
            out.set("aant_norm", pm.has_field("aant_norm") ? numeric(pm, "aant_norm") : 0.0);
            out.set("prod_norm", text::str(production, 10, settings_.decimalenproductie));
        }
        out.set("prijs", e.price);
        out.set("wpakket", l_.level ? std::string() : wpakket);
        if (variation) out.set("versie_rb", "*");
        if (l_.tarieveninbestek == 1 || l_.tarieveninbestek == 2)
            bewaartariefinbestek2(number, text::left(e.description, l_.level ? 50 : 35), e.unit,
                                  e.price_ex, e.price, e.surcharge, tset, e.level, false, {});
        zoekelement_again(tset, tlevel, number);
        fill_line_from_element(out, data_.master_table("tari"), number);
        if (l_.level) {
            out.set("level", layer);
            out.set("status", 1);
        }
        {
            xbase::position_guard keep(s_);
            s_.select(target);
            // Comes after the norm, frame and number are set, and replaces the quantity stored
            // above for kinds "L" and "T". The guard keeps the selection of the target local to
            // this block.
            out.set("hoeveelhd", berekenhvhtarief(std::nullopt, target, std::nullopt));
            if (target == alias_ || out.has_tag("zp1")) {
                // setwerksoort may move through the table, while the writes after it are meant for
                // this line, so its row is restored.
                const long row = out.recno();
                setwerksoort(target);
                out.go(row);
            }
            if (out.has_field("sapactiv")) setsapactiv(target, tset);
        }
        if (l_.admi_isrisicoraam) {
            // Needs the final quantity, so it follows the calculation above: 3 times a price of
            // 12.35 gives 37.05.
            set_if(out, "rrbedrag", text::round(numeric(out, "hoeveelhd") * e.price, 2));
            set_if(out, "rrproduct", text::right(number, 2));
        }
        if (l_.level) {
            const std::string inner = element_key(tset, e.level, number);
            // If A holds B and B holds A again, the path is A, B when the inner A turns up: its
            // line stays, but its build-up is not repeated, which would go on without end. The
            // same element in two separate branches is still exploded twice.
            if (std::find(path.begin(), path.end(), inner) != path.end()) {
                window_->inform("Element " + number +
                                    " bevat zichzelf; de onderbouwing daarvan "
                                    "is niet verder ingevoegd.",
                                "Element toevoegen", 48);
            } else {
                explode(tset, item, number, target, e.level, layer + 1, {}, path, variation);
            }
        }
        pm.go(link);
    }
    path.pop_back();
}

} // namespace tarnok
