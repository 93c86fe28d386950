/*
 * Converts an open document table in place. `conv2000` checks the type record, makes sure of the
 * month field and the indexes, opens the catalogue and then runs the steps of a `conversion` over
 * the table in a fixed order. The steps share that table, the settings and a report that grows as
 * they go. Replaced sections are deleted and appended again from the template, other rows are
 * edited or deleted where they stand. The type record gets its new year after the last step, so
 * until then the table still reads as a 1995 document.
 */
#include "document/catalogue_2000.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <map>
#include <set>
#include <vector>

namespace tarnok {

namespace {

std::string trimmed(const xbase::table& t, const char* field)
{
    return text::alltrim(t.get(field).as_string());
}

std::string part_of(const xbase::table& t)
{
    return trimmed(t, "bestekdeel");
}

// The live rows for which `keep` holds, in zp1 order.
template <class F> std::vector<long> rows_where(xbase::table& t, F keep)
{
    // Record numbers are gathered before anything is changed, because the callers delete and edit
    // rows, which could upset a walk along the index. `keep` takes no argument and reads the
    // current row, so it must look at this same `t`. Afterwards the table stands at its end in zp1
    // order, and callers have to `go` to each row.
    std::vector<long> out;
    t.set_order(document::tag_zp1);
    for (t.go_top(); !t.eof(); t.skip())
        if (keep()) out.push_back(t.recno());
    return out;
}

template <class F> void remove_where(xbase::table& t, F doomed)
{
    for (long rec : rows_where(t, doomed)) {
        t.go(rec);
        t.remove();
    }
}

// Holds references only, so the session, settings and table must outlive it. The steps depend on
// their order: `part_3` must come before `provisions`, which compares the texts that `part_3` has
// altered, and `titles` must follow both so that it meets only provisions that stayed.
class conversion
{
public:
    conversion(xbase::session& s, const conv2000_settings& cfg, xbase::table& t)
        : s_(s), cfg_(cfg), t_(t)
    {
    }

    // Lines end in a bare carriage return; a call without text gives the blank line between two
    // blocks of the report.
    void line(const std::string& text = {}) { report += text + "\r"; }

    // The rows of the template's `part` for which `take` holds, appended.
    template <class F> void append_from_template(const std::string& part, F take)
    {
        std::error_code ec;
        const auto file = cfg_.data_folder / "dbstk.dbf";
        // The error_code form makes a path that can't be examined count as absent instead of
        // throwing.
        if (!std::filesystem::is_regular_file(file, ec)) return;
        xbase::open_options o;
        o.read_only = true;
        auto source = xbase::table::open(file, o);
        for (source->go_top(); !source->eof(); source->skip()) {
            if (part_of(*source) != part || !take(*source)) continue;
            // The new row becomes the current one, so the `set` calls below fill it.
            t_.append_blank();
            // Fields are matched by name, not by position, since the two tables may differ in
            // layout: a template field the document lacks is passed over, and a document field the
            // template lacks stays blank.
            for (int i = 0; i < source->field_count(); ++i) {
                const int target = t_.field_index(source->field(i).name);
                if (target >= 0) t_.set(target, source->get(i));
            }
        }
        t_.flush();
    }

