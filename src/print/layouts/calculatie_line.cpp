/*
 * Prints one row of the estimate and returns its amount, or only works out the amount when
 * printing is off. Each call builds a fresh `estimate_line`, whose constructor classifies the
 * current row from its `indicatief` and whose `run` then follows one of two paths. An item's first
 * line takes its figures from the head row before it, while a work package or tariff line uses its
 * own row and the calculation engine. Values must be worked out before the columns, which still
 * adjust them for the tail items "9", and the rich text comes last, starting again at the height
 * of the columns. Engine questions go through `engine_on_row`, because the engine answers for the
 * record the document table stands on.
 */
#include "print/layouts/calculatie_line.h"

#include "app/procedures/amounts.h"
#include "document/calc_interface.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "print/layouts/line_helpers.h"

namespace tarnok {

namespace {

bool begins(const std::string& s, std::string_view start)
{
    // A search allowed to match only at position 0, so this is a prefix test that does not scan
    // the rest of the string.
    return s.rfind(start, 0) == 0;
}

bool one_of(const std::string& number, std::initializer_list<std::string_view> starts)
{
    // These are prefixes, not whole numbers: "919990" also matches "91".
    for (std::string_view p : starts)
        if (begins(number, p)) return true;
    return false;
}

std::string plain(const std::string& rtf)
{
    // Carriage return and line feed each become a blank, so a line end leaves two blanks and words
    // on either side do not join.
    return text::chrtran(rtf::rtf2tekst(rtf), "\r\n", "  ");
}

// Asks the engine on the table row a print row was made from: the document table selected
// and on that record, both put back afterwards.
class engine_on_row
{
public:
    engine_on_row(const print_job& job, const print_row& row) : job_(job), row_(row)
    {
        // Without a host or an engine the neutral one answers, so callers need no null test. Job
        // and row are held by reference and must outlive this object.
        calc_interface* c = job.host ? job.host->calc() : nullptr;
        calc_ = c ? c : &neutral_;
    }
    template <class F> double ask(F f) const
    {
        xbase::session* s = job_.host ? job_.host->document_session() : nullptr;
        const std::string alias = job_.host ? job_.host->document_alias() : std::string();
        // When the row cannot be traced to an open table, the question is still asked, but without
        // moving any record.
        if (!s || alias.empty() || row_.recno <= 0 || !s->used(alias)) return f(*calc_);
        // The guard must exist before the select and the go, since it is what puts the selection
        // and the record back, also when `f` throws.
        xbase::position_guard keep(*s, {alias});
        xbase::table& t = s->select(alias);
        // A record number past the end of the table is not visited; the engine then answers from
        // where the table stands.
        if (row_.recno > t.reccount()) return f(*calc_);
        t.go(row_.recno);
        return f(*calc_);
    }

private:
    const print_job& job_;
    const print_row& row_;
    // May point at `neutral_` inside this same object, so a copy would keep pointing into the
    // original.
    calc_interface* calc_;
    mutable no_calc neutral_;
};

// Handles a single row once. `run` changes the quantity, unit and price members on the way, so a
// second run on the same object would not start from clean values.
class estimate_line
{
public:
    estimate_line(print_job& job, bool draw)
        : job_(job), r_(job.raw), s_(job.printcontrol), o_(job.options), v_(job.document_values()),
          R_(job.rawtemp.row() ? *job.rawtemp.row() : none_), H_(job.rawtemp.previous()),
          engine_(job, R_), draw_(draw)
    {
        const std::string& ind = R_.indicatief;
        // Characters 1 to 6 are the number, and the sixth tells the kind: blank is a heading, "0"
        // an item, "1" to "9" a sub-item. "CC" anywhere marks a work package or tariff line.
        number_ = text::left(ind, 6);
        sixth_ = text::substr(ind, 6, 1);
        buildup_ = text::at("CC", ind) > 0;
        workpackage_ = buildup_ && R_.aard_regel == "W";
        // The test on `H_` is what allows `item_values` and the text printing to use the previous
        // row without a null check.
        first_line_ = !buildup_ && R_.regelnr == 1 && text::right(ind, 2) == "00" && H_;
        item_ = !sixth_.empty() && sixth_ != " ";
        sub_item_ = sixth_ >= "1" && sixth_ <= "9";
        // The three flags overlap but differ. A partial order of 2012 sets `pct_tails_` and
        // `c2005_` but not `c2015_`; a framework agreement of 2012 sets `c2005_` only; from 2015
        // on both set all three.
        pct_tails_ = v_.s_deelopdracht || (v_.s_overeenkomst && v_.s_versie >= 2015);
        c2015_ = (v_.s_overeenkomst || v_.s_deelopdracht) && v_.s_versie >= 2015;
        c2005_ = v_.s_deelopdracht || (v_.s_overeenkomst && v_.s_versie >= 2005);
        D_ = v_.prijs_decimals;
        currency_ = v_.valuta_short;
    }

