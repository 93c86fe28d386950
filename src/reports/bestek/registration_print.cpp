// `maakrapportregistratieformulieren`: the heading, frame, table and text of one form.

#include "reports/bestek/registration_print.h"

#include "app/procedures/progress.h"
#include "document/bestek.h"
#include "document/form_versions.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/line_helpers.h"
#include "print/layouts/plan_lines.h"
#include "reports/bestek/plan_copy.h"

#include <algorithm>

namespace tarnok {

namespace {

const char* const version_line = "Versie 1.0/13-08-2003";

// One printable form. `fields` holds heading field numbers with a comma on both sides of each, and
// `text_part` is the code of the rows printed as running text, which often differs from the form's
// own code: form "10" takes its text from "12".
struct form_kind
{
    const char* code;
    const char* title;
    const char* number;
    const char* fields;
    const char* text_part; // empty: none
};

const form_kind forms[] = {
    {"05", "Standaardgegevens", "", "", "05"},
    {"10", "Registratie meer- en minderwerk (RMM)", "D.01", ",1,2,3,5,6,7,", "12"},
    {"15", "Prijsvorming meer- en minderwerk (PMM)", "D.02", ",1,2,3,6,7,13,", "17"},
    {"20", "Opdracht meer- en minderwerk (OMM)", "D.03", ",1,2,3,6,7,13,", "22"},
    {"25", "Verklaring ingebruikname bouwterrein (VIB)", "D.08", ",1,2,4,6,", "25"},
    {"30", "Startmelding uitvoering (SMU)", "D.09", ",1,2,3,6,7,8,", "30"},
    {"35", "Gereedmelding uitvoering (GMU)", "D.10", ",1,2,3,6,7,8,", "35"},
    {"40", "Procesverbaal van oplevering (PvbO)", "D.11", ",1,2,3,6,7,", "40"},
    {"45", "Procesverbaal van overdracht (PvbOV)", "D.12a", ",1,2,3,6,7,", "49"},
    {"50", "Procesverbaal van overdracht (PvbOV)", "D.12b", ",1,2,3,6,7,", "50"},
    {"60", "Grondwateronttrekking (GWO)", "D.13", ",1,2,3,6,7,8,", "60"},
    {"62", "Grondwaterbelasting (GWB)", "D.13-Bijlage", ",1,2,3,6,7,8,", ""},
    {"65", "Rolbericht (RB)", "D.04", ",1,2,3,5,7,8,", "65"},
    {"70", "Tekeningenlijst (TL)", "D.05", ",1,2,3,5,7,8,", "72"},
    {"75", "Schade-aangifteformulier (SAF)", "D.06", ",1,2,3,5,6,7,8,", "75"},
    {"77", "Begeleidingsformulier bouwplaatsen (BBB)|BEDRIJFSTERREINEN", "D.14",
     ",5,6,8,9,10,11,12,", "77"},
    {"79", "Kennisgeving van het voorgenomen tot|stand brengen van een bouwwerk", "D.24", "",
     "79"},
};

// Gives null for a code that is not in the table; `print_form` then prints nothing.
const form_kind* form_of(const std::string& code)
{
    for (const form_kind& f : forms)
        if (code == f.code) return &f;
    return nullptr;
}

std::string no_line_ends(std::string s)
{
    std::erase(s, '\r');
    std::erase(s, '\n');
    return s;
}

// The first two characters of `indicatief` carry the form code; what follows numbers the row
// within it.
bool of_form(const print_row& r, const std::string& code)
{
    return r.bestekdeel == "60" && text::left(r.indicatief, 2) == code;
}

// A row of a stored content as the print line table holds it; what does not read stays
// blank.
plan_copy_row stored_row(const std::map<std::string, std::string>& fields)
{
    plan_copy_row r;
    auto text = [&](const char* name) {
        const auto it = fields.find(name);
        return it == fields.end() ? std::string() : it->second;
    };
    auto number = [&](const char* name) {
        const auto it = fields.find(name);
        // A missing or unreadable number becomes 0. For `regelnr` that has an effect: `rows_of`
        // passes over such a row.
        if (it == fields.end()) return 0.0;
        return document::stored_number(it->second).value_or(0);
    };
    print_row& p = r.p;
    p.bestekdeel = text("BESTEKDEEL");
    p.indicatief = text("INDICATIEF");
    p.regelnr = number("REGELNR");
    p.tekst = text("TEKST");
    p.tekstrtf = text("TEKSTRTF");
    p.opmaakcode = text("OPMAAKCODE");
    p.code_hvh = text("CODE_HVH");
    p.eenheid = text("EENHEID");
    p.hoeveelhd = number("HOEVEELHD");
    p.postext = text("POSTEXT");
    p.versie_rb = text("VERSIE_RB");
    p.wpakket = text("WPAKKET");
    p.hoofdcode = text("HOOFDCODE");
    r.jaarmaand = text("JAARMAAND");
    r.regdatum1 = text("REGDATUM1");
    r.regdatum2 = text("REGDATUM2");
    r.regtekst = text("REGTEKST");
    return r;
}

// Prints one form, chosen by `code_`. It is made for a single call and keeps references to the job
// and the window, so both must outlive it. `run` fills `rows_`, and the other methods work with
// indices into it.
class registration_builder
{
public:
    registration_builder(print_job& job, const registration_window& window)
        : job_(job), window_(window), o_(job.options), r_(job.raw), s_(job.printcontrol)
    {
    }

