/*
 * Fills drop-down lists from master tables, document settings or fixed choices, and writes the
 * chosen value to the current document row or the record that belongs to it. The entries keep the
 * stored value as item data beside the visible label, so selecting and reading back go by value
 * and not by text. setvalue() builds the list and selects what the row holds, savefield() stores
 * currvalue, and paintform() redraws as much of the window as the change can touch. The tables and
 * their record pointers are shared, so scans run under a position guard.
 */
#include "grid/editors/list_editors.h"

#include "app/procedures/questions.h"
#include "document/admi_item_records.h"
#include "document/calc_interface.h"
#include "document/cost_split_row.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "document/typed_cells.h"
#include "grid/document_window.h"
#include "grid/kolom.h"
#include "grid/rtfedit_record.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace tarnok {

namespace {

// Gives the text form by which entries are found: 3.0 becomes "3". Stored numbers and master
// numbers must both pass through here, or findData would miss the match.
std::string number_text(double n)
{
    return text::alltrim(text::str(n, 10, 0));
}

// A master table's field as text: numbers without decimals, characters trimmed.
std::string field_text(const xbase::table& t, std::string_view field)
{
    // A table without this field gives an empty text, so the list still fills.
    if (!t.has_field(field)) return {};
    const xbase::value v = t.get(field);
    return v.kind() == xbase::value_kind::number ? number_text(v.as_number())
                                                 : text::alltrim(v.as_string());
}

document::admi_item item_of(const record_view& r)
{
    return {r.item(), r.text("versie_rb")};
}

} // namespace

// Reads the data behind the selection, not the label; with nothing selected it gives an empty
// text.
std::string valued_list::shown() const
{
    return currentData().toString().toStdString();
}

void valued_list::add_entry(const std::string& value, const std::string& label)
{
    addItem(QString::fromStdString(label), QString::fromStdString(value));
}

void valued_list::add_master_rows(std::string_view alias, std::string_view number,
                                  std::string_view description)
{
    xbase::table* m = window_.getdata().master_table(alias);
    if (!m) return;
    // The walk moves the master table's record pointer, and the guard puts it back for other users
    // of the table.
    xbase::position_guard keep(*m);
    for (m->go_top(); !m->eof(); m->skip()) {
        const std::string n = field_text(*m, number);
        std::string d = field_text(*m, description);
        // Commas in the description become spaces: number 3 with "a,b" is listed as "3  a b". The
        // stored value, the number, is left as it is.
        for (char& c : d)
            if (c == ',') c = ' ';
        add_entry(n, n + "  " + d);
    }
}

// An unknown value falls back to entry 0. In lists that start with an empty entry this shows as
// blank; cbocalcset has no such entry and shows its first set.
void valued_list::show_value(const std::string& value)
{
    const int at = findData(QString::fromStdString(value));
    setCurrentIndex(at >= 0 ? at : 0);
}

void cbocalcset::setvalue()
{
    clear();
    add_master_rows("calcsets", "nummer", "omschrijf");
    show_value(number_text(record_view(window_.document_table()).number("calcset")));
}

// Part 80 rows are tariffs, where the combination of indicatief, wpakket and calcset must stay
// unique; a duplicate is refused with a message and nothing is written. Other rows take the set at
// once, have their price updated when iscalcauto is 2, and are then passed on to the tariff store.
void cbocalcset::savefield()
{
    xbase::table& t = window_.document_table();
    const record_view r(t);
    const double chosen = text::val(currvalue);
    calc_interface& calc = window_.getcalc();
    if (r.part() == "80") {
        if (chosen == r.number("calcset")) return;
        const std::string key = text::alltrim(r.indicatief()) + text::alltrim(r.text("wpakket"));
        const long here = t.recno();
        bool taken = false;
        {
            // The inner block ends the guard before the set is written: t.set() works on the
            // current record, which must be the edited row again and not the one where the scan
            // stopped.
            xbase::position_guard keep(t);
            for (t.go_top(); !t.eof() && !taken; t.skip()) {
                const record_view o(t);
                // The row itself is left out of the comparison by record number, so that just
                // other rows can count as duplicates.
                taken = t.recno() != here && o.part() == "80" &&
                        text::alltrim(o.indicatief()) + text::alltrim(o.text("wpakket")) == key &&
                        o.number("calcset") == chosen;
            }
        }
        if (taken) {
            xakkoord("Dit tarief met deze calcset is al aanwezig.", "Tarieven", 64);
            return;
        }
        t.set("calcset", chosen);
        window_.getundo().disabled = false;
        calc.inschrijfprijzenrefresh("000000", "999999", true, key, false);
        return;
    }
    // Written before the price steps below, which run on the row with its new set.
    t.set("calcset", chosen);
    const locals& l = window_.getlocals();
    const std::string tariff = text::alltrim(r.text("hoofdcode"));
    if (l.iscalcauto == 2) {
        calc.prijsovernemen(currrow, false, true, false);
        // The wider price refresh is skipped when tarieveninbestek is above 2 and for item numbers
        // starting with 99; the line's own price has been handled by then.
        if (l.tarieveninbestek <= 2 && !r.item().starts_with("99"))
            calc.inschrijfprijzenrefresh("000000", "999999", true, tariff, false);
    }
    // Reached whatever iscalcauto is; the price is read here, after any recalculation above, and
    // the text is cut to 35 characters.
    calc.bewaartariefinbestek(tariff, text::left(r.text("tekst"), 35), r.text("eenheid"),
                              r.number("prijs"));
}

