/*
 * Converts a KPD-GwwBestek database into rows of the window's document table, in the older line
 * layout. `imp_gwwbestek` opens a copy of the file and lets `gbb_reader::run` go through its
 * steps: the old content goes out first, then the settings are read, and then one step per source
 * table adds rows through `insert`. The settings step has to come before the others, since they
 * build keys and parts from `nota_`, `extra_`, `layout2005_` and `release_`. A failing step is
 * noted in `skipped_` and the run goes on with the next.
 */
#include "exchange/gbb_reader.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "calc/formula.h"
#include "document/locals.h"
#include "exchange/kpd_read.h"
#include "exchange/kpd_text.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "rawexchange/rsuinspring.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace tarnok::kpd {

namespace fs = std::filesystem;
using accessdb::table_data;
using row_t = std::vector<std::string>;

namespace {

const char* const progress_title = "Importeren KPD-GwwBestek-bestek";

// One row of the document table in the older line layout.
struct doc_line
{
    // Rows are built with brace lists such as {part, chapter, 0, title, 0, release_}, so the order
    // of these fields counts; a field put in between would shift the values behind it.
    std::string part{}, key{};
    double regelnr = 0;
    std::string tekst{};
    int inspring = 0;
    std::string jaarmaand{}, opmaakcode{}, hoofdcode{}, eenheid{};
    double hoeveelhd = 0;
    std::string defi_inh{}, code_hvh{}, code_aanw{}, aard_regel{}, versie_rb{}, excelname{};
};

bool dots_only(std::string_view line)
{
    // The carriage return is taken off first, so that " ..... " with or without a line end counts,
    // while a line with other text beside the dots does not.
    std::string body(line);
    if (!body.empty() && body.back() == '\r') body.pop_back();
    return text::alltrim(body) == ".....";
}

// The dot rule of the body texts: a line of only "....." loses them.
std::string without_dots(const std::string& line)
{
    return dots_only(line) ? text::strtran(line, ".....", "") : line;
}

// The catalogue year of a file of the 2005 layout. Its year goes no further than 2005 (as
// the other package writes it), so a later catalogue, which our writer gives in the
// release, is known by that: from 2015 the 2015 catalogue, from 2010 the 2010 one.
std::string catalogue_of_release(const std::string& release)
{
    // Comparing years as text works because the check leaves four digits only. A release starting
    // with "2012" gives "2010", one starting with "2015" gives "2015", and an empty or non-numeric
    // one falls back to "2005".
    const std::string year = text::left(release, 4);
    const bool digits = year.size() == 4 && std::all_of(year.begin(), year.end(), [](char ch) {
                            return ch >= '0' && ch <= '9';
                        });
    if (!digits || year < "2010") return "2005";
    return year < "2015" ? "2010" : "2015";
}

class gbb_reader
{
public:
    gbb_reader(const kpd_context& c, document_host& w, tarnok::locals& l, accessdb::database& db,
               xbase::table& t)
        : c_(c), w_(w), l_(l), db_(db), t_(t)
    {
    }

    void run()
    {
        // Emptying comes first, because later steps only append and the old rows would otherwise
        // stand between the new ones.
        step("verwijderen", [&] { clear_document(); });
        step("Ini", [&] { ini_ = read("Ini"); });
        step("Info", [&] { info_ = read("Info"); });
        step("instellingen", [&] { settings(); });
        // Not wrapped in a step of its own: each table in it has its own step, so one bad table
        // costs only its own part.
        title_parts();
        step("3Artikel", [&] { part3(); });
        step("22Inschr", [&] { items(); });
        // `nota_` is known only after the settings step. For this kind of document the declaration
        // and tender form are not read, and what the template holds of parts 39 and 40 is removed.
        if (!nota_) {
            step("Verklaring", [&] { declaration(); });
            step("Inschrijvingsbiljet", [&] { tender_form(); });
        } else {
            step("39/40", [&] { drop_tender_parts(); });
        }
        step("Kopregels", [&] { header_lines(); });
        t_.set_order("zp1");
    }

    // Tables and steps that failed, one a line.
    const std::string& skipped() const { return skipped_; }

private:
    template <class F> void step(const std::string& what, F f)
    {
        if (!logged_step(skipped_, what, f)) failed_ = true;
    }

    // A table of the file, nothing when it is missing; one present but unreadable is noted.
    std::optional<table_data> read(const std::string& name)
    {
        auto d = db_.read(name);
        if (!d && db_.has_table(name)) {
            failed_ = true;
            skipped_ += name + ": de tabel kan niet worden gelezen\r\n";
        }
        return d;
    }

    // `getsetting`: the setting of the last Ini row of that keyword.
    std::string getsetting(std::string_view keyword) const
    {
        // The loop runs on after a match, which is what makes the last row win. Keywords are
        // compared without regard to case or outer blanks.
        if (!ini_) return {};
        const int k = ini_->column_of("keyword"), s = ini_->column_of("setting");
        std::string out;
        for (const row_t& r : ini_->rows)
            if (text::same_nocase(table_data::value(r, k), keyword, text::trimming::both))
                out = table_data::value(r, s);
        return out;
    }

    std::string info_value(int column) const
    {
        if (!info_ || info_->rows.empty()) return {};
        return table_data::value(info_->rows.front(), column);
    }

    void set_text(const char* field, const std::string& v) { put_text(t_, field, v); }
    void set_number(const char* field, double v) { put_number(t_, field, v); }

