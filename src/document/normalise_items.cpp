// The pass over the items of part "23" and the rules of the 2015 contracts.
#include "document/document_table.h"
#include "document/normalise_p.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace tarnok::document::detail {

namespace {

bool unit_is_amount(const std::string& unit)
{
    const std::string u = text::upper(unit);
    return text::left(u, 3) == "EUR" || text::left(u, 3) == "GLD";
}

bool loose_code(const std::string& c)
{
    return c.empty() || c == "L" || c == "T" || c == "I";
}

} // namespace

void normaliser::run_item_pass()
{
    const bool agreement_open = l.s_overeenkomst && l.s_open;
    for (t.go_top(); !t.eof(); t.skip()) {
        if (part() != "23") continue;
        // The rules below change no line code, so it is read once a row.
        const std::string c = code(), trimmed = text::rtrim(c);
        // 11.1 A line code that is too short.
        if (!trimmed.empty() && text::len(trimmed) < 8) {
            remove_row();
            continue;
        }
        if (replaced_later()) continue;
        const long here = t.recno();
        const std::string pos = text::right(c, 2), grp = text::left(c, 2);
        const bool real = text::substr(c, 6, 1) != " ";
        const bool text_row = pos <= "99";
        const double nr = regelnr();
        const std::string unit = text_of(f_eenheid);
        if (real && pos == "00") {
            if (nr <= 1 && unit_is_amount(unit)) {
                if (text::upper(l.valuta_short) == "EUR") put(f_eenheid, "EUR");
                if (grp != "95") put(f_hoeveelhd, 0.0);
            }
            if (nr > 1 && text::alltrim(unit).empty() && num(f_hoeveelhd) != 0) {
                put(f_hoeveelhd, 0.0);
                put(f_code_hvh, "");
            }
            if (nr == 0 && text_of(f_code_hvh) == "I" && num(f_hoeveelhd) == 0) {
                t.skip();
                const double next = !t.eof() ? num(f_hoeveelhd) : 0;
                return_to(here, 1);
                if (next != 0) put(f_hoeveelhd, next);
            }
            if (nr == 1) decide_first_line(agreement_open);
        }
        // 11.3 Further lines and deficode rows.
        if (real && ((pos == "00" && nr > 1) || (pos > "00" && pos <= "99"))) {
            const std::string u = text::alltrim(text_of(f_eenheid));
            if (u.empty()) put(f_hoeveelhd, 0.0);
            const std::string hvh = text_of(f_code_hvh);
            if (num(f_hoeveelhd) == 0)
                put(f_code_hvh, "");
            else if (!u.empty() && hvh != "L" && hvh != "T" && hvh != "I")
                put(f_code_hvh, "L");
        }
        // 11.4 Free-text marks.
        if (text_row) {
            const std::string aard = text_of(f_aard_regel);
            const std::string h = str(f_hoofdcode);
            if (aard != "W" &&
                (text::substr(h, 5, 2) == "99" || calculation_only() || aard.empty()))
                put(f_aard_regel, "9");
            else if (grp == "91" && text::rtrim(h) == "000000" && text::left(c, 3) < "918")
                put(f_aard_regel, "9");
        }
        // 11.5 Headings of the tail items.
        const std::string heading = text::rtrim(text::left(c, 6));
        if ((heading == "9" || heading == "91" || heading == "95" || heading == "96") &&
            pos == "00" && nr <= 1) {
            put(f_aard_regel, "0");
            if (nr == 1)
                put(f_tekstrtf,
                    std::string(heading == "9" ? "STAARTPOSTEN"
                                : heading == "91"
                                    ? (contract_2015() ? "KORTING" : "EENMALIGE KOSTEN")
                                : heading == "95" ? "STELPOSTEN"
                                                  : "BIJDRAGEN"));
        }
        // 11.6 Provisional sums: quantity and tender amount agree.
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
            if (!agreement_open && text::substr(c, 6, 1) == "0" && text_of(f_code_hvh) != "V")
                put(f_code_hvh, "V");
        }
        // 11.7 The contribution item carries the zero rate.
        if (nieuw && text::left(c, 6) == "960020") put(f_btw, 3.0);
        // 11.8 Level of calculation lines.
        if (pos > "99" && pos <= "CC" && text::alltrim(text_of(f_nivo)).empty())
            put(f_nivo, text_of(f_aard_regel) == "W" ? "01" : "00");
        // A return to the same row would make the next skip look the row up in zp1.
        if (t.recno() != here) t.go(here);
    }
}

void normaliser::decide_first_line(bool agreement_open)
{
    const long first = t.recno();
    const std::string c = code();
    if (notice() && text::substr(c, 7, 1) == "0") {
        fix_head_price(first);
        return;
    }
    std::string hvh;
    const std::string unit = text_of(f_eenheid);
    if (text::substr(c, 6, 1) != "0") {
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
        } else if (group() == "95") {
            if (!(agreement_open && (hvh == "O" || hvh == "V"))) hvh = "V";
        } else if (tail_item()) {
            if (l.s_open &&
                (l.s_overeenkomst || l.s_inschr_raamovereenkomst || l.s_deelopdracht) &&
                l.s_versie >= 2005)
                hvh = l.s_versie >= 2015 ? "" : "O";
            else if (!(l.s_inschr && (hvh == "N" || hvh == "O")))
                hvh = "N";
        } else if (unit_is_amount(unit)) {
            if (!l.s_inschr) hvh = l.s_open && l.s_versie >= 2005 ? "O" : "N";
        }
    }
    put(f_code_hvh, hvh);
    t.skip(-1);
    if (!t.bof() && str(f_code) == c) put(f_code_hvh, hvh);
    return_to(first, -1);
    fix_head_price(first);
}

void normaliser::fix_head_price(long first)
{
    const std::string c = code();
    t.skip(-1);
    if (t.bof() || str(f_code) != c) {
        return_to(first, -1);
        return;
    }
    const std::string unit = text::upper(text::alltrim(text_of(f_eenheid)));
    if (tail_item() || unit == "EUR" || unit == "GLD")
        put(f_prijs, 1.0);
    else if (num(f_prijs) == 0 && num(f_hoeveelhd) != 0)
        put(f_prijs, text::round(num(f_calcbedrag) / num(f_hoeveelhd), 2));
    return_to(first, -1);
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
