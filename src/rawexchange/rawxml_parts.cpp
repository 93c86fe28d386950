// The text parts of a RAW XML file: provisions (part "30"), the free parts "05" to "38"
// and the contribution form ("50"), each text built as rich text.

#include "rawexchange/rawxml_p.h"
#include "rawexchange/rawxml_running.h"
#include "rawexchange/rawxml_text.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"

#include "platform/text/strings.h"

namespace tarnok::raw {

namespace {

using namespace detail;

// Reads the text parts in a fixed order and appends their rows to `out_`, with one formatter
// shared by all texts. Where a part is missing from the file, its title rows may still be written,
// so the title step comes before the search for the element.
class parts_reader
{
public:
    parts_reader(const rsx_read_state& st, rsx_read_out& out) : st_(st), out_(out) {}

    void read(const xml::node& root)
    {
        provisions(root);
        free_parts(root);
        contribution_form(root);
    }

private:
    rsx_row& add(std::string part, std::string key, double line, std::string text)
    {
        return add_row(out_.rows, std::move(part), std::move(key), line, std::move(text));
    }

    void titles(const std::string& part, const std::string& title)
    {
        out_.renewed_titles.push_back(part);
        add(part, "", 0, "");
        add(part, "", 1, title);
    }

    // A heading is stored twice under one key and line, told apart only by `opmaakcode` "L" and
    // "0"; the article titles in paragraph() follow the same pattern.
    void heading_rows(const std::string& key, const std::string& title)
    {
        add("30", key, 0, text::upper(title)).opmaakcode = "L";
        add("30", key, 0, text::upper(title)).opmaakcode = "0";
    }

    void provisions(const xml::node& root)
    {
        progress(60, 100);
        zetmessage("Inlezen deel 3");
        titles("30", "Bepalingen");
        // The root can be the provisions element itself or a document that contains it. The two
        // forms name their paragraph elements differently, so this flag also picks the names
        // further down.
        const bool catalogue = root.name() == "dl3.compleet";
        const auto dl3 = catalogue ? std::optional<xml::node>(root) : root.child("dl3.compleet");
        if (!dl3) return;
        koptekst(*dl3, "2061", st_, out_.rows);
        const std::string& flag = st_.notice_flag;
        int n = 0;
        for (const auto& h : dl3->elements("bpl.hoofdstuk0109")) {
            // Chapters 01 to 09 have no subchapters: a paragraph's number is the chapter followed
            // by its own number.
            progress(60 + ++n, 100);
            const std::string chapter = text_at(h, "hoofdstuk.nr0109");
            heading_rows(chapter + flag + "000000", text_at(h, "hoofdstuk.naam"));
            for (const auto& p :
                 h.elements(catalogue ? "bpl.paragraaf2" : "bpl.paragraaf.hfd0109"))
                paragraph(p, chapter + text_at(p, catalogue ? "paragraaf2.nr" : "paragraaf.nr2"),
                          false);
        }
        progress(70, 100);
        const auto chapters = dl3->elements("bpl.hoofdstuk1099");
        n = 0;
        for (const auto& h : chapters) {
            // 20.0 keeps the division from being cut to whole numbers; with four chapters the bar
            // goes 75, 80, 85, 90.
            progress(70 + 20.0 * ++n / static_cast<double>(chapters.size()), 100);
            const std::string chapter = text_at(h, "hoofdstuk.nr1099");
            heading_rows(chapter + flag + "000000", text_at(h, "hoofdstuk.naam"));
            for (const auto& d : h.elements("bpl.deelhoofdstuk")) {
                const std::string sub = chapter + text_at(d, "deelhoofdstuk.nr");
                const std::string name = text_at(d, "deelhoofdstuk.naam");
                // The blank fills the place of the paragraph digit, so the key of subchapter "211"
                // is as long as that of paragraph "2111". A subchapter without a name gets no
                // heading, but its paragraphs are still read.
                if (!name.empty()) heading_rows(sub + " " + flag + "0000", name);
                for (const auto& p :
                     d.elements(catalogue ? "bpl.paragraaf1" : "bpl.paragraaf.hfd1099"))
                    paragraph(p, sub + text_at(p, catalogue ? "paragraaf1.nr" : "paragraaf.nr1"),
                              true);
            }
        }
    }