    void run()
    {
        std::vector<plan_copy_row> document = start_plan_print(job_);
        const int year = job_.document_values().s_versie;
        r_.jaarversie = year < 2000 ? "1995" : year == 2000 ? "2000" : "2005";
        // Only the first two characters of the option count, so one form is printed for each call.
        code_ = text::left(text::alltrim(o_.rf_onderdelen), 2);
        progress(1, double(std::max<std::size_t>(1, text::len(o_.rf_onderdelen))),
                 "Afdruk voorbereiden");
        // This step comes before `source` reads the version file, so the content looked up there
        // is the state after it. The document rows were already read above.
        if (bestek* b = window_.content ? window_.content(job_) : nullptr)
            b->formuliervastleggen(code_, true);
        rows_ = source(std::move(document));
        // `source` may put rows from two origins one after the other, so they are sorted again.
        // The line table is loaded from the sorted rows, so that an index in `rows_` is also the
        // index in `rawtemp`.
        sort_plan_rows(rows_);
        load_plan_rows(job_, rows_);
        print_form();
        finish();
    }

private:
    std::vector<plan_copy_row> source(std::vector<plan_copy_row> document)
    {
        // Forms "10", "15" and "20" share one stored content, kept under "10".
        const std::string group = code_ == "10" || code_ == "15" || code_ == "20" ? "10" : code_;
        const std::string copy = window_.temporyfilename ? window_.temporyfilename(job_) : "";
        std::optional<std::string> content;
        if (!copy.empty()) {
            const std::string alias = job_.host ? job_.host->document_alias() + "versie" : "";
            const auto versions = document::read_form_versions(
                copy + "versie.bwk", job_.host ? job_.host->document_session() : nullptr, alias);
            content =
                document::stored_form_content(versions, group, int(text::val(o_.rf_volgnummer)));
        }
        std::vector<plan_copy_row> out;
        // Without a stored content for this number, all rows of part "60" come from the document
        // itself.
        if (!content) {
            for (plan_copy_row& r : document)
                if (r.p.bestekdeel == "60") out.push_back(std::move(r));
            return out;
        }
        // A stored content is completed with the document's rows of form "05", because `standard`
        // looks up the captions there. For form "05" itself they are left out, or they would stand
        // next to the stored ones.
        if (code_ != "05")
            for (plan_copy_row& r : document)
                if (of_form(r.p, "05")) out.push_back(std::move(r));
        for (const auto& fields : document::form_content_rows(*content))
            out.push_back(stored_row(fields));
        return out;
    }

