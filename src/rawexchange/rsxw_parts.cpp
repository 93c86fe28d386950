// Deel 3, the provisions, and the paragraph parts ("05", "10", "11", "21", "22", "32",
// "38") of a RAW XML file.

#include "rawexchange/rsxw_p.h"

#include "platform/text/strings.h"

#include <optional>

namespace tarnok::raw::rsxw {

namespace {

// Turns the rows of the provisions and of the paragraph parts into nested XML, relying on the rows
// being in document order. In the provisions the key of a row tells its level; the open chapter,
// sub-chapter, paragraph and article are remembered, later rows are attached to them, and missing
// upper levels are opened with an empty name. The paragraph parts are flat: a head row opens a
// paragraph and the text rows after it fill it. Both move the writer's cursor along and report
// content errors in its problem list without stopping.
bool note_row(const row& r)
{
    const std::string last = position_of(r);
    return last == "OA" || last == "OB" || last == "OC";
}

class provisions
{
public:
    provisions(writer& w, xml::node part) : w_(w), part_(part) {}

    void write()
    {
        part_.append_element("dlx.deel.naam").append_text("3. Bepalingen");
        for (std::size_t i = 0; i < w_.rows.size(); ++i) {
            const row& r = w_.rows[i];
            if (r.bestekdeel != "30" || r.opmaakcode == "L" ||
                text::alltrim(r.indicatief).empty() || r.code_aanw == "A" || note_row(r))
                continue;
            w_.cur = i;
            one(r);
        }
    }

private:
    void one(const row& r)
    {
        // Padding to eight makes the fixed positions readable on short keys: 1-2 chapter, 3
        // sub-chapter, 3-4 paragraph, 5-6 article, 7-8 lid. Thus "10210000" is paragraph 21 of
        // chapter 10, "10210100" its article 01 and "10210101" the first lid of that.
        const std::string k = text::padr(r.indicatief, 8);
        const std::string c = text::substr(k, 1, 2);
        const std::string name = plain(r);
        const std::string c38 = text::substr(k, 3, 6);
        // The levels must be tested from the top down. "10  0000" would also pass the sub-chapter
        // test below, and "10000000" the paragraph test.
        if (c38 == "000000" || c38 == "  0000") {
            chapter(c, name);
            return;
        }
        if (text::substr(k, 4, 5) == " 0000") {
            if (c != chapter_) chapter(c, "");
            sub(text::substr(k, 3, 1), name);
            // Stores the single digit so that paragraph() finds this sub-chapter open and does not
            // start another. One character never equals a two-character paragraph number, so an
            // article that follows directly still opens its paragraph.
            paragraph_ = text::substr(k, 3, 1);
            return;
        }
        if (c != chapter_) chapter(c, "");
        if (text::substr(k, 5, 4) == "0000") {
            paragraph(k, name, true);
            return;
        }
        if (position_of(r) == "00") {
            // An article may come without a row for its paragraph. The paragraph is then opened
            // with an empty name and without the number check, which is meant for real paragraph
            // rows.
            if (text::substr(k, 3, 2) != paragraph_) paragraph(k, "", false);
            if (!paragraph_el_) return;
            article_ = paragraph_el_->append_element("bpl.artikel");
            article_->append_element("artikel.nr").append_text(text::substr(k, 5, 2));
            // The version block is constant text, the same for each article, and takes nothing
            // from the row.
            xml::node v = article_->append_element("versie.informatie");
            v.append_element("versie.datum").append_text("2010-10-01");
            v.append_element("versie.status").append_text("verplicht");
            v.append_element("versie.jaarversie").append_text("10-10");
            v.append_element("versie.kenmerk.nieuw");
            v.append_element("versie.laatste.mutatie").append_text("2010-10-01");
            article_->append_element("artikel.hoofd").append_text(name);
            return;
        }
        // A lid without an open article is dropped. Opening a chapter, sub-chapter or paragraph
        // closes the article, so a lid cannot end up in one from an earlier paragraph.
        if (!article_) return;
        xml::node lid = article_->append_element("bpl.lid");
        lid.append_element("lid.nr").append_text(w_.notice() ? text::substr(r.indicatief, 8, 2)
                                                             : text::substr(k, 7, 2));
        tekst(w_, lid.append_element("bpl.lidtekst"), r.tekstrtf);
    }