    // Leaves the table on the new row. `items` relies on this when it notes the record number of
    // an item's first row, and `setting_record` when it fills the row it has just added.
    void insert(const doc_line& d)
    {
        t_.append_blank();
        set_text("bestekdeel", d.part);
        set_text("indicatief", d.key);
        set_number("regelnr", d.regelnr);
        set_text("tekst", d.tekst);
        set_number("inspring", d.inspring);
        set_text("jaarmaand", d.jaarmaand);
        set_text("opmaakcode", d.opmaakcode);
        set_text("hoofdcode", d.hoofdcode);
        set_text("eenheid", d.eenheid);
        set_number("hoeveelhd", d.hoeveelhd);
        set_text("defi_inh", d.defi_inh);
        set_text("code_hvh", d.code_hvh);
        set_text("code_aanw", d.code_aanw);
        set_text("aard_regel", d.aard_regel);
        set_text("versie_rb", d.versie_rb);
        set_text("excelname", d.excelname);
    }

    // The template may already be in the rich-text layout: its texts go back to `tekst`
    // and the rich fields go, so that the window's opening converts what is read here.
    void back_to_line_layout()
    {
        if (!t_.has_field("tekstrtf")) return;
        for (t_.go_top(); !t_.eof(); t_.skip()) {
            const std::string rtf = t_.get("tekstrtf").as_string();
            // A row that already has a plain text keeps it. Otherwise the rich field is converted
            // when it begins with the RTF mark and copied unchanged when it does not.
            if (rtf.empty() || !text::rtrim(t_.get("tekst").as_string()).empty()) continue;
            set_text("tekst", rtf.rfind("{\\rtf", 0) == 0 ? rtf::rtf2tekst(rtf) : rtf);
        }
        // Dropped only after the loop, which still reads `tekstrtf`.
        for (const char* f : {"tekstrtf", "niet", "maxvrij"})
            if (t_.has_field(f)) t_.drop_field(f);
    }

    void clear_document()
    {
        back_to_line_layout();
        t_.set_order("");
        for (t_.go_top(); !t_.eof(); t_.skip()) {
            const std::string part = text::rtrim(t_.get("bestekdeel").as_string());
            const std::string key = text::rtrim(t_.get("indicatief").as_string());
            // From part 05 on, rows with a key go and rows with a blank key stay, so the
            // template's part rows survive. In part 03 only the two number records go: "000003",
            // for instance, is kept and found again by `setting_record`.
            if ((part >= "05" && !key.empty()) || (part == "00" && key.rfind("20", 0) == 0) ||
                (part == "03" && (key == "000001" || key == "000002")))
                t_.remove();
        }
        t_.pack();
    }

    // Steps 6 to 13 of the settings: fonts, currency, kind, catalogue year, numbers.
    void settings()
    {
        const std::string font = getsetting("FontName");
        if (!text::alltrim(font).empty()) w_.set_fontname(text::alltrim(font));
        const double overig = text::val(text::alltrim(getsetting("FontSizeOverig")));
        const double posten = text::val(text::alltrim(getsetting("FontSizeBesteksposten")));
        // A setting that is absent or not a number reads as 0, so it fails this test and the
        // window keeps the size it had.
        if (overig > 6) {
            l_.fontsizeoverig = overig;
            w_.set_fontsize(overig);
        }
        if (posten > 6) l_.fontsize23 = posten;

        set_currency(l_, text::val(text::alltrim(getsetting("Eurobestek"))) != 0);

        t_.set_order("zp1");
        t_.go_top();
        std::string kind = text::lower(getsetting("Besteksvorm"));
        // The Ini table has precedence; the Info table is asked only when it gives no kind. Its
        // column is found by the beginning of its name.
        if (text::alltrim(kind).empty() && info_)
            kind = text::lower(text::alltrim(info_value(info_->column_beginning("besteksvor"))));
        // These values hold when the kind matches no known name.
        document_kind chosen{"", "B", "N", "0"};
        for (const document_kind& k : document_kinds())
            if (kind == k.name) chosen = k;
        // The first row in "zp1" order carries the kind, and below also the year and the number.
        // An empty table has no such row, so each write is guarded.
        const bool on_type_record = !t_.eof();
        if (on_type_record) {
            set_text("opmaakcode", chosen.opmaakcode);
            set_text("code_aanw", chosen.code_aanw);
            set_text("aard_regel", chosen.aard_regel);
        }
        if (std::string_view(chosen.opmaakcode) == "N") {
            // Keys of this kind have nine characters instead of eight: chapter "01" gives
            // "010000000" rather than "01000000". The field is widened before any such key is
            // written, and afterwards order and position are set again because the year and number
            // below go into the first row.
            nota_ = true;
            extra_ = "0";
            xbase::field_def key = t_.field(t_.require_field("indicatief"));
            key.width = 9;
            t_.alter_field("indicatief", key);
            t_.set_order("zp1");
            t_.go_top();
        }

        std::string year = text::alltrim(getsetting("Jaarversie"));
        if (year.empty() && info_)
            year = text::lower(text::alltrim(info_value(info_->column_of("jaarversie"))));
        // "1995" and "1990" are shortened to two digits, other years keep their first four
        // characters. For the 2005 layout the value is replaced by the catalogue year found from
        // the release.
        std::string y4 = year.rfind("1995", 0) == 0   ? "95"
                         : year.rfind("1990", 0) == 0 ? "90"
                                                      : text::left(year, 4);
        layout2005_ = text::left(year, 4) == "2005";
        release_ = text::alltrim(getsetting("Releaseversie"));
        if (layout2005_) y4 = catalogue_of_release(release_);
        if (!t_.eof()) set_text("eenheid", y4);
        if (!t_.eof()) set_text("hoofdcode", text::alltrim(getsetting("RAWnummer")));

        const std::string number = text::alltrim(getsetting("Besteknummer"));
        // `clear_document` has removed both records, so this makes no duplicates. It has to follow
        // the writes to the first row, as `insert` moves the table to the new one.
        insert({"03", "000001", 1, ""});
        insert({"03", "000002", 1, number});
        l_.besteknummer = number;
    }