    double run()
    {
        // Needed even when nothing is drawn, because the returned amount comes from here.
        if (first_line_) item_values();
        if (buildup_) return buildup();
        if (!draw_) return first_line_ && item_ ? A_ : 0;
        const double y = s_.currenty();
        if (first_line_ && !(begins(number_, "99") && o_.c_budgetten == 1)) item_number();
        if (item_) item_columns();
        // Number, columns and text share one line, so y is put back before the text in case
        // printing the columns moved it.
        s_.currenty(y);
        row_text();
        // A heading's figures are its items'; only an item's first line has an amount.
        return first_line_ && item_ ? A_ : 0;
    }

private:
    // The price decimals or 2, right-aligned 0.15 cm (or `gap`) before the column's end.
    void right(int column, const std::string& value, double gap = 0.15)
    {
        // Column 0 means that the report has no such column. Together with `draw_` this makes the
        // call harmless for absent columns. The column ends where the next stop begins.
        if (column > 0 && draw_) text_before_stop(job_, column + 1, value, gap);
    }
    void at(int column, const std::string& value)
    {
        if (column > 0 && draw_) text_at_stop(job_, column, value);
    }
    bool bold_columns() const { return o_.c_werkpakketten == 1 || o_.c_tarieven == 1; }
    std::string without_prefix(const std::string& number) const
    {
        // Drops the first five characters: "ABCDE0012" becomes "0012".
        return v_.extelementnr ? text::substr(number, 6) : number;
    }
    int quantity_decimals() const { return v_.ishoeveelhedenonderbouwing3cijfers ? 3 : 2; }
    double item_quantity() const
    {
        return engine_.ask([](calc_interface& c) { return c.gethoeveelhd("hoeveelhd", false); });
    }

    // Step 1 and 2: unit price, amount and quantity of an item's first text line.
    void item_values()
    {
        // Quantity, unit, code and amount come from the head row, not from the text row being
        // printed.
        const print_row& h = *H_;
        Q_ = h.hoeveelhd;
        U_ = h.eenheid;
        S_ = text::alltrim(h.code_hvh);
        item_text_ =
            o_.c_werkbeschrijvingen == 0 ? text::left(plain(h.tekstrtf), 50) : plain(R_.tekstrtf);
        const double C = r_.getbedragvaluta(text::round(h.calcbedrag, 2));
        // Reads `A_` and `Q_` when it is called, not here, so `A_` must be set first. Without a
        // quantity, numbers above "919" give their percentage; otherwise the price is amount by
        // quantity, 250 / 12 giving 20.83 at two decimals, and 0 when either is zero.
        auto standard = [&] {
            if (Q_ == 0 && text::left(number_, 3) > "919") return text::round(h.calcperc, D_);
            if (A_ != 0 && Q_ != 0) return text::round(A_ / Q_, D_);
            return 0.0;
        };
        const bool budget = begins(number_, "99") && o_.c_budgetten == 1;
        const bool piece = text::lower(text::alltrim(U_)) == "st";
        A_ = C;
        if (begins(number_, "95")) {
            P_ = 1;
            // For "95" the quantity itself is the sum, so the amount is taken from it and not from
            // the head row's calculated amount.
            A_ = r_.getbedragvaluta(Q_);
        } else if (budget && piece) {
            P_ = standard();
        } else if (budget) {
            P_ = 1;
            Q_ = A_;
        } else if (number_ == "919990" || text::left(number_, 2) >= "92") {
            // A lump sum is shown as price 1 times the amount: 500 becomes quantity 500, price 1.
            // The "95" and budget "99" items also sort after "92" and must be handled before this
            // test.
            P_ = 1;
            Q_ = A_;
        } else if (begins(number_, "90") && v_.issap) {
            P_ = 0;
        } else if (begins(number_, "91")) {
            P_ = pct_tails_ ? h.calcperc : 0;
        } else {
            P_ = Q_ == 0 && h.calcperc == 0 ? h.prijs : standard();
        }
        // Kept apart because `row_text` prints it inside the text line, and because the next
        // statement may set `A_` to zero.
        if (begins(number_, "91")) T_ = A_;
        // In the German layout an item whose text ends in "EP" keeps its unit price, worked out
        // above, but returns 0 and so adds nothing to a total.
        if (o_.c_duitselayout == 1 && text::right(text::rtrim(item_text_), 2) == "EP") A_ = 0;
    }

