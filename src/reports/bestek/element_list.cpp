// `basis_elementen` with its build-up blocks and `basisextrainfo`.

#include "reports/bestek/element_list.h"

#include "app/procedures/progress.h"
#include "masterdata/element_selection.h"
#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "print/layouts/calculatie_totals.h"
#include "print/layouts/line_helpers.h"

#include <cmath>
#include <map>
#include <tuple>

namespace tarnok {

namespace {

// One row of `tari`, copied into memory so the list can be drawn after the table has been walked.
// Numbers default to 0 and flags to false, the same values a missing or null field gives.
struct element
{
    double calcset = 0, levensduur = 0, hoeveelhd = 0, bedragex = 0, bedrag = 0, btw_code = 0,
           prijsindex = 0;
    std::string nivo, nummer, opmerking, datum, eenheid_c, uitleg, fotopad;
    bool kop = false, jaarlasten = false;
};

// One line of a build-up, read from `pm`. `calcset`, `nivo` and `wpakket` name the element it
// belongs to; `tcalcset`, `tnivo` and `tarief` name the component it uses.
struct buildup
{
    double calcset = 0, tcalcset = 0, hoeveelhd = 0, productie = 0, prod_kader = 0;
    std::string nivo, wpakket, tnivo, tarief;
};

// A field that the table lacks, or that is null, reads as empty text, so callers need no test of
// their own.
std::string text_of(const xbase::table& t, const char* name)
{
    const int f = t.field_index(name);
    if (f < 0 || t.is_null(f)) return {};
    return t.get(f).as_string();
}

// A logical field gives 1 or 0, so a test such as `kop == 1` works whether the column is logical
// or numeric. Missing and null give 0.
double number_of(const xbase::table& t, const char* name)
{
    const int f = t.field_index(name);
    if (f < 0 || t.is_null(f)) return 0;
    const xbase::value v = t.get(f);
    if (t.field(f).type == xbase::field_type::logical) return v.as_logical() ? 1 : 0;
    return v.as_number();
}

element element_at(const xbase::table& t)
{
    element e;
    e.calcset = number_of(t, "calcset");
    e.nivo = text::rtrim(text_of(t, "nivo"));
    e.nummer = text::rtrim(text_of(t, "nummer"));
    e.opmerking = text::rtrim(text_of(t, "opmerking"));
    e.kop = number_of(t, "kop") == 1;
    // A real date column is written with `dmy`, and an empty date stays blank. A null date or a
    // column of another type goes through `text_of`, which turns null into empty text.
    const int d = t.field_index("datum");
    if (d >= 0 && !t.is_null(d) && t.field(d).type == xbase::field_type::date) {
        const text::date day = t.get(d).as_date();
        e.datum = day.empty() ? std::string() : day.dmy();
    } else {
        e.datum = text::alltrim(text_of(t, "datum"));
    }
    e.jaarlasten = number_of(t, "jaarlasten") == 1;
    e.levensduur = number_of(t, "levensduur");
    e.hoeveelhd = number_of(t, "hoeveelhd");
    e.eenheid_c = text::rtrim(text_of(t, "eenheid_c"));
    e.bedragex = number_of(t, "bedragex");
    e.bedrag = number_of(t, "bedrag");
    e.btw_code = number_of(t, "btw_code");
    e.prijsindex = number_of(t, "prijsindex");
    e.uitleg = text::rtrim(text_of(t, "uitleg"));
    e.fotopad = text::alltrim(text_of(t, "fotopad"));
    return e;
}

// Halves round away from zero: 2.5 gives "3" and -2.5 gives "-3".
std::string whole(double v)
{
    return std::to_string(static_cast<long long>(std::llround(v)));
}

// Reads the tables completely first, then draws. The report code in `o_.afdruk` doubles as state:
// it goes with the column set that `settabs` puts in place, and it tells `page_break` whether a
// build-up block is open.
class element_list
{
public:
    element_list(print_job& job, xbase::session& master)
        : job_(job), master_(master), o_(job.options), r_(job.raw), s_(job.printcontrol)
    {
    }

