// The line loop: the print copy's rows of parts up to "40" page by page, with the page
// breaks, the line printer of each row, the estimate's totals and the contents entries.

#include "app/procedures/amounts.h"
#include "app/procedures/progress.h"
#include "document/calc_interface.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/bestek_lines.h"
#include "print/layouts/calculatie_line.h"
#include "print/layouts/calculatie_totals.h"
#include "print/layouts/line_helpers.h"
#include "reports/bestek/bestek_builder_p.h"

#include <map>

namespace tarnok {

namespace {

// Looks at position 0 only and does not search the rest of the string; an empty start matches
// every string.
bool begins(const std::string& s, std::string_view start)
{
    return s.rfind(start, 0) == 0;
}

bool one_of(const std::string& s, std::initializer_list<std::string_view> set)
{
    for (std::string_view v : set)
        if (s == v) return true;
    return false;
}

// These parts print through r_.paragraaf(); 23, 30 and 40 have branches of their own in
// print_row_at. The same set decides which line-0 rows line_loop drops at a page top and which
// titles widow_break keeps with their text.
bool free_text_part(const std::string& part)
{
    return one_of(part, {"05", "10", "11", "21", "22", "32", "38"});
}

bool blank(const std::string& s)
{
    return text::alltrim(s).empty();
}

std::string plain_text(const print_row& r)
{
    return rtf::rtf2tekst(r.tekstrtf);
}

// A heading: the fifth character of the item number blank.
bool heading(const print_row& r)
{
    return text::substr(r.indicatief, 5, 1) == " ";
}

} // namespace

// Measured in the height of the font now set, so the part's font has to be chosen first. The page
// end is not tested here: a caller that needs room checks it before.
void bestek_builder::blank_line(double lines)
{
    s_.currenty(s_.currenty() + lines * s_.textheight());
}

void bestek_builder::set_part_font(const std::string& part)
{
    s_.fontsize(part == "23" ? fontsize23_ : o_.fontgrootte);
}

// Takes the page the cursor is on, so any page break for the row must already be made. On page 3
// with eerstepaginanr 5 the entry reads 3 + 5 - 1 = 7.
void bestek_builder::contents_entry(const std::string& label)
{
    const int page = s_.currentpage() + o_.eerstepaginanr - 1;
    r_.ainhoud.push_back(label + "\t" + text::padl(std::to_string(page), 10));
}

// The flag is turned round on the way: calculatieaanneemsom gets true where the caller asks for no
// signature. It prints the running totals as they stand, so add to them before the call.
void bestek_builder::tender_sum_block(bool signature, const std::string& selection)
{
    calculatieaanneemsom(job_, tender_total_, cost_total_, vat_, !signature, selection);
}

// Each row goes through the skips, page_control, print_row_at and after_row in that order. The
// called methods find their row through t.current or the index, so the rows may not be added to,
// removed or reordered while the loop runs.
void bestek_builder::line_loop()
{
    print_rows& t = job_.rawtemp;
    auto& rows = t.rows;
    tender_total_ = 0;
    // From three rows on the result starts false and turns true at the first row that is really
    // printed.
    result_ = rows.size() < 3 ? llnewpage_ : false;
    part_ = rows.empty() ? std::string() : rows.front().bestekdeel;
    first_tail_ = first_budget_ = true;
    sum_printed_ = false;
    t.current = 0;
    if (!llnewpage_) {
        set_part_font(part_);
        r_.kopregels(part_);
        const bool title23 =
            !rows.empty() && rows.front().bestekdeel == "23" && blank(rows.front().indicatief);
        // In a notice part 23 goes under the heading lines of 22; page_control does the same when
        // it changes to part 23.
        r_.lijnen(notice_ && title23 ? "22" : part_);
    }
    // The heading totals, each item's amount asked once.
    std::map<std::size_t, double> amounts;
    // heading_total prints a heading's sum before the items under it have been printed, so their
    // amounts must be known before the loop starts.
    if (estimate_ && !vorad_ && o_.c_tussenposttotaal == 1)
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (main_item_line(rows[i]) && item_number(rows[i]) != "919990") {
                // calculatieregel is handed no row, only the job, so the current row is set before
                // each call.
                t.current = i;
                amounts[i] = calculatieregel(job_, true);
            }
    // Keyed by row index. Without the option the map is empty, which also clears the amounts of an
    // earlier run.
    item_amounts_ = std::move(amounts);

    std::string last_part;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        t.current = i;
        const print_row& row = rows[i];
        // Parts compare as text and the rows must be in part order: the first part above "40" ends
        // the loop, whatever comes after it.
        if (row.bestekdeel > "40") break;
        if ((i + 1) % 10 == 0) progress(double(i + 1), double(rows.size()), "Afdruk voorbereiden");
        const bool cc = row.bestekdeel == "23" && position(row) == "CC";
        // With c_lagen 2 the levels 0 and 1 print and level 2 is passed over. This stands before
        // page_control so that a hidden row cannot cause a page break.
        if (cc && v_.level && row.level > o_.c_lagen - 1) continue;
        // Must come before the test of eerstelijn below, as a break made here sets that flag for
        // this very row.
        page_control(i);
        if (estimate_ && row.bestekdeel == "23" && row.regelnr == 0 &&
            text::len(trimmed_number(row)) == 6 && position(row) == "00") {
            // With both options 0 the line is left out, except for numbers starting with 92, 93 or
            // 94; with c_legeregel 1 it gets an empty line above it.
            const std::string n = item_number(row);
            if (o_.c_legeregel == 0 && o_.c_werkbeschrijvingen == 0 && !begins(n, "92") &&
                !begins(n, "93") && !begins(n, "94"))
                continue;
            if (o_.c_legeregel == 1) blank_line();
        }
        // Line-0 rows that would only leave space at the top of a page are dropped. The flag is
        // cleared with the first row tested, so a second line-0 row after it goes through.
        if (row.regelnr == 0 && r_.eerstelijn) {
            const bool skip = row.bestekdeel == "23" ||
                              (row.bestekdeel == "30" && row.opmaakcode == "L") ||
                              (free_text_part(row.bestekdeel) && blank(position(row)));
            if (skip) {
                r_.eerstelijn = false;
                continue;
            }
        }
        r_.eerstelijn = false;
        s_.fontbold(false);
        s_.fontunderline(false);
        s_.fontitalic(false);
        set_part_font(row.bestekdeel);
        result_ = true;
        // The first page is put off until a row gets past all the skips, so rows that are passed
        // over do not open one.
        if (llnewpage_) {
            r_.newpage();
            r_.eerstelijn = false;
            page_start_ = true;
            llnewpage_ = false;
        }
        const bool counted = !(blank(row.indicatief) && row.regelnr != 1);
        print_row_at(i);
        last_part = row.bestekdeel;
        if (counted) after_row(i);
    }
    // estimate_item_row prints a heading's surcharges when a shorter number follows its items. The
    // last heading may have no such follower, so its block is printed here, on a new page if fewer
    // than about five lines are left.
    if (vorad_ && !heading_.empty() && text::len(text::rtrim(previous_item_)) == 6) {
        if (s_.currenty() >= r_.paginalengte - 5 * s_.textheight()) {
            r_.newpage("23");
            blank_line(3);
        }
        blank_line();
        calculatiekramelopslagen(job_, heading_, selectie_);
    }
    // Reached when part 23 is the last part printed. If another part followed, page_control has
    // already printed the sum and set sum_printed_.
    if (estimate_ && last_part == "23" && !sum_printed_) {
        cost_total_ += main_tariff_cost_ != 0 ? main_tariff_cost_ : main_package_cost_;
        blank_line();
        tender_sum_block(true, selectie_);
        sum_printed_ = true;
    }
    totals_.lntotaal3 = s_.pagecount();
}

