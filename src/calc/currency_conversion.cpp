// Converting every amount of a document, and of its open administration table, between
// guilders and euros at the fixed rate. The conversion runs to its end or puts both tables
// and the document's settings back as they were.
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <cmath>
#include <exception>
#include <optional>

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

constexpr double guilders_per_euro = 2.20371;
constexpr double euros_per_guilder = 0.453780216090139;
// Added to a `calcbedrag` before it is divided. It is far too small to show in the result, except
// where the quotient lies almost exactly on a rounding boundary.
constexpr double nudge = 0.0000000001;

bool currency_unit(const std::string& unit)
{
    // Both currencies count whatever the direction, so the answer stays the same after
    // convert_document has rewritten the unit.
    const std::string u = text::upper(unit);
    return u.find("GLD") != std::string::npos || u.find("EUR") != std::string::npos;
}

// Every record of a table with its structure, to put the table back whole after a failed
// conversion. Records appended meanwhile are deleted again.
class table_image
{
public:
    // Records are read by number, deleted ones included, so rows_[n] is record n + 1. put_back
    // depends on that: between the two, records may be appended or marked deleted, but not
    // renumbered.
    explicit table_image(table& t) : fields_(t.fields())
    {
        const xbase::position_guard keep(t);
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            std::vector<std::optional<value>> row;
            row.reserve(fields_.size());
            // An empty field is kept as no value, so that put_back can tell it from a real zero.
            for (int i = 0; i < static_cast<int>(fields_.size()); ++i)
                row.push_back(blank(t, i) ? std::nullopt : std::optional<value>(t.get(i)));
            rows_.push_back(std::move(row));
            deleted_.push_back(t.deleted());
        }
    }
    void put_back(table& t) const
    {
        // Structure comes before content: values are written by field name, and need the old
        // fields at their old widths. The loop runs over a copy of the field list, because
        // dropping a field changes the list itself.
        for (const xbase::field_def& now : std::vector<xbase::field_def>(t.fields()))
            if (!has(now.name)) t.drop_field(now.name);
        for (const xbase::field_def& f : fields_) {
            const int i = t.field_index(f.name);
            if (i < 0)
                t.add_field(f);
            else if (t.field(i).width != f.width || t.field(i).decimals != f.decimals)
                t.alter_field(f.name, f);
        }
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            const auto n = static_cast<std::size_t>(r - 1);
            // A record beyond the image was appended during the conversion. It is marked deleted
            // and its content is left alone.
            if (n >= rows_.size()) {
                if (!t.deleted()) t.remove();
                continue;
            }
            // A blank field stays blank, not the zero a rewrite made of it.
            t.blank();
            for (std::size_t i = 0; i < fields_.size(); ++i)
                if (rows_[n][i]) t.set(fields_[i].name, *rows_[n][i]);
            if (deleted_[n]) t.remove();
        }
    }

private:
    static bool blank(const table& t, int i)
    {
        // A memo is judged by the text it yields, other types by their stored characters: nothing
        // but spaces means the field was never filled.
        if (t.field(i).type == xbase::field_type::memo) return t.get(i).as_string().empty();
        return t.raw(i).find_first_not_of(' ') == std::string_view::npos;
    }
    bool has(const std::string& name) const
    {
        // Names are compared without regard to case.
        for (const xbase::field_def& f : fields_)
            if (text::lower(f.name) == text::lower(name)) return true;
        return false;
    }
    std::vector<xbase::field_def> fields_;
    std::vector<std::vector<std::optional<value>>> rows_;
    std::vector<bool> deleted_;
};