    // Body lines of a text under `key`: cut, dot rule, line end, indent levels.
    void text_lines(const std::string& part, const std::string& key, const std::string& body,
                    long width, double& number, const std::string& jaarmaand, bool dot_rule,
                    const std::string& prefix = {})
    {
        // Each line gets the indent that the lines before it led to, and only then is the level
        // for the next one worked out. `number` is the caller's counter, so a second text under
        // the same key goes on where the first stopped. `insp_` must already hold the tabs of this
        // text.
        int level = 0;
        for (std::string line : format_memo(body, width)) {
            if (dot_rule) line = without_dots(line);
            line = line_end(line);
            doc_line d{part, key, ++number, prefix + line};
            d.inspring = level;
            d.jaarmaand = jaarmaand;
            insert(d);
            level = insp_.bepaalinspring(text::rtrim(line), level);
        }
    }

    void note(const std::string& part, const std::string& key, const std::string& info, long width)
    {
        if (text::rtrim(info).empty()) return;
        // The counter starts at 9, so the first line of a note becomes row 10.
        double n = 9;
        text_lines(part, key, text::rtrim(info), width, n, "", true);
    }

    // One of the six title parts; false when its title table cannot be read.
    bool title_part(const std::string& titel, const std::string& paragraaf,
                    const std::string& part, bool with_release)
    {
        failed_ = false;
        std::optional<table_data> titles;
        step(titel, [&] { titles = read(titel); });
        // The result tells `title_parts` whether the table could be read. Unreadable paragraphs do
        // not count as a failure: the titles are then written without their body.
        if (!titles) return false;
        std::optional<table_data> pars;
        step(paragraaf, [&] { pars = read(paragraaf); });
        const std::string jm = with_release ? release_ : "";
        const int c_post = titles->column_of("post"), c_titel = titles->column_of("titel"),
                  c_tab = titles->column_of("tab"),
                  c_page = titles->column_beginning("paginaover"),
                  c_info = titles->column_of("info");
        const int p_post = pars ? pars->column_of("post") : -1,
                  p_type = pars ? pars->column_of("type") : -1,
                  p_tekst = pars ? pars->column_of("tekst") : -1;
        for (const row_t& r : titles->rows) {
            step(titel, [&] {
                const std::string chapter = text::left(table_data::value(r, c_post), 2);
                const std::string title = text::rtrim(table_data::value(r, c_titel));
                const std::string tabs = tab_text(table_data::value(r, c_tab));
                // `insp_` is shared by all texts, so its tabs are set anew for each title before
                // any body line is measured.
                insp_.settabarray(tabs);
                // Two rows open a chapter: one under the bare two-character chapter, showing the
                // tabs if there are any, and one under the full key with the title.
                insert({part, chapter, 0, tabs.empty() ? title : tabs, 0, jm});
                const std::string key = chapter + "000000" + extra_;
                doc_line head{part, key, 0, title, 0, jm};
                if (text::alltrim(table_data::value(r, c_page)) == "*") head.opmaakcode = "1";
                insert(head);
                std::string body, comments;
                // The flags, not the length of the text, decide about the break between
                // paragraphs, so an empty first paragraph still keeps its line.
                bool any_body = false, any_comment = false;
                if (pars)
                    for (const row_t& p : pars->rows) {
                        // Paragraphs belong to a title when their number begins with its chapter.
                        // Those of type "C" are gathered apart and come after the body.
                        if (table_data::value(p, p_post).rfind(chapter, 0) != 0) continue;
                        const bool comment = text::alltrim(table_data::value(p, p_type)) == "C";
                        std::string& into = comment ? comments : body;
                        bool& any = comment ? any_comment : any_body;
                        if (any) into += "\r";
                        into += table_data::value(p, p_tekst);
                        any = true;
                    }
                double n = 0;
                text_lines(part, key, body, 65, n, jm, true);
                // Comment lines are cut at 64 because the "@" put before them takes the 65th
                // position. They go on with the numbering of the body.
                if (any_comment) text_lines(part, key, comments, 64, n, jm, true, "@");
                note(part, chapter + "0000" + extra_ + "OB", table_data::value(r, c_info), 65);
            });
        }
        return true;
    }

    void title_parts()
    {
        const bool first = title_part("Vrij1Titel", "Vrij1Paragraaf", "05", false);
        // In the 2005 layout this table is part 11, and part 10 is filled from "0Titel" further
        // down; in other layouts it is part 10 itself.
        title_part("1Titel", "1Paragraaf", layout2005_ ? "11" : "10", true);
        title_part("21Titel", "21Paragraaf", "21", true);
        title_part("Vrij2Titel", "Vrij2Paragraaf", "32", false);
        title_part("Vrij3Titel", "Vrij3Paragraaf", "38", false);
        if (layout2005_) title_part("0Titel", "0Paragraaf", "10", true);
        // The older table is read only when "Vrij1Titel" could not be, so free parts do not come
        // in twice from that source.
        if (!first) step("vrijegedeeltes", [&] { older_free_parts(); });
    }