// The cases are tried in order and the first that applies returns, so the later ones are not
// tested for this row. True means a case was handled, not that a new page was made: the budget and
// tail sums of an estimate return true on the same page.
bool bestek_builder::page_control(std::size_t i)
{
    const print_row& row = job_.rawtemp.rows[i];
    const bool inline_notice = notice_ && o_.nota_achterelkaar == 1;
    // A row of part "39" stays under the part before it and leaves part_ unchanged.
    const bool part_change = row.bestekdeel != part_ && row.bestekdeel != "39";
    const bool full = s_.currenty() >= r_.paginalengte;
    // eerstelijn lets line_loop drop a spacing row at the page top; page_start_ keeps the empty
    // line away above the first work description.
    auto flags = [&] {
        r_.eerstelijn = true;
        page_start_ = true;
    };
    // A change of part on a full page makes its one new page.
    if (full && !(part_change && !inline_notice)) {
        // With an inline notice the page is made under the old part and part_ is not yet changed,
        // so the next row of the new part still finds the change.
        r_.newpage(part_change && inline_notice ? part_ : row.bestekdeel);
        flags();
        return true;
    }
    if (part_change) {
        const std::string next = row.bestekdeel;
        const bool leaving23 = part_ == "23";
        // The sum belongs on the last page of part 23, so it is printed before any new page below.
        // sum_printed_ keeps line_loop from printing it a second time.
        if (leaving23 && estimate_) {
            blank_line();
            tender_sum_block(true, selectie_);
            sum_printed_ = true;
        }
        if (!inline_notice) {
            // Makes the page count even so that the next part opens on an odd page: after 7 pages
            // an extra one makes 8 and the part starts on 9.
            if (o_.dubbelzijdig == 1 && s_.pagecount() % 2 == 1) {
                r_.newpage(leaving23 ? next : part_);
                if ((next == "38" || next == "40") && part_ < "38")
                    totals_.lntotaal1 = s_.pagecount();
            }
            page_start_ = true;
        }
        // Taken before the new page opens, so the totals hold the count at the end of the part
        // that is left; after_row raises them again as rows print.
        totals_.lntotaal2 = s_.pagecount();
        if (next <= "32" || calc_only_) totals_.lntotaal1 = s_.pagecount();
        // An inline notice runs on without a new page, except when it leaves part 23 for part 30
        // or later.
        if (!inline_notice)
            r_.newpage(notice_ && next == "23" ? "22" : next);
        else if (leaving23 && next >= "30")
            r_.newpage(next);
        part_ = next;
        flags();
        return true;
    }
    if (row.opmaakcode == "1") {
        r_.newpage(row.bestekdeel);
        flags();
        return true;
    }
    const std::string number = item_number(row);
    // Tested before the tail case, because a number from "99" on also satisfies number >= "9". It
    // happens once per run; the numbers compare as text.
    if (first_budget_ && !notice_ && row.bestekdeel == "23" && number >= "99") {
        first_budget_ = false;
        if (estimate_) {
            if (o_.c_budgetten == 1) {
                blank_line();
                const int btw = o_.c_btw;
                // c_btw is 0 for this one sum and is put back straight after it, while
                // c_teksttotaal stays 1 for what is printed later.
                o_.c_btw = 0;
                tender_sum_block(false, {});
                o_.c_btw = btw;
                o_.c_teksttotaal = 1;
            }
        } else {
            r_.newpage(row.bestekdeel);
            flags();
        }
        return true;
    }
    // The first item from "9" on, such as "910000", starts the tail. An estimate gets a subtotal
    // on the same page, other prints a new page. An estimate with c_nieuwepaginastaart 0 gets
    // neither and goes on to the widow test.
    if (first_tail_ && !notice_ && row.bestekdeel == "23" && number >= "9") {
        if (!(estimate_ && o_.c_nieuwepaginastaart == 0)) {
            if (estimate_) {
                blank_line();
                calculatiesubtotaal(job_, tender_total_, surcharges_, material_);
            } else {
                r_.newpage(row.bestekdeel);
            }
            first_tail_ = false;
            flags();
            return true;
        }
    }
    return widow_break(i);
}