// A changed set can alter other rows than the edited one, so the whole window is redrawn. Rows
// outside part 80 first hand their tariff code to postafdrukken().
void cbocalcset::paintform()
{
    xbase::table& t = window_.document_table();
    xbase::position_guard keep(t);
    t.go(currrecno);
    const record_view r(t);
    if (r.part() != "80") {
        window_.ignoreevent = false;
        sh_.postafdrukken(currrow, text::alltrim(r.text("hoofdcode")));
    }
    window_.afdrukken();
}

// One class serves three columns; a column id other than the two tested here works on prijsindex.
std::string cboprijsindex::field() const
{
    if (column_.id == "posttariefsoort") return "tsoort";
    if (column_.id == "postkostentype") return "kostentype";
    return "prijsindex";
}

void cboprijsindex::setvalue()
{
    clear();
    setMaxVisibleItems(15);
    add_entry("", "");
    const std::string f = field();
    const double value = record_view(window_.document_table()).number(f);
    if (f == "kostentype") {
        const char* kinds[] = {"arbeid", "materieel", "materiaal", "onderaanneming", "kosten"};
        for (int i = 0; i < 5; ++i)
            add_entry(std::to_string(i + 1), std::to_string(i + 1) + "  " + kinds[i]);
        // The kinds are numbered from 1, so both 0 and the stored -1 for "no choice" show the
        // empty entry; 2 shows "2  materieel".
        show_value(value > 0 ? number_text(value) : "");
        return;
    }
    add_master_rows(f == "tsoort" ? "tsoort" : "prijsidx", "nummer", "omschrijf");
    // Here 0 can be a real number in the master table, so just a negative value shows as blank.
    show_value(value >= 0 ? number_text(value) : "");
}

void cboprijsindex::savefield()
{
    xbase::table& t = window_.document_table();
    // The empty choice is stored as -1 because text::val("") could not be told apart from a real
    // number 0; setvalue() turns the -1 back into the empty entry.
    t.set(field(), currvalue.empty() ? -1.0 : text::val(currvalue));
}

void cboprijsindex::paintform()
{
    window_.document_table().go(currrecno);
    window_.afdrukken_regel();
}

void cboadmikostensoort::setvalue()
{
    clear();
    add_entry("", "");
    add_master_rows("kostsoort", "nummer", "omschrijf");
    show_value(text::alltrim(record_view(window_.document_table()).text("hoofdcode")));
    gewijzigd = false;
    // Connected after show_value(), so that filling the list does not count as a change;
    // paintform() uses the flag to choose between a full redraw and one line.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { gewijzigd = true; });
}

void cboadmikostensoort::savefield()
{
    // store_cost_kind() answers with the reason for a refusal, or an empty text when there is
    // none; the reason is shown to the user as it stands.
    if (const std::string refusal = document::store_cost_kind(window_.document_table(), currvalue);
        !refusal.empty())
        xakkoord(refusal, "Kostenverdeling", 64);
}

void cboadmikostensoort::paintform()
{
    if (gewijzigd)
        window_.afdrukken();
    else
        window_.afdrukken_regel();
}