    void older_free_parts()
    {
        const auto v = read("vrijegedeeltes");
        if (!v) return;
        const int c_deel = v->column_of("deel"), c_tab = v->column_of("tab"),
                  c_tekst = v->column_of("tekst");
        for (const row_t& r : v->rows) {
            const std::string deel = text::alltrim(table_data::value(r, c_deel));
            // Only the free parts 0, 5 and 6 have a place in the document; rows with another
            // number are passed over.
            const std::string part = deel == "0"   ? "05"
                                     : deel == "5" ? "32"
                                     : deel == "6" ? "38"
                                                   : "";
            if (part.empty()) continue;
            const std::string tabs = tab_text(table_data::value(r, c_tab));
            insp_.settabarray(tabs);
            insert({part, "01", 0, tabs, 0, release_});
            // This table has no chapters, so each text goes under a fixed chapter "01".
            const std::string key = "01000000" + extra_;
            insert({part, key, 0, "", 0, release_});
            double n = 0;
            text_lines(part, key, table_data::value(r, c_tekst), 65, n, release_, false);
        }
    }

    void part3()
    {
        const auto arts = read("3Artikel");
        if (!arts) return;
        const auto leden = read("3Leden");
        const int c_post = arts->column_of("post"), c_tekst = arts->column_of("tekst"),
                  c_tab = arts->column_of("tab"), c_page = arts->column_beginning("paginaover"),
                  c_info = arts->column_of("info");
        for (const row_t& r : arts->rows) {
            step("3Artikel", [&] {
                const std::string number =
                    text::alltrim(text::left(table_data::value(r, c_post), 6));
                const std::string title = text::rtrim(table_data::value(r, c_tekst));
                const std::string tabs = tab_text(table_data::value(r, c_tab));
                insp_.settabarray(tabs);
                // Filled up with zeros on the right: "3101" becomes "31010000" and "310101"
                // becomes "31010100". With the extra character the second one is "310101000".
                const std::string key = text::padr(number + extra_, nota_ ? 9 : 8, U'0');
                insert({"30", key, 0, tabs.empty() ? title : tabs});
                doc_line second{"30", key, 0, title};
                if (text::alltrim(table_data::value(r, c_page)) == "*") second.opmaakcode = "1";
                insert(second);
                // Only a full six-character article number has members; shorter numbers are
                // headings above them.
                if (text::len(number) == 6 && leden) members(number, *leden);
                note("30", text::padr(number + extra_, nota_ ? 7 : 6, U'0') + "OB",
                     table_data::value(r, c_info), 59);
            });
        }
    }

    void members(const std::string& number, const table_data& leden)
    {
        const int c_post = leden.column_of("post"), c_lid = leden.column_of("lid"),
                  c_type = leden.column_of("type"), c_tekst = leden.column_of("tekst");
        std::string previous = "00";
        double n = 0;
        for (const row_t& r : leden.rows) {
            if (text::alltrim(text::left(table_data::value(r, c_post), 6)) != number) continue;
            const std::string lid = table_data::value(r, c_lid);
            // The row number starts again with each new member and runs on over successive rows of
            // the same one, such as a text followed by its comment.
            if (lid != previous) n = 0;
            previous = lid;
            const bool comment = text::alltrim(table_data::value(r, c_type)) == "C";
            // The member number takes the last places of the key: article "310101" with member
            // "02" gives "31010102".
            const std::string key = number + extra_ + lid;
            int level = 0;
            for (const std::string& cut :
                 format_memo(table_data::value(r, c_tekst), comment ? 58 : 59)) {
                // The first line of a member is written twice, as row 0 without the line end
                // treatment and then as row 1.
                if (n == 0) insert({"30", key, 0, cut});
                const std::string line = line_end(cut);
                doc_line d{"30", key, ++n, (comment ? "@" : "") + line};
                d.inspring = level;
                insert(d);
                level = insp_.bepaalinspring(text::rtrim(line), level);
            }
        }
    }

    struct item_state
    {
        double item_quantity = 0; // stays for the sub-items that follow
    };

    static bool amount_unit(const std::string& unit)
    {
        const std::string u = text::upper(text::alltrim(unit));
        return u == "EUR" || u == "GLD";
    }