// Moves a title or an item's opening to the next page when its text would not fit on this one.
// Only the last 15 percent of the page is looked at: with a length of 280, from 238 on.
bool bestek_builder::widow_break(std::size_t i)
{
    if (o_.weduwewezen != 1 || s_.currenty() < 0.85 * r_.paginalengte) return false;
    const auto& rows = job_.rawtemp.rows;
    const print_row& row = rows[i];
    // The number of leading characters of indicatief that rows must share to belong together: 2
    // for a paragraph title, 6 for an item. Zero means that the row opens no group.
    std::size_t key = 0;
    if (row.regelnr == 0 && !blank(position(row)) && free_text_part(row.bestekdeel))
        key = 2;
    else if (first_text_line(row) ||
             (row.bestekdeel == "30" && row.regelnr == 0 && position(row) == "00"))
        key = 6;
    if (key == 0) return false;
    const std::string group = text::left(row.indicatief, long(key));
    int count = 0;
    rtfprint& renderer = job_.rtfprint;
    for (std::size_t j = i; j < rows.size(); ++j) {
        const print_row& g = rows[j];
        if (g.bestekdeel != row.bestekdeel || text::left(g.indicatief, long(key)) != group) break;
        // Each text is laid out in the job's own renderer just to count its lines, which replaces
        // what the renderer held.
        renderer.zetrtf(g.tekstrtf, g.bestekdeel, g.indicatief, g.regelnr);
        count += renderer.aantalregels();
        // The group is only measured as far as the rest of the page reaches.
        if (s_.currenty() + (count - 1) * s_.textheight() >= r_.paginalengte) break;
    }
    // Only the start of the last line has to lie on the page. At 270 with a height of 5 and a
    // length of 280, two lines end at 275 and stay; three reach 280 and move.
    if (s_.currenty() + (count - 1) * s_.textheight() < r_.paginalengte) return false;
    r_.newpage(row.bestekdeel);
    // Cleared, unlike at the other breaks, so that line_loop does not take the row just moved for
    // spacing at the page top and drop it.
    r_.eerstelijn = false;
    page_start_ = true;
    return true;
}

