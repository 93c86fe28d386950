// The inspection plans: `kp_keuringsplan` (the supervising authority's points and, item
// by item, the site inspector's, also as an assessment plan), `kp_keuringsplanbestek`
// (the plan within the bestek's items) and `kp_documenten` (the plan's documents of part
// "68" behind either).

#include "platform/files/folders.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "print/layouts/bestek_lines.h"
#include "print/layouts/line_helpers.h"
#include "print/layouts/plan_lines.h"
#include "reports/bestek/bestek_builder_p.h"
#include "reports/bestek/plan_copy.h"

#include <map>

namespace tarnok {

namespace {

// Looks at position 0 only. An empty `start` matches every text, so callers with a possibly empty
// prefix must test for that first.
bool begins(const std::string& s, std::string_view start)
{
    return s.rfind(start, 0) == 0;
}

// The fields of a point's rows that only the plans read.
struct point_fields
{
    std::string kpactie, kptijdstip, kpfreq, kpverslag, kpuser, kpdatum, kpopmerk, kpartikel,
        kpafwijk, kphandel;
    bool kpcontrole = false;
};

// Keyed by record number, which `fields` later matches with the `recno` of a print row. Without a
// host, a session or an open document table the map is empty, and the points print without these
// fields.
std::map<long, point_fields> read_points(const print_job& job)
{
    std::map<long, point_fields> out;
    xbase::session* s = job.host ? job.host->document_session() : nullptr;
    const std::string alias = job.host ? job.host->document_alias() : std::string();
    if (!s || alias.empty() || !s->used(alias)) return out;
    const xbase::position_guard keep(*s, {alias});
    xbase::table& t = s->select(alias);
    t.clear_filter();
    // Missing and null fields both read as empty text, so a document table without some of these
    // columns can still be read.
    auto field = [&](const char* name) {
        if (!t.has_field(name) || t.is_null(t.field_index(name))) return std::string();
        return text::rtrim(t.get(name).as_string());
    };
    const int ind = t.field_index("indicatief");
    if (ind < 0) return out;
    for (t.go_top(); !t.eof(); t.skip()) {
        // Only rows whose `indicatief` ends in "KP" are points; trailing blanks are cut first so
        // that they don't hide the ending.
        if (text::right(text::rtrim(t.get(ind).as_string()), 2) != "KP") continue;
        point_fields& f = out[t.recno()];
        f.kpactie = field("kpactie");
        f.kptijdstip = field("kptijdstip");
        f.kpfreq = field("kpfreq");
        f.kpverslag = field("kpverslag");
        f.kpuser = field("kpuser");
        f.kpdatum = field("kpdatum");
        f.kpopmerk = field("kpopmerk");
        f.kpartikel = field("kpartikel");
        f.kpafwijk = field("kpafwijk");
        f.kphandel = field("kphandel");
        f.kpcontrole = t.has_field("kpcontrole") && !t.is_null(t.field_index("kpcontrole")) &&
                       t.get("kpcontrole").as_logical();
    }
    return out;
}

// The `bron` of the plan points of a master table in the data folder, in number order.
std::vector<std::pair<std::string, std::string>> plan_sources(const std::string& table)
{
    auto out = plan_pairs(files::data_folder(), table, "volgnummer", "bron");
    // The stable sort keeps rows with the same number in table order, and `source_of` returns the
    // first match, so the order decides which `bron` is used.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

std::string source_of(const std::vector<std::pair<std::string, std::string>>& plan,
                      const std::string& number)
{
    // Every text begins with an empty one, so without this test a point without a number would get
    // the first source of the plan.
    if (number.empty()) return {};
    // The number is matched as a prefix: "01" finds "0101" if that is the first entry beginning
    // with "01".
    for (const auto& [n, bron] : plan)
        if (begins(n, number)) return bron;
    return {};
}

bool kp_row(const print_row& p)
{
    return position(p) == "KP";
}

// With `blanks` each brace becomes a space and the length stays the same; without it the braces
// disappear. "a{b}c" gives "a b c" or "abc".
std::string without_braces(std::string s, bool blanks)
{
    // Braces to be dropped are first marked with '\x01' and then erased together, so a '\x01'
    // already in the text goes too.
    for (char& c : s)
        if (c == '{' || c == '}') c = blanks ? ' ' : '\x01';
    std::erase(s, '\x01');
    return s;
}

// The texts of several columns split side by side, line after line.
struct column_text
{
    // `rest` is the text still to be printed, `cut` the piece for the current line, and `column`
    // the column it is split for.
    std::string rest;
    int column;
    std::string cut;
};

// Prints the plans from one copy of the document. `start` must come first: it reads that copy,
// opens the print document and sets the font size. Each section then fills the shared print rows
// anew through `load`.
class plan_printer
{
public:
    plan_printer(print_job& job, plan_state& state)
        : job_(job), state_(state), o_(job.options), r_(job.raw), s_(job.printcontrol),
          t_(job.rawtemp), points_(read_points(job))
    {
    }
    void start();
    void supervisor();
    void inspector();
    void within_bestek();

private:
    void load(const std::function<bool(const print_row&)>& keep);
    void section_head(const std::string& code, const std::string& title, int legend);
    // The assignment inside the call puts the whole remaining text in `cut` first; `splitsregel`
    // then leaves the line's piece there and the remainder in `rest`.
    void split(column_text& c) { splitsregel(job_, c.cut = c.rest, c.rest, c.column); }
    static bool any_rest(std::initializer_list<const column_text*> cs)
    {
        return std::any_of(cs.begin(), cs.end(),
                           [](const column_text* c) { return !c->rest.empty(); });
    }
    // Used between the lines of one entry. The size is set again after the step, as a new page may
    // have come in between.
    void next_line()
    {
        s_.currenty(s_.currenty() + s_.textheight());
        if (s_.currenty() >= r_.paginalengte) r_.newpage("23");
        s_.fontsize(size_);
    }
    const point_fields& fields(const print_row& p) const
    {
        // Static, so the returned reference stays valid for rows that have no fields of their own.
        static const point_fields none;
        const auto at = points_.find(p.recno);
        return at == points_.end() ? none : at->second;
    }
    // The rows of the point that begins at i: up to the next row of line number 1 or less.
    std::size_t point_end(std::size_t i) const
    {
        // Rows with line numbers 1, 2, 3, 1 give end 3 for a point at 0. The result can equal the
        // number of rows, so callers compare before they index with it.
        std::size_t j = i + 1;
        while (j < t_.rows.size() && t_.rows[j].regelnr > 1)
            ++j;
        return j;
    }

    print_job& job_;
    plan_state& state_;
    settings& o_;
    rawprint& r_;
    vsview& s_;
    print_rows& t_;
    document_copy doc_;
    std::map<long, point_fields> points_;
    double size_ = 9;
};

void plan_printer::start()
{
    doc_ = read_document(job_);
    r_.fold_mode = "KEUR";
    r_.fold_all = 1;
    r_.besteksoort = doc_.besteksoort;
    const int year = job_.document_values().s_versie;
    // Years before 2000 use "1995", 2000 itself "2000" and later years "2005"; 1998 thus gives
    // "1995" and 2003 gives "2005".
    r_.jaarversie = year < 2000 ? "1995" : year == 2000 ? "2000" : "2005";
    s_.orientation(1);
    s_.startdoc();
    s_.fontname(o_.fontname);
    size_ = o_.fontgrootte23;
}

// Selects from `doc_`, not from the current print rows, so rows that one section removes are there
// again for the next.
void plan_printer::load(const std::function<bool(const print_row&)>& keep)
{
    std::vector<bestek_copy_row> rows;
    for (const bestek_copy_row& r : doc_.rows)
        if (keep(r.p)) rows.push_back(r);
    load_print_rows(t_, rows, doc_);
}

// The order matters: the report code is set before `settabs`, and the title and font size before
// the headings are drawn. A size found by `bepaalfontgrootte` replaces `size_` and so also holds
// for the lines that follow.
void plan_printer::section_head(const std::string& code, const std::string& title, int legend)
{
    o_.afdruk = code;
    o_.keur_kop = title;
    r_.settabs();
    if (o_.isfontgrootte23passen == 1) size_ = r_.bepaalfontgrootte();
    s_.fontsize(size_);
    t_.current = 0;
    r_.kopregels("23");
    keuringsplanverklaring(job_, legend, files::data_folder());
    r_.lijnen("23");
}

// Prints the points whose `indicatief` begins with "00". Each row is an entry of its own, except
// remark rows, whose text moves to the remark column of the point they belong to.
void plan_printer::supervisor()
{
    s_.tabname = "Directievoerder";
    s_.settabname();
    load([](const print_row& p) { return kp_row(p) && begins(p.indicatief, "00"); });
    // Leaves before any heading is drawn and without touching `eerstepagina`, so whatever is
    // printed next still counts as the first page.
    if (t_.rows.empty()) return;
    const auto plan = plan_sources("plandir");
    section_head("keuringsplandirectie", "Aandachts- en controlepunten directievoerder", 1);
    bool first = true;
    for (std::size_t i = 0; i < t_.rows.size(); ++i) {
        t_.current = i;
        const print_row& p = t_.rows[i];
        const std::string plain = plain_of(p);
        if (begins(plain, "@") && p.regelnr > 1) continue;
        s_.fontsize(size_);
        const std::string number = text::rtrim(p.hoofdcode);
        // A number of one or two characters, such as "01", marks a group heading, which gets a
        // blank line above it unless it opens the list.
        const bool heading = !number.empty() && text::len(number) <= 2;
        if (heading && !first) s_.currenty(s_.currenty() + s_.textheight());
        first = false;
        if (s_.currenty() >= r_.paginalengte) r_.newpage("23");
        const point_fields& f = fields(p);
        std::string remark;
        if (p.regelnr == 1)
            for (std::size_t j = i + 1; j < point_end(i); ++j) {
                std::string more = plain_of(t_.rows[j]);
                if (!begins(more, "@")) continue;
                // Line ends are removed so that the remark rows run on as one text: "@Check"
                // followed by a line end adds "Check ".
                std::erase(more, '\r');
                std::erase(more, '\n');
                remark += text::rtrim(more.substr(1)) + " ";
            }
        if (!f.kpopmerk.empty()) remark += f.kpopmerk;
        std::string source = f.kpartikel;
        if (source.empty() && p.regelnr == 1) source = source_of(plan, number);
        column_text txt{plain, 2, {}}, src{source, 3, {}}, user{f.kpuser, 5, {}},
            timing{f.kptijdstip, 7, {}}, rem{remark, 8, {}};
        for (column_text* c : {&txt, &src, &user, &timing, &rem})
            split(*c);
        keuringsplandirectie(job_, number, txt.cut, f.kpactie, timing.cut, rem.cut, src.cut,
                             user.cut, f.kpdatum);
        // Goes on until the longest column is used up; shorter columns print empty pieces
        // meanwhile. Number, action and date appear on the first line only.
        while (any_rest({&txt, &src, &user, &timing, &rem})) {
            for (column_text* c : {&txt, &src, &user, &timing, &rem})
                split(*c);
            next_line();
            keuringsplandirectie(job_, "", text::alltrim(txt.cut), "", timing.cut, rem.cut,
                                 src.cut, user.cut, "");
        }
        s_.currenty(s_.currenty() + s_.textheight());
    }
    // For double-sided printing an odd page count is made even with a page that carries headings
    // only: after 3 pages a fourth is added, and the next section can begin on page 5.
    if (o_.dubbelzijdig == 1 && s_.pagecount() % 2 == 1) {
        s_.newpage();
        s_.currenty(0);
        r_.kopregels("23");
    }
    // The page for `inspector` is opened here, because `section_head` draws its headings on the
    // current page and starts none itself.
    if (o_.keur_opzichter == 1) s_.newpage();
    // Tells `kp_documenten` that pages have been printed, so that it begins its first chapter on a
    // new one.
    state_.eerstepagina = false;
}

// Prints items with their points side by side. An item's text waits in `carried` until its first
// point is drawn. `keur_toetsingsplan` switches title, row selection and columns to the assessment
// plan.
void plan_printer::inspector()
{
    s_.tabname = "Opzichter";
    s_.settabname();
    // Keeps the title rows of the items in part "23", without those marked '*' in `versie_rb`, and
    // the points whose `indicatief` does not begin with a blank.
    load([](const print_row& p) {
        const bool head = p.bestekdeel == "23" && p.regelnr == 0 && position(p) == "00" &&
                          p.versie_rb.find('*') == std::string::npos;
        return head || (kp_row(p) && !begins(p.indicatief, " "));
    });
    if (t_.rows.empty()) return;
    const bool review = o_.keur_toetsingsplan == 1;
    r_.del_empty(t_);
    // Items beginning with "99" go in both forms. The assessment plan also drops number "0"; the
    // ordinary plan drops the rows of part "23" that begin with "00".
    std::erase_if(t_.rows, [&](const print_row& p) {
        const std::string n = trimmed_number(p);
        if (p.bestekdeel == "23" && begins(n, "99")) return true;
        return review ? n == "0" : p.bestekdeel == "23" && begins(n, "00");
    });
    const auto plan = plan_sources("planopz");
    section_head("keuringsplanopzichter",
                 review ? "Toetsingsplan" : "Aandachts- en controlepunten opzichter", 2);
    std::string carried;
    for (std::size_t i = 0; i < t_.rows.size(); ++i) {
        t_.current = i;
        const print_row& p = t_.rows[i];
        const std::string n = trimmed_number(p);
        if (!review && (begins(n, "00") || n == "0")) continue;
        // Further rows of a point are joined to its first row below, and remark rows are left out
        // of this list.
        if (begins(plain_of(p), "@") || p.regelnr > 1) continue;
        if (s_.currenty() >= r_.paginalengte) r_.newpage("23");
        s_.fontsize(size_);
        const bool points_follow = i + 1 < t_.rows.size() && kp_row(t_.rows[i + 1]);
        if (!kp_row(p)) {
            const std::string item_text = without_braces(text::left(plain_of(p), 50), false);
            // An item without points is printed in full at once and followed by a blank line,
            // hence the two line heights.
            if (!points_follow) {
                column_text txt{item_text, 2, {}};
                split(txt);
                keuringsplanopzichter(job_, n, txt.cut, "", "", "", "", "", std::string(), "");
                while (!txt.rest.empty()) {
                    split(txt);
                    next_line();
                    keuringsplanopzichter(job_, "", txt.cut, "", "", "", "", "", std::string(),
                                          "");
                }
                s_.currenty(s_.currenty() + 2 * s_.textheight());
                carried.clear();
            } else {
                // Only the number is drawn and the position does not move, so the first point
                // lands on the same line with the item's text in front of it.
                keuringsplanopzichter(job_, n, "", "", "", "", "", "", std::string(), "");
                carried = item_text;
            }
            continue;
        }
        const point_fields& f = fields(p);
        const std::string number = text::rtrim(p.hoofdcode);
        // The rows of a point become one running text. A row ending in '\r' keeps that as its line
        // break; other rows are joined with a blank, so that words don't run together.
        std::string point = text::rtrim(plain_of(p));
        std::erase(point, '\n');
        point = text::rtrim(point);
        if (!point.empty() && point.back() != '\r') point += " ";
        const std::size_t end = point_end(i);
        for (std::size_t j = i + 1; j < end; ++j) {
            std::string more = plain_of(t_.rows[j]);
            if (begins(more, "@")) continue;
            std::erase(more, '\n');
            more = text::rtrim(more);
            point += more;
            // The test for an empty row must come first, as `back()` is undefined on an empty
            // string.
            if (more.empty() || more.back() != '\r') point += " ";
        }
        if (!f.kpopmerk.empty()) point += f.kpopmerk;
        column_text item{carried, 2, {}}, pt{point, 3, {}};
        if (review) {
            split(item);
            split(pt);
            keuringsplanopzichter(job_, "", item.cut, pt.cut, f.kpactie, f.kpartikel, f.kpfreq,
                                  f.kpafwijk, f.kpcontrole, f.kphandel);
            while (any_rest({&item, &pt})) {
                split(item);
                split(pt);
                next_line();
                // The explicit `std::string()` stands where the first line passes the logical
                // `kpcontrole`. A bare "" is a pointer, which C++ can convert to true.
                keuringsplanopzichter(job_, "", item.cut, pt.cut, "", "", "", "", std::string(),
                                      "");
            }
        } else {
            std::string source = f.kpartikel;
            if (source.empty()) source = source_of(plan, number);
            column_text user{f.kpuser, 6, {}}, src{source, 4, {}}, timing{f.kptijdstip, 8, {}};
            for (column_text* c : {&item, &user, &pt, &src, &timing})
                split(*c);
            keuringsplanopzichter(job_, "", item.cut, pt.cut, f.kpactie, timing.cut, f.kpfreq,
                                  f.kpverslag, number, src.cut, user.cut, f.kpdatum);
            while (any_rest({&item, &timing, &pt, &src, &user})) {
                for (column_text* c : {&item, &user, &pt, &src, &timing})
                    split(*c);
                next_line();
                keuringsplanopzichter(job_, "", item.cut, pt.cut, "", timing.cut, "", "",
                                      std::string(), src.cut, user.cut, "");
            }
        }
        s_.currenty(s_.currenty() + s_.textheight());
        // Adds a blank line after the last point of an item: `end` is the row behind this point,
        // and another point there keeps the lines together.
        if (!(end < t_.rows.size() && kp_row(t_.rows[end])))
            s_.currenty(s_.currenty() + s_.textheight());
        // The item's text belongs beside its first point only, so the points after it start with
        // an empty column.
        carried.clear();
    }
    state_.eerstepagina = false;
}

// Prints items and points in document order, for both roles in one list. It sets no report code,
// so `settabs` works with the one the caller has set.
void plan_printer::within_bestek()
{
    o_.keur_kop = "Aandachts- en controlepunten ";
    load([](const print_row& p) {
        const std::string pos = position(p);
        const bool own = p.bestekdeel == "23" && p.versie_rb.find('*') == std::string::npos &&
                         !text::alltrim(p.indicatief).empty() && pos != "VG" && pos != "CC";
        return own || pos == "KP";
    });
    std::erase_if(t_.rows, [&](const print_row& p) {
        if (p.bestekdeel != "23") return false;
        // The comparison is by text: "00" and also "0 " sort before "01" and belong to the
        // supervisor, "01" and up to the inspector. Each group goes when its option is 0.
        const std::string two = text::left(p.indicatief, 2);
        return (o_.keur_directie == 0 && two < "01") || (o_.keur_opzichter == 0 && two >= "01") ||
               begins(p.indicatief, " ");
    });
    if (t_.rows.empty()) return;
    r_.del_hekje(t_);
    removeemtylines(t_);
    r_.del_empty(t_);
    std::erase_if(t_.rows, [](const print_row& p) {
        return p.bestekdeel == "23" && begins(item_number(p), "99");
    });
    // Both plans are needed, since supervisor's and inspector's points can alternate in this list.
    const auto directie = plan_sources("plandir"), opzichter = plan_sources("planopz");
    r_.settabs();
    if (o_.isfontgrootte23passen == 1) size_ = r_.bepaalfontgrootte();
    s_.fontsize(size_);
    t_.current = 0;
    r_.kopregels("23");
    keuringsplanverklaring(job_, 2, files::data_folder());
    r_.lijnen("23");
    bool printed = false;
    for (std::size_t i = 0; i < t_.rows.size(); ++i) {
        t_.current = i;
        const print_row& p = t_.rows[i];
        // A title row prints nothing itself; it only puts a blank line between items, and none
        // before the first printed row.
        if (p.regelnr == 0) {
            if (printed) s_.currenty(s_.currenty() + s_.textheight());
            continue;
        }
        if (s_.currenty() >= r_.paginalengte) r_.newpage("23");
        s_.fontsize(size_);
        const std::string plain = plain_of(p);
        // The points' group row: it shows "0" as its number and the first 50 characters of its
        // text, without braces.
        if (kp_row(p) && begins(p.indicatief, "0 ")) {
            keuringsplanbestek(job_, "0", "", without_braces(text::left(plain, 50), false), "", "",
                               "", "", "");
        } else if (kp_row(p)) {
            const point_fields& f = fields(p);
            std::string number, source = f.kpartikel;
            const bool first_row = p.regelnr == 1;
            if (first_row) {
                number = text::rtrim(p.hoofdcode);
                if (source.empty())
                    source = source_of(begins(p.indicatief, "0") ? directie : opzichter, number);
            }
            const bool remark = begins(plain, "@");
            column_text txt{plain, 3, {}}, timing{f.kptijdstip, 6, {}}, src{source, 4, {}};
            split(txt);
            split(timing);
            if (first_row)
                split(src);
            else
                src.cut = std::exchange(src.rest, std::string());
            keuringsplanbestek(job_, "", number, txt.cut, f.kpactie, timing.cut, f.kpfreq,
                               f.kpverslag, src.cut);
            while (any_rest({&txt, &timing, &src})) {
                for (column_text* c : {&txt, &timing, &src})
                    split(*c);
                next_line();
                // The printer drops the first character of every line of a remark row.
                keuringsplanbestek(job_, "", "", (remark ? "@" : "") + txt.cut, "", timing.cut, "",
                                   "", src.cut);
            }
        } else {
            std::string number, code;
            if (position(p) == "00" && p.regelnr == 1) {
                number = text::alltrim(item_number(p));
                if (sixth(p) != " ") code = text::rtrim(p.hoofdcode);
            }
            // Here braces turn into blanks, so the text keeps its length, unlike the group row
            // above, where they are removed.
            column_text txt{without_braces(text::left(plain, 50), true), 3, {}};
            split(txt);
            keuringsplanbestek(job_, number, code, txt.cut, "", "", "", "", "");
            while (!txt.rest.empty()) {
                split(txt);
                next_line();
                keuringsplanbestek(job_, "", "", txt.cut, "", "", "", "", "");
            }
        }
        printed = true;
        s_.currenty(s_.currenty() + s_.textheight());
    }
    state_.eerstepagina = false;
}

} // namespace

void kp_keuringsplanbestek(print_job& job, page_totals& totals, plan_state& state)
{
    plan_printer p(job, state);
    p.start();
    p.within_bestek();
    totals.lntotaal1 = job.printcontrol.pagecount();
}

// Runs after a plan on the same print document and adds to it: `eerstepagina` decides whether the
// first chapter uses the current page or a new one. When the option is 0, `totals` keeps its
// value.
void kp_documenten(print_job& job, page_totals& totals, plan_state& state)
{
    settings& o = job.options;
    if (o.keur_documenten == 0) return;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    print_rows& t = job.rawtemp;
    s.tabname = "Documenten";
    s.settabname();
    s.fontname(o.fontname);
    s.fontsize(o.fontgrootte);
    const document_copy doc = read_document(job);
    std::vector<bestek_copy_row> rows;
    for (const bestek_copy_row& row : doc.rows)
        if (row.p.bestekdeel == "68" && !text::alltrim(row.p.indicatief).empty())
            rows.push_back(row);
    load_print_rows(t, rows, doc);
    r.settabs();
    o.keur_kop.clear();
    // Holds the part and the first two characters of `indicatief`, such as "6801". It starts
    // empty, so the first row always opens a chapter.
    std::string chapter;
    bool first_line = false;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        // The drawing calls below receive no row; the current index is set here so that they can
        // find it through the job.
        t.current = i;
        const print_row& p = t.rows[i];
        const std::string own = p.bestekdeel + text::left(p.indicatief, 2);
        if (own != chapter) {
            // The chapter's title row: a title typed in the window is rich text only.
            std::string title = i + 1 < t.rows.size() ? plain_of(t.rows[i + 1]) : std::string();
            // The title is used as a single heading line, so line ends become blanks.
            std::replace(title.begin(), title.end(), '\r', ' ');
            std::replace(title.begin(), title.end(), '\n', ' ');
            title = text::rtrim(title);
            if (state.eerstepagina) {
                o.keur_kop = title;
                s.fontsize(o.fontgrootte);
                r.kopregels("68");
            } else {
                // The filler page comes before `keur_kop` changes, so its headings still carry the
                // title of the chapter that has just ended.
                if (o.dubbelzijdig == 1 && s.pagecount() % 2 == 1) {
                    s.newpage();
                    s.currenty(0);
                    r.kopregels("68");
                }
                o.keur_kop = title;
                r.newpage("68");
            }
            state.eerstepagina = false;
            first_line = true;
            chapter = own;
        } else if (s.currenty() >= r.paginalengte ||
                   (!p.opmaakcode.empty() && (static_cast<unsigned char>(p.opmaakcode[0]) & 1))) {
            // Reached when the page is full or when the lowest bit of the first byte of
            // `opmaakcode` is set: a byte of 3 forces a page, 2 does not.
            r.newpage("68");
            first_line = true;
        }
        s.fontbold(false);
        s.fontsize(o.fontgrootte);
        if (p.regelnr == 0) {
            // A row without the last two characters is the chapter's own and draws nothing. At the
            // top of a page it is skipped at once, so `first_line` stays true for the row after
            // it.
            if (text::alltrim(text::right(p.indicatief, 2)).empty()) {
                if (first_line) continue;
            } else {
                paragraaftitel(job);
            }
        } else {
            r.paragraaf();
        }
        // Draws a rule from the second tab to the right margin, at the position reached after the
        // row's text.
        if (p.code_hvh == "H") {
            const double y = s.currenty();
            s.drawline2(r.calcx(r.tabs10(2)), y, s.pagewidth() - s.marginleft() - s.marginright(),
                        y);
        }
        first_line = false;
    }
    totals.lntotaal1 = s.pagecount();
}

void kp_keuringsplan(print_job& job, page_totals& totals, plan_state& state)
{
    plan_printer p(job, state);
    p.start();
    // The supervisor's part goes first because it opens the page for the inspector's. If it has no
    // rows, the inspector's part begins on the page that `start` opened.
    if (job.options.keur_directie == 1) p.supervisor();
    if (job.options.keur_opzichter == 1) p.inspector();
    totals.lntotaal1 = job.printcontrol.pagecount();
}

} // namespace tarnok