    void item_number()
    {
        if (r_.ipostnr > 0) at(r_.ipostnr, text::rtrim(number_));
        if (r_.ipostext > 0) at(r_.ipostext, R_.postext);
    }

    std::string code_with_frame(const std::string& code) const
    {
        // From 2015 on, in framework agreements and partial orders, code "V" prints as "V*" for
        // rows with `inraam` 2 or 3.
        return c2015_ && (R_.inraam == 2 || R_.inraam == 3) ? code + "*" : code;
    }

    void settlement_code(const std::string& unit, double quantity, const std::string& code)
    {
        // A row with neither unit nor quantity shows no code, even if it has one.
        if ((!text::alltrim(unit).empty() || quantity != 0) && o_.c_kolomverrekenbaarniet == 0)
            at(r_.icode_hvh, code_with_frame(code));
    }

    // Step 4: the item's columns.
    void item_columns()
    {
        s_.fontbold(false);
        s_.fontunderline(false);
        // Later rows of an item print the unit, quantity and code they hold themselves; price and
        // amount stand on the first line only.
        if (!first_line_) {
            at(r_.ieenheid, R_.eenheid);
            right(r_.ihoeveelhd, maakgetal(R_.hoeveelhd, false, 2));
            settlement_code(R_.eenheid, R_.hoeveelhd, text::alltrim(R_.code_hvh));
            return;
        }
        const bool tail = begins(number_, "9");
        if (tail) {
            // Numbers from "910" to "918" show no quantity, unit or code. "919990" is not among
            // them and ends in the last branch with the currency and "N".
            if (begins(number_, "91") && text::left(number_, 3) < "919") {
                Q_ = 0;
                U_.clear();
                S_.clear();
            } else if (sub_item_) {
                if (Q_ != 0) {
                    U_ = currency_;
                    S_ = "I";
                }
            } else if (begins(number_, "95")) {
                U_ = currency_;
                S_ = "V";
            } else if (begins(number_, "99") && o_.c_budgetten == 1 &&
                       text::lower(text::alltrim(U_)) == "st") {
            } else {
                // A "99" budget item counted in "st" has taken the empty branch above and so keeps
                // the unit and code of its head row.
                U_ = currency_;
                S_ = "N";
            }
        }
        if (text::upper(text::alltrim(U_)) == "GLD") {
            U_ = currency_;
            P_ = 1;
            Q_ = A_;
        }
        // Comes after the other replacements because it overrides them. An item "920010" of 5
        // percent with amount 1500 gets unit "%", price 5, quantity 1500 and no code.
        if (pct_tails_ && tail && !begins(number_, "95")) {
            U_ = "%";
            P_ = H_->calcperc;
            Q_ = A_;
            S_.clear();
        }
        at(r_.ieenheid, U_);
        const bool framework_tail = one_of(number_, {"91", "92", "93", "94", "96"});
        if (framework_tail && c2015_) {
            // Here the quantity column shows the percentage, and only if prices are printed. For
            // "91" the sign is turned: 2.5 prints as -2.50.
            if (o_.c_inschrijfprijzen == 1)
                right(r_.ihoeveelhd, maakgetal(begins(number_, "91") ? -P_ : P_, false, 2));
        } else if (!(framework_tail && o_.c_inschrijfprijzen == 0)) {
            right(r_.ihoeveelhd, maakgetal(Q_, false, 2));
        }
        settlement_code(U_, Q_, S_);
        if (r_.ibtw > 0) {
            // A row without a tax code, 0, is shown as 1.
            const std::string vat = std::to_string(R_.btw == 0 ? 1 : R_.btw);
            text_ending_at(job_, r_.calcx(r_.tabs23(r_.ibtw + 1)), vat);
        }
        cost_columns();
        price_and_amount();
    }