// The first branch that fits prints the row and returns, so the order counts: notes come before
// the line-0 test, and instructions before the ordinary text of their part.
void bestek_builder::print_row_at(std::size_t i)
{
    print_row& row = job_.rawtemp.rows[i];
    const std::string& part = row.bestekdeel;
    const std::string pos = position(row);
    const bool inline_notice = notice_ && o_.nota_achterelkaar == 1;
    if (blank(row.indicatief)) {
        const bool titled =
            one_of(part, {"05", "10", "11", "21", "22", "30"}) || (part == "23" && inline_notice);
        if (row.regelnr == 1 && titled) {
            r_.emptyindicatief();
            // No page was opened for the part here, so its heading lines are drawn in the middle
            // of the page, unless the page is full.
            if (inline_notice) {
                if (s_.currenty() >= r_.paginalengte)
                    r_.newpage(part);
                else
                    r_.lijnen(part, true);
            }
            // Part 23 shares the title of 22 because an inline notice runs it as that part. A part
            // that is not listed, such as "05", gets no contents entry.
            static const std::map<std::string, std::string> titles = {
                {"11", "Deel 1   Algemeen"},
                {"21", "Deel 2.1   Algemene gegevens"},
                {"22", "Deel 2.2   Nadere beschrijving"},
                {"23", "Deel 2.2   Nadere beschrijving"},
                {"30", "Deel 3   Bepalingen"}};
            if (part == "10")
                contents_entry(v_.s_versie >= 2005 ? "Deel 0   Totstandkoming van de overeenkomst"
                                                   : "Deel 1   Algemeen");
            else if (const auto it = titles.find(part); it != titles.end())
                contents_entry(it->second);
        } else if (row.regelnr == 1 && part == "23" && notice_) {
            r_.emptyindicatief();
            contents_entry("Deel 2.2   Nadere beschrijving");
        }
        // Makes line_loop treat the next row as the first under the heading, so that a spacing row
        // directly after a title is dropped.
        if (row.regelnr == 1) r_.eerstelijn = true;
        return;
    }
    if (row.regelnr == 0 && !blank(pos) && part != "23" && part != "30") {
        if (!r_.eerstelijn) blank_line();
        paragraaftitel(job_);
        contents_entry(text::left(row.indicatief, 2) + "   " + text::rtrim(plain_text(row)));
        return;
    }
    // Stands before the line-0 test below, so a note prints even when its line number is 0.
    if (pos == "OB" || pos == "OC") {
        notitie(job_);
        if (part == "23") heading_total(i);
        return;
    }
    if (row.regelnr == 0 && part != "30") return;
    if ((row.regelnr > 1 && text::left(text::ltrim(plain_text(row)), 1) == "@") ||
        row.code_aanw == "A") {
        r_.aanwijzingen();
        return;
    }
    if (free_text_part(part)) {
        r_.paragraaf();
        return;
    }
    if (part == "23") {
        if (estimate_) {
            estimate_item_row(i);
        } else {
            if (first_text_line(row) && !page_start_) blank_line();
            r_.werkbeschrijving();
        }
        // Only headings with a number of four characters or fewer reach the contents. An entry is
        // one line, so the text is cut at its first carriage return and then at 50 characters.
        if (first_text_line(row) && heading(row) && text::len(trimmed_number(row)) <= 4) {
            std::string title = plain_text(row);
            if (const auto cr = title.find('\r'); cr != std::string::npos) title.resize(cr);
            std::erase(title, '\n');
            contents_entry(text::left(row.indicatief, 4) + " " + text::left(title, 50));
        }
        if (estimate_) heading_total(i);
        return;
    }
    if (part == "30" && row.opmaakcode == "L") {
        blank_line();
        return;
    }
    if (part == "30") {
        r_.bepalingen();
        // Characters 5 and 6 must be "00". "010000" is entered under "01", while "010200" is
        // entered under "01 02".
        if (row.regelnr == 0 && pos == "00" && text::substr(row.indicatief, 5, 2) == "00") {
            const std::string text = text::rtrim(plain_text(row));
            if (text::substr(row.indicatief, 3, 2) == "00")
                contents_entry(text::left(row.indicatief, 2) + "   " + text);
            else
                contents_entry(text::left(row.indicatief, 2) + " " +
                               text::substr(row.indicatief, 3, 2) + text);
        }
        return;
    }
    if (part == "40") {
        // Searches the raw RTF, so the words must stand together without a formatting code between
        // them.
        if (row.tekstrtf.find("Gedaan te") != std::string::npos) {
            rtf::rich_edit& edit = job_.rtfprint.control;
            edit.set_rtf(row.tekstrtf);
            // An empty selection at the start makes the replacement an insertion: the line break
            // goes in front and no text is lost. The result is written back into the print copy's
            // row.
            edit.select(0, 0);
            edit.replace_selection("\r\n");
            row.tekstrtf = edit.rtf();
        }
        r_.inschrijfbiljet();
    }
}