    void run()
    {
        // The level is the fourth part of the report code, so it must be taken before the next
        // statement replaces that code. "a|b|c|X " gives level "x".
        const std::string level = text::alltrim(text::lower(extract(o_.afdruk, 4)));
        o_.afdruk = "basiselementen";
        s_.fontsize(9);
        r_.settabs();
        r_.kopregels();
        r_.lijnen();
        xbase::table* tari = master_.find("tari");
        if (!tari) return;
        read(*tari, level);
        std::size_t done = 0;
        bool first = true;
        for (const element& e : elements_) {
            if (++done % 25 == 0) progress(double(done), double(elements_.size()), "Afdruk voorbereiden");
            s_.fontsize(8);
            if (e.kop)
                heading(e, first);
            else
                item(e);
            first = false;
        }
    }

private:
    // Parts count from 1. With "a|b||d" part 3 is empty and part 4 is "d"; asking for a part
    // beyond the last gives empty text.
    static std::string extract(const std::string& s, int n)
    {
        std::size_t from = 0;
        for (int i = 1; i < n; ++i) {
            const std::size_t bar = s.find('|', from);
            if (bar == std::string::npos) return {};
            from = bar + 1;
        }
        const std::size_t end = s.find('|', from);
        return s.substr(from, end == std::string::npos ? std::string::npos : end - from);
    }

    void read(xbase::table& tari, const std::string& level)
    {
        // Taken before the filter is cleared and the rows are walked, since the caller's table
        // must be left as it was.
        const xbase::position_guard keep(tari);
        tari.clear_filter();
        const std::optional<element_criteria>& c = o_.basis_criteria;
        const std::string current = text::alltrim(o_.basis_nummer);
        for (tari.go_top(); !tari.eof(); tari.skip()) {
            const element e = element_at(tari);
            // Every row is stored before the selection tests below, because a build-up may use a
            // component of another level or outside the selection. When two rows share a key, the
            // later one replaces the earlier.
            components_[{e.calcset, text::lower(e.nivo), text::alltrim(e.nummer)}] = e;
            if (text::lower(text::alltrim(e.nivo)) != level) continue;
            if (c && !meets(tari, *c)) continue;
            if (o_.basis_selectie == 2 && text::alltrim(e.nummer) != current) continue;
            elements_.push_back(e);
        }
        // Build-up lines are used by `block` alone, which `item` calls under this same option, so
        // otherwise `pm` is not read.
        if (o_.basis_onderbouwing != 1) return;
        xbase::table* pm = master_.find("pm");
        if (!pm) return;
        const xbase::position_guard keep_pm(*pm);
        pm->clear_filter();
        for (pm->go_top(); !pm->eof(); pm->skip()) {
            buildup b;
            b.calcset = number_of(*pm, "calcset");
            b.nivo = text::alltrim(text::lower(text_of(*pm, "nivo")));
            b.wpakket = text::alltrim(text_of(*pm, "wpakket"));
            b.tcalcset = number_of(*pm, "tcalcset");
            b.tnivo = text::alltrim(text::lower(text_of(*pm, "tnivo")));
            b.tarief = text::alltrim(text_of(*pm, "tarief"));
            b.hoeveelhd = number_of(*pm, "hoeveelhd");
            b.productie = number_of(*pm, "productie");
            b.prod_kader = number_of(*pm, "prod_kader");
            // A multimap keeps lines with equal keys in the order of insertion, so a block prints
            // its components in the order of `pm`.
            buildups_.emplace(std::make_tuple(b.calcset, b.nivo, b.wpakket), b);
        }
    }

    double line() const { return s_.textheight(); }
    void down(double n = 1) { s_.currenty(s_.currenty() + n * line()); }
    void at(const std::string& t, int k) { algemeneregel(job_, t, k); }
    // Callers name the column the figure belongs to; the call passes the next one. `right(t, 6)`
    // becomes `algemeneregel(job_, t, 7, 3)`.
    void right(const std::string& t, int k) { algemeneregel(job_, t, k + 1, 3); }
    static std::string three(double v) { return text::maakgetal(v, true, 3); }

