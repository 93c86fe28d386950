// `calc_tarieven`: the tariffs the calculation lines use, priced at the current tariffs,
// in one of the breakdowns of `c_tariefuitdraai`. The scratch and print tables are kept
// in memory, so no table of the program is touched.

#include "document/calc_interface.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "print/layouts/tariff_lines.h"
#include "reports/bestek/bestek_builder_p.h"
#include "reports/bestek/calc_report.h"
#include "reports/bestek/calc_report_p.h"
#include "reports/bestek/calc_tariff_overview_p.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

namespace tarnok {

namespace {

using K = tariff_key;

// Appends the common tail of a key: number, description unless lines are grouped by number alone,
// and price. Because the price stays in the key, one tariff used at two prices gives two rows, and
// a row's price holds for all the lines merged into it.
void described(K& k, const tariff_line& l, bool by_number)
{
    k.emplace_back(l.nummer);
    if (!by_number) k.emplace_back(l.omschrijf);
    k.emplace_back(l.prijs);
}

// One function per leading member: the member sorts first, so rows with the same value stand
// together and print() can open a heading when it changes.
template <auto member> K keyed(const tariff_line& l, bool by_number)
{
    K k{l.*member};
    described(k, l, by_number);
    return k;
}

// Without a leading member the rows run by tariff number, which suits a breakdown that has no
// headings.
K by_tariff(const tariff_line& l, bool by_number)
{
    K k;
    described(k, l, by_number);
    return k;
}

K by_vat(const tariff_line& l, bool by_number)
{
    // The code is an int while key elements are doubles or strings, hence the explicit conversion.
    K k{double(l.btw_code)};
    described(k, l, by_number);
    return k;
}

// The item number comes last, so the items that use one tariff at one price follow each other and
// can be listed below that tariff.
K by_item(const tariff_line& l, bool by_number)
{
    K k;
    described(k, l, by_number);
    k.emplace_back(l.postnr);
    return k;
}

// The supplier stands before description and price, so the same tariff from two suppliers stays
// two rows within its chapter.
K by_chapter(const tariff_line& l, bool by_number)
{
    K k{l.chapter, l.nummer, l.levnr};
    if (!by_number) k.emplace_back(l.omschrijf);
    k.emplace_back(l.prijs);
    return k;
}

// Neither tariff nor price is in this key, so one group mixes lines of different prices. Its
// amount cannot be quantity times price; grouped() adds the line amounts for it instead.
K by_work_kind(const tariff_line& l, bool)
{
    return {l.werksoort, l.type};
}

// The same coarse key with the cost type as second level, so its amounts are summed per line as
// well.
K by_work_kind_cost(const tariff_line& l, bool)
{
    return {l.werksoort, l.kostentype};
}

K by_discipline(const tariff_line& l, bool by_number)
{
    K k{l.sapdisp, l.nummer};
    if (!by_number) k.emplace_back(l.omschrijf);
    // The amount without surcharge takes the place of the price, since that is the figure
    // by_discipline() prints on the row. grouped() must have filled it before this key is built.
    k.emplace_back(l.bedragex);
    return k;
}

// The second level is read from `type`; for the codes ending in 2, grouped() has copied the cost
// type into that member beforehand.
K by_work_and_kind(const tariff_line& l, bool by_number)
{
    K k{l.werksoort, l.type};
    described(k, l, by_number);
    return k;
}

// One selectable breakdown. A null `key` means that no grouped rows exist and the printing works
// from the document itself.
struct breakdown
{
    const char* code;
    const char* title;
    K (*key)(const tariff_line&, bool);
};

// The breakdowns.
const breakdown* breakdown_of(const std::string& code)
{
    // The table is static, so the pointer returned stays valid for the whole run. Several codes
    // share a title or a key function; the code itself then steers the differences in grouped()
    // and print().
    static const breakdown all[] = {
        {"totalen", "Overzicht totalen per tarief", by_tariff},
        {"totalenuitgebreid", "Overzicht totalen per tarief", nullptr},
        {"bestekspost", "Overzicht tarieven uitgesplitst naar bestekspost", by_item},
        {"hoofdstuk", "Overzicht tarieven uitgesplitst naar hoofdstuk", by_chapter},
        {"tariefsoort", "Overzicht tarieven uitgesplitst naar tariefsoort",
         keyed<&tariff_line::type>},
        {"tariefsoortxcalc", "Overzicht tarieven uitgesplitst naar tariefsoort",
         keyed<&tariff_line::type>},
        {"kostentype", "Overzicht tarieven uitgesplitst naar kostentype",
         keyed<&tariff_line::kostentype>},
        {"prijsindex", "Overzicht tarieven uitgesplitst naar prijsindex",
         keyed<&tariff_line::prijsindex>},
        {"werksoortzonder", "Overzicht tarieven uitgesplitst naar werksoort", by_work_kind},
        {"werksoortzonder2", "Overzicht tarieven uitgesplitst naar werksoort", by_work_kind_cost},
        {"calculatiesetmet", "Overzicht tarieven uitgesplitst naar calculatieset",
         keyed<&tariff_line::calcset>},
        {"calculatiesetzonder", "Overzicht tarieven uitgesplitst naar calculatieset",
         keyed<&tariff_line::calcset>},
        {"leverancier", "Overzicht tarieven uitgesplitst naar leverancier",
         keyed<&tariff_line::levnr>},
        {"btw", "Overzicht tarieven uitgesplitst naar btw", by_vat},
        {"discipline", "Overzicht tarieven uitgesplitst naar discipline",
         keyed<&tariff_line::sapdisp>},
        {"werksoortmet", "Overzicht tarieven uitgesplitst naar werksoort", by_work_and_kind},
        {"werksoortmet2", "Overzicht tarieven uitgesplitst naar werksoort", by_work_and_kind},
        {"werksoortuitgebreid", "Overzicht tarieven uitgesplitst naar werksoort",
         by_work_and_kind},
        {"werksoortuitgebreid2", "Overzicht tarieven uitgesplitst naar werksoort",
         by_work_and_kind},
        {"activiteit", "Rapportage uitgesplitst naar activiteit ", keyed<&tariff_line::sapactiv>},
        {"materialen", "Rapportage uitgeslitst in materialen, diensten en uren ", by_discipline},
    };
    for (const breakdown& b : all)
        if (code == b.code) return &b;
    // An unknown code leads to an empty title and no rows; print() then stops after its opening
    // calls.
    return nullptr;
}

// `geentoeslagen` off on every way out of the builder.
struct surcharges_back_on
{
    calc_interface& engine;
    // Sets the flag to false rather than to its earlier value, so a flag that was on before the
    // report does not come back on.
    ~surcharges_back_on() { engine.geentoeslagen = false; }
};

// Shared filter of base_selection(), items() and chapters(), so these breakdowns start from the
// same lines. extended() repeats the test without the limit on `regelnr` when it looks for the
// users of a tariff.
bool calculation_line(const print_row& p)
{
    return p.bestekdeel == "23" && position(p) == "CC" && p.regelnr <= 1 && p.aard_regel != "W";
}

// One run of the report. The constructor copies the settings, run() collects and prices the rows
// and then prints them. The job, its options and the engine are held by reference and must outlive
// the object; the document copy and the table position are held by the object itself.
class tariff_overview
{
public:
    tariff_overview(print_job& job)
        : job_(job), o_(job.options), r_(job.raw), s_(job.printcontrol), engine_(engine_of(job))
    {
        // Without a host or its locals the figures come from the document values, and what only
        // the locals know falls back: no automatic tariffs, a subtotal of 0 and calculation set 0.
        const locals* l = job.host ? job.host->print_locals() : nullptr;
        const print_document_values v = job.document_values();
        levels_ = l ? l->level : v.level;
        automatic_ = l && l->s_tari_aut;
        subtotal_ = l ? l->s_totaal : 0;
        erp_ = v.issap;
        external_numbers_ = v.extelementnr;
        by_supplier_ = v.levprijzen;
        decimals_ = v.prijs_decimals;
        units_ = l ? l->opslagen : v.opslagen;
        data_ = job.host ? job.host->print_master_data() : nullptr;
        // Stays null without master data. Code that reads this table checks it first, or runs only
        // after element() has returned true.
        tari_ = data_ ? data_->master_table("tari") : nullptr;
        code_ = o_.c_tariefuitdraai;
        calcset_ = l ? l->calcset : 0;
        by_number_ = o_.c_groeperenopnummer == 1;
    }