// Prints one row of the estimate and keeps the running sums. Rows at position "CC" go on to
// buildup_costs; the first line of an item resets the sums which those rows then fill.
void bestek_builder::estimate_item_row(std::size_t i)
{
    const auto& rows = job_.rawtemp.rows;
    const print_row& row = rows[i];
    const std::string number = item_number(row);
    const std::string pos = position(row);
    if (!vorad_ && heading(row) && pos == "00" && row.regelnr <= 1 && !r_.eerstelijn) blank_line();
    if (vorad_) {
        // Going from a six-character item to a shorter number closes the heading above it. The
        // block must be printed before heading_ takes the new number below, or it would name the
        // wrong heading.
        const std::string trimmed = text::rtrim(number);
        if (!text::rtrim(previous_item_).empty() && text::rtrim(previous_item_) != trimmed &&
            !heading_.empty() && text::len(text::rtrim(previous_item_)) == 6 &&
            text::len(trimmed) < 6) {
            if (s_.currenty() >= r_.paginalengte - 7 * s_.textheight()) {
                r_.newpage("23");
                blank_line(3);
                r_.eerstelijn = true;
                page_start_ = true;
            }
            calculatiekramelopslagen(job_, heading_, selectie_);
        }
        previous_item_ = number;
        if (heading(row)) heading_ = trimmed;
    }
    if (pos == "CC") {
        // The column heads print once for a run of CC rows; the first row of another kind clears
        // the flag for the next run.
        if (o_.c_koponderbouwing == 1 && !buildup_head_) {
            if (s_.currenty() >= r_.paginalengte) r_.newpage("23");
            calculatiekoponderbouwing(job_);
            buildup_head_ = true;
        }
    } else {
        buildup_head_ = false;
    }
    const double amount = calculatieregel(job_);
    if (counted_line(row)) tender_total_ += amount;
    if (pos == "CC") {
        buildup_costs(i, amount);
        return;
    }
    if (pos == "00" && row.regelnr <= 1 && !heading(row)) {
        // A sixth character "0" opens a main item and clears its sums. Any other, as in "211231"
        // after "211230", clears only the item's own pair, so the main sums run on over the items
        // that follow.
        if (sixth(row) == "0") {
            main_item_ = number;
            main_price_ = amount;
            main_tariff_cost_ = main_package_cost_ = 0;
        }
        tariff_cost_ = package_cost_ = 0;
        item_ = number;
        item_quantity_ = row.regelnr == 0 ? row.hoeveelhd : i > 0 ? rows[i - 1].hoeveelhd : 0;
        if (v_.issap && (begins(number, "92") || begins(number, "93") || begins(number, "94"))) {
            blank_line();
            const double y = s_.currenty();
            text_at_stop(job_, r_.i23tekst, "Subtotaal");
            text_before_stop(job_, r_.ibedrag + 1, maakgetal(tender_total_, true, 2));
            // The line is the subtotal's own: the next row prints below it, not over it.
            s_.currenty(y + s_.textheight());
        }
    }
}