    // A new page; inside a build-up block the element headings first and the sub-heading
    // again before the next line.
    void page_break()
    {
        const bool in_block = o_.afdruk == "basiselemententarieven";
        if (in_block) {
            o_.afdruk = "basiselementen";
            r_.settabs();
        }
        // The size is put back after the new page, so a line interrupted by the break goes on in
        // the size it began with.
        const double size = s_.fontsize();
        r_.newpage();
        s_.fontsize(size);
        // The sub-heading stayed behind on the previous page; clearing the flag makes `block` draw
        // it again before its next component.
        sub_heading_ = false;
        if (in_block) {
            o_.afdruk = "basiselemententarieven";
            r_.settabs();
        }
    }
    void full_page_test()
    {
        if (s_.currenty() >= r_.paginalengte) page_break();
    }
    // The description's further fragments, each on its own line in column k.
    void further(std::string rest, int k)
    {
        // Moves down before drawing, because the first fragment already stands on the current
        // line. `rest` is a copy that `splitsregel` shortens on each pass until nothing is left.
        while (!rest.empty()) {
            down();
            full_page_test();
            std::string fragment = rest;
            splitsregel(job_, fragment, rest, k);
            at(fragment, k);
        }
    }
    static std::string description(const element& e)
    {
        return text::strtran(text::rtrim(e.opmerking), "\t", "    ");
    }

    // Set, level, number and the description's first fragment from column k; the rest of the
    // description.
    std::string identity(const element& e, int k)
    {
        // The caller must print the returned rest with `further` in column k + 3: `item` passes 1
        // and continues in 4, `block` passes 2 and continues in 5.
        std::string fragment = description(e), rest;
        splitsregel(job_, fragment, rest, k + 3);
        at(whole(e.calcset), k);
        at(e.nivo, k + 1);
        at(e.nummer, k + 2);
        at(fragment, k + 3);
        return rest;
    }

    // A heading row shows only its number and description, in bold, in the columns `item` uses for
    // them. A blank line precedes it unless it opens the list.
    void heading(const element& e, bool first)
    {
        if (!first) down();
        full_page_test();
        s_.fontbold(true);
        std::string fragment = description(e), rest;
        splitsregel(job_, fragment, rest, 4);
        at(e.nummer, 3);
        at(fragment, 4);
        further(rest, 4);
        s_.fontbold(false);
        down();
        extra(e, 2);
    }

    // The columns from 5 on depend on `basis_onderbouwing`: with a build-up they hold quantity and
    // amounts, without it VAT, date and price index. The figures go on the first line, before the
    // rest of the description moves the position down.
    void item(const element& e)
    {
        full_page_test();
        const bool build = o_.basis_onderbouwing == 1;
        const std::string rest = identity(e, 1);
        if (build) {
            at(e.datum, 5);
            if (e.jaarlasten) right(whole(e.levensduur), 6);
            right(three(e.hoeveelhd), 7);
            at(e.eenheid_c, 8);
            right(three(e.bedragex), 9);
            s_.fontbold(true);
            right(three(e.bedrag), 10);
            s_.fontbold(false);
            // Quantity times price: 2.5 at 12 gives 30.
            right(three(e.hoeveelhd * e.bedrag), 11);
        } else {
            at(e.eenheid_c, 5);
            right(three(e.bedragex), 6);
            right(three(e.bedrag), 7);
            // Any code other than 1 or 2 prints "hoog", including the 0 of a missing field.
            at(e.btw_code == 1 ? "geen" : e.btw_code == 2 ? "laag" : "hoog", 8);
            at(e.datum, 9);
            at(whole(e.prijsindex), 10);
        }
        further(rest, 4);
        down();
        extra(e, 2);
        if (build) block(e);
    }