    double line() const { return s_.textheight(); }
    double volgnummer() const { return text::val(o_.rf_volgnummer); }

    // Needs `kind_` to be set. The position below the heading is kept as the top of the frame,
    // which is drawn only when the page is finished.
    void heading()
    {
        kopregistratieformulier(job_, kind_->title, code_ == "79" ? subtitle_ : std::string(),
                                kind_->number, kind_->fields, volgnummer());
        frame_top_ = s_.currenty();
    }
    void column_heads(const std::string& code)
    {
        r_.lijnen(code);
        table_top_ = s_.currenty();
    }
    // The column lines and the frame are drawn first, since they belong to the page being left and
    // use its two top positions. The heading and column heads of the new page then replace those
    // positions.
    void table_break(const std::string& code)
    {
        r_.sheetlijnen(table_top_);
        lijnenregistratie(job_, frame_top_, version_line);
        s_.newpage();
        heading();
        column_heads(code);
    }
    void text_break()
    {
        lijnenregistratie(job_, frame_top_, version_line);
        s_.newpage();
        heading();
    }

    // Rows with `regelnr` 0 or less are left out. The indices serve both `rows_` and the job's
    // line table.
    std::vector<std::size_t> rows_of(const std::string& code) const
    {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (of_form(rows_[i].p, code) && rows_[i].p.regelnr > 0) out.push_back(i);
        return out;
    }

    void print_form()
    {
        kind_ = form_of(code_);
        if (!kind_) return;
        const std::size_t own = rows_of(code_).size();
        const bool entry_form =
            code_ == "10" || code_ == "15" || code_ == "20" || code_ == "62" || code_ == "70";
        // A form without rows prints nothing, and neither does one with a single row unless it is
        // one of the five entry forms. `finish` still runs in both cases.
        if (own < 1 || (own == 1 && !entry_form)) return;
        r_.settabs(code_);
        heading();
        column_heads(code_);
        if (code_ == "10" || code_ == "15" || code_ == "20" || code_ == "62" || code_ == "70") {
            table(code_);
            if (code_ != "62") down();
        } else if (code_ == "45") {
            // This form has three parts: its own rows as text, the table of rows "47", and then
            // the text part "49" through the general step below.
            for (std::size_t i : rows_of("45"))
                text_row(i, false);
            const auto rest = rows_of("47");
            if (!rest.empty()) {
                down();
                // The table needs room for its heads, so it moves to a new page when fewer than
                // four lines are left above the bottom limit.
                if (s_.currenty() >=
                    s_.pageheight() - s_.marginbottom() - s_.margintop() - 4 * line())
                    text_break();
                down();
                // The tabs of "47" must replace those of "45" before the column heads and cells
                // are placed.
                r_.settabs("47");
                column_heads("47");
                table("47");
                down();
            }
        }
        if (*kind_->text_part)
            for (std::size_t i : rows_of(kind_->text_part))
                text_row(i, true);
        lijnenregistratie(job_, frame_top_, version_line);
    }

    void down(double lines = 1) { s_.currenty(s_.currenty() + lines * line()); }

    void table(const std::string& code)
    {
        for (std::size_t i : rows_of(code)) {
            job_.rawtemp.current = i;
            // The break is made before the row is printed and before the font shrinks, so the new
            // page's heading is set in the usual size.
            if (s_.currenty() >= r_.paginalengte || page_break_mark(rows_[i].p)) table_break(code);
            const double size = s_.fontsize();
            s_.fontsize(8);
            cells(code, rows_[i]);
            down();
            // The size from before the row is put back, because `down` and the page heads depend
            // on it.
            s_.fontsize(size);
        }
        r_.sheetlijnen(table_top_);
    }

    void at(const std::string& text, int k) { algemeneregel(job_, text, k); }
    // The text is tied to the tab that follows the column: column 6 is passed on as 7.
    void end_of(const std::string& text, int k) { algemeneregel(job_, text, k + 1, 3); }
    void centred(const std::string& text, int k) { algemeneregel(job_, text, k, 2); }
    static std::string two(double v) { return text::maakgetal(v, true, 2); }