    // Chapters 10 and up have a sub-chapter level between chapter and paragraph; 01 to 09 hold
    // their paragraphs directly. Comparing as text works because both sides are two digits wide.
    bool high() const { return chapter_ > "09"; }

    void chapter(const std::string& c, const std::string& name)
    {
        chapter_ = c;
        const std::string range = c > "09" ? "1099" : "0109";
        chapter_el_ = part_.append_element("bpl.hoofdstuk" + range);
        chapter_el_->append_element("hoofdstuk.nr" + range).append_text(c);
        chapter_el_->append_element("hoofdstuk.naam").append_text(name);
        // The levels below must be forgotten with the old chapter. Paragraph numbers recur, so an
        // article in paragraph 21 of chapter 11 would otherwise be added to paragraph 21 of
        // chapter 10.
        paragraph_.clear();
        sub_el_.reset();
        paragraph_el_.reset();
        article_.reset();
    }

    void sub(const std::string& number, const std::string& name)
    {
        sub_el_ = chapter_el_->append_element("bpl.deelhoofdstuk");
        sub_el_->append_element("deelhoofdstuk.nr").append_text(number);
        sub_el_->append_element("deelhoofdstuk.naam").append_text(name);
        paragraph_el_.reset();
        article_.reset();
    }

    void paragraph(const std::string& k, const std::string& name, bool check)
    {
        const std::string p = text::substr(k, 3, 2);
        if (high()) {
            // The first character of paragraph_ is the open sub-chapter, whether it was set by a
            // sub-chapter row ("2") or by a paragraph ("21"). After "21", "22" stays in
            // sub-chapter 2 and "31" opens sub-chapter 3 without a name.
            if (paragraph_.empty() || paragraph_[0] != p[0] || !sub_el_) sub(p.substr(0, 1), "");
            paragraph_el_ = sub_el_->append_element("bpl.paragraaf.hfd1099");
            paragraph_el_->append_element("paragraaf.nr1").append_text(p.substr(1, 1));
        } else {
            paragraph_el_ = chapter_el_->append_element("bpl.paragraaf.hfd0109");
            paragraph_el_->append_element("paragraaf.nr2").append_text(p);
        }
        paragraph_el_->append_element("paragraaf.naam").append_text(name);
        paragraph_ = p;
        article_.reset();
        // Of the digits only 1 to 7 may end a paragraph number, except in chapter 01: "27" passes
        // and "28" is reported. The paragraph has been written by then, so the check does not hold
        // back output.
        if (check && (p[1] == '8' || p[1] == '9' || p[1] == '0') && chapter_ != "01")
            w_.problem("Bepalingnummer " + chapter_ + " " + p + " mag niet (zevendeling).");
    }