// Adds a build-up row's cost to both the item and its main item, then looks ahead to see whether
// the run of CC rows, the main item or a package ends here.
void bestek_builder::buildup_costs(std::size_t i, double amount)
{
    const auto& rows = job_.rawtemp.rows;
    const print_row& row = rows[i];
    // With levels only level 0 adds to the cost; deeper rows print but do not count.
    if (v_.level) {
        if (row.level == 0) {
            main_tariff_cost_ += amount;
            tariff_cost_ += amount;
        }
    } else if (row.aard_regel == "W") {
        main_package_cost_ += amount;
        package_cost_ += amount;
    } else {
        // Asks for the tariff with the surcharges switched off for this one call, then multiplies
        // by the row's quantity: 12.50 times 4 adds 50 to both sums.
        const double bare = ask_engine(job_, row.recno, [](calc_interface& c) {
            const without_surcharges none(c);
            return c.gettariefbedrag2();
        });
        main_tariff_cost_ += bare * row.hoeveelhd;
        tariff_cost_ += bare * row.hoeveelhd;
    }
    const print_row* next = i + 1 < rows.size() ? &rows[i + 1] : nullptr;
    const bool next_cc = next && next->bestekdeel == "23" && position(*next) == "CC";
    const std::string next_number = next ? item_number(*next) : std::string();
    auto room = [&] {
        if (s_.currenty() + 4 * s_.textheight() >= r_.paginalengte) r_.newpage("23");
    };
    if (!next_cc) {
        if (o_.c_verschil == 1) {
            room();
            if (sixth(row) == "0") {
                // Rounds the price per unit to cents before multiplying back: 100 over a quantity
                // of 3 gives 33.33 and so 99.99. A quantity of 0 leaves the cost as it is.
                if (item_quantity_ != 0)
                    main_tariff_cost_ =
                        text::round(main_tariff_cost_ / item_quantity_, 2) * item_quantity_;
                const double cost =
                    main_tariff_cost_ != 0 ? main_tariff_cost_ : main_package_cost_;
                calculatieverschil(job_, cost, main_price_, item_, next_number);
                cost_total_ += cost;
            } else {
                const double cost = tariff_cost_ != 0 ? tariff_cost_ : package_cost_;
                calculatieverschil(job_, cost, main_price_, item_, next_number);
            }
            blank_line();
        } else if (!(next && position(*next) == "OC") && o_.c_legeregel != 1) {
            blank_line();
        }
    }
    const std::string s6 = sixth(row);
    // The last item under a main item is done when the next row has "0" as sixth character, as
    // "211232" before "211240". The cost of the whole main item is compared here and added to
    // cost_total_, which the separate items left alone.
    if (s6 > "0" && s6 != " " && next && next->bestekdeel == "23" && sixth(*next) == "0") {
        if (o_.c_verschil == 1) {
            room();
            const double cost = main_tariff_cost_ != 0 ? main_tariff_cost_ : main_package_cost_;
            calculatieverschil(job_, cost, main_price_, main_item_, main_item_);
            cost_total_ += cost;
        }
        blank_line();
    }
    if (o_.c_legeregelwp == 1 && row.aard_regel != "W") {
        // Finds the next CC row that will really print, passing over the levels line_loop hides,
        // and puts an empty line before it if it starts a package.
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            const print_row& n = rows[j];
            if (n.bestekdeel != "23" || position(n) != "CC") break;
            if (v_.level && n.level > o_.c_lagen - 1) continue;
            const bool package = v_.level ? n.level == 0 : n.aard_regel == "W";
            if (package) blank_line();
            break;
        }
    }
}