    void items()
    {
        const auto inschr = read("22Inschr");
        if (!inschr) return;
        std::optional<table_data> result;
        step("22Result", [&] { result = read("22Result"); });
        const table_data& in = *inschr;
        const int c_post = in.column_of("post"), c_deel = in.column_of("postdeel"),
                  c_hc = in.column_of("hoofdcode"), c_romp = in.column_of("romptekst"),
                  c_eh = in.column_of("eenheid"), c_hv = in.column_of("hoeveelheid"),
                  c_aard = in.column_of("aard"), c_rel = in.column_of("release"),
                  c_status = in.column_of("status"), c_tab = in.column_of("tab"),
                  c_page = in.column_beginning("paginaover"), c_info = in.column_of("info");
        // Pointers are sorted instead of the rows themselves, and equal keys keep their table
        // order.
        std::vector<const row_t*> order;
        for (const row_t& r : in.rows)
            order.push_back(&r);
        std::stable_sort(order.begin(), order.end(), [&](const row_t* a, const row_t* b) {
            // The separator sorts below any digit, so "10" comes before "101" and a heading before
            // its items. Item "101010" also comes before its sub-item "101011", which needs the
            // quantity of the item.
            const std::string ka =
                table_data::value(*a, c_post) + "\x01" + table_data::value(*a, c_deel);
            const std::string kb =
                table_data::value(*b, c_post) + "\x01" + table_data::value(*b, c_deel);
            return ka < kb;
        });
        // The text rows by item and part, in table order (`type` set and not "C").
        std::map<std::string, std::vector<const row_t*>> lines_of;
        if (result) {
            const int r_post = result->column_of("post"), r_deel = result->column_of("postdeel"),
                      r_type = result->column_of("type");
            for (const row_t& r : result->rows) {
                const std::string type = text::alltrim(table_data::value(r, r_type));
                if (type.empty() || type == "C") continue;
                // The key is built in the same way as in the lookup further down: the trimmed
                // six-character number, the separator and the part. Both must change together.
                lines_of[text::alltrim(text::left(table_data::value(r, r_post), 6)) + "\x01" +
                         table_data::value(r, r_deel)]
                    .push_back(&r);
            }
        }
        item_state state;
        long done = 0;
        for (const row_t* rp : order) {
            const row_t& r = *rp;
            progress(static_cast<double>(++done), static_cast<double>(order.size()),
                     progress_title);
            step("22Inschr", [&] {
                const std::string number =
                    text::alltrim(text::left(table_data::value(r, c_post), 6));
                const std::string postdeel = table_data::value(r, c_deel);
                item it;
                it.number = number;
                it.postdeel = postdeel;
                it.text = text::rtrim(table_data::value(r, c_romp));
                it.hoofdcode =
                    postdeel == "0" ? "000099" : text::alltrim(table_data::value(r, c_hc));
                it.unit = text::alltrim(table_data::value(r, c_eh));
                it.quantity = text::val(table_data::value(r, c_hv));
                it.code = text::alltrim(table_data::value(r, c_aard));
                it.release = text::alltrim(table_data::value(r, c_rel));
                it.status = text::alltrim(table_data::value(r, c_status));
                std::string plain = it.unit;
                // `unflag_unit` changes its argument, so it works on a copy and `unit` keeps the
                // text as it was read.
                unflag_unit(plain);
                it.plain_unit = plain;
                it.heading = text::len(number) < 6;
                // Numbers shorter than six characters are headings and lose whatever unit,
                // quantity and codes their row holds.
                if (it.heading) {
                    it.hoofdcode = "000000";
                    it.unit = it.plain_unit = it.code = it.release = it.status = "";
                    it.quantity = 0;
                } else {
                    // For an item with an amount as unit, "95" numbers get code "V" and keep their
                    // quantity; others get "N" and quantity 0.
                    if (amount_unit(it.plain_unit)) {
                        if (number.rfind("95", 0) == 0) {
                            it.code = "V";
                        } else {
                            it.code = "N";
                            it.quantity = 0;
                        }
                    }
                    // A sixth digit other than 0 marks a sub-item. Its first row is written
                    // without unit, code and quantity, which `item_lines` fills in later, and
                    // `item_quantity` keeps the value of the item above it.
                    if (text::substr(number, 6, 1) != "0") {
                        it.plain_unit = it.code = "";
                        it.quantity = 0;
                    } else {
                        state.item_quantity = it.quantity;
                    }
                }
                it.tabs = tab_text(table_data::value(r, c_tab));
                insp_.settabarray(it.tabs);
                it.key = text::padr(number, 6) + (nota_ ? postdeel : "") + "00";
                doc_line head{"23", it.key, 0, it.text};
                head.hoofdcode = it.hoofdcode;
                head.eenheid = it.plain_unit;
                head.hoeveelhd = it.quantity;
                head.defi_inh = "00";
                head.code_hvh = it.code;
                head.aard_regel = "9";
                head.opmaakcode = "0";
                head.versie_rb = it.status;
                head.jaarmaand = it.release;
                insert(head);
                // Kept because a sub-item's first row is completed after its text lines have been
                // added behind it.
                it.head_recno = t_.recno();
                // Headings and these number ranges get a row 1 made from the item's own text.
                // Apart from the headings, the same numbers take no lines from "22Result", as
                // `takes_lines` shows.
                const bool own_line = it.heading || number.rfind("92", 0) == 0 ||
                                      number.rfind("93", 0) == 0 || number.rfind("94", 0) == 0 ||
                                      number.rfind("96", 0) == 0 || number == "918880" ||
                                      number == "919990";
                if (own_line) {
                    doc_line second = head;
                    second.regelnr = 1;
                    // The tabs replace columns 51 to 100 of the text, after it is padded to 100 so
                    // that those columns exist.
                    second.tekst = it.tabs.empty()
                                       ? it.text
                                       : text::stuff(text::padr(it.text, 100), 51, 50, it.tabs);
                    if (text::alltrim(table_data::value(r, c_page)) == "*")
                        second.opmaakcode = "1";
                    insert(second);
                }
                const bool takes_lines =
                    !(number.rfind("92", 0) == 0 || number.rfind("93", 0) == 0 ||
                      number.rfind("94", 0) == 0 || number.rfind("96", 0) == 0 ||
                      number == "918880" || number == "919990");
                if (takes_lines && result) {
                    const auto found = lines_of.find(number + "\x01" + postdeel);
                    if (found != lines_of.end()) item_lines(it, *result, found->second, state);
                }
                note("23", text::padr(number, 6) + (nota_ ? postdeel : "") + "OB",
                     table_data::value(r, c_info), 50);
            });
        }
    }