    writer& w_;
    xml::node part_;
    std::string chapter_, paragraph_;
    // Empty means that no element of that level is open. sub() and paragraph() use chapter_el_
    // without a test; that holds because one() opens a chapter as soon as the key's chapter
    // differs from chapter_, which starts empty.
    std::optional<xml::node> chapter_el_, sub_el_, paragraph_el_, article_;
};

struct part_header
{
    const char* code;
    const char* uitbreiden;
    const char* leading; // nullptr: none
    const char* name;    // nullptr: none
};

} // namespace

void bepalingen(writer& w, xml::node part)
{
    provisions(w, part).write();
}

void paragrafen(writer& w, xml::node part, const std::string& code)
{
    static const std::pair<const char*, const char*> full_names[] = {
        {"10", "Deel 0. Totstandkoming overeenkomst"},
        {"11", "Deel 1. Algemeen"},
        {"21", "Deel 2.1. Algemene gegevens"},
        {"22", "Verklaring deel 2.2."}};
    // Only an agreement or a document with s_isbstk set must have these parts filled; for other
    // kinds an empty part is accepted silently.
    if (w.loc.s_overeenkomst || w.loc.s_isbstk)
        for (const auto& [p, name] : full_names) {
            if (code != p || (code == "10" && w.v171)) continue;
            bool rows = false;
            for (const row& r : w.rows)
                rows = rows || (r.bestekdeel == code && !text::alltrim(r.indicatief).empty());
            if (!rows) w.problem(std::string(name) + " is leeg.");
        }
    static const part_header headers[] = {
        {"05", "ja", nullptr, "Vrij gedeelte voor bestek"},
        {"10", "ja", "0", "0. Totstandkoming overeenkomst"},
        {"11", "ja", "1", "1. Algemeen"},
        {"21", "ja", nullptr, "2.1. Algemene gegevens"},
        {"22", "nee", nullptr, nullptr},
        {"32", "ja", nullptr, "Vrij gedeelte na bestek"},
        {"38", "ja", nullptr, "Vrij gedeelte voor inschrijvingsdocumenten"}};
    for (const auto& h : headers) {
        if (code != h.code) continue;
        part.set_attribute("uitbreiden", h.uitbreiden);
        // In format 1.71 part "11" goes without its leading number, while part "10" keeps it in
        // both formats.
        if (h.leading && !(code == "11" && w.v171))
            part.append_element("dlx.paragraafvoorloopnr").append_text(h.leading);
        if (h.name) part.append_element("dlx.deel.naam").append_text(h.name);
    }
    const bool standard_part = code == "10" || code == "11" || code == "21";
    // The highest paragraph number that is locked in the standard parts, used for s_versie below
    // 2010 only. With s_versie 2006, paragraph "07" of part "10" is locked and "08" is free.
    const std::string limit = code == "10"   ? (w.loc.s_versie >= 2005 ? "07" : "11")
                              : code == "11" ? "06"
                                             : "02";
    std::optional<xml::node> body;
    for (std::size_t i = 0; i < w.rows.size(); ++i) {
        const row& r = w.rows[i];
        if (r.bestekdeel != code || text::substr(r.indicatief, 3, 1) == " " ||
            text::substr(r.indicatief, 3, 1).empty() || r.code_aanw == "A" || note_row(r))
            continue;
        w.cur = i;
        // A non-zero regelnr marks a text row, which goes to the paragraph opened last. Text rows
        // ahead of the first paragraph have no target and are skipped.
        if (r.regelnr != 0) {
            if (body) tekst(w, *body, r.tekstrtf);
            continue;
        }
        const std::string number = text::alltrim(text::left(r.indicatief, 2));
        std::string remove = "ja", change = "ja", text_flag = "ja";
        // From 2010 on the row decides for itself, and the two letters work separately: a `niet`
        // of "V" blocks removal but still allows changes to number and name.
        if (standard_part && w.loc.s_versie >= 2010) {
            if (r.niet.find('V') != std::string::npos) remove = "nee";
            if (r.niet.find('M') != std::string::npos) change = "nee";
        } else if (standard_part && number <= limit) {
            remove = change = "nee";
        } else if (code == "22") {
            // Part "22" is the one case in which the paragraph text is locked too; elsewhere
            // text_flag stays "ja".
            remove = change = text_flag = "nee";
        }
        xml::node p = part.append_element("dlx.paragraaf");
        p.set_attribute("verwijderen", remove);
        xml::node nr = p.append_element("dlx.paragraafnummer");
        nr.set_attribute("muteren", change);
        nr.append_text(number);
        xml::node name = p.append_element("dlx.paragraafnaam");
        name.set_attribute("muteren", change);
        name.append_text(plain(r));
        body = p.append_element("dlx.paragraaftekst");
        body->set_attribute("muteren", text_flag);
    }
}

} // namespace tarnok::raw::rsxw