// What the conversion changes of the document's settings.
struct settings_image
{
    // The ten totals are listed here in the same order as the pointers in put_back. A member moved
    // or added in one list only would put totals back into the wrong settings.
    explicit settings_image(const locals& l)
        : valuta_short(l.valuta_short), valuta_long(l.valuta_long), valuta_sign(l.valuta_sign),
          valuta_koers(l.valuta_koers), valuta_decimals(l.valuta_decimals),
          calcineuro(l.calcineuro), prijs_decimals(l.prijs_decimals),
          opslagen(l.opslagen), totals{l.s_totaal,       l.s_subtot,     l.s_totaalincl,
                                       l.s_btwhoog,      l.s_btwlaag,    l.s_totaalbinnen,
                                       l.s_totaalbuiten, l.s_totaaladmi, l.s_totaalincladmi,
                                       l.s_subtotadmi}
    {
    }
    void put_back(locals& l) const
    {
        l.valuta_short = valuta_short;
        l.valuta_long = valuta_long;
        l.valuta_sign = valuta_sign;
        l.valuta_koers = valuta_koers;
        l.valuta_decimals = valuta_decimals;
        l.calcineuro = calcineuro;
        l.prijs_decimals = prijs_decimals;
        l.opslagen = opslagen;
        // Pairs with `totals` by position; see the constructor.
        double* fields[] = {&l.s_totaal,       &l.s_subtot,     &l.s_totaalincl,
                            &l.s_btwhoog,      &l.s_btwlaag,    &l.s_totaalbinnen,
                            &l.s_totaalbuiten, &l.s_totaaladmi, &l.s_totaalincladmi,
                            &l.s_subtotadmi};
        for (std::size_t i = 0; i < std::size(fields); ++i)
            *fields[i] = totals[i];
    }
    std::string valuta_short, valuta_long, valuta_sign;
    double valuta_koers;
    int valuta_decimals, calcineuro, prijs_decimals;
    std::vector<std::array<std::string, 14>> opslagen;
    double totals[10];
};

} // namespace

// One conversion: the direction, the rate and what the document had before.
struct calc::currency_pass
{
    // The first three members are filled by position where the pass is created, so their order
    // matters.
    calc& c;
    bool to_euro;
    // The divisor used by conv, not a multiplier.
    double rate;
    // Null when no administration table is open. That also decides the precision of the unit
    // prices and whether `insbedrag` stays in the document.
    table* admi = nullptr;
    std::string admi_alias{};
    // Whether the document had `insbedrag` before the pass. run adds the column when it is
    // missing, so has_field cannot answer this later on.
    bool had_insbedrag = false;
    int r = 2; // the decimals of unit prices during the conversion
    long done = 0, count = 0;

    // Every converted amount goes through here and is rounded at once to the decimals its field is
    // to hold.
    double conv(double amount, int decimals) const { return text::round(amount / rate, decimals); }
    void step(const char* text) { c.window_->progress(++done, count, text); }

    void convert_document()
    {
        table& t = c.s_.select(c.alias_);
        // Without this, rows hidden by the view filter would keep their old amounts. The order
        // `zp1` keeps the rows of one part together, so each walk can stop at the first row of
        // another part.
        t.clear_filter();
        t.set_order("zp1");
        count = 0;
        // This first walk only counts, so that the progress display knows its total.
        for (t.seek(value("23"), {.near = true}); !t.eof() && part(t) == "23"; t.skip(1))
            ++count;
        done = 0;
        for (t.seek(value("23"), {.near = true}); !t.eof() && part(t) == "23"; t.skip(1)) {
            step("Omrekenen bedragen in de calculatie");
            convert_row(t);
            if (currency_unit(trimmed_text(t, "eenheid")))
                t.set("eenheid", std::string(to_euro ? "EUR" : "gld"));
        }
        // In part 80 only the first line of an entry has its price converted. These rows are not
        // in the progress count.
        for (t.seek(value("80"), {.near = true}); !t.eof() && part(t) == "80"; t.skip(1))
            if (regelnr(t) == 1 && document_price(t) != 0)
                set_document_price(t, conv(document_price(t), r));
    }