    struct item
    {
        // What `items` has worked out for one row and `item_lines` needs: `key` is the key of the
        // first row, of which the lines keep the beginning, and `head_recno` the record of that
        // row.
        std::string number, postdeel, text, hoofdcode, unit, plain_unit, code, release, status,
            tabs, key;
        double quantity = 0;
        bool heading = false;
        long head_recno = 0;
    };

    void item_lines(const item& it, const table_data& res, const std::vector<const row_t*>& rows,
                    const item_state& state)
    {
        const int c_defi = res.column_of("deficode"), c_regel = res.column_of("regelnr"),
                  c_tekst = res.column_of("tekst"), c_sel = res.column_of("selekt"),
                  c_aanw = res.column_of("aanwijzing"), c_rel = res.column_of("release"),
                  c_vrij = res.column_of("vrij"), c_bouw = res.column_of("bouwstof");
        const bool sub_item = !it.heading && text::substr(it.number, 6, 1) != "0";
        // A value that stands for no code, so the first row counts as a change and sets the
        // counter.
        std::string current = "\x01";
        double counter = 0;
        // What the item's first line starts with.
        std::string unit = it.heading || sub_item ? "" : it.plain_unit;
        double quantity = it.heading || sub_item ? 0 : it.quantity;
        std::string code = it.heading || sub_item ? "" : it.code;
        std::string pending_tabs = it.tabs;
        for (const row_t* rp : rows) {
            const row_t& r = *rp;
            const std::string defi = table_data::value(r, c_defi);
            if (defi != current) {
                // A heading already has a row 1, so its text lines start at 2.
                counter = it.heading ? 1 : 0;
                current = defi;
            }
            // Lines under "0000" always belong to the text, lines of other codes only when they
            // are marked as selected with "T".
            if (defi != "0000" && text::alltrim(table_data::value(r, c_sel)) != "T") continue;
            const std::string regelnr = text::alltrim(table_data::value(r, c_regel));
            if (!it.heading) {
                // Line numbers go by tens and gaps are kept: "030" gives 2, so the next row
                // becomes 3. The counter is only ever raised, so a text that ran over several rows
                // is not numbered over.
                const double from = text::val(regelnr) / 10 - 1;
                if (from >= counter) counter = std::floor(from);
            }
            std::vector<std::string> cut = format_memo(table_data::value(r, c_tekst), 50);
            if (it.heading) {
                std::string all;
                for (const std::string& l : cut)
                    all += text::strtran(l, "\r", "");
                // A heading text of one blank line is dropped; a blank line within a longer text
                // stays.
                if (cut.size() == 1 && text::alltrim(all).empty()) continue;
            }
            const std::string aanw_raw = text::alltrim(table_data::value(r, c_aanw));
            // "98" becomes empty and "A" stays; other values are read as a number, so "007"
            // becomes "7" and an empty one "0".
            std::string aanw = aanw_raw == "98" ? ""
                               : aanw_raw == "A"
                                   ? "A"
                                   : std::to_string(static_cast<long>(text::val(aanw_raw)));
            // The first line of the fixed text is where the item's own unit belongs. Elsewhere the
            // unit is cleared and taken from the options in `bouwstof`, if these name the line.
            const bool own_first = defi == "0000" && regelnr == "010";
            std::vector<quantity_option> options;
            if (!(own_first && !sub_item && !it.heading)) {
                unit.clear();
                options = parse_options(text::alltrim(table_data::value(r, c_bouw)));
            }
            // Main codes with "99" in positions 5 and 6 take options on their first line as well,
            // including the "000099" that `items` gives to part "0".
            if (text::substr(it.hoofdcode, 5, 2) == "99")
                options = parse_options(text::alltrim(table_data::value(r, c_bouw)));
            const std::string vrij = text::alltrim(table_data::value(r, c_vrij));
            std::string kind = vrij.empty() || vrij == "0150" || it.heading ? "9"
                               : vrij == "0000"                             ? "0"
                                                                            : "4";
            std::string release = text::alltrim(table_data::value(r, c_rel));
            for (std::size_t i = 0; i < cut.size(); ++i) {
                std::string line = cut[i];
                if (i == 0) line = invultekst(line, vrij);
                {
                    const bool cr = !line.empty() && line.back() == '\r';
                    std::string body = cr ? line.substr(0, line.size() - 1) : line;
                    // Unlike `without_dots`, this also catches dots that follow other text on the
                    // line. The carriage return is set aside for the test and put back afterwards.
                    if (text::rtrim(body).size() >= 5 &&
                        text::rtrim(body).compare(text::rtrim(body).size() - 5, 5, ".....") == 0)
                        line = text::strtran(body, ".....", "") + (cr ? "\r" : "");
                }
                line = line_end(line);
                if (!pending_tabs.empty()) {
                    const bool cr = !line.empty() && line.back() == '\r';
                    // `line_end` has given the line a closing character, so the last one is cut
                    // off here and put back behind the tabs.
                    std::string body = line.substr(0, line.size() - 1);
                    line = text::stuff(text::padr(body, 100), 51, 50, pending_tabs) +
                           (cr ? "\r" : "\n");
                }
                std::string excel;
                // Options name their line by a number from 1, hence the shift from the index.
                if (auto o = option_for(options, static_cast<int>(i) + 1)) {
                    unit = o->unit;
                    code = o->code;
                    // Asterisks stand for a number too wide for its field; the largest value of
                    // that width, 9999999.99, takes their place.
                    quantity = o->quantity == "*******.**" ? 9999999.99 : text::val(o->quantity);
                    if (!o->formula.empty()) {
                        const int dec = std::clamp(static_cast<int>(text::val(o->decimals)), 0, 2);
                        std::string f = o->formula;
                        // Each <HR> is replaced by the quantity of the item above, in either case
                        // of letters. With a quantity of 200, "<hr>*0.5" gives 100. The loop ends
                        // because the number put in holds no new mark. If the formula cannot be
                        // evaluated, the quantity read above stays.
                        for (long p; (p = text::at("<HR>", text::upper_ascii(f))) > 0;)
                            f = text::stuff(f, p, 4, text::str(state.item_quantity, 10, 2));
                        if (auto v = formula::evaluate(f)) quantity = text::round(*v, dec);
                        // The formula is stored as it was read, with <HR> still in it. Fewer than
                        // two decimals are added as their number plus one: "|1" for none, "|2" for
                        // one.
                        excel = o->formula + (dec < 2 ? "|" + std::to_string(dec + 1) : "");
                    }
                }
                std::string line_kind = kind;
                std::string plain = unit;
                // A flagged unit raises the kind by one, 0 to 1 and 4 to 5; kind 9 stays as it is.
                if (unflag_unit(plain)) {
                    if (line_kind == "0") line_kind = "1";
                    if (line_kind == "4") line_kind = "5";
                }
                ++counter;
                // The code is split over two fields: for "0102", "01" closes the key and "02" goes
                // into `defi_inh`.
                doc_line d{"23", text::left(it.key, nota_ ? 7 : 6) + text::left(defi, 2), counter,
                           line};
                d.hoofdcode = it.hoofdcode;
                d.inspring = level_;
                d.eenheid = plain;
                d.hoeveelhd = quantity;
                d.defi_inh = text::substr(defi, 3, 2);
                d.code_hvh = code;
                d.code_aanw = aanw;
                d.aard_regel = line_kind;
                d.opmaakcode = "0";
                d.jaarmaand = release;
                d.excelname = excel;
                insert(d);
                // The first line has now given the sub-item its unit, quantity and code, so these
                // are copied into the row that was written without them. The table is then put
                // back on the line just added.
                if (sub_item && own_first && i == 0) {
                    const long here = t_.recno();
                    t_.go(it.head_recno);
                    set_text("eenheid", plain);
                    set_number("hoeveelhd", quantity);
                    set_text("code_hvh", code);
                    t_.go(here);
                }
                level_ = insp_.bepaalinspring(text::rtrim(line), level_);
                // These values belong to one line. Clearing them keeps the following lines of the
                // same text from repeating them; an option for a later line can set them again.
                unit.clear();
                aanw.clear();
                release.clear();
                code.clear();
                quantity = 0;
                pending_tabs.clear();
                kind = "9";
            }
            // The indent runs over the lines of one text only.
            level_ = 0;
        }
    }