void bestek_builder::heading_total(std::size_t i)
{
    if (!estimate_ || vorad_ || o_.c_tussenposttotaal != 1) return;
    const auto& rows = job_.rawtemp.rows;
    const print_row& row = rows[i];
    if (row.bestekdeel != "23" || !heading(row)) return;
    const std::string own = trimmed_number(row);
    // Waits for the last row of the heading, so that a heading of several lines gets one total,
    // below its text.
    if (i + 1 < rows.size() && trimmed_number(rows[i + 1]) == own &&
        rows[i + 1].bestekdeel == "23")
        return;
    double sum = 0;
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
        // Everything whose number starts with the heading's counts, so "21" takes in the items of
        // "2134" too. The first row outside it ends the sum, which relies on the rows being in
        // number order.
        if (rows[j].bestekdeel != "23" || !begins(item_number(rows[j]), own)) break;
        if (const auto it = item_amounts_.find(j); it != item_amounts_.end()) sum += it->second;
    }
    text_at_stop(job_, r_.i23tekst,
                 "Totaal van post " + own + ": " + v_.valuta_sign + " " + maakgetal(sum, true, 2));
    blank_line(2);
}

void bestek_builder::after_row(std::size_t i)
{
    const print_row& row = job_.rawtemp.rows[i];
    if (row.code_hvh == "H") {
        const double y = s_.currenty();
        s_.drawline2(r_.calcx(r_.tabs10(2)), y,
                     s_.pagewidth() - s_.marginleft() - s_.marginright(), y);
    }
    const std::string& part = row.bestekdeel;
    totals_.lntotaal3 = s_.pagecount();
    // A row of part "39" raises lntotaal3 but not this total; parts 38 and 40 raise both, but
    // lntotaal1 only when calc_only_ is set.
    if (one_of(part, {"05", "10", "11", "21", "22", "23", "30", "32", "38", "40"}))
        totals_.lntotaal2 = s_.pagecount();
    if ((part >= "05" && part <= "32") || calc_only_) totals_.lntotaal1 = s_.pagecount();
    // A title row has no item number and leaves the flag set, so the first description below it
    // still gets no empty line above.
    if (!blank(row.indicatief)) page_start_ = false;
}

} // namespace tarnok
