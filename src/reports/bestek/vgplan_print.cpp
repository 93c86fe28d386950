// `maakrapportvgplan`: the sections of the safety-and-health plan, their contents lists
// and their page numbers.

#include "reports/bestek/vgplan_print.h"
#include "app/procedures/progress.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/bestek_lines.h"
#include "print/layouts/line_helpers.h"

#include <algorithm>

namespace tarnok {

namespace {

// Part "53" rows pass select() and stay in walk_, but walk() steps over them with this test.
bool plan_part(const std::string& part)
{
    return part == "42" || part == "44" || part == "46" || part == "48";
}

std::string one_line(const std::string& s)
{
    return text::rtrim(text::chrtran(s, "\r\n", "  "));
}

// "05" gives "5"; "00" and blank give an empty string, by which paragraph_number() knows that a
// level is absent.
std::string number_without_zeros(const std::string& digits)
{
    const int n = int(text::val(digits));
    return n == 0 ? std::string() : std::to_string(n);
}

// Selects and sorts the plan rows, walks them while recording the page range of each section, then
// writes page numbers over the finished pages. rows_ and walk_ are appended to and not cleared
// first, so one object serves one run().
class vgplan_builder
{
public:
    vgplan_builder(print_job& job, bestek_window_state& window)
        : job_(job), window_(window), o_(job.options), r_(job.raw), s_(job.printcontrol)
    {
    }

    void run()
    {
        // Slot 0 stays an empty placeholder: entries are pushed behind it, and vg_inhoud() starts
        // at index 1.
        r_.ainhoud.assign(1, std::string());
        std::vector<plan_copy_row> all = start_plan_print(job_);
        r_.jaarversie = job_.document_values().s_versie < 2000 ? "1995" : "2000";
        const bool copied = select(all);
        if (copied) walk();
        finish(copied);
    }

private:
    bool select(const std::vector<plan_copy_row>& all)
    {
        for (const plan_copy_row& r : all) {
            const std::string& part = r.p.bestekdeel;
            const bool risk = text::right(r.p.indicatief, 2) == "VG";
            const bool chosen =
                part == "23" || part == "53" || (part == "42" && o_.vg_kennis == 1) ||
                (part == "44" && o_.vg_plan == 1) || (part == "46" && o_.vg_dossier == 1) ||
                (part == "48" && o_.vg_overig == 1);
            // Risk rows, ending in "VG", come in whichever parts are chosen; other rows need a
            // chosen part, no "*" in versie_rb and a filled indicatief.
            if (risk || (chosen && r.p.versie_rb.find('*') == std::string::npos &&
                         !text::alltrim(r.p.indicatief).empty()))
                rows_.push_back(r);
        }
        // Taken before rows are dropped below, so a selection that ends up empty still goes
        // through walk() and gets page 1 numbered.
        const bool copied = !rows_.empty();
        sort_plan_rows(rows_);
        // Of part "23" this leaves item heads (regelnr 0) and the risks of the phase asked for:
        // with vg_fase 2, a risk whose code_hvh reads "1" goes. Removal keeps the sorted order,
        // which the risk table relies on.
        std::erase_if(rows_, [&](const plan_copy_row& r) {
            const print_row& p = r.p;
            const bool risk = text::right(p.indicatief, 2) == "VG";
            if (p.bestekdeel == "23" && text::left(p.indicatief, 2) == "99") return true;
            if (p.bestekdeel == "23" && p.regelnr > 0 && !risk) return true;
            if (text::alltrim(p.indicatief).empty()) return true;
            if (risk && int(text::val(p.code_hvh)) != o_.vg_fase) return true;
            return r.vgselect;
        });
        // Must follow the sort and the removal: from here an index into rows_ also serves as the
        // row position in job_.rawtemp.
        load_plan_rows(job_, rows_);
        return copied;
    }