    void declaration()
    {
        const auto v = read("Verklaring");
        if (!v) return;
        const int c_par = v->column_of("par"), c_titel = v->column_of("titel"),
                  c_tekst = v->column_of("tekst");
        for (const row_t& r : v->rows) {
            const std::string chapter = text::left(table_data::value(r, c_par), 2);
            const std::string title = text::rtrim(table_data::value(r, c_titel));
            insert({"22", chapter, 0, title, 0, release_});
            // No `extra_` is needed in this key, as this step does not run for the kind of
            // document that has it.
            const std::string key = chapter + "000000";
            insert({"22", key, 0, title, 0, release_});
            double n = 0;
            for (const std::string& cut : format_memo(table_data::value(r, c_tekst), 65))
                insert({"22", key, ++n, line_end(cut), 0, release_});
        }
    }

    void tender_form()
    {
        const auto v = read("Inschrijvingsbiljet");
        if (!v) return;
        const int c_regel = v->column_of("regelnr"), c_tekst = v->column_of("tekst"),
                  c_vrij = v->column_of("vrij"), c_aanw = v->column_of("aanwijzing");
        std::vector<const row_t*> rows;
        for (const row_t& r : v->rows)
            rows.push_back(&r);
        // Line numbers are compared as text, and lines with the same number keep their table
        // order.
        std::stable_sort(rows.begin(), rows.end(), [&](const row_t* a, const row_t* b) {
            return table_data::value(*a, c_regel) < table_data::value(*b, c_regel);
        });
        std::string regulations = "Ander", other;
        double n = 0;
        for (const row_t* rp : rows) {
            const row_t& r = *rp;
            const std::string tekst = text::rtrim(table_data::value(r, c_tekst));
            const std::string vrij = text::alltrim(table_data::value(r, c_vrij));
            if (text::at("overeenkomstig de bepalingen", tekst) > 0 && !tekst.empty() &&
                vrij != "0000") {
                const long van = text::at("van", tekst);
                // Four positions skip "van" and the blank after it: "overeenkomstig de bepalingen
                // van het bestek" leaves "het bestek".
                if (van > 0) other = text::substr(tekst, van + 4);
            }
            // Asked only as long as no wording of its own was found, since that one decides the
            // record written at the end.
            if (text::at("reglement", tekst) > 0 && other.empty()) {
                regulations = text::at("1986", tekst) > 0      ? "UAR 1986"
                              : text::at("EG 2001", tekst) > 0 ? "UAR EG 1991"
                              : text::at("2001", tekst) > 0    ? "UAR 2001"
                                                               : "Ander";
            }
            std::vector<std::string> cut = format_memo(table_data::value(r, c_tekst), 65);
            for (std::size_t i = 0; i < cut.size(); ++i) {
                std::string line = cut[i];
                // The brace replaces the character at position 15. A shorter line is first padded
                // to 15, so that this position exists.
                if (i == 0 && text::at("uitvoering van", line) > 0)
                    line = text::stuff(
                        text::padr(line, std::max<long>(15, static_cast<long>(text::len(line)))),
                        15, 1, "{");
                doc_line d{"40", "00000000", ++n, line_end(line), 0, release_};
                if (i == 0) {
                    d.aard_regel = "0";
                    d.code_aanw = text::alltrim(table_data::value(r, c_aanw));
                } else if (other.empty()) {
                    d.aard_regel = "9";
                }
                insert(d);
            }
        }
        // Position 21 and on holds the first 40 characters of the wording, and the rest goes into
        // the next record: of 55 characters, 15 end up in "000004".
        setting_record(
            "000003",
            other.empty() ? regulations : text::padr("Ander", 20) + text::left(other, 40), 2000);
        if (!other.empty()) setting_record("000004", text::substr(other, 41), -1);
    }