    // `unit` counts from 1; 0 takes the whole document. The result is false only when a unit was
    // asked for and none of its lines remain, and that is decided before a title is set or a line
    // printed. The item, chapter and extended breakdowns do not select by unit.
    bool run(int unit)
    {
        unit_ = unit;
        // Stands before the first change of the flag, so the early return below also passes
        // through its destructor.
        const surcharges_back_on guard{engine_};
        engine_.berekenkramelopslagen(true, "", true);
        // The engine has just worked out the units' base amounts: the copy taken when the
        // report was made holds the figures of before.
        if (const locals* l = job_.host ? job_.host->print_locals() : nullptr) units_ = l->opslagen;
        r_.fold_mode = "CALC";
        r_.fold_all = 3;
        r_.reportdeel = "tarieven";
        // With the flag on, looked_up() leaves the line's two percentages out of the price.
        if (o_.c_tariefgeenopslagen == 1) engine_.geentoeslagen = true;
        doc_ = read_document(job_);
        // Must precede the first price lookup, and all of those follow in the branches below.
        past_the_end();
        const breakdown* b = breakdown_of(code_);
        std::vector<tariff_line> rows;
        // Items and chapters collect and price their own lines. The extended totals leave `rows`
        // empty, because extended() reads the document copy while printing.
        if (code_ == "bestekspost")
            rows = items();
        else if (code_ == "hoofdstuk")
            rows = chapters();
        else if (code_ != "totalenuitgebreid") {
            std::vector<tariff_line> lines = base_selection();
            if (unit > 0 && !only_unit(lines, unit)) return false;
            // The order is fixed: normalising drops the lines of other calculation sets before
            // they are priced, and grouping needs the final prices because they are part of the
            // keys.
            normalise(lines);
            price(lines);
            rows = grouped(lines, b);
        }
        std::string title = b ? b->title : "";
        // The unit number is checked against the refreshed list, since it serves as an index one
        // higher than the array's.
        if (unit > 0 && unit <= int(units_.size())) title += text::rtrim(units_[unit - 1][1]);
        o_.c_kop = title;
        print(rows, b);
        // extended() fills these rows for the layout; they are emptied so that nothing of this
        // report stays behind in the job.
        job_.rawtemp.rows.clear();
        return true;
    }

private:
    // The lookup reads no current line: the document table stands past its end.
    void past_the_end()
    {
        xbase::session* s = job_.host ? job_.host->document_session() : nullptr;
        const std::string alias = job_.host ? job_.host->document_alias() : std::string();
        if (!s || alias.empty() || !s->used(alias)) return;
        // The guard is taken before the table moves and is kept in a member, so the position is
        // held for the whole report and not just for this function.
        keep_ = std::make_unique<xbase::position_guard>(
            *s, std::initializer_list<std::string_view>{alias});
        xbase::table& t = s->select(alias);
        t.go_bottom();
        // On an empty table the end is already reached after go_bottom(), and a further skip is
        // left out.
        if (!t.eof()) t.skip();
    }

    // Copies one document row to a scratch line. The description is the plain text of the RTF, cut
    // to 50 characters, and it can be part of the grouping key, so texts that differ only beyond
    // that point fall together.
    tariff_line line_of(const bestek_copy_row& c) const
    {
        const print_row& p = c.p;
        tariff_line l;
        l.nummer = p.hoofdcode;
        l.omschrijf = text::left(rtf::rtf2tekst(p.tekstrtf), 50);
        // Two quantities start equal: `hoeveelhd` is the one printed, `hoevlevel0` the one amounts
        // are computed from. Items and chapters set only the second to 0 for deeper lines, so
        // those show a quantity without counting in the amount.
        l.hoeveelhd = l.hoevlevel0 = p.hoeveelhd;
        l.aard_regel = p.aard_regel;
        l.eenheid = p.eenheid;
        l.werksoort = p.werksoort;
        l.calcset = p.calcset;
        l.nivo = c.nivo;
        l.levnr = c.levnr;
        l.perc1 = p.perc1;
        l.perc2 = p.perc2;
        // `bedragex` starts as the stored price and keeps it while price() changes `prijs`, so
        // grouped() can still use it as the starting point of a second lookup.
        l.prijs = l.bedragex = p.prijs;
        l.prijsindex = c.prijsindex;
        l.kostentype = c.kostentype;
        l.type = c.tsoort;
        l.level = levels_ ? p.level : 0;
        // Without this setting the members below keep their defaults, which is why only_unit()
        // refuses to select by unit in that case.
        if (erp_) {
            l.indicatief = p.indicatief;
            l.sapbo = c.sapbo;
            l.sapdisp = c.sapdisp;
            l.sapactiv = c.sapactiv;
            l.sapqual = c.sapqual;
        }
        return l;
    }