    // Three kinds of row hold amounts: the head row of a six-character item, the head of a work
    // package and the first line of a build-up element. Other rows return unchanged.
    void convert_row(table& t)
    {
        const std::string item = item_of(t);
        if (regelnr(t) == 0 && text::substr(text::padr(indicatief(t), 6), 6, 1) != " ") {
            convert_head(t, item);
            // Read after convert_head, so for a money item this is the converted quantity.
            const double q = numeric(t, "hoeveelhd");
            // The item's first text line carries its quantity.
            const xbase::position_guard keep(t);
            // The step to the next row is undone by the guard on return; otherwise the loop in
            // convert_document would pass over that row.
            t.skip(1);
            if (!t.eof() && item_of(t) == item && regelnr(t) == 1 && position(t) == "00")
                t.set("hoeveelhd", q);
            return;
        }
        if (position(t) != "CC" || regelnr(t) != 1) return;
        // A package head has only its total converted; the lines below it are converted on their
        // own.
        if (trimmed_text(t, "aard_regel") == "W") {
            if (numeric(t, "calcbedrag") != 0)
                t.set("calcbedrag", conv(numeric(t, "calcbedrag"), 2));
            return;
        }
        const std::string tekst = t.get("tekst").as_string();
        // Characters 36 to 43 of the text hold an amount in whole cents. Going to euros, 10000 is
        // read as 100.00, becomes 45.38 and is written back as 4538, right-aligned in eight
        // characters. A blank stretch stays blank.
        const std::string stored = text::substr(tekst, 36, 8);
        if (!text::alltrim(stored).empty()) {
            const double cents = text::round(conv(text::val(stored) / 100, 2) * 100, 0);
            t.set("tekst", text::stuff(text::padr(tekst, 43), 36, 8, text::str(cents, 8, 0)));
        }
        if (t.has_field("rrbedrag") && numeric(t, "rrbedrag") != 0)
            t.set("rrbedrag", conv(numeric(t, "rrbedrag"), 2));
        // Surcharge elements hold a percentage with unit price 1.
        if (trimmed_text(t, "aard_regel") != "O" && numeric(t, "prijs") != 0)
            t.set("prijs", conv(numeric(t, "prijs"), r));
    }

    void convert_head(table& t, const std::string& item)
    {
        const double q = numeric(t, "hoeveelhd");
        // `insbedrag` has more decimals than `calcbedrag`, so it is the better source. A column
        // that run has just added is still empty and must not be read as the amount.
        const double before = had_insbedrag ? numeric(t, "insbedrag") : 0;
        // Items starting with 95 have amount and quantity converted separately, both to two
        // decimals. With quantity 0 they follow the general path below.
        if (item.starts_with("95") && q != 0) {
            const double amount =
                conv(had_insbedrag ? before : numeric(t, "calcbedrag") + nudge, 2);
            t.set("calcbedrag", amount);
            t.set("hoeveelhd", conv(q, 2));
            return;
        }
        // From `insbedrag` five decimals are kept, otherwise as many as the unit prices have in
        // this pass.
        double amount =
            had_insbedrag ? conv(before, 5) : conv(numeric(t, "calcbedrag") + nudge, r);
        // For a money item the quantity itself is the amount. Both a currency unit and an item
        // number starting with 9 make it one.
        const bool money = currency_unit(trimmed_text(t, "eenheid")) || item.starts_with("9");
        // The amount is worked out again from the rounded unit price, so that quantity times price
        // matches it. With two decimals, 3 units for 100.00 guilders give 45.38, a price of 15.13
        // and so an amount of 45.39. The cent gained here is left for rounding_difference.
        if (!currency_unit(trimmed_text(t, "eenheid")) && q != 0) {
            const double unit = text::round(amount / q, r);
            amount = text::round(q * unit, r);
            t.set("prijs", unit);
        } else if (!money && numeric(t, "prijs") != 0) {
            // Without a quantity there is nothing to divide by, so the price is converted
            // directly.
            t.set("prijs", conv(numeric(t, "prijs"), r));
        }
        t.set("calcbedrag", amount);
        // The amount column shows `insbedrag` while the table has it.
        if (t.has_field("insbedrag")) t.set("insbedrag", text::round(amount, money ? 2 : 5));
        if (money && q != 0) {
            // Converted with or without an administration table, so that only rounding is
            // left for the difference item.
            const double converted = conv(q, 2);
            // Replaces the amount set above: quantity and amount of a money item must be the same
            // figure.
            t.set("hoeveelhd", converted);
            t.set("calcbedrag", converted);
        }
    }