    void cost_columns()
    {
        if (r_.ikostprijs == 0 && r_.ikosten == 0) return;
        s_.fontbold(bold_columns());
        double K = engine_.ask([&](calc_interface& c) { return c.getkostprijs(number_); });
        if (r_.ikostprijs > 0 && R_.hoeveelhd != 0) {
            // The total is worked out again from the rounded unit cost, so that the printed
            // figures multiply: cost 100 for quantity 3 gives 33.33 and then 99.99. Without a unit
            // cost column the total stays 100.
            const double unit_cost = text::round(K / R_.hoeveelhd, D_);
            right(r_.ikostprijs, maakgetal(unit_cost, false, D_), 0.1);
            K = unit_cost * R_.hoeveelhd;
        }
        if (r_.ikosten > 0) right(r_.ikosten, maakgetal(K, false, 2), 0.1);
        s_.fontbold(false);
    }

    void price_and_amount()
    {
        if (o_.c_inschrijfprijzen != 1) return;
        // These items have their amount printed in the text line by `row_text`, so the price and
        // amount columns stay empty.
        if (begins(number_, "91") && number_ != "919990" && !c2005_) return;
        s_.fontbold(bold_columns());
        const bool per_unit = o_.c_geenprijspereenheid != 1;
        if (sub_item_) {
            if (o_.c_bedragensubposten == 1) {
                if (per_unit) right(r_.iprijs, maakgetal(P_, false, D_));
                right(r_.ibedrag, maakgetal(A_, false, 2));
            }
        } else {
            if (per_unit) {
                if (begins(number_, "96") && c2015_) {
                } else if (begins(number_, "91") && c2015_) {
                    // The percentage already stands in the quantity column, so the price column
                    // shows a total instead: `s_totaalbinnen` for "91", with `s_totaalbuiten`
                    // added for "92" to "94". An item "96" leaves the price empty.
                    right(r_.iprijs, maakgetal(v_.s_totaalbinnen, false, 2));
                } else if (one_of(number_, {"92", "93", "94"}) && c2015_) {
                    right(r_.iprijs, maakgetal(v_.s_totaalbinnen + v_.s_totaalbuiten, false, 2));
                } else {
                    right(r_.iprijs, maakgetal(P_, false, D_));
                }
            }
            right(r_.ibedrag, maakgetal(A_, false, 2));
        }
        s_.fontbold(false);
    }

    // Step 5.3: the production, five decimals of which two go when they are zeros.
    std::string production() const
    {
        // One of these four letters replaces the figure altogether and is printed as a capital.
        const std::string norm = text::lower(text::alltrim(R_.prod_norm));
        if (norm == "p" || norm == "t" || norm == "n" || norm == "l") return text::upper(norm);
        if (!workpackage_ && one_of(number_, {"91", "92", "93", "94", "96"}) &&
            text::alltrim(R_.wpakket).empty() && R_.hvrtarief == 0)
            return {};
        std::string t =
            maakgetal(engine_.ask([](calc_interface& c) { return c.getproductie(); }), false, 5);
        // Both zeros go or neither: "12,50000" becomes "12,500", while "1,20340" keeps its five
        // decimals.
        if (text::right(t, 2) == "00") t = text::left(t, long(text::len(t)) - 2);
        return t;
    }

    // Step 5: a work package or a tariff line; its amount.
    double buildup()
    {
        // Limits only the columns to the first row. The amount is worked out and returned for a
        // continuation row as well.
        const bool first_row = R_.regelnr <= 1;
        const double y = s_.currenty();
        double amount = 0;
        const double qty = R_.hoeveelhd;
        if (workpackage_) {
            amount = r_.getbedragvaluta(text::round(R_.calcbedrag, 2));
            if (draw_ && first_row) {
                s_.fontitalic(true);
                if (o_.c_wpnummers == 1)
                    at(r_.i23tekst, text::left(without_prefix(R_.wpakket), 9));
                at(r_.ieenheid, R_.eenheid);
                right(r_.ihoeveelhd, maakgetal(qty, false, quantity_decimals()));
                right(r_.iproductie, production());
                if (o_.c_wpbedragen == 1) {
                    const double item_qty = item_quantity();
                    // A work package without a quantity of its own is priced per unit of the item:
                    // amount 600 with item quantity 40 gives 15. If both are zero the price is 0.
                    const double divisor = qty != 0 ? qty : item_qty;
                    const double price = divisor != 0 ? text::round(amount / divisor, D_) : 0;
                    right(r_.iprijs, maakgetal(price, false, D_));
                    right(r_.ibedrag, maakgetal(amount, false, 2));
                    if (r_.ideelprijs > 0 && item_qty != 0)
                        right(r_.ideelprijs,
                              maakgetal(text::round(amount / item_qty, D_), false, D_));
                }
                s_.fontitalic(false);
            }
        } else {
            // Rounded before it is multiplied, so the amount agrees with the printed price: 3
            // times 12.346 becomes 3 times 12.35, or 37.05, and not 37.04.
            const double P = text::round(
                engine_.ask([](calc_interface& c) { return c.gettariefbedrag(nullptr, nullptr); }),
                D_);
            amount = text::round(qty * P, 2);
            if (draw_ && first_row) tariff_columns(qty, P, amount);
        }
        if (!draw_) return amount;
        s_.currenty(y);
        row_text();
        return amount;
    }