    void cells(const std::string& code, const plan_copy_row& row)
    {
        const print_row& p = row.p;
        const std::string plain = no_line_ends(plain_of(p));
        // The row number is what follows the two characters of the form code, from the third
        // character on.
        const std::string number = text::rtrim(text::substr(p.indicatief, 3));
        if (code == "10") {
            at(text::left(plain, 50), 3);
            if (p.regelnr != 1) return;
            at(row.regdatum1, 1);
            at(number, 2);
            at(p.eenheid, 4);
            if (p.hoeveelhd != 0) {
                at(std::string("    ") + (p.hoeveelhd < 0 ? "-" : "+"), 5);
                end_of(two(p.hoeveelhd), 6);
            }
        } else if (code == "15" || code == "20") {
            at(number, 1);
            at(text::left(plain, 50), 2);
            at(p.eenheid, 3);
            if (p.hoeveelhd != 0) {
                // The amount stands in the raw text from character 51 on, behind the 50 characters
                // printed as description. The unit price is derived from it: quantity 4 and amount
                // 100 give 25. The test on the quantity also keeps the division from meeting zero.
                const double amount = text::val(text::substr(p.tekst, 51));
                end_of(two(p.hoeveelhd), 4);
                end_of(two(amount / p.hoeveelhd), 5);
                end_of(two(amount), 6);
            }
        } else if (code == "47") {
            at(plain, 1);
            at(row.regdatum1, 2);
            at(row.regdatum2, 3);
            at(row.jaarmaand, 4);
        } else if (code == "62") {
            at(plain, 1);
            // In this form the two date fields hold figures, so they are read as numbers and
            // printed with two decimals.
            end_of(two(text::val(row.regdatum1)), 2);
            end_of(two(text::val(row.regdatum2)), 3);
            // One field fills two columns: "200305" gives "2003" and "05".
            centred(text::left(row.jaarmaand, 4), 4);
            centred(text::substr(row.jaarmaand, 5), 5);
        } else if (code == "70") {
            at(p.postext, 1);
            at(row.regdatum1, 2);
            at(text::left(plain, 50), 3);
            at(row.jaarmaand, 5);
            at(row.regdatum2, 6);
            at(no_line_ends(row.regtekst), 7);
        }
    }

    // The value of the standard data of a caption: after the first "{" of the last row of
    // form "05" that begins with it.
    std::optional<std::string> standard(const std::string& caption) const
    {
        // The loop does not stop at a match, so a later row replaces an earlier value. Case is
        // ignored and only the beginning is compared, so "Naam" also fits a row that starts with
        // "Naam bedrijf". A matching row without a brace changes nothing.
        std::optional<std::string> value;
        const std::string upper = text::upper(caption);
        for (const plan_copy_row& r : rows_) {
            if (!of_form(r.p, "05")) continue;
            const std::string plain = plain_of(r.p);
            if (text::upper(text::left(plain, long(text::len(caption)))) != upper) continue;
            const long brace = text::at("{", plain);
            if (brace > 0) value = text::rtrim(no_line_ends(text::substr(plain, brace + 1)));
        }
        return value;
    }

    // Replaces each "[caption]" by its standard value, or by nothing if none is found. In "A [B]
    // c", `open` is 3 and `close` is 2, counted from after the bracket; the caption is "B" and the
    // search goes on at character 6, " c". Inserted values go straight to `out`, so brackets
    // inside them are not replaced again. A "[" without "]" ends the loop and stays as it is.
    std::string filled(std::string t, bool general) const
    {
        std::string out;
        for (;;) {
            const long open = text::at("[", t);
            const long close = open > 0 ? text::at("]", text::substr(t, open + 1)) : 0;
            if (open == 0 || close == 0) break;
            const std::string caption = text::substr(t, open + 1, close - 1);
            std::string value = standard(caption).value_or(std::string());
            // In general text, tabs and braces inside a value become blanks, so that they cannot
            // shift the line.
            if (general) value = text::alltrim(text::chrtran(value, "\t{}", "   "));
            out += text::left(t, open - 1) + value;
            t = text::substr(t, open + close + 1);
        }
        return out + t;
    }