void cbobedrijfsonderdelen::setvalue()
{
    clear();
    add_entry("", "");
    for (const auto& unit : window_.getlocals().opslagen)
        add_entry(text::alltrim(unit[0]), text::alltrim(unit[0]) + "  " + text::alltrim(unit[1]));
    show_value(record_view(window_.document_table()).text("sapbo"));
}

void cbobedrijfsonderdelen::savefield()
{
    document::store_company_unit(window_.document_table(), window_.getcalc(), currvalue);
}

std::string cbokeuringsplan::field() const
{
    if (column_.id == "kpfrequentie") return "kpfreq";
    if (column_.id == "kpverslaglegging") return "kpverslag";
    return "kpactie";
}

// The actor is a fixed choice, whereas frequency and reporting accept typed text, so the list is
// switched between the two modes by column.
void cbokeuringsplan::setvalue()
{
    clear();
    const record_view r(window_.document_table());
    const std::string f = field();
    if (f == "kpactie") {
        setEditable(false);
        add_entry("D", "D  Directie");
        add_entry("A", "A  Aannemer");
        // Item 000000 is not offered the shared choice; an empty actor is shown as D below.
        if (r.item() != "000000") add_entry("D/A", "D/A  Directie en aannemer");
        const std::string actor = r.text("kpactie");
        show_value(actor.empty() ? "D" : actor);
        return;
    }
    setEditable(true);
    lineEdit()->setMaxLength(25);
    add_master_rows(f == "kpfreq" ? "planfreq" : "planvers", "code", "omschr");
    const std::string value = r.text(f);
    const int at = findData(QString::fromStdString(value));
    // Typed text need not be in the list. show_value() would select the first entry for it and so
    // hide what the row holds; the text goes into the edit line instead.
    if (at >= 0)
        setCurrentIndex(at);
    else
        setEditText(QString::fromStdString(value));
}

// In an editable list the selected entry can lag behind what was typed, so the visible text
// decides. A text equal to a full label gives that entry's code; anything else is returned
// trimmed, as typed.
std::string cbokeuringsplan::shown() const
{
    if (!isEditable()) return valued_list::shown();
    const int at = findText(currentText());
    return at >= 0 ? itemData(at).toString().toStdString()
                   : text::alltrim(currentText().toStdString());
}

void cbokeuringsplan::savefield()
{
    document::store_plan_text(window_.document_table(), field(), text::alltrim(currvalue));
}

void cbokeuringsplan::paintform()
{
    window_.afdrukken_regel();
}

void cboproductrisico::setvalue()
{
    clear();
    add_entry("", "");
    const record_view r(window_.document_table());
    const bool line = r.position() == "CC";
    if (xbase::table* scheme = window_.getdata().master_table("stanpl")) {
        xbase::position_guard keep(*scheme);
        std::vector<std::pair<std::string, std::string>> entries;
        for (scheme->go_top(); !scheme->eof(); scheme->skip()) {
            const std::string code = field_text(*scheme, "indexcode");
            // Codes are compared as text. A CC line takes codes from 00 up, an item just those
            // above 09: 05 is listed for a line but not for an item, 10 for both.
            if (code.empty() || (line ? code < "00" : code <= "09")) continue;
            std::string lang = field_text(*scheme, "lang");
            lang.erase(std::remove(lang.begin(), lang.end(), ','), lang.end());
            entries.emplace_back(code,
                                 text::lower_ascii(field_text(*scheme, "kort")) + "  " + lang);
        }
        // Sorted by code, then by label, since the table's own order need not follow the codes.
        std::sort(entries.begin(), entries.end());
        for (const auto& [code, label] : entries)
            add_entry(code, label);
    }
    if (line) {
        show_value(r.text("rrproduct"));
        return;
    }
    xbase::table* admi = window_.admi_table();
    if (!admi) return show_value("");
    xbase::position_guard keep(*admi);
    // An item keeps its code in the first four characters of afspraken; without a record or that
    // field the empty entry is shown.
    show_value(document::go_item_record(*admi, item_of(r), false) && admi->has_field("afspraken")
                   ? text::alltrim(text::left(admi->get("afspraken").as_string(), 4))
                   : "");
}

void cboproductrisico::savefield()
{
    // Both tables are handed over because the code belongs on the row for a line and in the
    // administration record for an item.
    document::store_row_risk_product(window_.document_table(), window_.admi_table(), currvalue);
}

void cboproductrisico::paintform()
{
    window_.afdrukken_regel();
}

} // namespace tarnok