    void part_1()
    {
        // Tests the start of the code, so "04" takes in the paragraph and everything below it,
        // such as "040102".
        auto paragraph = [](const xbase::table& r, std::initializer_list<const char*> list) {
            const std::string ind = r.get("indicatief").as_string();
            for (const char* p : list)
                if (ind.starts_with(p)) return true;
            return false;
        };
        // The old rows must go before the template's are appended: the same test would also match
        // the new ones.
        remove_where(t_, [&] { return part_of(t_) == "10" && paragraph(t_, {"04", "07"}); });
        append_from_template("10", [&](const xbase::table& r) {
            return paragraph(r, {"04", "07"});
        });
        line("Deel 1 paragraaf 4 is vervangen en dient opnieuw te worden ingevuld");
        line("Deel 1 paragraaf 7 is vervangen en dient opnieuw te worden ingevuld");
        // Compares two characters as text, which works because paragraph numbers are zero-filled:
        // "12" and "20" lie above "11", "07" does not.
        const auto above_11 = [&] {
            return part_of(t_) == "10" && text::left(t_.get("indicatief").as_string(), 2) > "11";
        };
        // Paragraph 12 decides for the whole range: when it has no row, paragraphs 13 and up stay
        // too and nothing is reported.
        if (!rows_where(t_, [&] {
                 return part_of(t_) == "10" && paragraph(t_, {"12"});
             }).empty()) {
            remove_where(t_, above_11);
            line("Deel 1 paragrafen 12 en hoger zijn verwijderd en dienen opnieuw te worden "
                 "beoordeeld");
        }
        line();
    }

    void part_2_2()
    {
        remove_where(t_, [&] { return part_of(t_) == "22"; });
        append_from_template("22", [](const xbase::table&) { return true; });
        line("Deel 2.2 verklaring is vervangen");
        line();
    }

    bool buildup_code(const std::string& position) const
    {
        // The commas around both sides make only whole codes match: in ",CC,VG,KP," the code "VG"
        // is found but "G" is not. The list must therefore hold no blanks around its commas.
        return ("," + cfg_.regelsoort + ",").find("," + position + ",") != std::string::npos;
    }

    void items()
    {
        xbase::table& cat = s_.get("cat");
        cat.set_order("cat_h");
        std::set<std::string> done;
        // Each item is judged once, by its first row that passes the tests below; `drop_item` then
        // handles all its rows together.
        for (long rec : rows_where(t_, [&] { return part_of(t_) == "23"; })) {
            t_.go(rec);
            // The list was made beforehand, so it can still name rows that `drop_item` has deleted
            // for an earlier row of the same item.
            if (t_.deleted()) continue;
            const std::string ind = t_.get("indicatief").as_string();
            const std::string item = document::item_number(ind);
            const std::string main = t_.get("hoofdcode").as_string();
            // A row passed over here does not put its item in `done`, so a later row of that item
            // can still decide.
            if (done.count(item) || buildup_code(document::position_code(ind)) ||
                text::alltrim(main) == "000000" || text::len(text::alltrim(item)) < 6)
                continue;
            // A code ending in "99" is dropped without a catalogue lookup and keeps its main code.
            // Any other code stays only if the catalogue has it with a `jaarmaand` below "200009",
            // compared as text: "199501" stays, "200009" or a missing code goes.
            const std::string code = text::alltrim(main);
            if (code.ends_with("99")) {
                drop_item(item, "vrije hoofdcode, verwijderd bij conversie", {});
                line("Postnr " + item + " hoofdcode eindigde op '99' en is verwijderd");
            } else if (!(cat.seek(code) && cat.get("jaarmaand").as_string() < "200009")) {
                // The item moves to the free code of its group: "123456" becomes "123499".
                drop_item(item, "hfdc. " + main + " gewijz. in cat2000, verw. bij conv.",
                          text::left(code, 4) + "99");
                line("Postnr " + item + " had hoofdcode '" + main +
                     "' deze hoofdcode is aangepast in catalogus 2000 en is verwijderd");
            }
            done.insert(item);
        }
        line();
    }

    // The item's first two rows become free text with `text`, the others go; `main`, when
    // given, becomes the main code of the rows that stay.
    void drop_item(const std::string& item, const std::string& text, const std::string& main)
    {
        // Counts in zp1 order, so that order settles which two rows survive; the item number
        // itself stays in the document.
        int n = 0;
        for (long rec : rows_where(t_, [&] {
                 return part_of(t_) == "23" &&
                        document::item_number(t_.get("indicatief").as_string()) == item;
             })) {
            t_.go(rec);
            if (++n > 2) {
                t_.remove();
                continue;
            }
            t_.set("aard_regel", "9");
            t_.set("tekst", text);
            if (!main.empty()) t_.set("hoofdcode", main);
        }
    }