    void tariff_columns(double qty, double P, double amount)
    {
        // The tariff's unit goes before the unit of the row, which is used only when the first is
        // blank.
        const std::string unit = text::alltrim(R_.eenheidtar).empty() ? R_.eenheid : R_.eenheidtar;
        if (o_.c_tvnummers == 1 && r_.i23tekst > 0) {
            s_.currentx(r_.calcx(r_.tabs23(r_.i23tekst) + layer_indent()));
            s_.text(text::rtrim(without_prefix(R_.hoofdcode)));
        }
        at(r_.ieenheid, unit);
        right(r_.ihvhtarief, maakgetal(R_.hvrtarief, false, 2));
        right(r_.iaantaltarief, maakgetal(R_.aant_norm, false, 3));
        right(r_.iprodkader, maakgetal(R_.prod_kader, false, 2));
        right(r_.iproductie, production());
        if (o_.c_tvhoeveelheden == 1)
            right(r_.ihoeveelhd, maakgetal(qty, false, quantity_decimals()));
        if (R_.perc2 != 0) right(r_.iopslagpercentage, maakgetal(R_.perc2, false, 3));
        if (r_.ikostprijs > 0 || r_.ikosten > 0) {
            const double bare = engine_.ask([](calc_interface& c) {
                // The flag sits on the shared engine, so it is switched off directly after the
                // question; left on, it would also apply to later price questions. Both steps run
                // inside one `ask`, on the same record.
                c.geentoeslagen = true;
                const double p = c.gettariefbedrag(nullptr, nullptr);
                c.geentoeslagen = false;
                return p;
            });
            right(r_.ikostprijs, maakgetal(bare, false, D_), 0.1);
            right(r_.ikosten, maakgetal(bare * qty, false, 2), 0.1);
        }
        if (o_.c_tvbedragen == 1) {
            right(r_.iprijs, maakgetal(P, false, D_));
            right(r_.ibedrag, maakgetal(amount, false, 2));
            if (r_.ideelprijs > 0) {
                const double item_qty = item_quantity();
                // The price per unit of the item is left out when the item has no quantity, which
                // also avoids a division by zero.
                if (item_qty != 0)
                    right(r_.ideelprijs, maakgetal(text::round(amount / item_qty, D_), false, D_));
            }
        }
    }

    // Level 3 moves the number 0.9 to the right; the indent is off as a whole when the document
    // does not print levels.
    double layer_indent() const { return v_.level ? R_.level * 0.3 : 0; }

    // Steps 6 to 8: the row's text below its columns.
    void row_text()
    {
        s_.fontbold(false);
        s_.fontunderline(false);
        s_.fontitalic(false);
        if (v_.issap && begins(number_, "90")) {
            erp_text();
            return;
        }
        rtfprint& rt = job_.rtfprint;
        // Without work descriptions the first line shows the head row's text in place of its own.
        // It is still loaded under the keys of the current row.
        const std::string& rich =
            first_line_ && o_.c_werkbeschrijvingen == 0 ? H_->tekstrtf : R_.tekstrtf;
        rt.zetrtf(rich, R_.bestekdeel, R_.indicatief, R_.regelnr);
        const bool numbered = buildup_ && (o_.c_tvnummers == 1 || o_.c_wpnummers == 1);
        // Work package and tariff numbers are printed in the text column itself, so the text moves
        // 1300 units aside when either option is on.
        const double x =
            r_.calcx(r_.tabs23(r_.i23tekst)) + s_.marginleft() + (numbered ? 1300 : 0);
        const bool tail_amount =
            first_line_ && begins(number_, "91") && !c2005_ && o_.c_inschrijfprijzen == 1;
        for (int n = 0; n < rt.aantalregels(); ++n) {
            const double h = r_.regelhoogte();
            // Tested per line, so a long text continues on the next page. The amount below stays
            // with the first line because y moves only at the end of the loop.
            if (s_.currenty() >= r_.paginalengte) r_.newpage();
            rt.afdrukken(n, x);
            if (n == 0 && tail_amount) {
                const double end = r_.tabs23(r_.i23tekst + 1);
                s_.currentx(r_.calcx(end - 3));
                s_.text("EUR");
                text_ending_at(job_, r_.calcx(end - 0.2), maakgetal(T_, false, 2));
            }
            s_.currenty(s_.currenty() + h);
        }
    }