    double line() const { return s_.textheight(); }
    // Part "48" splits into a section per chapter: an indicatief starting "03" gives "4803".
    std::string key_of(const print_row& r) const
    {
        return r.bestekdeel == "48" ? "48" + text::left(r.indicatief, 2) : r.bestekdeel;
    }
    // The title of the chapter whose first row is `at`: the text of the row after it, as
    // typed (a title typed in the window is rich text only).
    std::string chapter_title(std::size_t at) const
    {
        // `at` counts in walk_, not in rows_, so part "23" rows in between do not matter; with no
        // row after it the title is empty.
        const std::size_t next = at + 1 < walk_.size() ? walk_[at + 1] : rows_.size();
        return next < rows_.size() ? one_line(plain_of(rows_[next].p)) : std::string();
    }
    void new_page(const std::string& part)
    {
        r_.newpage(part);
        r_.eerstelijn = true;
    }
    void close_section()
    {
        // Double-sided, a section is filled up to an even page total: one that ends on page 5 gets
        // a page 6.
        if (o_.dubbelzijdig == 1 && s_.totalpages() % 2 == 1) r_.newpage(part_of_current());
        // Recorded before the contents are printed, so the pages these add fall outside the range
        // and number_sections() leaves them unnumbered.
        sections_.back().second = s_.totalpages();
        vg_inhoud(key_);
        r_.ainhoud.assign(1, std::string());
    }
    // Call after new_page(), when totalpages() already counts the section's first page.
    void open_section() { sections_.emplace_back(s_.totalpages(), s_.totalpages()); }
    std::string part_of_current() const
    {
        const print_row* r = job_.rawtemp.row();
        return r ? r->bestekdeel : std::string();
    }

    void vg_inhoud(const std::string& key)
    {
        if (o_.vg_inhoud != 1 || r_.ainhoud.size() < 2) return;
        // With y at the page height, the first entry meets the page-end test below and the
        // contents start on a page of their own.
        s_.currenty(s_.pageheight());
        for (std::size_t i = 1; i < r_.ainhoud.size(); ++i) {
            const std::string& entry = r_.ainhoud[i];
            // The first six characters hold the paragraph number: "2" has no dot and gets a blank
            // line above it, "2.1" follows on directly.
            if (text::at(".", text::left(entry, 6)) == 0) s_.currenty(s_.currenty() + line());
            if (s_.currenty() >= r_.paginalengte) r_.newpage(text::left(key, 2));
            inhoud(job_, entry);
            s_.currenty(s_.currenty() + line());
        }
    }

    std::string paragraph_number(const print_row& r) const
    {
        // In part "48" the first two digits are the chapter, so numbering starts at the third:
        // "030102" gives "1.2" there, but "3.1.2" in part "42".
        const bool later = r.bestekdeel == "48";
        auto digits = [&](long at) {
            return number_without_zeros(text::substr(r.indicatief, at, 2));
        };
        std::string number = digits(later ? 3 : 1);
        const std::string second = digits(later ? 5 : 3);
        if (!second.empty()) {
            number += "." + second;
            if (!later && !digits(5).empty()) number += "." + digits(5);
        }
        return number;
    }

    void walk()
    {
        r_.settabs();
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].p.bestekdeel != "23") walk_.push_back(i);
        const std::string first = walk_.empty() ? std::string() : rows_[walk_[0]].p.bestekdeel;
        o_.vg_kop.clear();
        key_ = first;
        // If key_ stayed "48", the first row's key, such as "4801", would differ from it and
        // page_logic() would close page 1 as a section.
        if (first == "48") {
            // The first chapter takes over the section of page 1 under its own title.
            key_ = key_of(rows_[walk_[0]].p);
            o_.vg_kop = chapter_title(0);
        }
        job_.rawtemp.current = walk_.empty() ? 0 : walk_[0];
        r_.kopregels(first);
        r_.lijnen(first);
        sections_.assign(1, {1, 1});
        r_.eerstelijn = true;
        std::size_t total = 0, visited = 0;
        for (std::size_t i : walk_)
            if (plan_part(rows_[i].p.bestekdeel)) ++total;
        for (std::size_t w = 0; w < walk_.size(); ++w) {
            const std::size_t i = walk_[w];
            const print_row& row = rows_[i].p;
            if (!plan_part(row.bestekdeel)) continue;
            // Set before the two calls below: part_of_current() reads it, and the layout calls
            // receive the job but no row.
            job_.rawtemp.current = i;
            progress(double(++visited), double(total), "Afdruk voorbereiden");
            page_logic(w, row);
            print_row_at(i, row);
        }
        close_contents();
    }

    void page_logic(std::size_t w, const print_row& row)
    {
        const std::string key = key_of(row);
        if (key != key_) {
            // A new section opens its own page, also where the old one is full.
            close_section();
            if (row.bestekdeel == "48") o_.vg_kop = chapter_title(w);
            new_page(row.bestekdeel);
            // Changed only now, because close_section() still needs the old key for its contents.
            key_ = key;
            open_section();
        } else if (s_.currenty() >= r_.paginalengte || page_break_mark(row)) {
            new_page(row.bestekdeel);
        }
    }

