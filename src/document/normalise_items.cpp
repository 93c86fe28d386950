// The pass over the items of part "23" and the rules of the 2015 contracts.
#include "document/document_table.h"
#include "document/normalise_p.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace tarnok::document::detail {

namespace {

// Stored bytes, compared as the text in capitals would be.
bool unit_is_amount(std::string_view unit)
{
    return stored::starts_with_upper(unit, "EUR") || stored::starts_with_upper(unit, "GLD");
}

bool loose_code(const std::string& c)
{
    return c.empty() || c == "L" || c == "T" || c == "I";
}

} // namespace

void normaliser::run_item_pass()
{
    const bool agreement_open = l.s_overeenkomst && l.s_open;
    // Asked where the rule reads it, as a table without the field fails there.
    int budget = -1;
    const auto budget_only = [&] {
        if (budget < 0) budget = calculation_only() ? 1 : 0;
        return budget == 1;
    };
    for (t.go_top(); !t.eof(); t.skip()) {
        if (stored_part() != "23") continue;
        // The rules below change no line code, so it is read once a row; they test the
        // stored bytes and write decoded texts.
        const std::string c(stored_code());
        const stored::text trimmed = stored::rtrim(c);
        // A line code that is too short.
        if (!trimmed.empty() && trimmed.size() < 8) {
            remove_row();
            continue;
        }
        if (replaced_later()) continue;
        const long here = t.recno();
        const stored::text pos = stored::right(c, 2), grp = stored::left(c, 2);
        const bool real = stored::substr(c, 6, 1) != " ";
        const bool text_row = pos <= "99";
        const double nr = regelnr();
        // The unit as the row came: the rules below test that, not what they write.
        const stored::text unit = stored::rtrim(bytes(f_eenheid));
        const bool amount_unit = unit_is_amount(unit), no_unit = stored::blank(unit);
        if (real && pos == "00") {
            if (nr <= 1 && amount_unit) {
                if (text::upper(l.valuta_short) == "EUR") put(f_eenheid, "EUR");
                if (grp != "95") put(f_hoeveelhd, 0.0);
            }
            if (nr > 1 && no_unit && num(f_hoeveelhd) != 0) {
                put(f_hoeveelhd, 0.0);
                put(f_code_hvh, "");
            }
            if (nr == 0 && stored::rtrim(bytes(f_code_hvh)) == "I" && num(f_hoeveelhd) == 0) {
                t.skip();
                const double next = !t.eof() ? num(f_hoeveelhd) : 0;
                return_to(here, 1);
                if (next != 0) put(f_hoeveelhd, next);
            }
            if (nr == 1) decide_first_line(agreement_open);
        }
        // Further lines and deficode rows.
        if (real && ((pos == "00" && nr > 1) || (pos > "00" && pos <= "99"))) {
            const bool unit_now = !stored::blank(bytes(f_eenheid));
            if (!unit_now) put(f_hoeveelhd, 0.0);
            const stored::text hvh = stored::rtrim(bytes(f_code_hvh));
            if (num(f_hoeveelhd) == 0)
                put(f_code_hvh, "");
            else if (unit_now && hvh != "L" && hvh != "T" && hvh != "I")
                put(f_code_hvh, "L");
        }
        // Free-text marks.
        if (text_row) {
            const stored::text aard = stored::rtrim(bytes(f_aard_regel));
            const stored::text h = bytes(f_hoofdcode);
            if (aard != "W" && (stored::substr(h, 5, 2) == "99" || budget_only() || aard.empty()))
                put(f_aard_regel, "9");
            else if (grp == "91" && stored::rtrim(h) == "000000" && stored::left(c, 3) < "918")
                put(f_aard_regel, "9");
        }
        // Headings of the tail items.
        const stored::text heading = stored::rtrim(stored::left(c, 6));
        if ((heading == "9" || heading == "91" || heading == "95" || heading == "96") &&
            pos == "00" && nr <= 1) {
            // Both rows: the reports print a heading by its head row's text.
            put(f_aard_regel, "0");
            put(f_tekstrtf,
                std::string(heading == "9"    ? "STAARTPOSTEN"
                            : heading == "91" ? (contract_2015() ? "KORTING" : "EENMALIGE KOSTEN")
                            : heading == "95" ? "STELPOSTEN"
                                              : "BIJDRAGEN"));
        }
        // Provisional sums: quantity and tender amount agree.
        if (real && grp == "95" && pos == "00" && nr == 0) {
            const double q = num(f_hoeveelhd), amount = num(f_calcbedrag);
            if (q != amount) {
                if (q != 0)
                    calc.setinschrijfbedrag(t, q);
                else {
                    put(f_hoeveelhd, amount);
                    t.skip();
                    if (!t.eof() && code() == str(f_code)) put(f_hoeveelhd, amount);
                    return_to(here, 1);
                }
            }
            if (!agreement_open && stored::substr(c, 6, 1) == "0" &&
                stored::rtrim(bytes(f_code_hvh)) != "V")
                put(f_code_hvh, "V");
        }
        // The contribution item carries the zero rate.
        if (nieuw && stored::left(c, 6) == "960020") put(f_btw, 3.0);
        // Level of calculation lines.
        if (pos > "99" && pos <= "CC" && stored::blank(bytes(f_nivo)))
            put(f_nivo, stored::rtrim(bytes(f_aard_regel)) == "W" ? "01" : "00");
        // A return to the same row would make the next skip look the row up in zp1.
        if (t.recno() != here) t.go(here);
    }
}