    // The lines to price, without those built up of deeper lines, whose amount would otherwise
    // count twice. With levels 0, 1, 1, 0 in one item the first line is marked and the other three
    // remain.
    std::vector<tariff_line> base_selection() const
    {
        std::vector<tariff_line> out;
        std::vector<bool> composite(doc_.rows.size(), false);
        if (!erp_ && levels_) {
            // A line whose next row of the part lies deeper is built up of the rows below.
            // The main order sorts an item's lines by code, so they are taken in their
            // tree order (the sequence number) first.
            std::vector<std::size_t> order(doc_.rows.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            const auto line_of_item = [&](std::size_t i) {
                const print_row& p = doc_.rows[i].p;
                return p.bestekdeel == "23" && position(p) == "CC";
            };
            // Splits the rows into runs: consecutive calculation rows of one item form a run and
            // are sorted by sequence number and line number. Any other row is a run of its own and
            // keeps its place, so items never mix.
            for (std::size_t first = 0; first < order.size();) {
                std::size_t end = first + 1;
                if (line_of_item(first))
                    while (end < order.size() && line_of_item(end) &&
                           doc_.rows[end].p.indicatief == doc_.rows[first].p.indicatief)
                        ++end;
                std::stable_sort(order.begin() + long(first), order.begin() + long(end),
                                 [&](std::size_t a, std::size_t b) {
                                     return std::pair{doc_.rows[a].volgnr, doc_.rows[a].p.regelnr} <
                                            std::pair{doc_.rows[b].volgnr, doc_.rows[b].p.regelnr};
                                 });
                first = end;
            }
            // The row count serves as "no previous line", since no index can reach it.
            std::size_t previous = doc_.rows.size();
            for (const std::size_t i : order) {
                const print_row& p = doc_.rows[i].p;
                if (p.bestekdeel != "23") continue;
                // Only the directly preceding line is compared. Levels 0, 1, 2 mark the first line
                // when the second is seen, and the second when the third is seen, so the deepest
                // line alone remains.
                if (previous < doc_.rows.size() && doc_.rows[previous].p.level < p.level)
                    composite[previous] = true;
                // A row of the same part that is not a calculation line breaks the chain, so the
                // last line of one item is never taken as the parent of the next item's first.
                // Rows of other parts are skipped above and do not break it.
                previous = position(p) == "CC" ? i : doc_.rows.size();
            }
        }
        // Goes through the rows in document order and not in the tree order used above, because
        // group_tariff_lines() takes a group's details from its last line in the order given here.
        for (std::size_t i = 0; i < doc_.rows.size(); ++i)
            if (calculation_line(doc_.rows[i].p) && !composite[i])
                out.push_back(line_of(doc_.rows[i]));
        return out;
    }

    // The unit's items, judged by their head rows; false when none of the lines remain.
    bool only_unit(std::vector<tariff_line>& lines, int unit) const
    {
        if (!erp_ || unit > int(units_.size())) {
            lines.clear();
            return false;
        }
        const std::string code = text::rtrim(units_[unit - 1][0]);
        // Collects the items that belong to another unit instead of those of this one. A line
        // whose item has no qualifying head row is therefore kept.
        std::vector<std::string> others;
        for (const bestek_copy_row& c : doc_.rows)
            if (c.p.bestekdeel == "23" && c.p.regelnr == 0 && position(c.p) == "00" &&
                !sixth(c.p).empty() && c.sapbo != code)
                others.push_back(item_number(c.p));
        std::erase_if(lines, [&](const tariff_line& l) {
            return std::find(others.begin(), others.end(), text::left(l.indicatief, 6)) !=
                   others.end();
        });
        return !lines.empty();
    }

    void other_sets_out(std::vector<tariff_line>& lines) const
    {
        // 9999 stands for all calculation sets.
        if (o_.c_tariefcalcset == 9999) return;
        std::erase_if(lines, [&](const tariff_line& l) { return l.calcset != o_.c_tariefcalcset; });
    }

    // Brings odd values to one form before grouping, since keys compare exactly: price indexes -3
    // and -1 would otherwise form two groups.
    void normalise(std::vector<tariff_line>& lines) const
    {
        for (tariff_line& l : lines) {
            if (l.prijsindex < 0) l.prijsindex = -1;
            // 9 lies outside the named types 1 to 5, so cost_type() gives it an empty label, and
            // it sorts behind them.
            if (l.kostentype < 1) l.kostentype = 9;
        }
        other_sets_out(lines);
    }

    // A field of the element `element` found; 0 where the table lacks it.
    double of_element(const char* field) const
    {
        return tari_->has_field(field) ? tari_->get(field).as_number() : 0;
    }

    // On success the tariff table stands on the element found, and of_element() reads from that
    // record. The two pointers are tested first, so a true result also means that the table
    // exists.
    bool element(const tariff_line& l) const
    {
        return data_ && tari_ && data_->zoekelement(l.calcset, l.nivo, text::rtrim(l.nummer));
    }

    // `gettariefbedrag` for the scratch row `l` from `start`; a fresh result per lookup,
    // so no unit of an earlier line carries over.
    double looked_up(tariff_line& l, double start)
    {
        tariff_query q;
        q.calcset = l.calcset;
        q.number = text::rtrim(l.nummer);
        q.level = l.nivo;
        q.supplier = l.levnr;
        // The starting price is passed separately from the line's own, so a line can be looked up
        // from `bedragex` without touching `prijs`.
        q.fallback = start;
        tariff_results found;
        double p = engine_.gettariefbedrag2(&q, &found);
        // The percentages follow each other and are not added: 100 with 10% and 5% becomes 115.50,
        // not 115.00. The rounding to the price decimals belongs to the same step, so with the
        // flag on the engine's price is returned unrounded.
        if (!engine_.geentoeslagen)
            p = text::round(p * (1 + l.perc1 / 100) * (1 + l.perc2 / 100), decimals_);
        // Only option 2 takes over the unit found, and an empty one never overwrites the unit of
        // the line.
        if (o_.c_tariefeenheden == 2 && !found.eenheid.empty()) l.eenheid = found.eenheid;
        return p;
    }

    // Fills the final price. Looked-up lines also get their VAT code, and their tariff kind when
    // they have none of their own. The lines of the other branch keep the stored price, to which
    // only the percentages are applied.
    void price(std::vector<tariff_line>& lines)
    {
        if (automatic_ || !erp_) {
            for (tariff_line& l : lines) {
                // Both fields are read before looked_up() is called, while the table still stands
                // on the element that was just found.
                if (element(l)) {
                    l.btw_code = int(of_element("btw_code"));
                    if (l.type < 1) l.type = of_element("type");
                }
                l.prijs = looked_up(l, l.prijs);
            }
            for (tariff_line& l : lines)
                if (l.type < 1) l.type = 1000;
            return;
        }
        for (tariff_line& l : lines)
            l.prijs = text::round(l.prijs * (1 + l.perc1 / 100) * (1 + l.perc2 / 100), decimals_);
    }

    // Derives the kind from the first letter of the number, ignoring leading blanks and case:
    // "M12" gives 2, while "12" and an empty number give 4.
    static double xcalc_kind(const std::string& number)
    {
        const std::string first = text::lower(text::left(text::ltrim(number), 1));
        if (first == "a") return 1;
        if (first == "m") return 2;
        if (first == "l" || first == "k") return 3;
        if (first == "d") return 5;
        return 4;
    }

    // Turns priced lines into the rows to print, with their amounts. It changes `lines` on the
    // way: members that take part in a key are rewritten first, because the key functions read
    // them from the line.
    std::vector<tariff_line> grouped(std::vector<tariff_line>& lines, const breakdown* b)
    {
        if (!b || !b->key) return {};
        if (code_ == "tariefsoortxcalc")
            for (tariff_line& l : lines)
                l.type = xcalc_kind(l.nummer);
        if (code_ == "werksoortmet2" || code_ == "werksoortuitgebreid2")
            for (tariff_line& l : lines)
                l.type = l.kostentype;
        if (code_ == "materialen")
            for (tariff_line& l : lines) {
                // A line without surcharge gets its full price here, so its two amounts are equal
                // and it adds nothing to the difference that by_discipline() prints as surcharge.
                if (!surcharged(l)) {
                    l.bedragex = l.prijs;
                    continue;
                }
                engine_.geentoeslagen = true;
                l.bedragex = looked_up(l, l.bedragex);
                // The flag goes off again after each line, also when run() had turned it on for
                // the whole report. No price lookup of this class follows after this point.
                engine_.geentoeslagen = false;
            }
        // These layouts show both prices on each row, so all lines get one without surcharge,
        // whatever their qualifier.
        if (extended_work_kinds())
            for (tariff_line& l : lines) {
                engine_.geentoeslagen = true;
                l.bedragex = looked_up(l, l.bedragex);
                engine_.geentoeslagen = false;
            }
        if (code_ == "werksoortzonder" || code_ == "werksoortzonder2") {
            // The group's amount adds the lines' rounded amounts.
            std::map<K, double> sums;
            for (const tariff_line& l : lines)
                sums[b->key(l, by_number_)] += text::round(l.prijs * l.hoevlevel0, 2);
            std::vector<tariff_line> rows = group_tariff_lines(lines, b->key, by_number_);
            // A group row is a copy of one of its lines with only the quantities replaced, so its
            // key equals that of its lines and the sum is found.
            for (tariff_line& r : rows)
                r.totaal = sums[b->key(r, by_number_)];
            return rows;
        }
        std::vector<tariff_line> rows = group_tariff_lines(lines, b->key, by_number_);
        for (tariff_line& r : rows) {
            // The price is cleared after grouping and before the amounts: lines at different
            // prices stay separate rows, and their amount becomes 0.
            if (code_ == "calculatiesetzonder") r.prijs = 0;
            r.totaal = text::round(r.hoevlevel0 * r.prijs, 2);
            r.totaalex = text::round(r.hoevlevel0 * r.bedragex, 2);
        }
        // The key sorts on the number as it is written, with case and blanks. This order ignores
        // both, and being stable it leaves rows with equal numbers in their order of description
        // and price.
        if (code_ == "totalen")
            std::stable_sort(rows.begin(), rows.end(), [](const tariff_line& a, const tariff_line& b) {
                return text::upper(text::alltrim(a.nummer)) < text::upper(text::alltrim(b.nummer));
            });
        if (code_ == "btw")
            for (tariff_line& r : rows)
                r.btw_code = r.btw_code == 3 || r.btw_code == 5 || r.btw_code == 0 ? 1
                             : r.btw_code == 1                                   ? 3
                                                                                 : r.btw_code;
        return rows;
    }

    // The calculation lines per tariff and item; a layered build-up counts the amounts of
    // its top lines only and keeps its stored prices.
    std::vector<tariff_line> items()
    {
        std::vector<tariff_line> lines;
        for (const bestek_copy_row& c : doc_.rows)
            if (calculation_line(c.p)) {
                tariff_line l = line_of(c);
                l.postnr = item_number(c.p);
                // The line's own text is the fallback for an item whose head row is absent or has
                // no text.
                l.tekst = l.omschrijf;
                if (levels_ && l.level > 0) l.hoevlevel0 = 0;
                lines.push_back(std::move(l));
            }
        other_sets_out(lines);
        // Only the first head row of an item counts; later ones with the same number are ignored.
        // An empty text is stored too, and then the line's own text stays.
        std::map<std::string, std::string> heads;
        for (const bestek_copy_row& c : doc_.rows)
            if (head_row(c.p) && !heads.contains(item_number(c.p)))
                heads[item_number(c.p)] = text::left(rtf::rtf2tekst(c.p.tekstrtf), 50);
        for (tariff_line& l : lines) {
            if (const auto h = heads.find(l.postnr); h != heads.end() && !h->second.empty())
                l.tekst = h->second;
            // With layered build-ups the lines keep the stored price, so neither the master price
            // nor the lookup is applied.
            if (levels_) continue;
            // With automatic tariffs the current amount of the element replaces the stored price
            // as the start of the lookup; without an element the stored price remains the start.
            if (automatic_ && element(l)) l.prijs = of_element("bedrag");
            l.prijs = looked_up(l, l.prijs);
        }
        std::vector<tariff_line> rows = group_tariff_lines(lines, by_item, by_number_);
        for (tariff_line& r : rows)
            r.totaal = text::round(r.hoevlevel0 * r.prijs, 2);
        return rows;
    }

    // Prices the calculation lines, groups them by the leading part of their tariff number, and
    // then prices the groups once more. Like items(), it passes over normalise() and price().
    std::vector<tariff_line> chapters()
    {
        std::vector<tariff_line> lines;
        for (const bestek_copy_row& c : doc_.rows)
            if (calculation_line(c.p)) {
                tariff_line l = line_of(c);
                l.chapter = text::left(c.p.hoofdcode, 6);
                if (levels_ && l.level > 0) l.hoevlevel0 = 0;
                lines.push_back(std::move(l));
            }
        other_sets_out(lines);
        // Limits the chapter width to the six characters kept above: a setting of 0 gives 1, and 9
        // gives 6. With width 2, number "123456" falls under chapter "12".
        const long width = std::clamp(o_.c_tariefhoofdstuk, 1, 6);
        for (tariff_line& l : lines) {
            if (element(l)) l.prijs = of_element("bedrag");
            l.prijs = looked_up(l, l.prijs);
            l.chapter = text::left(l.chapter, width);
        }
        std::vector<tariff_line> rows = group_tariff_lines(lines, by_chapter, by_number_);
        // A group is no line of a build-up: priced again as a row of level 0.
        for (tariff_line& r : rows) {
            // The amount below uses the summed `hoevlevel0`, in which deeper lines already count
            // as 0, so setting the level back does not bring their amounts in again.
            r.level = 0;
            if (automatic_ && element(r)) r.prijs = of_element("bedrag");
            r.prijs = looked_up(r, r.prijs);
            r.totaal = text::round(r.hoevlevel0 * r.prijs, 2);
        }
        return rows;
    }

    // -- printing --

    void down(double lines) { s_.currenty(s_.currenty() + lines * s_.textheight()); }
    // Starts a new page when `room` more lines of text would reach the page length. With a text
    // height of 240, position 14300 and room 3 the result is 15020, which passes a length of
    // 15000.
    void page_check(double room = 0)
    {
        if (s_.currenty() + room * s_.textheight() >= r_.paginalengte) r_.newpage("");
    }

    // The share of the item subtotal in at most six characters; a share that does not fit
    // drops decimals, then prints whole.
    std::string share(double x) const
    {
        // A subtotal of 0 gives 0 instead of a division by zero; this is also the case when the
        // host has no locals.
        const double v = subtotal_ == 0 ? 0 : text::round(x / subtotal_ * 100, 2);
        std::string out;
        for (int decimals = 2; decimals >= 0; --decimals) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
            out = buffer;
            // 1234.56 takes seven characters and is tried again as 1234.6, which fits. Without
            // decimals the text is kept at any length.
            if (out.size() <= 6) break;
        }
        std::replace(out.begin(), out.end(), '.', ',');
        return out;
    }