    // The administration's amounts and quantities take five decimals, losing no position
    // before the decimal point.
    void widen_administration()
    {
        // The structure can only be changed while the table is open exclusively. The pointer is
        // renewed because later steps must work on the reopened table.
        table& a = document::reopen_exclusively(c.s_, admi_alias);
        admi = &a;
        for (const char* name : {"totaal", "hoeveelhd"}) {
            const int i = a.field_index(name);
            if (i < 0 || a.field(i).decimals >= 5) continue;
            xbase::field_def f = a.field(i);
            // The whole part counts the decimal point too. A `totaal` of width 12 with 2 decimals
            // has 10 of these positions and becomes 15 wide with 5 decimals; a `hoeveelhd` of
            // width 10 with 2 decimals becomes 13 wide. Neither goes beyond 20.
            const int whole = f.width - f.decimals;
            f.width = std::min(20, std::string_view(name) == "totaal" ? std::max(12, whole + 5)
                                                                      : f.width + 3);
            f.decimals = 5;
            a.alter_field(name, f);
        }
    }

    // Looks up the item's head row in the document, either the original or the variation as asked,
    // and applies the same test as convert_head. An item without such a row counts as not money.
    bool money_item(table& doc, const std::string& post, bool variation)
    {
        // The search changes filter, order and record of the document table; the guard keeps the
        // caller from noticing.
        const xbase::position_guard keep(doc);
        doc.clear_filter();
        doc.set_order("zp1");
        for (doc.seek(value("23" + post)); !doc.eof() && item_of(doc) == post; doc.skip(1))
            if (regelnr(doc) == 0 && position(doc) == "00" && is_variation(doc) == variation)
                return currency_unit(trimmed_text(doc, "eenheid")) || post.starts_with("9");
        return false;
    }

    void convert_administration()
    {
        table& a = *admi;
        table& doc = c.s_.get(c.alias_);
        const xbase::position_guard keep(a);
        a.clear_filter();
        // With no index order the walk follows the record numbers, so writing to a record cannot
        // move it within the walk.
        a.set_order("");
        count = a.reccount();
        done = 0;
        for (a.go_top(); !a.eof(); a.skip(1)) {
            step("Omrekenen bedragen in de administratie");
            const std::string post = trimmed_text(a, "post");
            const bool dated = !a.get("datum").as_date().empty();
            const double totaal = numeric(a, "totaal"), q = numeric(a, "hoeveelhd");
            // What a record's figures mean follows from its `post` and from whether it has a date.
            // This one has neither and holds just a total, which keeps five decimals.
            if (!dated && post.empty()) {
                if (totaal != 0) a.set("totaal", conv(totaal, 5));
            } else if (text::len(post) == 6 && text::val(post) > 0 && post.ends_with("0")) {
                const std::string w = trimmed_text(a, "wijziging");
                const bool money = money_item(doc, post, !w.empty() && w != "0");
                if (!dated) {
                    // On an undated item record the quantity is converted for every unit; the
                    // total is converted only for a money item.
                    a.set("hoeveelhd", conv(q, 5));
                    if (money) a.set("totaal", conv(totaal, 2));
                } else if (money) {
                    // A dated record has one figure converted: the total, or the quantity if the
                    // total is 0. For an item that is not money both stay as they are.
                    if (totaal != 0)
                        a.set("totaal", conv(totaal, 2));
                    else if (q != 0)
                        a.set("hoeveelhd", conv(q, 2));
                }
            } else if (text::len(post) == 4 && text::val(post) > 0) {
                convert_period(a);
            } else if (post.starts_with("D") && totaal != 0) {
                a.set("totaal", conv(totaal, 5));
            }
        }
    }