    // `part_3` replaces exactly these clauses and `provisions` spares them when there is no
    // general file, so both must use this one test. The field is trimmed because the comparison is
    // for the whole code.
    static bool replaced_clause(const xbase::table& r)
    {
        const std::string ind = text::alltrim(r.get("indicatief").as_string());
        return ind == "01010101" || ind == "01010102";
    }

    void part_3()
    {
        // Runs before the template rows arrive, so their text is left as delivered. One occurrence
        // per row is changed, and four characters replace four, so the text behind it keeps its
        // columns.
        for (long rec : rows_where(t_, [&] { return part_of(t_) == "30"; })) {
            t_.go(rec);
            const std::string tekst = t_.get("tekst").as_string();
            const long at = text::at("1995", tekst);
            if (at > 0) t_.set("tekst", text::stuff(tekst, at, 4, "2000"));
        }
        remove_where(t_, [&] { return part_of(t_) == "30" && replaced_clause(t_); });
        append_from_template("30", [](const xbase::table& r) { return replaced_clause(r); });
        line("Deel 3 bepaling 01.01.01 lid 01 en lid 02 zijn vervangen");
    }

    // The provisions checked against the general bestek file, opened read-only
    // with the document's main order built in memory.
    void provisions()
    {
        std::error_code ec;
        if (cfg_.abb_bestek.empty() || !std::filesystem::is_regular_file(cfg_.abb_bestek, ec)) {
            line("Algemeen Besteksbestand niet gevonden. Rest van deel 3 verwijderd");
            // With nothing to compare against, only the clauses just taken from the template are
            // kept.
            remove_where(t_, [&] { return part_of(t_) == "30" && !replaced_clause(t_); });
            return;
        }
        // The general file is sorted by the document's own key expression, so that a key computed
        // from a document row can be sought in it directly.
        std::string key;
        for (const xbase::tag_def& d : t_.tags())
            if (text::same_nocase_ascii(d.name, document::tag_zp1)) key = d.key;
        xbase::open_options o;
        o.read_only = true;
        o.ignore_index = true;
        o.tags = {{"conv2000", key}};
        auto abb = xbase::table::open(cfg_.abb_bestek, o);
        abb->set_order("conv2000");
        for (long rec : rows_where(t_, [&] { return part_of(t_) == "30"; })) {
            t_.go(rec);
            // `remove_provision` deletes every row with the same `indicatief`, so one differing
            // row takes the whole provision along and later numbers in this list may already be
            // deleted.
            if (t_.deleted()) continue;
            const std::string ind = t_.get("indicatief").as_string();
            xbase::seek_options exact;
            exact.exact = true;
            // The key is computed from the current row of `t_`, hence the `go` above; an exact
            // seek keeps a longer key from passing as a match.
            if (!abb->seek(t_.key_value(document::tag_zp1), exact)) {
                remove_provision(ind);
                line("Bepaling, Paragraaf, Artikel of Lid " + ind +
                     " niet gevonden in ABB2000, is verwijderd");
                continue;
            }
            const std::string own = text::alltrim(
                text::strtran(text::strtran(t_.get("tekst").as_string(), "\r", ""), "\n", ""));
            // The document's text may run on after the general text: "De aannemer dient" passes
            // against "De aannemer". An empty general text passes with anything.
            if (own.starts_with(text::alltrim(abb->get("tekst").as_string()))) {
                // `conv2000` has made sure that the document has this field; the general file may
                // lack it.
                if (abb->has_field("jaarmaand")) t_.set("jaarmaand", abb->get("jaarmaand"));
                continue;
            }
            remove_provision(ind);
            line("Bepaling, Paragraaf, Artikel of Lid " + ind +
                 " gevonden in ABB2000 maar tekst is veranderd, is verwijderd");
        }
    }