    // Qualifier "A" marks a surcharged line; with a blank one the second percentage decides, and
    // any other qualifier means no surcharge. grouped() and by_discipline() must use the same
    // test, so that the rows counted as marked are those with a separate price without surcharge.
    static bool surcharged(const tariff_line& l)
    {
        const std::string q = text::rtrim(l.sapqual);
        return q == "A" || (q.empty() && l.perc2 != 0);
    }

    bool work_kinds() const { return code_ == "werksoortmet" || code_ == "werksoortmet2"; }
    // Decides two things that belong together: whether grouped() works out the price without
    // surcharge, and whether by_work_kind() prints it.
    bool extended_work_kinds() const
    {
        return code_ == "werksoortuitgebreid" || code_ == "werksoortuitgebreid2";
    }

    std::string shown_number(const std::string& number) const
    {
        if (code_ == "discipline" || code_ == "activiteit" || code_ == "materialen") {
            const std::string rest = text::substr(number, 6);
            // For these three breakdowns a number with nothing behind its leading part is shown
            // whole rather than blank.
            return text::alltrim(rest).empty() ? number : rest;
        }
        return external_numbers_ ? text::substr(number, 6) : number;
    }

    // Searches the table from the top for the record with this number and returns its description,
    // or an empty text without the table or a match. The element type of `number` decides between
    // a numeric comparison and one of trimmed texts.
    std::string master_text(const char* alias, const K::value_type& number) const
    {
        xbase::table* t = data_ ? data_->master_table(alias) : nullptr;
        if (!t) return {};
        // The scan moves the record pointer of a shared table; the guard puts it back on each way
        // out.
        const xbase::position_guard keep(*t);
        for (t->go_top(); !t->eof(); t->skip()) {
            const auto v = t->get("nummer");
            const bool same = std::holds_alternative<double>(number)
                                  ? v.as_number() == std::get<double>(number)
                                  : text::alltrim(v.as_string()) ==
                                        text::alltrim(std::get<std::string>(number));
            if (same) return text::rtrim(t->get("omschrijf").as_string());
        }
        return {};
    }

