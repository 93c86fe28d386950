/*
 * Prints one row of the job's rawtemp as a line of columns with its text, and returns its amount.
 * A heading row (regelnr 0) is merged with the first text row after it; then quantity, unit, code,
 * price and amount are settled from the position number and the document values. The columns are
 * drawn at one height, and the RTF text is drawn from that same height downwards, over page breaks
 * if needed. Later steps overwrite figures that earlier ones set, so the order of the steps
 * matters.
 */
#include "app/procedures/amounts.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/engine/rawprint.h"

namespace tarnok {

namespace {

bool begins(const std::string& s, std::string_view start)
{
    return s.rfind(start, 0) == 0;
}

bool money_unit(const std::string& unit)
{
    const std::string u = text::upper(text::alltrim(unit));
    return begins(u, "GLD") || begins(u, "EUR");
}

} // namespace

// admi selects admibedrag over the other amounts, while fold_mode decides separately which columns
// are printed.
double rawprint::werkbeschrijving(int admi)
{
    vsview& s = *printcontrol;
    const settings& o = *settings_;
    // Without a current row this empty row is used; number and sixth are then empty and no column
    // is drawn.
    static const print_row none;
    const print_row& R = job_.rawtemp.row() ? *job_.rawtemp.row() : none;
    const print_row* H = job_.rawtemp.previous();
    const print_document_values v = job_.document_values();
    if (job_.host) s.fontname(job_.host->view_font_name());

    const std::string& ind = R.indicatief;
    // Positions count from 1. For "123451000" number is "123451", sixth is "1" and pos is "00";
    // nine characters with "0" in seventh place also make notice_change true.
    const std::string number = text::left(ind, 6), sixth = text::substr(ind, 6, 1);
    const std::string pos = text::right(ind, 2);
    // H may be dereferenced only where first_line is true, since the null test is part of this
    // condition.
    const bool first_line = pos == "00" && R.regelnr == 1 && H && H->regelnr == 0;
    const bool item = sixth != " " && !sixth.empty();
    const bool tail = begins(number, "9");
    const bool notice_change = text::len(text::rtrim(ind)) == 9 && text::substr(ind, 7, 1) == "0";
    const bool layout2015 = v.s_deelopdracht || (v.s_overeenkomst && v.s_versie >= 2015);
    const bool open_agreement = v.s_open && v.s_overeenkomst;
    const bool priced_module = fold_mode == "CALC" || fold_mode == "ADMI";
    const bool kind5 = !besteksoort.empty() && besteksoort.back() == '5';
    const int D = v.prijs_decimals;
    auto in_range = [&](std::initializer_list<std::string_view> starts) {
        for (std::string_view p : starts)
            if (begins(number, p)) return true;
        return false;
    };
    // 95 is not in this list, so those rows keep the ordinary quantity and price columns even
    // under layout2015.
    const bool framework_tail = layout2015 && in_range({"91", "92", "93", "94", "96"});

    double qty = R.hoeveelhd, amount = 0, tail_amount = 0, price = 0;
    std::string unit = R.eenheid, code = text::alltrim(R.code_hvh);
    std::string check_text = rtf::rtf2tekst(R.tekstrtf);

    if (first_line) {
        const print_row& h = *H;
        const std::string hsixth = text::substr(h.indicatief, 6, 1);
        if (!text::alltrim(h.code_hvh).empty()) code = text::alltrim(h.code_hvh);
        if (hsixth != "0")
            code = "I";
        else if (code == "L" || code == "T" || code == "I")
            code = money_unit(h.eenheid) ? "N" : "V";
        unit = h.eenheid;
        if (code != "I") qty = h.hoeveelhd;
        if (fold_all == 3) check_text = rtf::rtf2tekst(h.tekstrtf);
        const std::string hnumber = text::left(h.indicatief, 6);
        // Both conversions test the current row, not h, for the prefix 95 that leaves an amount
        // unconverted.
        const double admi_amount = getbedragvaluta(h.admibedrag);
        const double calc_amount = text::round(getbedragvaluta(h.calcbedrag), 2);
        // The tests run from narrow to wide: 95 has to come before the ">= 92" test and 919990
        // before the plain 91 test, or the wider one would take them.
        if (text::alltrim(h.code_hvh) == "O" && !priced_module) {
            amount = admi                         ? admi_amount
                     : job_.rawtemp.has_insbedrag ? getbedragvaluta(h.insbedrag)
                                                  : 0;
            if (!(open_agreement && v.s_versie >= 2005)) amount = qty = 0;
        } else if (begins(hnumber, "95")) {
            price = 1;
            amount = admi ? admi_amount : qty;
        } else if (begins(hnumber, "919990") || text::left(hnumber, 2) >= "92") {
            price = 1;
            amount = admi ? admi_amount : calc_amount;
            qty = tail_amount = amount;
        } else if (begins(hnumber, "91")) {
            // tail_amount keeps the figure even where amount becomes 0, because without layout2015
            // it is drawn beside the text at the end of the method.
            tail_amount = admi ? admi_amount : calc_amount;
            price = layout2015 ? h.calcperc : 0;
            amount = layout2015 ? tail_amount : 0;
            if (layout2015) qty = amount;
        } else {
            amount = admi                         ? admi_amount
                     : job_.rawtemp.has_insbedrag ? getbedragvaluta(h.insbedrag)
                                                  : calc_amount;
            // The price is worked back from the amount: 100 over a quantity of 3 with D = 2 gives
            // 33.33. With a quantity but no amount, or no quantity but a calcperc, it stays 0.
            if (qty == 0 && h.calcperc == 0)
                price = h.prijs;
            else if (qty != 0 && amount != 0)
                price = text::round(amount / qty, D);
        }
        // Comes after the division above, so the price is still the one worked out from the full
        // amount.
        if (o.c_duitselayout == 1 && text::right(text::rtrim(check_text), 2) == "EP") amount = 0;
        // Replaces the price of 1 set above. It lasts only while the unit is no money unit, since
        // that step sets the price to 1 again.
        if (layout2015 && tail && !begins(hnumber, "95") && item && priced_module)
            price = h.calcperc;
    }

    auto at = [&](double cm, const std::string& t) {
        s.currentx(cm * twipspercm);
        s.text(t);
    };
    // Right-aligned at a stop: the text ends 0.15 cm before it.
    auto right_of = [&](int stop, const std::string& t) {
        if (t.empty()) return;
        s.currentx((tabs23(stop) - 0.15) * twipspercm - s.gettextw(t));
        s.text(t);
    };
    const double y = s.currenty();

    if (first_line) {
        at(tabs23(ipostnr), o.c_postext == 1 && job_.rawtemp.has_postext ? R.postext : number);
        if (ihoofdcode > 0 && item && !notice_change) {
            const std::string main = text::left(R.hoofdcode, 6);
            // A main code that the host reports as "V" keeps only its first two characters:
            // "123456" prints as "129999".
            const bool replaced = job_.host && job_.host->versiehoofdcode(main) == "V";
            at(tabs23(ihoofdcode), replaced ? text::left(main, 2) + "9999" : main);
        }
    }

    const std::string defi = R.defi_inh;
    if (R.regelnr == 1 && pos != "00" && fold_all == 1 && idefi1 > 0 &&
        text::right(defi, 1) > "0") {
        const bool replaced =
            job_.host && job_.host->versiehoofdcode(text::left(R.hoofdcode, 6)) == "V";
        // The digits of pos choose the columns. With pos "12" and defi "34", "3" goes to column
        // idefi1 and "4" to the next; with defi "04" both get "4". A character that is no digit
        // falls outside 1 to 9 and prints nothing.
        const int d1 = text::substr(pos, 1, 1)[0] - '0', d2 = text::substr(pos, 2, 1)[0] - '0';
        if (!replaced && d1 >= 1 && d1 <= 9) {
            at(tabs23(idefi1 - 1 + d1),
               text::left(defi, 1) == "0" ? text::right(defi, 1) : text::left(defi, 1));
            if (d2 > 0 && d2 <= 9) at(tabs23(idefi1 - 1 + d2), text::right(defi, 1));
        }
    }

    if (item) {
        const bool main_first = first_line && sixth == "0";
        // Sub-lines move to the ihvhbouwstof columns when these exist; there the stop that ends
        // the quantity is also where the code begins.
        const int qty_stop = main_first || ihvhbouwstof == 0 ? ihoeveelhd + 1 : icodebouwstof;
        const int code_stop = main_first || ihvhbouwstof == 0 ? icode_hvh : icodebouwstof;
        // 9999999.99 is a marker that the masking step below turns into asterisks.
        if (!main_first && ihvhbouwstof != 0 && v.s_versie < 2015 && first_line && sixth > "0" &&
            open_agreement)
            qty = 9999999.99;
        std::string masked;
        // Agreements of 2005 and later mask only the marker. Other open documents also mask a zero
        // quantity, but a zero gets this far only with code O.
        if (v.s_versie < 2015 && v.s_open && (code == "O" || qty != 0)) {
            if (v.s_overeenkomst && v.s_versie >= 2005) {
                if (qty == 9999999.99) masked = "******,**";
            } else if (qty == 0 || qty == 9999999.99) {
                masked = "******,**";
            }
        }
        const bool nonzero = qty != 0 || !masked.empty();
        const std::string currency = text::alltrim(v.valuta_short);
        // The first case that fits decides. The "%" test reads the unit of the text row, not the
        // heading's, and a 91 number with "9" in third place passes the second case and gets a
        // currency further down.
        if (first_line && tail && code != "G") {
            const bool bstk = fold_mode == "BSTK";
            if (begins(text::upper(text::ltrim(R.eenheid)), "%")) {
                if (bstk) qty = 0;
                unit = "%";
                code.clear();
            } else if (begins(number, "91") && text::substr(number, 3, 1) < "9") {
                if (bstk || fold_mode == "CALC") qty = 0;
                unit.clear();
                code.clear();
            } else if (sixth > "0") {
                unit = nonzero ? currency : "";
                code = nonzero ? "I" : "";
            } else if (begins(number, "95") && notice_change) {
                if (!text::alltrim(unit).empty()) unit = currency;
                code = "V";
            } else if (begins(number, "95")) {
                unit = currency;
                if (!open_agreement || (code != "V" && code != "O")) code = "V";
            } else {
                if (bstk) qty = 0;
                unit = currency;
                code = open_agreement && v.s_versie >= 2005 ? "O" : "N";
            }
        }
        // A masked quantity counts as present, so its unit and code stay although qty may be 0.
        if (sixth > "0" && qty == 0 && masked.empty()) {
            unit.clear();
            code.clear();
        }
        // In a priced module a money line becomes its amount times 1: an amount of 250 gives
        // quantity 250 and price 1.
        if (money_unit(unit)) {
            unit = currency;
            if (priced_module) {
                price = 1;
                qty = amount;
            }
        }
        const std::string shown_unit = text::rtrim(unit);
        const std::string u = text::upper(text::alltrim(unit));
        const bool qty_shown = !masked.empty() || qty != 0;
        if ((!shown_unit.empty() && qty_shown) || u == "GLD" || u == "EUR" || u == "%" ||
            o.isconcept == 1 || text::len(defi) == 3 || layout2015) {
            at(tabs23(ieenheid), shown_unit);
            if (money_unit(unit) && !tail && fold_mode == "BSTK") qty = 0;
            std::string qty_text;
            // These rows leave qty_text empty. Their quantity column carries the price figure
            // instead, negated for 91.
            if (framework_tail) {
                if (fold_mode == "CALC" && first_line)
                    right_of(qty_stop, maakgetal(begins(number, "91") ? -price : price, false, 2));
            } else {
                qty_text = masked.empty() ? maakgetal(qty, false, 2) : masked;
                right_of(qty_stop, qty_text);
            }
            if (icode_hvh > 0 && (!shown_unit.empty() || !qty_text.empty()))
                at(tabs23(code_stop),
                   code + (layout2015 && (R.inraam == 2 || R.inraam == 3) ? "*" : ""));
        }
    }

    if (first_line && item && priced_module && o.afdruk != "bestek") {
        const bool tail91 = begins(number, "91") && !begins(number, "919990");
        auto amount_at = [&](double a, int decimals, bool zero) {
            // When besteksoort ends in 5, negative amounts get their own column; column + 1 is the
            // stop at its right edge.
            const int column = kind5 && a < 0 ? ibedragminder : ibedrag;
            right_of(column + 1, maakgetal(a, zero, decimals));
        };
        if (fold_mode == "ADMI") {
            if (!(tail91 && admi)) {
                right_of(iprijs + 1, maakgetal(price, false, D));
                amount_at(amount, D == 5 ? 5 : 2, !kind5);
            }
            // A further column shows the price raised by a percentage: 10.00 at 5 percent gives
            // 10.50. With s_deelopdracht, inraam 3 takes no percentage and inraam 2 takes
            // rv_verrekn2.
            if (code == "V" && !tail) {
                const double pct = v.s_deelopdracht ? R.inraam == 3   ? 0
                                                      : R.inraam == 2 ? rv_verrekn2
                                                                      : rv_verrekn
                                                    : rv_verrekn;
                right_of(ibedrag + 2,
                         maakgetal(text::round(price * (1 + pct / 100), D), false, D));
            }
            if (o.a_btw == 1) {
                // The VAT code is no report cell: it is drawn past the recorder.
                const std::string vat = std::to_string(R.btw == 0 ? 1 : R.btw);
                // The left margin is added by hand here, unlike in at().
                s.vsprint.current_x = s.marginleft() + calcx(tabs23(ibedrag + 2));
                s.vsprint.draw_text(vat);
            }
        } else if (framework_tail) {
            const double in = v.s_totaalbinnen, out = v.s_totaalbuiten;
            if (!begins(number, "96"))
                right_of(iprijs + 1, maakgetal(begins(number, "91") ? in : in + out, false, 2));
            right_of(ibedrag + 1, maakgetal(amount, true, 2));
        } else if (tail91) {
            right_of(iprijs + 1, maakgetal(price, false, D));
            amount_at(amount, 2, false);
        } else {
            right_of(iprijs + 1, maakgetal(price, true, D));
            amount_at(amount, 2, !kind5);
        }
    }

    // Back to the height of the columns, so that the first text line stands beside them.
    s.currenty(y);
    rtfprint& r = job_.rtfprint;
    r.zetrtf(first_line && fold_all == 3 ? H->tekstrtf : R.tekstrtf, "23", ind, R.regelnr);
    const int lines = r.aantalregels();
    for (int n = 0; n < lines; ++n) {
        const double h = regelhoogte(n);
        const bool blank = text::alltrim(r.regel(n)).empty();
        // A blank line takes up space only inside the text of a first line. Its last line, and a
        // blank line of a later row, is skipped without moving down.
        if (blank && !(first_line && n < lines - 1)) continue;
        // The first text line does not break to a new page, since its columns are already drawn at
        // this height.
        if (n > 0 && s.currenty() >= paginalengte) {
            newpage();
            eerstelijn = true;
        }
        r.afdrukken(n, calcx(tabs23(i23tekst)) + s.marginleft());
        // Here amount is 0 and the sum stands inside the text column, ending 0.2 cm before the
        // next stop.
        if (n == 0 && first_line && tail && begins(number, "91") && !layout2015 && item &&
            inschrijfstaat) {
            at(tabs23(i23tekst + 1) - 3, "EUR");
            if (o.afdruk != "bestek" && (fold_mode == "CALC" || admi == 1)) {
                const std::string t = maakgetal(tail_amount, false, 2);
                s.currentx((tabs23(i23tekst + 1) - 0.2) * twipspercm - s.gettextw(t));
                s.text(t);
            }
        }
        s.currenty(s.currenty() + h);
    }
    // Later rows return 0, so adding up the results counts an item's amount once.
    return first_line ? amount : 0;
}

} // namespace tarnok