    void remove_provision(const std::string& ind)
    {
        remove_where(
            t_, [&] { return part_of(t_) == "30" && t_.get("indicatief").as_string() == ind; });
    }

    void titles(conv2000_host& host)
    {
        for (long rec : rows_where(
                 t_, [&] { return part_of(t_) == "30" && t_.get("regelnr").as_number() == 0; })) {
            t_.go(rec);
            host.checktitles(t_.get("indicatief").as_string());
        }
        line();
    }

    void tender_form()
    {
        remove_where(t_, [&] { return part_of(t_) == "40"; });
        append_from_template("40", [](const xbase::table&) { return true; });
        line("Inschrijvingsbiljet is vervangen en dient opnieuw te worden ingevuld");
    }

    std::string report;

private:
    xbase::session& s_;
    const conv2000_settings& cfg_;
    xbase::table& t_;
};

// The type record: the first row of part "00".
bool to_type_record(xbase::table& t)
{
    return document::seek_row(t, "00");
}

void open_catalogue_2000(xbase::session& s, const std::filesystem::path& data_folder)
{
    // Whatever was open under this alias goes first, so that `cat` surely has the order `cat_h`,
    // by which `items` seeks. It stays open after the conversion.
    s.close("cat");
    // The catalogue is shared data: its order is built in memory, its files stay as they are.
    xbase::open_options o;
    o.read_only = true;
    o.ignore_index = true;
    o.tags = {{"cat_h", "hoofdcode"}};
    s.open(data_folder / "cat2000.dbf", "cat", o);
}

} // namespace

std::string conv2000(xbase::session& s, conv2000_host& host, const conv2000_settings& cfg,
                     int& s_versie)
{
    xbase::table& start = s.select(cfg.alias);
    // Filter and row are noted before the filter is cleared, which must happen because it could
    // hide the type record. A refused document gets both back.
    const std::function<bool()> filter = start.filter();
    const long row = start.recno();
    const bool was_exclusive = start.mode() == xbase::open_mode::exclusive;
    start.clear_filter();
    if (!to_type_record(start) || trimmed(start, "eenheid") != "95") {
        xakkoord("Dit is geen catalogus 1995 bestek.\rBestek wordt niet geconverteerd.", "", 48);
        if (filter) start.set_filter(filter);
        // At end of file the row number lies beyond the last record, and there is no such row to
        // return to.
        if (row <= start.reccount()) start.go(row);
        return {};
    }
    // Adding a field needs the table exclusively. Six characters hold a year and month such as
    // "200009".
    if (!start.has_field("jaarmaand"))
        document::reopen_exclusively(s, cfg.alias)
            .add_field({"jaarmaand", xbase::field_type::character, 6});
    indexbst(s, index_folders{cfg.data_folder, {}});
    // Fetched anew, since reopening or indexing may have replaced the table that `start` refers
    // to.
    xbase::table& t = s.select(cfg.alias);
    s_versie = 2000;
    open_catalogue_2000(s, cfg.data_folder);
    s.select(cfg.alias);

    conversion c(s, cfg, t);
    c.part_1();
    c.part_2_2();
    c.items();
    c.part_3();
    c.provisions();
    c.titles(host);
    c.tender_form();
    // The steps have moved the table, so the type record is sought again.
    if (to_type_record(t)) t.set("eenheid", "2000");

    // The table may have been opened again since: its hook is made anew on it.
    if (filter && !cfg.view_filter.empty())
        document::set_view_filter(t, cfg.view_filter);
    else if (filter && was_exclusive)
        t.set_filter(filter);
    // Leaves the table one row past the first row of part "05" before the host draws the screen.
    if (document::seek_row(t, "05")) t.skip();
    host.zetpositie_afdrukken();
    host.frmmemo("Conversie bestek van cat. 95 naar cat. 2000", c.report);
    return c.report;
}

} // namespace tarnok