    static std::string whole(double n) { return text::alltrim(text::str(n, 20, 0)); }

    static std::string cost_type(double type)
    {
        static const char* names[] = {"arbeid", "materieel", "materiaal", "onderaanneming",
                                      "kosten"};
        // Only whole values 1 to 5 have a name. The test also protects the array index, since the
        // cost type is a double.
        return type >= 1 && type <= 5 && type == int(type) ? names[int(type) - 1] : "";
    }

    // What opens a group of the breakdown, or nothing when it does not group.
    std::optional<K> group_of(const tariff_line& l) const
    {
        // The tariff is the group here and the items are its rows, the other way round from what
        // the breakdown's name suggests.
        if (code_ == "bestekspost") return K{l.nummer, l.omschrijf};
        if (code_ == "hoofdstuk") return K{l.chapter};
        if (code_ == "tariefsoort" || code_ == "tariefsoortxcalc") return K{l.type};
        if (code_ == "btw") return K{double(l.btw_code)};
        if (code_ == "kostentype") return K{l.kostentype};
        if (code_ == "prijsindex") return K{l.prijsindex};
        // The heading follows the work kind alone; the second part of the row key becomes the text
        // of the rows below it.
        if (code_ == "werksoortzonder" || code_ == "werksoortzonder2") return K{l.werksoort};
        if (code_ == "leverancier") return K{l.levnr};
        if (code_ == "calculatiesetmet" || code_ == "calculatiesetzonder") return K{l.calcset};
        if (code_ == "discipline") return K{l.sapdisp};
        if (code_ == "activiteit") return K{l.sapactiv};
        if (code_ == "materialen") return K{l.sapdisp};
        return std::nullopt;
    }

    std::string kind_label(double kind) const
    {
        // The marker set by price() is tested before the table is searched. A kind that has a
        // number but no description is shown by its number.
        if (kind == 1000) return "niet gevonden in stamgegevens tarieven";
        const std::string found = master_text("tsoort", kind);
        return found.empty() ? whole(kind) : found;
    }

    // The heading of the group that `l` opens: its label and second text.
    std::pair<std::string, std::string> label_of(const tariff_line& l) const
    {
        if (code_ == "bestekspost") return {shown_number(l.nummer), l.omschrijf};
        if (code_ == "hoofdstuk") {
            // The shortened chapter number is itself looked up as an element, in the set and at
            // the level of the group's row, and the remark of that element is the heading.
            if (data_ && tari_ && data_->zoekelement(l.calcset, l.nivo, text::rtrim(l.chapter)))
                return {text::rtrim(tari_->get("opmerking").as_string()), ""};
            return {"groep " + l.chapter + " onbekend", ""};
        }
        if (code_ == "tariefsoort" || code_ == "tariefsoortxcalc") return {kind_label(l.type), ""};
        if (code_ == "btw") {
            static const char* names[] = {"btw hoog tarief", "btw laag tarief", "geen btw",
                                          "niet gevonden in stamgegevens tarieven"};
            // Expects the translated codes from grouped(); a value outside 1 to 4 gives an empty
            // label and no read beyond the array.
            return {l.btw_code >= 1 && l.btw_code <= 4 ? names[l.btw_code - 1] : "", ""};
        }
        if (code_ == "kostentype") return {cost_type(l.kostentype), ""};
        if (code_ == "prijsindex") {
            if (l.prijsindex < 0) return {"niet gevonden in stamgegevens tarieven", ""};
            const std::string found = master_text("prijsidx", l.prijsindex);
            return {found.empty() ? whole(l.prijsindex) : found, ""};
        }
        if (code_ == "werksoortzonder" || code_ == "werksoortzonder2")
            return {label_of_work(l.werksoort), ""};
        if (code_ == "leverancier") {
            const std::string number = text::rtrim(l.levnr);
            return {number.empty() ? "<leeg>" : number, master_text("reken", l.levnr)};
        }
        if (code_ == "calculatiesetmet" || code_ == "calculatiesetzonder") {
            const std::string found = master_text("calcsets", l.calcset);
            return {found.empty() ? whole(l.calcset) : found, ""};
        }
        if (code_ == "activiteit") {
            const std::string a = text::rtrim(l.sapactiv);
            return {a.empty() ? "<leeg>" : a, activity_text(a)};
        }
        // Reached for "discipline"; by_discipline() writes the headings of "materialen" itself.
        const std::string d = text::rtrim(l.sapdisp);
        return {d.empty() ? "<leeg>" : d, ""};
    }