    // Writes the heading of a paragraph, then for each article two title rows and the rows of its
    // members. `number` is the full number so far, and the article number is put behind it; the
    // notice flag always follows the digits and precedes the filling zeros.
    void paragraph(const xml::node& p, const std::string& number, bool nbsp)
    {
        const std::string& flag = st_.notice_flag;
        heading_rows(number + flag + "0000", text_at(p, "paragraaf.naam"));
        for (const auto& a : p.elements("bpl.artikel")) {
            const std::string article = number + text_at(a, "artikel.nr");
            zetmessage("Inlezen bepaling " + article);
            std::string title = text::upper(text_at(a, "artikel.hoofd"));
            if (nbsp)
                for (std::size_t at; (at = title.find("&NBSP;")) != std::string::npos;)
                    title.replace(at, 6, " ");
            add("30", article + flag + "00", 0, title).opmaakcode = "L";
            add("30", article + flag + "00", 0, title).opmaakcode = "0";
            for (const auto& l : a.elements("bpl.lid")) {
                const auto body = l.child("bpl.lidtekst");
                if (!body || !body->first_child()) continue;
                std::string plain;
                const std::string rtf_text = running_text(
                    f_, *body, "30",
                    {.tabs = tab_positions(l.attribute("tabposities").value_or(""))}, &plain);
                // A member whose text is only blanks and line breaks gives no rows at all, though
                // its article title stays. The test needs the plain text, as the rich text is not
                // empty even then.
                if (text::alltrim(without_breaks(plain)).empty()) continue;
                // Member "3" becomes "03"; the ending "00" belongs to the article title.
                const std::string key = article + flag + text::padl(text_at(l, "lid.nr"), 2, U'0');
                add("30", key, 0, "").opmaakcode = "L";
                add("30", key, 1, rtf_text).opmaakcode = "0";
            }
        }
    }

    void free_parts(const xml::node& root)
    {
        struct free_part
        {
            const char* status;
            const char* element;
            const char* part;
            const char* head_code;
            const char* title; // renewed title rows; null: left as the template has them
        };
        static const free_part parts[] = {
            {"Inlezen vrije gedeelte voor bestek", "dlx.voor.compleet", "05", "2011",
             "Vrije gedeelte voor bestek"},
            {"Inlezen deel 0", "dl0.compleet", "10", "2021", nullptr},
            {"Inlezen deel 1", "dl1.compleet", "11", "2026", nullptr},
            {"Inlezen deel 2.1", "dl2.compleet/dl21.compleet", "21", "2031", nullptr},
            {"Inlezen verklaring deel 2.2", "dl2.compleet/dl22.compleet/dl22.verkl.compleet", "22",
             "2041", nullptr},
            {"Inlezen vrije gedeelte na bestek", "dlx.na.compleet", "32", "2087",
             "Vrije gedeelte na bestek"},
            {"Inlezen vrije gedeelte voor inschrijvingsdocumenten",
             "dlx.voor.inschrijving.compleet", "38", "2093",
             "Vrije gedeelte voor inschrijvingsdocumenten"},
        };
        int n = 0;
        for (const auto& p : parts) {
            ++n;
            // Tests the position in the table, so the part "38" entry must stay seventh. The skip
            // comes before titles(), so with an open notice its title rows are left alone too.
            if (n == 7 && st_.notice_open) continue;
            progress(90 + n, 100);
            zetmessage(p.status);
            if (p.title) titles(p.part, p.title);
            const auto element = root.select(p.element);
            if (!element) continue;
            koptekst(*element, p.head_code, st_, out_.rows);
            for (const auto& par : element->elements("dlx.paragraaf"))
                free_paragraph(par, p.part);
        }
    }

    void free_paragraph(const xml::node& par, const std::string& part)
    {
        const std::string number = text_at(par, "dlx.paragraafnummer");
        zetmessage("Inlezen paragraaf " + number);
        const std::string title = text::upper(text_at(par, "dlx.paragraafnaam"));
        std::string niet;
        if (par.attribute("verwijderen") == std::optional<std::string>("nee")) {
            niet = "V";
            const auto name = par.child("dlx.paragraafnaam");
            if (name && name->attribute("muteren") == std::optional<std::string>("nee"))
                niet += "M";
        }
        const std::string key = number + st_.notice_flag + "000000";
        add(part, number, 0, title).niet = niet;
        add(part, key, 0, title).niet = niet;
        std::string text;
        const auto body = par.child("dlx.paragraaftekst");
        if (body && body->first_child())
            text = running_text(f_, *body, part,
                                {.tabs = tab_positions(par.attribute("tabposities").value_or("")),
                                 .join_end_note = true});
        add(part, key, 1, text);
    }

    void contribution_form(const xml::node& root)
    {
        zetmessage();
        // Reported before the test on `bestek`, so part "50" is listed as emptied for other
        // documents too, which then get no new rows for it.
        out_.emptied_parts.push_back("50");
        if (!st_.bestek) return;
        add("50", "", 0, "");
        add("50", "", 1, "Bijdrageformulier");
        zetmessage("Inlezen bijdrageformulier");
        const auto form = root.child("raw.bijdrageformulier");
        if (!form) return;
        // The form has no number of its own, so its key is all zeros over the full key width: a
        // width of 8 gives "00000000".
        const std::string zeros = std::string(static_cast<std::size_t>(st_.key_width), '0');
        add("50", zeros, 0, "");
        add("50", zeros, 1, running_text(f_, *form, "50"));
    }

    const rsx_read_state& st_;
    rsx_read_out& out_;
    text_formatter f_;
};

} // namespace

void read_text_parts(const xml::node& root, const rsx_read_state& st, rsx_read_out& out)
{
    parts_reader(st, out).read(root);
}

} // namespace tarnok::raw