    // Settings record of part "03": inserted when missing; quantity -1 leaves it.
    void setting_record(const std::string& key, const std::string& value, double quantity)
    {
        // The search stops on the record it finds, and otherwise `insert` leaves the table on the
        // new one, so the writes below hit the right row in both cases.
        bool found = false;
        for (t_.go_top(); !t_.eof(); t_.skip())
            if (text::rtrim(t_.get("bestekdeel").as_string()) == "03" &&
                text::rtrim(t_.get("indicatief").as_string()) == key) {
                found = true;
                break;
            }
        if (!found) insert({"03", key, 1, ""});
        set_text("tekst", value);
        if (quantity >= 0) set_number("hoeveelhd", quantity);
    }

    void drop_tender_parts()
    {
        // `clear_document` left the rows of these parts that have a blank key, so this removes the
        // parts altogether.
        for (t_.go_top(); !t_.eof(); t_.skip()) {
            const std::string part = text::rtrim(t_.get("bestekdeel").as_string());
            if (part == "39" || part == "40") t_.remove();
        }
        t_.pack();
    }

    void header_lines()
    {
        const auto v = read("Kopregels");
        if (!v) return;
        // Gives each header part its first code, to which the line index is added: the three lines
        // of "04" get 61, 62 and 63, so the keys "20610000", "20620000" and "20630000". Parts that
        // are not in this table are skipped.
        static const std::map<std::string, int> first_code = {
            {"99", 1},  {"00", 11}, {"01", 21}, {"02", 31}, {"03", 41},
            {"04", 61}, {"05", 87}, {"06", 93}, {"07", 71}, {"08", 81}};
        const int c_deel = v->column_of("deel");
        const int c_lines[] = {v->column_of("regel1"), v->column_of("regel2"),
                               v->column_of("regel3")};
        auto key = [](int code) {
            return "20" + text::padl(std::to_string(code), 2, U'0') + "0000";
        };
        for (const row_t& r : v->rows) {
            const std::string deel = text::alltrim(table_data::value(r, c_deel));
            const auto found = first_code.find(deel);
            if (found == first_code.end()) continue;
            for (int i = 0; i < 3; ++i) {
                const std::string t = text::rtrim(table_data::value(r, c_lines[i]));
                insert({"00", key(found->second + i), 0, t});
                // The lines of part "03" are stored a second time under the codes 51 to 53.
                if (deel == "03") insert({"00", key(51 + i), 0, t});
            }
        }
    }

    const kpd_context& c_;
    document_host& w_;
    tarnok::locals& l_;
    accessdb::database& db_;
    xbase::table& t_;
    std::optional<table_data> ini_, info_;
    rsuinspring insp_;
    int level_ = 0;
    bool failed_ = false, nota_ = false, layout2005_ = false;
    // `extra_` is the additional key character, "0" when `nota_` is set and empty otherwise.
    // Adding it to each key saves a separate branch for the longer layout.
    std::string extra_, release_, skipped_;
};

} // namespace

bool imp_gwwbestek(const kpd_context& c, document_host& window, tarnok::locals& locals,
                   const std::string& file)
{
    zetmessage("Bezig met het importeren van een KPD-GwwBestek-bestek");
    // Must live as long as `reader`, which holds a reference to its database.
    const kpd_copy copy(c, file);
    if (!copy.db()) return false;
    xbase::table& t = c.session.select(window.name());
    gbb_reader reader(c, window, locals, *copy.db(), t);
    reader.run();
    c.session.select(window.name());
    locals.save();
    // The failed tables and steps are handed over here; the function still returns true, because
    // the rest of the document has been read.
    finish_read(c, reader.skipped());
    return true;
}

} // namespace tarnok::kpd