    std::string erp_row_text() const
    {
        std::string t = plain(R_.tekstrtf);
        // A row that is not an item and has a blank fourth character is a heading and is printed
        // in capitals.
        const bool heading = !item_ && text::substr(R_.indicatief, 4, 1) == " ";
        if (first_line_) {
            if (o_.c_werkbeschrijvingen == 0) t = text::left(plain(H_->tekstrtf), 50);
            // The second argument makes a zero percentage visible. A main item with `calcperc` 5
            // gets " (5,00%)" after its text.
            if (sixth_ == "0") t += " (" + maakgetal(H_->calcperc, true, 2) + "%)";
            return heading ? text::upper(t) : t;
        }
        if (heading) return text::upper(t);
        if (buildup_) return text::left(t, 50);
        if (R_.aard_regel == "0" || R_.aard_regel == "1")
            return text::chrtran(text::left(t, 50), "{}", "  ");
        const std::string lead = text::ltrim(t);
        // Rows with code "A" or a leading "@" print only in a concept with the option on.
        // Otherwise the text is empty, but `erp_text` still uses a line for it.
        if (R_.code_aanw == "A" || begins(lead, "@"))
            return o_.isconcept == 1 && o_.b_aanwijzingen == 1 ? t : std::string();
        if (text::alltrim(t) == "{" || begins(t, "#")) return {};
        if (begins(t, "{")) t = text::substr(t, 2);
        return text::chrtran(text::left(t, 50), "{}", "  ");
    }

    // Step 8: an item "90" in the customer's ERP mode prints its plain text.
    void erp_text()
    {
        double x = r_.calcx(r_.tabs23(r_.i23tekst));
        if (buildup_ &&
            ((workpackage_ && o_.c_wpnummers == 1) || (!workpackage_ && o_.c_tvnummers == 1)))
            x += s_.gettextw("999999999999 ");
        if (buildup_ && !workpackage_) x += r_.calcx(layer_indent());
        // The rich text is loaded before the line height is asked, as in `row_text`, although the
        // string printed below is plain.
        job_.rtfprint.zetrtf(R_.tekstrtf, R_.bestekdeel, R_.indicatief, R_.regelnr);
        const double h = r_.regelhoogte();
        if (s_.currenty() >= r_.paginalengte) r_.newpage();
        s_.currentx(x);
        s_.text(erp_row_text());
        s_.currenty(s_.currenty() + h);
    }

    print_job& job_;
    rawprint& r_;
    vsview& s_;
    const settings& o_;
    const print_document_values v_;
    // Stands in when there is no current row. It is static, so the reference `R_` stays valid.
    static inline const print_row none_{};
    // Must stay declared before `engine_`: members are initialised in the order of declaration,
    // and `engine_` is built from this reference.
    const print_row& R_;
    const print_row* H_;
    engine_on_row engine_;
    bool draw_;
    std::string number_, sixth_, currency_;
    bool buildup_ = false, workpackage_ = false, first_line_ = false, item_ = false;
    bool sub_item_ = false, pct_tails_ = false, c2015_ = false, c2005_ = false;
    int D_ = 2;
    double Q_ = 0, P_ = 0, A_ = 0, T_ = 0;
    std::string U_, S_, item_text_;
};

} // namespace

double calculatieregel(print_job& job, bool llnietprinten)
{
    // The parameter means "do not print" and is therefore turned round. With true nothing is
    // drawn, y stays, and the amount returned is the same as when printing.
    return estimate_line(job, !llnietprinten).run();
}

} // namespace tarnok