void normaliser::decide_first_line(bool agreement_open)
{
    const long first = t.recno();
    const std::string c(stored_code());
    // A notice's change item keeps its code; only the head row's price follows.
    const bool price_only = notice() && stored::substr(c, 7, 1) == "0";
    std::string hvh;
    const bool amount_unit = !price_only && unit_is_amount(stored::rtrim(bytes(f_eenheid)));
    if (price_only) {
    } else if (stored::substr(c, 6, 1) != "0") {
        hvh = "I";
    } else {
        hvh = text_of(f_code_hvh);
        if (loose_code(hvh)) {
            t.skip(-1);
            if (!t.bof()) hvh = text_of(f_code_hvh);
            return_to(first, -1);
            if (loose_code(hvh)) hvh = context.defaultcode_aanw;
        }
        if (hvh == "A") {
        } else if (stored::left(c, 2) == "95") {
            if (!(agreement_open && (hvh == "O" || hvh == "V"))) hvh = "V";
        } else if (tail_item()) {
            if (l.s_open &&
                (l.s_overeenkomst || l.s_inschr_raamovereenkomst || l.s_deelopdracht) &&
                l.s_versie >= 2005)
                hvh = l.s_versie >= 2015 ? "" : "O";
            else if (!(l.s_inschr && (hvh == "N" || hvh == "O")))
                hvh = "N";
        } else if (amount_unit) {
            if (!l.s_inschr) hvh = l.s_open && l.s_versie >= 2005 ? "O" : "N";
        }
    }
    if (!price_only) put(f_code_hvh, hvh);
    // The head row before it, when of the same code, takes the code too, and its price;
    // one trip there for both.
    t.skip(-1);
    if (!t.bof() && stored_code() == c) {
        if (!price_only) put(f_code_hvh, hvh);
        fix_head_price();
    }
    return_to(first, -1);
}

void normaliser::fix_head_price()
{
    const stored::text unit = stored::rtrim(bytes(f_eenheid));
    const std::string_view bare = unit.substr(std::min(unit.size(), unit.find_first_not_of(' ')));
    if (tail_item() || (bare.size() == 3 && (stored::starts_with_upper(bare, "EUR") ||
                                             stored::starts_with_upper(bare, "GLD"))))
        put(f_prijs, 1.0);
    else if (num(f_prijs) == 0 && num(f_hoeveelhd) != 0)
        put(f_prijs, text::round(num(f_calcbedrag) / num(f_hoeveelhd), 2));
}

void normaliser::run_2015_contracts()
{
    if (!contract_2015()) return;
    each(
        [&] {
            if (real_item() && group() == "91" && text::left(code(), 6) != "918870") remove_row();
        },
        "23");
    if (!exists_item("918870")) add_rows("23", "91887000", "Korting", {"Korting"}, "000000", "00");
    each(
        [&] {
            if (!real_item() || position() != "00" || regelnr() > 1 || replaced_later()) return;
            if (l.s_deelopdracht) {
                if (tail_item() && group() != "95") {
                    put("eenheid", "%");
                    put("code_hvh", "");
                } else if (group() == "95")
                    put("eenheid", "EUR");
            } else if (!tail_item())
                put("code_hvh", "F");
            else {
                put("eenheid", "%");
                put("code_hvh", "");
            }
        },
        "23");
}

} // namespace tarnok::document::detail