    // A billing period keeps its old amounts in `bouwstof`; `opmerking` holds amounts of
    // fifteen characters each.
    void convert_period(table& a)
    {
        const std::string notes = a.get("opmerking").as_string();
        if (text::alltrim(notes).empty()) return;
        // The old text is saved first, before `opmerking` is overwritten below. A period without
        // notes has already returned and keeps its `bouwstof`.
        a.set("bouwstof", notes);
        std::string out;
        for (long at = 1; at <= static_cast<long>(text::len(notes)); at += 15) {
            const std::string piece = text::substr(notes, at, 15);
            const std::string trimmed = text::alltrim(piece);
            // Only a full slot holding nothing but digits, points and minus signs is converted.
            // Blank slots, words and a short last piece are copied as they are, so the later slots
            // keep their place. Going to euros, 1000.00 becomes 453.78, again fifteen characters
            // wide.
            const bool number = text::len(piece) == 15 && !trimmed.empty() &&
                                trimmed.find_first_not_of("-0123456789.") == std::string::npos;
            out += number ? text::str(conv(text::val(trimmed), 2), 15, 2) : piece;
        }
        a.set("opmerking", out);
    }

    void rounding_difference(double old_total)
    {
        // The old total converted in one go is the target; the sum of the separately rounded rows
        // may miss it. With 1000.00 guilders the target is 453.78, so rows adding up to 453.80
        // give a difference of -0.02. The totals must have been recalculated before this.
        const double difference =
            text::round(text::round(old_total / rate, 2) - (c.l_.s_totaal + c.l_.s_subtot), 2);
        // Compared in whole cents, so that a floating-point remainder does not create an item.
        if (std::llround(difference * 100) == 0) return;
        table& t = c.s_.select(c.alias_);
        t.clear_filter();
        t.set_order("zp1");
        std::string number;
        // Takes the first number in this range, in steps of ten, that the document does not use
        // yet. An earlier conversion may have left a difference item here.
        for (int n = 910010; n < 919990; n += 10) {
            number = std::to_string(n);
            if (!t.seek(value("23" + number))) break;
        }
        const std::string caption = to_euro ? "Afrondingsverschillen omzetting gulden-euro"
                                            : "Afrondingsverschillen omzetting euro-gulden";
        // The text line is added first, then the head row. With price 1 the quantity is the
        // difference itself, and only the head row carries it as an amount.
        for (int line : {1, 0}) {
            t.append_blank();
            t.set("bestekdeel", std::string("23"));
            t.set("indicatief", number + "00");
            t.set("regelnr", line);
            t.set("hoofdcode", std::string("999999"));
            t.set("aard_regel", std::string("9"));
            t.set("tekst", caption + text::space(30));
            set_if(t, "tekstrtf", caption);
            t.set("hoeveelhd", difference);
            t.set("prijs", 1.0);
            if (line == 0) {
                t.set("calcbedrag", difference);
                // Without an administration table run drops this column again, so there is no need
                // to fill it.
                if (admi) set_if(t, "insbedrag", difference);
            }
        }
        // The new item must be in the totals before the pass goes on.
        c.recalcall();
    }

    void set_currency()
    {
        locals& l = c.l_;
        l.valuta_short = to_euro ? "EUR" : "gld";
        l.valuta_long = to_euro ? "euro" : "gulden";
        l.valuta_sign = to_euro ? "EUR" : "f";
        l.valuta_decimals = 2;
        // The amounts are now stored in the new currency itself, so the exchange rate goes back to
        // 1.
        l.valuta_koers = 1.00;
        l.calcineuro = 0;
    }