    void text_row(std::size_t i, bool general)
    {
        job_.rawtemp.current = i;
        const print_row& p = rows_[i].p;
        if (s_.currenty() >= r_.paginalengte || page_break_mark(p)) text_break();
        // Set after the possible page break, whose heading is printed first.
        s_.fontsize(o_.fontgrootte);
        const std::string code = text::left(p.opmaakcode, 1);
        if (code == "V") {
            // "V" is taken apart because its character code, 86, has the bits for both bold and
            // italic, while only bold is wanted.
            s_.fontbold(true);
        } else if (!code.empty() && code != "1" && code != "L" && code != "0") {
            // The bits of the character code give the style: 2 is bold, 4 italic and 8 underlined.
            // "6" is 54, which is bold and italic; "7" is 55, the same style with a page break
            // because it is odd. "L" is excluded above, since 76 would give italic and underlined.
            const unsigned char c = static_cast<unsigned char>(code[0]);
            s_.fontbold(c & 2);
            s_.fontitalic(c & 4);
            s_.fontunderline(c & 8);
        }
        std::string t = plain_of(p);
        // A brace at the start, or in general text right after a tab, is removed, so that the text
        // keeps its left edge. The braces left over become blanks instead, which keeps the
        // characters after them in place.
        if (!t.empty() && t[0] == '{') t.erase(0, 1);
        if (general) t = text::strtran(t, "\t{", "\t");
        t = text::rtrim(text::chrtran(no_line_ends(t), "{}", "  "));
        // Filled in only after the braces are gone, so the captions are looked up in the cleaned
        // text.
        t = text::rtrim(filled(t, general));
        // The line is drawn at the row's own height, before the text, over the full width between
        // the margins.
        if (general && p.code_hvh == "H")
            rule(job_, 0, s_.pagewidth() - s_.marginleft() - s_.marginright(), s_.currenty());
        s_.currentx(0);
        if (!t.empty()) s_.text(t);
        down();
        // Switched off after each row, so that the style does not carry over into the next row or
        // a page heading.
        s_.fontbold(false);
        s_.fontitalic(false);
        s_.fontunderline(false);
    }

    void finish()
    {
        // The document must be ended before the overlays, since the loop runs over the final
        // number of pages.
        s_.enddoc();
        for (int p = 1; p <= s_.totalpages(); ++p) {
            s_.startoverlay(p);
            if (o_.dubbelzijdig == 1) {
                // For double-sided printing the margins are mirrored: even pages take the right
                // margin on the left side. They are set before the logo is placed on the page.
                const bool even = p % 2 == 0;
                s_.marginleft((even ? o_.margerechts : o_.margelinks) * r_.twipspercm);
                s_.marginright((even ? o_.margelinks : o_.margerechts) * r_.twipspercm);
            }
            r_.logo(p);
            s_.endoverlay();
        }
        // Comes last, because it empties the line table and sets the duplex for the finished
        // document.
        end_plan_print(job_);
    }

    print_job& job_;
    const registration_window& window_;
    settings& o_;
    rawprint& r_;
    vsview& s_;
    std::string code_;
    // Null until `print_form` has looked it up; `heading` uses it without a test.
    const form_kind* kind_ = nullptr;
    const std::string subtitle_ = "(Als bedoeld in artikel 4.1 Bouwprocesbesluit)";
    // Kept in the same order as the job's line table; changing one without the other would make
    // `current` point to a wrong row.
    std::vector<plan_copy_row> rows_;
    double frame_top_ = 0, table_top_ = 0;
};

} // namespace

void maakrapportregistratieformulieren(print_job& job, const registration_window& window)
{
    registration_builder(job, window).run();
}

} // namespace tarnok
