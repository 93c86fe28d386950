/*
 * Deletes from the document table whatever the current row stands for: a whole part, a provision,
 * a plan document or a paragraph. tverw builds a procedure on the context, and run() picks the
 * branch from `bestekdeel`, `indicatief` and `regelnr`. A branch asks its questions, writes the
 * journal and then blanks rows. Blanked rows stay in the table until run() removes the free rows
 * and restores filter, order and position. A branch that answers false ends the run before that
 * cleanup, so refusals have to come before any change.
 */
#include "window/deletion/tverw.h"

#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "document/row_plain_text.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "window/deletion/tverw_p.h"

#include <array>

namespace tarnok {

// Supplies the journal caption in empty_part. The year matters for "10" alone: in 2004 it is "Deel
// 1", from 2005 "Deel 0", while "11" is "Deel 1" in both cases.
std::string part_name(std::string_view part, int catalogue_year)
{
    if (part == "05") return "Vrije ged. voor bestek";
    if (part == "06") return "Vrije ged. voor begroting";
    if (part == "10") return catalogue_year >= 2005 ? "Deel 0" : "Deel 1";
    if (part == "11") return "Deel 1";
    if (part == "21") return "Deel 2.1";
    if (part == "23") return "Deel 2.2";
    if (part == "30") return "Deel 3";
    if (part == "32") return "Vrij ged. na bestek";
    if (part == "38") return "Vrij ged. voor inschr.";
    return "Bestekdeel";
}

bool tverw(tverw_context& c, std::string_view talk)
{
    // Exactly "no" turns the questions off; any other value, an empty one included, leaves them
    // on.
    return deletion::procedure(c, talk != "no").run();
}

namespace deletion {

namespace {

bool one_of(std::string_view s, std::initializer_list<std::string_view> list)
{
    for (auto x : list)
        if (x == s) return true;
    return false;
}

// The last standard paragraph of a paragraph part; empty for the other parts.
std::string last_standard_paragraph(std::string_view part, int catalogue_year)
{
    // Two characters, because callers compare it as text with the first two of `indicatief`: with
    // year 2010, "07" still counts as standard in part "10" and "08" does not.
    if (part == "10") return catalogue_year >= 2005 ? "07" : "11";
    if (part == "11") return "06";
    if (part == "21") return "02";
    return {};
}

} // namespace

bool is_protected_tail_item(std::string_view number)
{
    // The match is exact, so short numbers must come padded with blanks to six characters: "9"
    // alone is not recognised, "9     " is.
    return one_of(number, {"9     ", "91    ", "918880", "919990", "929990", "939990", "949990"});
}

bool is_kept_tail_item(std::string_view number)
{
    // Asked by empty_part for the rows of part "23" that survive emptying. Unlike the list above
    // it holds "910010" to "910050" and lacks "9     ".
    return one_of(number, {"91    ", "910010", "910020", "910030", "910040", "910050", "918880",
                           "919990", "929990", "939990", "949990"});
}

procedure::procedure(tverw_context& c, bool talk) : c_(c), t_(c.doc), talk_(talk) {}

std::string procedure::field(const char* name) const
{
    // A column the table lacks reads as empty text, so callers can test optional fields without
    // checking the structure first.
    return t_.has_field(name) ? t_.get(name).as_string() : std::string();
}

bool procedure::notice() const
{
    // Decided by the column's width, not by row contents, so the answer is the same on every row.
    // The ninth character also shifts the last two digits of a provision code, which provisions()
    // allows for.
    return t_.field(t_.require_field("indicatief")).width == 9;
}

bool procedure::calculation_only() const
{
    return t_.has_field("defi_inh") && t_.field(t_.require_field("defi_inh")).width == 3;
}

bool procedure::ask(const std::string& question) const
{
    // Anything but "J" counts as no, so closing or declining the question deletes nothing.
    return xakkoord(question, "Verwijderen", 36) == "J";
}

bool procedure::refuse(const std::string& message) const
{
    // The false is meant to be returned straight on by the branch, which makes run() stop without
    // touching rows.
    xakkoord(message, "Verwijderen", 64);
    return false;
}

void procedure::blank_current()
{
    // The record keeps its number after blanking, which is why collected record numbers can still
    // be visited one by one; run() does the real removal.
    t_.blank();
}

void procedure::blank_while(const std::function<bool()>& take)
{
    // Blanking moves a row to the front of the order: the rows are taken first.
    std::vector<long> rows;
    // Stops at the first row that `take` declines, so the caller must already stand on the first
    // matching row in an order that keeps the matches together.
    for (; !t_.eof() && take(); t_.skip())
        rows.push_back(t_.recno());
    // 0 stands for "the run reached the end of the table"; in that case there is no following row
    // to return to.
    const long after = t_.eof() ? 0 : t_.recno();
    for (long r : rows) {
        t_.go(r);
        blank_current();
    }
    if (after) t_.go(after);
}

bool procedure::run()
{
    // Position, filter, order and key are taken before anything is blanked, since afterwards the
    // row of entry may be empty or gone and its key could no longer be read.
    const long start = t_.recno();
    const auto filter = t_.filter();
    const std::string order = t_.order();
    const std::string bookmark = order.empty() ? std::string() : t_.key_bytes(order);
    const std::string part = text::rtrim(field("bestekdeel"));
    const std::string ind = field("indicatief");
    const double line = t_.get("regelnr").as_number();

    bool done = false;
    if (text::alltrim(ind).empty() && part != "27" && (line == 1 || !talk_))
        done = empty_part();
    else if (part == "23")
        done = items();
    else if (part == "30")
        done = provisions();
    else if (part == "40")
        done = false;
    else if (one_of(part, {"42", "44", "46", "48", "68"}))
        done = plan_documents();
    else
        done = paragraphs();
    if (!done) return false;

    // The blank rows go; then back to the row of entry, or the next by its key.
    t_.clear_filter();
    // The filter is off here so that hidden blank rows are found too. The sweep takes every free
    // row of the table, not just those blanked in this run.
    for (t_.go_top(); !t_.eof(); t_.skip())
        if (document::is_free_row(t_)) t_.remove();
    if (filter) t_.set_filter(filter);
    if (!order.empty()) t_.set_order(order);
    t_.go(start);
    if (t_.deleted() || !t_.visible() || order.empty() || t_.key_bytes(order) != bookmark) {
        t_.seek(xbase::value(bookmark), {.exact = false, .near = true});
        if (!t_.eof() && t_.get("regelnr").as_number() == 0) t_.skip();
    }
    return true;
}

// --- a whole part --------------------------------------------------------------------

bool procedure::empty_part()
{
    const std::string part = text::rtrim(field("bestekdeel"));
    // From catalogue 2010 on the part's title stands only in the rich text.
    std::string title =
        text::strtran(text::strtran(document::row_plain_text(t_), "\r", ""), "\n", "");
    if (title.starts_with("- ")) title = title.substr(2);
    title = text::rtrim(title);
    if (talk_) {
        const long here = t_.recno();
        // Looks two rows ahead from the title row: if the part has ended by then there is nothing
        // to empty, and the answer is false without a message. Part "39" may go even so.
        t_.skip(2);
        const bool other = t_.eof() || text::rtrim(field("bestekdeel")) != part;
        t_.go(here);
        if (other && part != "39") return false;
    }
    bool has_40 = false;
    // Part "39" can be deleted only while the document has no part "40"; "22" and "40" themselves
    // are refused in all cases.
    if (part == "39") has_40 = document::seek_row(t_, "40");
    if ((part == "39" && has_40) || part == "22" || part == "40")
        return refuse(title + " kan niet worden verwijderd.");
    // Standard parts outside a notice are emptied and keep their fixed rows; other parts are
    // removed. The flag changes the wording of both questions, while stays() decides which rows
    // remain.
    const bool emptying = one_of(part, {"10", "11", "21", "23", "30"}) && !notice();
    if (talk_) {
        if (!ask(title + (emptying ? " leegmaken?" : " verwijderen?"))) return false;
        if (!ask("WILT U WERKELIJK " + text::upper(title) +
                 (emptying ? " LEEGMAKEN?" : " VERWIJDEREN?")))
            return false;
    }
    xmess("Bezig met leegmaken " + title + "...");

    const std::string last = last_standard_paragraph(part, c_.l.jaarversie);
    const bool own_filter = notice() || one_of(part, {"10", "11", "21", "23", "30", "39"});
    // The rows that stay when a part is emptied with questions.
    auto stays = [&]() -> bool {
        if (!talk_) return false;
        const std::string ind = field("indicatief");
        if (notice()) return false;
        if (!last.empty())
            return !text::alltrim(ind).empty() && text::left(ind, 2) <= last &&
                   t_.get("regelnr").as_number() <= 1;
        if (part == "23") return is_kept_tail_item(text::left(ind, 6));
        if (part == "30") return text::left(ind, 6) <= "010101";
        return false;
    };
    if (talk_ && own_filter) t_.clear_filter();
    if (!document::seek_row(t_, part)) return true;
    // Steps past the leading rows without `indicatief`, so the part's title is not blanked. Part
    // "39" and runs without questions take the title along.
    if (talk_ && part != "39")
        while (!t_.eof() && text::rtrim(field("bestekdeel")) == part &&
               text::alltrim(field("indicatief")).empty())
            t_.skip();
    if (t_.eof() || text::rtrim(field("bestekdeel")) != part) return true;

    c_.journal.nieuw(part_name(part, c_.l.jaarversie) + " wissen");
    c_.journal.nieuweactie("WISDEEL", part, "");
    c_.journal.nieuwafsluiten();
    const long first = t_.recno();
    if (talk_ && !last.empty()) {
        for (; !t_.eof() && text::rtrim(field("bestekdeel")) == part; t_.skip())
            if (t_.get("regelnr").as_number() == 1 && !text::alltrim(field("indicatief")).empty())
                t_.set("tekstrtf", xbase::value(std::string()));
        t_.go(first);
    }
    // Gathered before blanking for the same reason as in blank_while; that helper does not fit
    // here because rows that stay may lie between rows that go.
    std::vector<long> rows;
    for (; !t_.eof() && text::rtrim(field("bestekdeel")) == part; t_.skip())
        if (!stays()) rows.push_back(t_.recno());
    for (long r : rows) {
        t_.go(r);
        blank_current();
    }
    t_.clear_filter();
    return true;
}

// --- provisions ----------------------------------------------------------------------

bool procedure::provisions()
{
    const std::string ind = field("indicatief");
    const bool nota = notice();
    if (talk_ && ((t_.get("regelnr").as_number() == 0 && field("opmaakcode") == "L") ||
                  text::alltrim(ind).empty()))
        return false;
    if (!c_.v_isbestek) return refuse("Bepaling kan niet worden verwijderd.");
    const std::string cc = text::left(ind, 2), pp = text::substr(ind, 3, 2),
                      aa = text::substr(ind, 5, 2), last2 = text::right(ind, 2);
    std::string question, key;
    int prefix = 0;
    // The tests run from wide to narrow and their order matters: "05  0000" would also pass the
    // next test. Traced: "05000000" is chapter 05 (prefix 2), "051 0000" paragraph 05.1 (3),
    // "05120000" paragraph 05.12 (4), "05120300" article 05.12.03 (6), "05120302" a member (8).
    if (text::substr(ind, 3, 4) + last2 == "000000" ||
        text::substr(ind, 3, 4) + last2 == "  0000") {
        question = "Hoofdstuk " + cc + " verwijderen?";
        key = cc;
        prefix = 2;
    } else if (text::substr(ind, 4, 3) + last2 == " 0000") {
        question = "Paragraaf " + cc + "." + text::substr(ind, 3, 1) + " verwijderen?";
        key = text::left(ind, 3);
        prefix = 3;
    } else if (text::substr(ind, 5, 2) + last2 == "0000") {
        question = "Paragraaf " + cc + "." + pp + " verwijderen?";
        key = text::left(ind, 4);
        prefix = 4;
    } else if (last2 == "00") {
        question = "Artikel " + cc + "." + pp + "." + aa + " verwijderen?";
        key = text::left(ind, 6);
        prefix = 6;
    } else {
        question = "Lid " + cc + "." + pp + "." + aa + "." + text::substr(ind, nota ? 8 : 7, 2) +
                   " verwijderen?";
        key = ind;
        prefix = nota ? 9 : 8;
    }
    if (talk_) {
        if (!ask(question)) return false;
        // Declining here does not cancel: the deletion narrows to rows sharing the first six
        // characters, so "05000000" takes "050000" and leaves "051203" alone. An article has
        // prefix 6 already and takes its members without this question.
        if (prefix < 6 && !ask("Wilt u ook de bijbehorende bepalingen verwijderen?")) {
            key = ind;
            prefix = 6;
        }
    } else {
        // Without questions a chapter or paragraph code does not spread to what lies under it; it
        // matches on six characters, a member on eight.
        key = ind;
        prefix = last2 != "00" ? 8 : 6;
    }
    t_.clear_filter();
    const std::string k = text::left(key, prefix);
    if (talk_) c_.journal.nieuw("Bepaling " + text::rtrim(key) + " wissen");
    c_.journal.nieuweactie("WISPOST", "30", text::rtrim(key));
    if (talk_) c_.journal.nieuwafsluiten();
    // True although nothing was found: the filter has been cleared by now, and run() puts it back
    // only after a true answer.
    if (!document::seek_row(t_, "30" + k)) return true;
    blank_while([&] {
        return text::rtrim(field("bestekdeel")) == "30" &&
               text::left(field("indicatief"), prefix) == k;
    });
    return true;
}

// --- plan documents and paragraphs ---------------------------------------------------

bool procedure::plan_documents()
{
    const std::string part = text::rtrim(field("bestekdeel"));
    const std::string ind = field("indicatief");
    if (talk_ && text::right(ind, 1) == " ") return false;
    auto number = [&](long at) { return long(text::val(text::substr(ind, at, 2))); };
    std::string label;
    // In "48" and "68" the first two digits number the document and the paragraph starts at the
    // third: "030201" reads as 2.1. In the other plan parts "010200" reads as 1.2.
    if (part == "48" || part == "68") {
        label = std::to_string(number(3));
        if (number(5) != 0) label += "." + std::to_string(number(5));
    } else {
        label = std::to_string(number(1));
        if (number(3) != 0) {
            label += "." + std::to_string(number(3));
            if (number(5) != 0) label += "." + std::to_string(number(5));
        }
    }
    std::string key, caption, question;
    // No paragraph number means the whole document: "030000" gives key "03" and takes every row
    // starting with it. Elsewhere the key is six characters, so "010000" leaves "010200" in place.
    if ((part == "48" || part == "68") && number(3) == 0) {
        question = "Dit document verwijderen?";
        key = text::left(ind, 2);
        caption = "Document wissen";
    } else {
        question = "Paragraaf " + label + " verwijderen?";
        key = text::left(ind, 6);
        caption = "Paragraaf " + key + " wissen";
    }
    if (talk_ && !ask(question)) return false;
    if (talk_) c_.journal.nieuw(caption);
    c_.journal.nieuweactie("WISPOST", part, key);
    if (talk_) c_.journal.nieuwafsluiten();
    t_.clear_filter();
    if (!document::seek_row(t_, part + key)) return true;
    blank_while([&] {
        return (text::rtrim(field("bestekdeel")) + field("indicatief")).starts_with(part + key);
    });
    return true;
}

bool procedure::paragraphs()
{
    const std::string part = text::rtrim(field("bestekdeel"));
    const std::string ind = field("indicatief");
    if (talk_ && text::right(ind, 1) == " ") return false;
    const std::string pp = text::left(ind, 2);
    const std::string refused = "Paragraaf " + pp + " kan niet worden verwijderd.";
    if (one_of(part, {"10", "11", "21"}) && !c_.v_isbestek) return refuse(refused);
    const std::string last = last_standard_paragraph(part, c_.l.jaarversie);
    // Standard paragraphs are refused only when questions are asked and outside a notice; a run
    // without questions can delete them.
    if (talk_ && !last.empty() && !notice() && pp <= last) return refuse(refused);
    if (part == "22" && !notice()) return refuse("De verklaring kan niet worden verwijderd.");
    if (talk_ && !ask("Paragraaf " + pp + " verwijderen?")) return false;
    t_.clear_filter();
    if (talk_) c_.journal.nieuw("Paragraaf " + pp + " wissen");
    c_.journal.nieuweactie("WISPOST", part, pp);
    if (talk_) c_.journal.nieuwafsluiten();
    if (!document::seek_row(t_, part + pp)) return true;
    // The two-digit key covers all lines and deeper numbers of the paragraph, because it is
    // compared as the start of part plus `indicatief`.
    blank_while([&] {
        return (text::rtrim(field("bestekdeel")) + field("indicatief")).starts_with(part + pp);
    });
    return true;
}

} // namespace deletion
} // namespace tarnok