    void block(const element& e)
    {
        // The key must be lowered and trimmed exactly as `read` does for `pm`, or the element's
        // lines are not found.
        const auto range = buildups_.equal_range(
            std::make_tuple(e.calcset, text::lower(text::alltrim(e.nivo)), text::alltrim(e.nummer)));
        bool printed = false;
        sub_heading_ = false;
        for (auto it = range.first; it != range.second; ++it) {
            const buildup& b = it->second;
            full_page_test();
            // A line whose component is not in `tari` is passed over and does not bring up the
            // sub-heading.
            const auto found = components_.find({b.tcalcset, b.tnivo, b.tarief});
            if (found == components_.end()) continue;
            const element& c = found->second;
            // Set only once a component is found, so a page break before the first one draws the
            // element headings alone. From here on `page_break` treats the block as open.
            o_.afdruk = "basiselemententarieven";
            r_.settabs();
            if (!sub_heading_) {
                kopbasiselementen(job_);
                sub_heading_ = true;
            }
            const std::string rest = identity(c, 2);
            if (c.jaarlasten) right(whole(c.levensduur), 6);
            right(whole(c.prijsindex), 7);
            if (b.prod_kader != 0) right(text::maakgetal(b.prod_kader, false, 2), 8);
            // Above 999 the figure is rounded to a whole number: 1234.6 prints as 1235, while 999
            // and less go out with 5 as the last argument.
            right(b.productie > 999 ? text::maakgetal(std::round(b.productie), true, 0)
                                    : text::maakgetal(b.productie, true, 5),
                  9);
            right(text::maakgetal(b.hoeveelhd, true, 5), 10);
            at(c.eenheid_c, 11);
            right(three(c.bedragex), 12);
            right(three(c.bedrag), 13);
            right(three(c.bedrag * b.hoeveelhd), 14);
            further(rest, 5);
            down();
            extra(c, 3);
            printed = true;
        }
        if (printed) down();
        // The next element needs its own columns back, and `page_break` must no longer see an open
        // block.
        o_.afdruk = "basiselementen";
        r_.settabs();
    }

    // `basisextrainfo`: the explanation and the photo of an element.
    void extra(const element& e, int k)
    {
        if (o_.basis_extrainfo != 1) return;
        if (!e.uitleg.empty()) {
            s_.fontitalic(true);
            std::string rest = e.uitleg;
            // Draws first and moves down afterwards, so it starts on the current line and leaves
            // the position on a free one.
            while (!rest.empty()) {
                std::string fragment = rest;
                splitsregel(job_, fragment, rest, k, -r_.iclose);
                full_page_test();
                at(fragment, k);
                down();
            }
            down(0.5);
            s_.fontitalic(false);
        }
        if (e.fotopad.empty()) return;
        // A path of the data is looked up under the program's files, Windows-style.
        const std::filesystem::path file = files::from_windows(e.fotopad, files::data_folder());
        if (!files::exists_nocase(file) || text::upper(text::right(e.fotopad, 4)) != ".BMP") return;
        const std::string path = files::resolve_nocase(file).string();
        double w = s_.picturewidth(path), h = s_.pictureheight(path);
        // A picture without a usable size is left out, which also keeps the division below from
        // meeting a zero height.
        if (w <= 0 || h <= 0) return;
        const double most = r_.calcx(4);
        // Scales in proportion; the width must be computed while `h` still holds the old height.
        // With a limit of 4, a picture 6 wide and 8 high becomes 3 by 4.
        if (h > most) {
            w = w * most / h;
            h = most;
        }
        // Tested after scaling, with the full height, so a picture moves to the next page as a
        // whole.
        if (s_.currenty() + h >= r_.paginalengte) page_break();
        s_.drawpicture(path, r_.calcx(k == 2 ? 2.3 : 4.1), s_.currenty() - s_.margintop(), w, h);
        s_.currenty(s_.currenty() + h + 0.5 * line());
    }

    print_job& job_;
    xbase::session& master_;
    settings& o_;
    rawprint& r_;
    vsview& s_;
    std::vector<element> elements_;
    // Keyed by set, lowered level and number; holds all of `tari`, whereas `elements_` holds only
    // the rows to print.
    std::map<std::tuple<double, std::string, std::string>, element> components_;
    std::multimap<std::tuple<double, std::string, std::string>, buildup> buildups_;
    bool sub_heading_ = false;
};

} // namespace

void basis_elementen(print_job& job, xbase::session* master)
{
    // Without a session nothing is drawn, but the report code still gets the value it has after a
    // normal run.
    if (master) {
        element_list(job, *master).run();
    } else {
        job.options.afdruk = "basiselementen";
    }
}

} // namespace tarnok