    // The text of the first element of the document's calculation set for the activity.
    std::string activity_text(const std::string& activity) const
    {
        if (!tari_ || !tari_->has_field("sapactiv") || !tari_->has_field("saptekst")) return {};
        const xbase::position_guard keep(*tari_);
        for (tari_->go_top(); !tari_->eof(); tari_->skip()) {
            if (tari_->has_field("calcset") && tari_->get("calcset").as_number() != calcset_)
                continue;
            // Compares only as many characters as the activity has, because the field can be
            // longer or padded: "AB" matches "AB  " as well as "ABC".
            if (text::left(tari_->get("sapactiv").as_string(), long(activity.size())) == activity)
                return text::rtrim(tari_->get("saptekst").as_string());
        }
        return {};
    }

    // Prints one row in the columns of the breakdown. The work kind rows carry a label and an
    // amount only, as their lines have no common tariff, quantity or price.
    void row_line(const tariff_line& l)
    {
        if (code_ == "totalen" || code_ == "calculatiesetzonder") {
            // Without prices the rows stand under their own shortened headings.
            tariefregel(job_, shown_number(l.nummer), l.omschrijf, l.eenheid, l.hoeveelhd, l.prijs,
                        l.totaal, 0);
        } else if (code_ == "bestekspost") {
            tariefregel(job_, "", l.postnr + " " + l.tekst, l.eenheid, l.hoeveelhd, l.prijs,
                        l.totaal, 0);
        } else if (code_ == "werksoortzonder") {
            tariefregel(job_, l.type == 1000 ? "" : master_text("tsoort", l.type), "", "", 0, 0,
                        l.totaal, 2);
        } else if (code_ == "werksoortzonder2") {
            tariefregel(job_, cost_type(l.kostentype), "", "", 0, 0, l.totaal, 2);
        } else {
            tariefregel(job_, shown_number(l.nummer), l.omschrijf, l.eenheid, l.hoeveelhd, l.prijs,
                        l.totaal, 2);
        }
    }

    void subtotal_line(double amount, int style)
    {
        tariefregel(job_, "", share(amount) + "% van het subtotaal", "", 0, 0, amount, style);
    }

    void total_line(double amount, int style)
    {
        tariefregel(job_, "", "Totaal (" + share(amount) + "% van het subtotaal)", "", 0, 0, amount,
                    style);
    }

    // Prints all rows with a heading and subtotal per group and a closing total. Two layouts with
    // other sums run in functions of their own and return from here; the rest share the loop
    // below.
    void print(const std::vector<tariff_line>& rows, const breakdown* b)
    {
        s_.fontsize(o_.fontgrootte23);
        r_.kopregels("");
        r_.lijnen("");
        double total = 0, group = 0;
        std::optional<K> open;
        const bool without = code_ == "calculatiesetzonder";
        if (code_ == "totalenuitgebreid") {
            extended(total);
        } else if (work_kinds() || extended_work_kinds()) {
            by_work_kind(rows);
            return;
        } else if (code_ == "materialen") {
            by_discipline(rows);
            return;
        } else if (b && b->key) {
            for (const tariff_line& l : rows) {
                page_check();
                s_.fontsize(o_.fontgrootte23);
                // A group closes when the first row of the next one arrives, so the subtotal is
                // printed before `group` goes back to 0. Rows without a group never get in here
                // and only add to the total.
                if (const std::optional<K> g = group_of(l); g && g != open) {
                    if (open) {
                        if (!without) {
                            down(0.5);
                            subtotal_line(group, code_ == "bestekspost" ? -1 : 1);
                        }
                        down(2);
                    }
                    page_check();
                    const auto [label, second] = label_of(l);
                    tariefregel(job_, label, second, "", 0, 0, 0, 0);
                    down(1);
                    page_check();
                    open = g;
                    group = 0;
                }
                row_line(l);
                total += l.totaal;
                group += l.totaal;
                down(1);
            }
        }
        // The sets without prices have no amounts to total, and an unknown code has no rows.
        if (!b || (!b->key && code_ != "totalenuitgebreid") || without) return;
        if (code_ == "totalen" || code_ == "totalenuitgebreid") {
            page_check(3);
            down(1);
            total_line(total, code_ == "totalen" ? -11 : 13);
            return;
        }
        down(0.5);
        // Closes the last group, which no following row has closed.
        subtotal_line(group, code_ == "bestekspost" ? -1 : 1);
        down(1);
        if (code_ == "activiteit") {
            unit_surcharges(total);
            return;
        }
        page_check(3);
        down(1);
        total_line(total, code_ == "bestekspost" ? -11 : 11);
    }

    // "activiteit" closes on the unit's fixed hours surcharge and its three percentages.
    void unit_surcharges(double total)
    {
        page_check(6);
        down(1);
        line("Totaal (" + share(total) + "% van het subtotaal) excl. toeslagen", total, 11);
        down(1);
        // Without a unit all fields are empty texts, which atof() reads as 0, so the surcharge
        // lines are still printed, with amounts of 0.
        std::array<std::string, 14> u{};
        if (unit_ > 0 && unit_ <= int(units_.size())) u = units_[unit_ - 1];
        const double fixed = std::atof(u[13].c_str());
        line("Toeslag uren vast EUR " + comma(u[11]), fixed, 12);
        total += fixed;
        down(1);
        const char* kinds[] = {"uren", "materialen", "diensten"};
        for (int k = 0; k < 3; ++k) {
            // The engine's base amount for the kind times its percentage: 2500.00 at 4 gives
            // 100.00. The texts hold a decimal point for atof(); comma() changes only what is
            // printed.
            const double amount =
                text::round(std::atof(u[8 + k].c_str()) / 100 * std::atof(u[2 + k].c_str()), 2);
            line(std::string("Toeslag ") + kinds[k] + " " + comma(u[2 + k]) + "%", amount, 12);
            total += amount;
            down(1);
        }
        down(0.5);
        line("Totaal incl. toeslagen", total, 11);
    }

    void line(const std::string& text, double amount, int style, bool ruled = false)
    {
        tariefregel(job_, "", text, "", 0, 0, amount, style, 0, ruled);
    }

    // Blanks and case are ignored, and only the first three characters count, so " uur" and
    // "UUR/dag" are both hours.
    static bool hours(const tariff_line& l)
    {
        return text::left(text::upper(text::chrtran(l.eenheid, " ", "")), 3) == "UUR";
    }
    static std::string hours_text(double h)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2f", h);
        return buffer;
    }

    std::string kind_or_type_label(double kind) const
    {
        // For these two codes `type` holds the cost type that grouped() copied into it, so the
        // table of tariff kinds does not apply.
        if (code_ == "werksoortmet2" || code_ == "werksoortuitgebreid2") return cost_type(kind);
        return master_text("tsoort", kind);
    }