    void run()
    {
        // The old total must be up to date before any row changes, as rounding_difference measures
        // against it.
        c.recalcall();
        const double old_total = c.l_.s_totaal + c.l_.s_subtot;
        table* t = &c.s_.select(c.alias_);
        // Must be asked before the column is added below, or a new empty column would pass for an
        // old one.
        had_insbedrag = t->has_field("insbedrag");
        if (!had_insbedrag) {
            t = &document::reopen_exclusively(c.s_, c.alias_);
            t->add_field({"insbedrag", xbase::field_type::numeric, 12, 5});
        }
        // Set before the first row is converted, because convert_document already rounds with it.
        r = admi ? 5 : 2;
        convert_document();
        if (admi) {
            // Widening comes first: an amount with five decimals would not fit the old fields.
            widen_administration();
            convert_administration();
        }
        c.l_.prijs_decimals = admi ? 5 : 2;
        // Gives the total of the converted rows, which rounding_difference then compares with the
        // old one.
        c.recalcall();
        rounding_difference(old_total);
        set_currency();
        t = &c.s_.select(c.alias_);
        // With an administration table the column stays, even if this pass added it.
        if (!admi && t->has_field("insbedrag")) {
            t = &document::reopen_exclusively(c.s_, c.alias_);
            t->drop_field("insbedrag");
        }
        t->set_order("zp1");
        c.recalcall();
    }
};

bool calc::euroconversie(bool naar_euro)
{
    const std::string title =
        naar_euro ? "Omrekenen bestek naar euro's" : "Omrekenen bestek naar guldens?";
    const std::string question =
        std::string(naar_euro ? "Werkelijk alle bedragen omrekenen naar euro's?"
                              : "Werkelijk alle bedragen omrekenen naar guldens?") +
        "\r\nU kunt deze wijzigingen niet ongedaan maken!";
    // With no document open, or when the user says no, nothing has been touched yet.
    if (!s_.used(alias_) || !window_->ask_yes_no(question, title)) return false;
    currency_pass pass{*this, naar_euro, naar_euro ? guilders_per_euro : euros_per_guilder};
    pass.admi_alias = alias_ + "admi";
    // Null when the document has no administration table open; the pass then converts the document
    // alone.
    pass.admi = s_.find(pass.admi_alias);
    // A shared document table is opened again during the pass: the view filter held by the
    // closed one is made anew on it afterwards.
    const bool reopens = s_.get(alias_).mode() != xbase::open_mode::exclusive;
    {
        // The inner block ends the guard's work before the view filter is made anew; the other way
        // round, the guard could put its older state over that filter.
        xbase::position_guard keep(s_, {alias_, pass.admi_alias});
        table& doc = s_.select(alias_);
        // The images must be taken before the pass starts, because run changes structure, rows and
        // settings from its first steps on.
        const table_image document_before(doc);
        std::optional<table_image> admi_before;
        if (pass.admi) admi_before.emplace(*pass.admi);
        const settings_image settings_before(l_);
        window_->set_busy(true);
        try {
            pass.run();
        } catch (const std::exception& e) {
            window_->progress_done();
            window_->set_busy(false);
            std::string outcome = "Het bestek is teruggezet zoals het was.";
            try {
                // The tables are looked up by alias again, because the pass may have closed and
                // reopened them; `doc` may no longer be the open table.
                document_before.put_back(s_.get(alias_));
                if (admi_before) admi_before->put_back(s_.get(pass.admi_alias));
                settings_before.put_back(l_);
            } catch (const std::exception&) {
                // Putting back can fail as well, for instance on the same storage error. The user
                // is then told to close without saving.
                outcome = "Het bestek kon niet worden teruggezet; sluit het zonder op te slaan.";
            }
            // Restored by hand here, since the guard's own end would come only after the filter
            // and the repaint below.
            keep.restore();
            if (reopens) window_->scope();
            window_->repaint();
            window_->inform("Het omrekenen van de bedragen is mislukt: " + std::string(e.what()) +
                                "\r\n" + outcome,
                            title, 48);
            return false;
        }
        window_->progress_done();
        window_->set_busy(false);
    }
    if (reopens) window_->scope();
    // An earlier step undone now would bring back amounts of the other currency.
    window_->forget_undo();
    window_->set_changed();
    window_->repaint();
    window_->refresh_toolbar();
    window_->inform(std::string("Alle bedragen zijn geconverteerd naar ") +
                        (naar_euro ? "Euro's" : "Guldens") +
                        ".\r\nHet is aan te raden dit bestek onder een andere naam op te slaan",
                    title, 64);
    window_->status("Klaar met omrekenen bedragen");
    return true;
}

} // namespace tarnok