    void print_row_at(std::size_t i, const print_row& row)
    {
        s_.fontbold(false);
        s_.fontunderline(false);
        s_.fontitalic(false);
        s_.fontsize(o_.fontgrootte);
        const bool no_position = text::alltrim(text::substr(row.indicatief, 7, 2)).empty();
        if (row.regelnr == 0 && no_position) {
            // At the top of a page the row is dropped and eerstelijn stays true; further down it
            // prints no text but can still draw its rule.
            if (r_.eerstelijn) return;
        } else if (row.bestekdeel == "48" && text::val(text::substr(row.indicatief, 3, 2)) == 0) {
            return;
        } else if (row.regelnr == 0) {
            paragraaftitel(job_);
            // The same sum as in number_sections(), so contents and pages agree: a section from
            // page 5, now at page 7, with eerstepaginanr 1, gives 3.
            const int page = s_.totalpages() - sections_.back().first + o_.eerstepaginanr;
            const std::string title = text::alltrim(one_line(rtf::rtf2tekst(row.tekstrtf)));
            // Padding the number to 7 keeps dots in the title out of the six characters
            // vg_inhoud() inspects.
            r_.ainhoud.push_back(text::padr(paragraph_number(row), 7) + title + "\t" +
                                 text::padl(std::to_string(page), 10));
        } else {
            const std::string lower = text::lower(row.tekstrtf);
            const bool table =
                text::at("<<risico-tabel>>", lower) > 0 || text::at("<<tabel>>", lower) > 0;
            paragraafvg(job_);
            if (table) {
                s_.currenty(s_.currenty() + 1.5 * line());
                vg_risicotabel(job_, rows_, row.bestekdeel);
                job_.rawtemp.current = i;
            } else {
                s_.currenty(s_.currenty() + line());
            }
        }
        if (row.code_hvh == "H")
            rule(job_, r_.calcx(r_.tabs10(2)), s_.pagewidth() - s_.marginleft() - s_.marginright(),
                 s_.currenty());
        // Updated after printing, since a row's text may run on to further pages; the last section
        // gets its end page only here.
        sections_.back().second = s_.totalpages();
        r_.eerstelijn = false;
    }

    // No key change follows the last section, so its contents are printed here.
    void close_contents() { vg_inhoud(key_); }

    void finish(bool copied)
    {
        s_.enddoc();
        s_.fontsize(9);
        if (copied) number_sections();
        job_.exceluitvoer = false;
        end_plan_print(job_);
    }

    void number_sections()
    {
        const int e = o_.eerstepaginanr;
        for (const auto& [first, last] : sections_)
            for (int p = first; p <= last; ++p) {
                s_.startoverlay(p);
                // Even pages are mirrored: the margins change sides and the number moves from
                // right to left.
                const bool even = o_.dubbelzijdig == 1 && p % 2 == 0;
                if (o_.dubbelzijdig == 1) {
                    s_.marginleft((even ? o_.margerechts : o_.margelinks) * r_.twipspercm);
                    s_.marginright((even ? o_.margelinks : o_.margerechts) * r_.twipspercm);
                }
                std::string t = "Bladnr. " + std::to_string(p - first + e);
                // This is the last number, not the page count: pages 5 to 8 with eerstepaginanr 3
                // run from "3 van 6" to "6 van 6".
                if (o_.ispaginanr1van == 1) t += " van " + std::to_string(last - first + e);
                const double width = s_.pagewidth() - s_.marginright() - s_.marginleft();
                s_.currenty(s_.margintop() + o_.ypagnr);
                s_.currentx(even ? r_.calcx(r_.tabs23(1)) : width - s_.gettextw(t));
                s_.text(t);
                r_.logo(p);
                s_.endoverlay();
            }
    }

    print_job& job_;
    bestek_window_state& window_;
    settings& o_;
    rawprint& r_;
    vsview& s_;
    std::vector<plan_copy_row> rows_;
    // Indices into rows_ of the rows outside part "23", in print order.
    std::vector<std::size_t> walk_;
    // First and last page of each section, both inclusive, counted through the whole document.
    std::vector<std::pair<int, int>> sections_;
    std::string key_;
};

} // namespace

void maakrapportvgplan(print_job& job, bestek_window_state& window)
{
    vgplan_builder(job, window).run();
}

} // namespace tarnok