    // Two levels: the work kind and within it the tariff kind or cost type.
    void by_work_kind(const std::vector<tariff_line>& rows)
    {
        const bool wide = extended_work_kinds();
        double total = 0, report_hours = 0, work = 0, work_ex = 0, kind = 0, kind_ex = 0,
               work_hours = 0;
        std::optional<double> open_work, open_kind;
        // Closes the inner level. It reads the running sums, so it must run before they are
        // cleared and before the work kind around it is closed.
        const auto kind_closing = [&](bool at_end) {
            down(0.5);
            if (!wide) {
                line(share(work) + "% van het subtotaal", kind, 7);
                down(2);
                return;
            }
            tariefregel(job_, "Bedrag excl. toeslag", "", "", 0, 0, kind_ex, 14, 0, true);
            down(1);
            // The surcharge is not summed by itself: it is the difference between the amounts with
            // and without it.
            tariefregel(job_, "Toeslag", "", "", 0, 0, kind - kind_ex, 14);
            down(1.5);
            line(share(work) + "% van het subtotaal", kind, 15, true);
            down(at_end ? 1 : 2);
        };
        const auto work_total = [&] {
            return "Totaal werksoort (" + share(work) + "% van het subtotaal; aantal uren: " +
                   hours_text(work_hours) + ")";
        };
        const auto work_closing = [&] {
            if (!wide) {
                line(work_total(), work, 9);
                down(2);
                return;
            }
            line("Bedrag excl. toeslag", work_ex, 20, true);
            down(1);
            line("Toeslag", work - work_ex, 20);
            down(1.5);
            line(work_total(), work, 17, true);
            down(2);
        };
        for (const tariff_line& l : rows) {
            page_check();
            s_.fontsize(o_.fontgrootte23);
            // An empty optional differs from any value, so the first row opens a work kind without
            // closing one.
            if (open_work != l.werksoort) {
                if (open_kind) kind_closing(false);
                page_check();
                if (open_work) {
                    if (!wide) down(0.5);
                    work_closing();
                }
                page_check();
                tariefregel(job_, label_of_work(l.werksoort), "", "", 0, 0, 0, 0);
                work_hours = 0;
                down(1);
                page_check();
                open_work = l.werksoort;
                // Forgets the kind as well, so that a new work kind gets its own kind heading even
                // when its first row has the same kind as the row before.
                open_kind.reset();
                work = work_ex = kind = kind_ex = 0;
            }
            if (open_kind != l.type) {
                if (open_kind) kind_closing(false);
                page_check();
                tariefregel(job_, kind_or_type_label(l.type), "", "", 0, 0, 0, wide ? 16 : 8);
                down(1);
                page_check();
                open_kind = l.type;
                kind = kind_ex = 0;
            }
            if (wide)
                tariefregel(job_, l.nummer, l.omschrijf, l.eenheid, l.hoeveelhd, l.prijs, l.totaal,
                            14, l.bedragex);
            else
                tariefregel(job_, l.nummer, l.omschrijf, l.eenheid, l.hoeveelhd, l.prijs, l.totaal,
                            6);
            kind += l.totaal;
            kind_ex += l.totaalex;
            work_ex += l.totaalex;
            // Hours are counted by unit of measure and not by kind; the quantity goes both to the
            // work kind's total and to that of the report.
            if (hours(l)) {
                work_hours += l.hoeveelhd;
                report_hours += l.hoeveelhd;
            }
            total += l.totaal;
            work += l.totaal;
            down(1);
        }
        // Closes the last kind and then the last work kind, which the loop leaves open.
        if (open_kind) kind_closing(true);
        down(0.5);
        page_check(3);
        if (wide) {
            down(0.5);
            work_closing();
        } else {
            line(work_total(), work, 9);
            down(2);
        }
        page_check();
        line("Totaal (" + share(total) + "% van het subtotaal; aantal uren: " +
                 hours_text(report_hours) + ")",
             total, wide ? 18 : 10);
    }

    // The tail items' percentages: execution costs, general costs, profit and risk, as
    // the engine keeps them on the items' head rows.
    std::array<double, 3> tail_percentages() const
    {
        std::array<double, 3> out{};
        for (const bestek_copy_row& c : doc_.rows) {
            if (c.p.bestekdeel != "23" || c.p.regelnr != 0) continue;
            const std::string two = text::left(c.p.indicatief, 2);
            // "92", "93" and "94" go to positions 0, 1 and 2. When several head rows share a
            // number the last one counts, and a missing one leaves 0, for which no line is
            // printed.
            if (two == "92" || two == "93" || two == "94") out[std::size_t(two[1] - '2')] = c.p.calcperc;
        }
        return out;
    }

    static std::string comma(std::string t)
    {
        std::replace(t.begin(), t.end(), '.', ',');
        return t;
    }

    // One business unit's lines per discipline, without surcharges, each discipline
    // closed on its surcharges.
    void by_discipline(const std::vector<tariff_line>& rows)
    {
        std::array<std::string, 14> u{};
        if (unit_ > 0 && unit_ <= int(units_.size())) u = units_[unit_ - 1];
        const std::array<double, 3> tail = tail_percentages();
        // `sub` adds the full amounts and `sub_ex` the printed ones without surcharge; the marked
        // pair does the same for the surcharged rows only, as the basis of the percentage.
        double sub = 0, sub_ex = 0, marked = 0, marked_ex = 0;
        std::optional<std::string> open;
        // Closes a discipline and needs `open` to be set, which both calls check. It may change
        // `sub`, because the sums start again at 0 with the next heading.
        const auto closing = [&](bool at_end) {
            down(0.5);
            if (marked != 0) {
                // Surcharged rows of 1050 against 1000 without surcharge give 5%. Rows without
                // surcharge are left out, as they would lower the percentage.
                const double pct = marked_ex == 0 ? 0 : text::round((marked - marked_ex) / marked_ex * 100, 0);
                line("Toeslag " + whole(pct) + "%", sub - sub_ex, 2);
                down(1);
            }
            double total = sub;
            page_check();
            const char* names[] = {"Uitvoeringskosten ", "Algemene kosten ", "Winst & risico "};
            double base = sub;
            for (std::size_t k = 0; k < 3; ++k) {
                // Execution costs are taken over the subtotal; general costs and profit are both
                // taken over the subtotal including them, not over each other. A subtotal of 1000
                // with 10, 5 and 3 percent gives 100, then 55 and 33 over 1100: together 1188.
                if (k == 1) base = sub;
                if (tail[k] != 0) {
                    const double amount = base / 100 * tail[k];
                    line(names[k] + comma(text::alltrim(text::str(tail[k], 20, 1))) + "%", amount, 2);
                    down(1);
                    total += amount;
                    if (k == 0) sub += amount;
                }
                if (k < 2) page_check(k == 0 && at_end ? 3 : 0);
            }
            down(0.5);
            page_check(3);
            line(at_end ? "Totaal" : "Totaal excl. toeslag", total, 1);
            const std::string d = text::lower(text::rtrim(*open));
            // The name of the discipline decides which unit percentage applies, tested in this
            // order. A name with none of these words gets no unit surcharge.
            const int kind = d.find("uren") != std::string::npos        ? 0
                             : d.find("materiaal") != std::string::npos ? 1
                             : d.find("diensten") != std::string::npos  ? 2
                                                                        : -1;
            if (at_end && kind == 0) {
                down(1);
                const double fixed = std::atof(u[13].c_str());
                line("Toeslag uren vast EUR " + comma(u[11]), fixed, 13);
                total += fixed;
            }
            if (kind >= 0) {
                down(1);
                const double pct = std::atof(u[2 + kind].c_str());
                // The last discipline takes its base from the unit's figures, the others from the
                // total just printed: 1188 at 4% gives 47.52 and 1235.52 including the surcharge.
                const double from = at_end ? std::atof(u[8 + kind].c_str()) : total;
                const double surcharge = text::round(from / 100 * pct, 2);
                line("Toeslag " + comma(u[2 + kind]) + "%", surcharge, 13);
                down(1.5);
                line("Totaal incl. toeslag", total + surcharge, 1);
            }
            if (!at_end) down(2);
        };
        for (const tariff_line& l : rows) {
            page_check();
            s_.fontsize(o_.fontgrootte23);
            if (open != l.sapdisp) {
                if (open) closing(false);
                page_check();
                const std::string d = text::rtrim(l.sapdisp);
                tariefregel(job_, d.empty() ? "<leeg>" : d, "", "", 0, 0, 0, 0);
                down(1);
                page_check();
                open = l.sapdisp;
                sub = sub_ex = marked = marked_ex = 0;
            }
            // Shows the price and amount without surcharge; what that leaves out appears in the
            // surcharge line when the discipline closes.
            tariefregel(job_, shown_number(l.nummer), l.omschrijf, l.eenheid, l.hoeveelhd,
                        l.bedragex, l.totaalex, 2);
            sub += l.totaal;
            sub_ex += l.totaalex;
            if (surcharged(l)) {
                marked += l.totaal;
                marked_ex += l.totaalex;
            }
            down(1);
        }
        if (open) closing(true);
    }

    std::string label_of_work(double work) const
    {
        if (work == 0) return "<niet ingevoerd>";
        const std::string found = master_text("werksrt", work);
        return whole(work) + (found.empty() ? "" : "   " + found);
    }

    // The tariff list of the document and the free tariffs ("99") of the lines, each with
    // the quantity and amount of the lines that use it.
    void extended(double& total)
    {
        std::vector<const bestek_copy_row*> list;
        // The lines by tariff number and calculation set. Both containers hold pointers into
        // `doc_.rows`, which must not change while they are in use.
        std::multimap<std::pair<std::string, double>, const bestek_copy_row*> users;
        for (const bestek_copy_row& c : doc_.rows) {
            const print_row& p = c.p;
            const bool line = p.bestekdeel == "23" && position(p) == "CC" && p.aard_regel != "W";
            // Registered before the filters below, so a line that is not listed itself still
            // counts for the tariff it uses.
            if (line) users.emplace(std::pair{text::rtrim(p.hoofdcode), p.calcset}, &c);
            if (text::alltrim(p.indicatief).empty()) continue;
            if (o_.c_tariefcalcset != 9999 && p.calcset != o_.c_tariefcalcset) continue;
            if (p.bestekdeel == "80" ||
                (line && p.regelnr <= 1 && text::right(text::rtrim(p.hoofdcode), 2) == "99"))
                list.push_back(&c);
        }
        std::stable_sort(list.begin(), list.end(), [](const auto* a, const auto* b) {
            return std::pair{a->p.indicatief, a->p.wpakket} < std::pair{b->p.indicatief, b->p.wpakket};
        });
        job_.rawtemp.rows.clear();
        // Same order and length as `list`: the layout call below receives only figures, and the
        // row they belong to is the current one in these temporary rows.
        for (const bestek_copy_row* c : list)
            job_.rawtemp.rows.push_back(c->p);
        for (std::size_t i = 0; i < list.size(); ++i) {
            job_.rawtemp.current = i;
            const print_row& p = list[i]->p;
            page_check();
            s_.fontsize(o_.fontgrootte23);
            double quantity = 0, amount = 0;
            // A free tariff is a line itself, so it gives its own quantity and amount and no users
            // are searched.
            if (p.bestekdeel == "23") {
                quantity = p.hoeveelhd;
                amount = text::round(p.hoeveelhd * p.prijs, 2);
            } else {
                // On a row of the tariff list `hoeveelhd` acts as the price. It stays unrounded
                // here and is rounded per line once the line's own percentages are in.
                const double base = p.hoeveelhd * (1 + p.perc1 / 100) * (1 + p.perc2 / 100) *
                                    (1 + p.perc3 / 100);
                const std::string number = text::rtrim(text::rtrim(p.indicatief) + text::rtrim(p.wpakket));
                const auto [from, to] = users.equal_range({number, p.calcset});
                const std::string& supplier = list[i]->levnr;
                // A base of 10.00 used by a line of 3 with 10% gives a unit price of 11.00 and an
                // amount of 33.00. A tariff without users is still printed, with quantity and
                // amount 0.
                for (auto u = from; u != to; ++u) {
                    // With prices per supplier, a line counts only for the listed tariff of its
                    // own supplier.
                    if (by_supplier_ && u->second->levnr != supplier) continue;
                    const print_row& q = u->second->p;
                    const double unit_price = text::round(
                        base * (1 + q.perc1 / 100) * (1 + q.perc2 / 100), decimals_);
                    amount += text::round(q.hoeveelhd * unit_price, 2);
                    quantity += q.hoeveelhd;
                }
            }
            const double percentage = subtotal_ == 0 ? 0 : text::round(amount / subtotal_ * 100, 0);
            tariefregeluitgebreid(job_, quantity, amount, percentage);
            total += amount;
            down(1);
        }
    }

    print_job& job_;
    settings& o_;
    rawprint& r_;
    vsview& s_;
    calc_interface& engine_;
    bool levels_ = false, automatic_ = false, erp_ = false, external_numbers_ = false;
    bool by_number_ = false, by_supplier_ = false;
    int decimals_ = 2;
    double subtotal_ = 0, calcset_ = 0;
    int unit_ = 0;
    // Per unit, as used here: 0 the code, 1 the name, 2 to 4 the percentages for hours, materials
    // and services, 8 to 10 their base amounts, 11 the figure shown with the fixed hours surcharge
    // and 13 its amount.
    std::vector<std::array<std::string, 14>> units_;
    master_data* data_ = nullptr;
    xbase::table* tari_ = nullptr;
    std::string code_;
    document_copy doc_;
    std::unique_ptr<xbase::position_guard> keep_;
};

} // namespace

bool calc_tarieven(print_job& job, int unit)
{
    // The temporary lives until run() has returned, so the table position it guards is held
    // throughout the report and released before the caller continues.
    return tariff_overview(job).run(unit);
}

} // namespace tarnok
