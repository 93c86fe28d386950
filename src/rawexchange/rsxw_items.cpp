// Items and headings of part "23" as elements: `postresultaatsverpl` and `posttussenhoofd`,
// in both formats.

#include "rawexchange/rsxw_p.h"

#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace tarnok::raw::rsxw {

namespace {

// The first two characters, which group the tail items: 910010 belongs to family 91.
std::string family_of(const std::string& number)
{
    return number.substr(0, 2);
}

// Trailing blanks are ignored and an empty unit passes. m2 passes, m/s does not, and neither does
// a character outside ASCII, since its UTF-8 bytes lie above 127. The cast is needed because
// `isalnum` is undefined for negative values.
bool unit_passes(const std::string& unit)
{
    for (char c : text::rtrim(unit))
        if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) > 127)
            return false;
    return true;
}

// Only records the problem; the element is still written, and `write_rsx` refuses the file at the
// end.
void unit_check(writer& w, const std::string& unit, const std::string& number)
{
    if (!unit_passes(unit))
        w.problem("Eenheid " + text::rtrim(unit) + " bij " + number +
                  " is niet correct (alleen letters en cijfers mogen).");
}

// Looks at the start only, after trimming and capitalising, so eur and EURO both count. The three
// bytes are the euro sign in UTF-8.
bool is_euro(const std::string& unit)
{
    const std::string u = text::upper_ascii(text::alltrim(unit));
    return u.rfind("EUR", 0) == 0 || u.rfind("\xE2\x82\xAC", 0) == 0;
}

// Each character is replaced on its own: a CR LF pair becomes two blanks and the length stays the
// same.
std::string without_crlf_as_blanks(std::string s)
{
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

// Marks a text as free with an opening brace, without doubling one that is there; an empty text
// becomes a lone brace.
std::string with_brace(const std::string& s)
{
    return s.rfind('{', 0) == 0 ? s : "{" + s;
}

// Both members stay empty when the catalogue is not open, lacks a field or does not know the code.
struct catalogue_stamp
{
    std::string datum, mutatie;
};

// The catalogue's date and mutation of a main code, from `cat` when it is open and has them.
catalogue_stamp catalogue_stamp_of(writer& w, const std::string& code)
{
    xbase::table* cat = w.ctx.exchange.session.find("cat");
    if (!cat || !cat->has_field("hoofdcode") || !cat->has_field("datum") ||
        !cat->has_field("mutatie"))
        return {};
    // Reads from the top for each call and takes the first record whose first six characters
    // match. It moves the record pointer of `cat` and does not put it back.
    for (cat->go_top(); !cat->eof(); cat->skip())
        if (text::left(cat->get("hoofdcode").as_string(), 6) == code)
            return {text::rtrim(cat->get("datum").as_string()),
                    text::rtrim(cat->get("mutatie").as_string())};
    return {};
}

// Attributes of an item-text row with a unit; true when the row has one.
bool unit_attributes(writer& w, xml::node alinea, const row& r)
{
    const std::string unit = text::rtrim(r.eenheid);
    if (unit.empty()) return false;
    alinea.set_attribute("eenheid.bouwstof", unit);
    // Rows of kind 0 and 4 have a fixed unit; with the other kinds it may be changed.
    alinea.set_attribute("eenheidwijzigbaar",
                         r.aard_regel == "0" || r.aard_regel == "4" ? "nee" : "ja");
    alinea.set_attribute("hoev.bouwstof", w.number(r.hoeveelhd, post_of(r)));
    // A quantity of zero or a missing code gives L: code V with quantity 12 stays V, with quantity
    // 0 it becomes L.
    alinea.set_attribute("aard", r.code_hvh.empty() || r.hoeveelhd == 0 ? "L" : r.code_hvh);
    return true;
}

// One `alinea.hoofdcode` for the row at `at`, dropped again when its text is blank.
bool text_alinea(writer& w, xml::node block, std::size_t at, bool free_brace, bool check_unit,
                 const std::string& number)
{
    // The element is made first and filled with its unit attributes, then removed if the text
    // proves blank. The unit is checked before that, so a wrong unit on a blank row is still
    // reported.
    const row& r = w.rows[at];
    xml::node alinea = block.append_element("alinea.hoofdcode");
    const bool has_unit = unit_attributes(w, alinea, r);
    if (has_unit && check_unit) unit_check(w, r.eenheid, number);
    std::string t = plain(r);
    if (free_brace) t = with_brace(t);
    // An empty free text has just become a lone brace; it gets dots as a place to fill in.
    if (text::rtrim(t) == "{") t = "{.....";
    if (blank(t)) {
        alinea.remove();
        return false;
    }
    // The current row is moved to the text's row for the call and then put back, so callers
    // looping over rows keep their own position.
    const std::size_t keep = w.cur;
    w.cur = at;
    teksthoofdtekst(w, alinea, t, has_unit ? r.bouwstof : std::string(), "");
    w.cur = keep;
    return true;
}

// Writes one item, starting from its head row at `w.cur`. The cursor is moved to text rows on the
// way, but is back on the head row when `write` ends. `h_` refers into `w.rows`, so the rows may
// not be added to or removed while this object lives.
class item_writer
{
public:
    item_writer(writer& w) : w_(w), head_(w.cur), h_(w.rows[w.cur]) {}

    void write(xml::node group)
    {
        number_ = post_of(h_);
        // The key decides which following rows belong to the item. A notice takes seven characters
        // of `indicatief`, because the seventh tells a change (0) from other rows under the same
        // item.
        key_ = w_.notice() ? text::left(h_.indicatief, 7) : number_;
        const std::string family = family_of(number_);
        const bool tail = number_[0] == '9';
        const bool main = !tail;
        const bool zero = is_zero(h_);
        // Characters 5 and 6 of the main code: 101099 is a free text, 101001 is not.
        const bool free = text::substr(h_.hoofdcode, 5, 2) == "99";
        const bool change = w_.notice() && text::substr(h_.indicatief, 7, 1) == "0";
        // In format 1.5 families 92, 93 and 94 have neither the change attribute nor a
        // description.
        const bool fixed15 = !w_.v171 && (family == "92" || family == "93" || family == "94");

        const names15 n15 = w_.v171 ? names15{} : item_names15(w_);
        xml::node item = group.append_element(w_.v171 ? el_post(w_) : n15.post);
        if (w_.notice() && !fixed15) item.set_attribute("wijzigingspost", change ? "ja" : "nee");
        item.append_element(w_.v171 ? el_postnr(w_) : n15.postnr).append_text(number_);

        // Decides whether main code and texts follow. They are left out for family 96, for the
        // fixed families of 1.5, and for family 91 with code 000000 or 999999; such an item ends
        // after its quantity.
        bool described = !(family == "91" && (text::left(h_.hoofdcode, 6) == "000000" ||
                                              text::left(h_.hoofdcode, 6) == "999999")) &&
                         family != "96" && !fixed15;

        // The short text is cut to 35 characters in family 91 and to 50 elsewhere. When the head
        // row has none, the first laid-out line of the next row is taken and cut to the same
        // length.
        std::string body = text::left(plain(h_), family == "91" ? 35 : 50);
        if (blank(body) && head_ + 1 < w_.rows.size()) {
            w_.cur = head_ + 1;
            // The laid-out text is valid only until the formatter's next call, so its first line
            // is copied out at once.
            rtf::rich_edit& e = w_.opmaak(w_.rows[head_ + 1].tekstrtf, rsx_layout_use::first_line);
            body = e.line_count() > 0 ? rtf::rtf2tekst(e.line_text(0)) : std::string();
            body = text::left(body, family == "91" ? 35 : 50);
            w_.cur = head_;
        }
        item.append_element("romptekst").append_text(text::rtrim(body));
        if (blank(body)) w_.problem("Romptekst van post " + number_ + " is leeg.");
        if (text::alltrim(h_.hoofdcode).empty())
            w_.problem("Hoofdcode van post " + number_ + " is leeg.");
        if (!w_.v171 && family == "96")
            item.append_element("dl22.staart.bijdrage.percentage").append_text("0.15");

        // A follow-up item takes unit, quantity and code from its first text row.
        const bool follow_up = !zero && !is_heading(h_);
        // When the head row is the last row, the cursor stays there and the head's own values are
        // used.
        if (follow_up && head_ + 1 < w_.rows.size()) w_.cur = head_ + 1;
        // `u` is bound to the row itself, so it keeps pointing there after the cursor goes back to
        // the head.
        const row& u = w_.r();
        const std::string unit = w_.v171 && family == "96" && w_.agreement()
                                     ? std::string("%")
                                     : text::rtrim(u.eenheid);
        xml::node unit_el = item.append_element(w_.v171 ? el_eenheid(w_) : n15.eenheid);
        unit_el.append_text(unit);
        if (main)
            unit_el.set_attribute("eenheidwijzigbaar",
                                  u.aard_regel == "0" || u.aard_regel == "4" ? "nee" : "ja");
        // In 1.71 the tail items of agreements and call-off orders skip the unit check.
        if (!w_.v171 || !(tail && (w_.agreement() || w_.call_off())))
            unit_check(w_, u.eenheid, number_);
        // Family 95 is the exception: a unit EUR is accepted at 950010 and reported at 101010.
        if (w_.v171 && (w_.agreement() || w_.loc.s_inschr_raamovereenkomst || w_.call_off()) &&
            family != "95" && is_euro(u.eenheid))
            w_.problem("Post " + number_ +
                       " is een EUR-post (Euro-posten mogen niet in een raamovereenkomst of "
                       "deelopdracht).");
        // These families write quantity 0 whatever the row holds; family 95 and the main items
        // write the stored quantity.
        const bool nil_quantity =
            family == "91" || family == "92" || family == "93" || family == "94" || family == "96";
        xml::node q = item.append_element(w_.v171 ? el_hoeveelheid(w_) : n15.hoeveelheid);
        q.append_text(nil_quantity ? std::string("0") : w_.number(u.hoeveelhd, number_));
        const std::string code = settlement_code(u, zero, follow_up, tail, family);
        q.set_attribute("kenmerk", code);
        if (zero) code_check(code, family);
        w_.cur = head_;

        if (w_.v171 && w_.call_off() && main && zero) {
            item.append_element("dl22.prijs.per.eenheid.do")
                .append_text(w_.number(h_.prijs, number_));
            item.append_element("dl22.totaal.bedrag.do")
                .append_text(w_.number(h_.calcbedrag, number_));
        }
        if (described) {
            // A change in a notice gets its texts but no main code or version information.
            if (!change) {
                xml::node hc = item.append_element("dl22.hoofdcode");
                // The code is cut in pairs: 101234 gives 10, 12 and 34.
                hc.append_element("werkcategorie.nr")
                    .append_text(text::substr(h_.hoofdcode, 1, 2));
                hc.append_element("subwerkcategorie.nr")
                    .append_text(text::substr(h_.hoofdcode, 3, 2));
                hc.append_element("hoofdcode.volgnr")
                    .append_text(text::substr(h_.hoofdcode, 5, 2));
                version_information(item, free);
            }
            texts(item, free, change);
        }
        // `inraam` 1 writes ja and 3 writes 0; other values write nee.
        if (w_.v171 && main && zero && (w_.agreement() || w_.call_off() || w_.notice_open()))
            item.append_element("behoort.tot.raamovk")
                .append_text(h_.inraam == 1   ? "ja"
                             : h_.inraam == 3 ? "0"
                                              : "nee");
    }

private:
    std::string settlement_code(const row& u, bool zero, bool follow_up, bool tail,
                                const std::string& family) const
    {
        std::string c = u.code_hvh;
        if (w_.loc.s_open) c = follow_up ? "I" : "O";
        // Without a stored code a follow-up item gets I, family 95 gets V, other tail items N and
        // a main item V, except in a 1.71 agreement, where it stays empty.
        if (c.empty()) {
            if (follow_up)
                c = "I";
            else if (family == "95")
                c = "V";
            else if (tail)
                c = "N";
            else if (w_.v171 && w_.agreement())
                c = "";
            else if (w_.loc.s_open)
                c = "O";
            else
                c = "V";
        }
        if (!w_.v171) return c;
        if ((w_.agreement() || w_.notice_open()) && zero) c = tail ? "" : "F";
        if (w_.call_off() && tail && zero && family != "95") c = "";
        return c;
    }

    // Which codes are allowed depends on format and kind. A 1.5 agreement takes only O, except in
    // family 95; a bestek takes V, N or A in both formats. Statements and notices are not checked,
    // nor are agreements and call-off orders in 1.71.
    void code_check(const std::string& code, const std::string& family)
    {
        const bool allowed = code == "V" || code == "N" || code == "A";
        bool bad = false;
        if (w_.v171) {
            if (w_.call_off() || w_.agreement() || w_.statement() || w_.notice()) return;
            bad = !allowed;
        } else if (w_.agreement()) {
            bad = code != "O" && family != "95";
        } else if (w_.statement() || w_.notice()) {
            return;
        } else {
            bad = !allowed;
        }
        if (bad) w_.problem("Code hoeveelheid '" + code + "' mag niet bij post " + number_ + ".");
    }

    // A free text has no catalogue version, so a single marker element replaces date, status and
    // mutation.
    void version_information(xml::node item, bool free)
    {
        xml::node v = item.append_element("versie.informatie");
        if (free) {
            v.append_element("versie.eigen.tekst");
            return;
        }
        std::string datum = h_.vdatum, mutatie = h_.vmutatie;
        // Date and mutation are replaced together, so a pair never mixes the row with the
        // catalogue. If the catalogue has no match, both elements are written empty.
        if (text::alltrim(datum).empty()) {
            const catalogue_stamp s = catalogue_stamp_of(w_, text::left(h_.hoofdcode, 6));
            datum = s.datum;
            mutatie = s.mutatie;
        }
        // Padding to six keeps both cuts within the text: 201501 gives 2015-01.
        const std::string ym = text::padr(h_.jaarmaand, 6);
        v.append_element("versie.datum").append_text(datum);
        v.append_element("versie.status").append_text("verplicht");
        v.append_element("versie.jaarversie")
            .append_text(text::left(ym, 4) + "-" + text::substr(ym, 5, 2));
        v.append_element("versie.laatste.mutatie").append_text(mutatie);
    }

    // A comparison on the start of `indicatief`. The loops that use it stop at the first row that
    // fails, so the rows of an item must stand together behind its head.
    bool of_item(const row& r) const
    {
        return r.bestekdeel == "23" && text::left(r.indicatief, long(text::len(key_))) == key_;
    }

    void texts(xml::node item, bool free, bool change)
    {
        // Collects the text rows after the first line of position 00, without those marked A. They
        // are gathered beforehand because an empty list calls for a placeholder instead of a text
        // block.
        std::vector<std::size_t> further;
        for (std::size_t i = head_ + 1; i < w_.rows.size() && of_item(w_.rows[i]); ++i) {
            const row& r = w_.rows[i];
            if (position_of(r) == "00" && r.regelnr > 1 && r.code_aanw != "A")
                further.push_back(i);
        }
        const std::size_t first = head_ + 1;
        const std::string main_text = first < w_.rows.size() ? plain(w_.rows[first]) : "";
        w_.cur = first < w_.rows.size() ? first : head_;
        if (w_.v171) {
            if (free) {
                // In 1.71 a free text is split at its first line feed: the first line is the title
                // and the rest goes into a text block with a brace of its own. Kabel and leggen on
                // two lines become {Kabel and {leggen.
                std::string t = with_brace(main_text);
                std::string rest;
                const std::size_t lf = t.find('\n');
                if (lf != std::string::npos) {
                    rest = t.substr(lf + 1);
                    t = t.substr(0, lf);
                }
                teksthoofdtekst(w_, item.append_element("hoofdcode.hoofdtekst"),
                                without_crlf_as_blanks(t), "", ".titel");
                if (!blank(rest))
                    teksthoofdtekst(w_,
                                    item.append_element("hoofdcode.tekstblok")
                                        .append_element("alinea.hoofdcode"),
                                    with_brace(rest), "", "");
            } else {
                teksthoofdtekst(w_, item.append_element("hoofdcode.hoofdtekst"),
                                without_crlf_as_blanks(main_text), "", ".titel");
                // Without further rows a description still gets a block with an empty fixed text;
                // a change gets none.
                if (further.empty() && !change)
                    item.append_element("hoofdcode.tekstblok")
                        .append_element("alinea.hoofdcode")
                        .append_element("hoofdcode.vastetekst");
            }
        } else {
            teksthoofdtekst(w_, item.append_element("hoofdcode.hoofdtekst"),
                            free ? with_brace(main_text) : main_text, "", "");
            if (further.empty() && !change)
                item.append_element("hoofdcode.tekstblok")
                    .append_element("alinea.hoofdcode")
                    .append_element(free ? "hoofdcode.vrijetekst" : "hoofdcode.vastetekst");
        }
        w_.cur = head_;
        if (!further.empty()) {
            xml::node block = item.append_element("hoofdcode.tekstblok");
            bool any = false;
            // The call stands before `|| any`; the other way round, rows after the first written
            // one would be skipped.
            for (std::size_t at : further)
                any = text_alinea(w_, block, at, free, true, number_) || any;
            // Blank rows removed their own elements, so an empty alinea is put in to keep the
            // block from having no content.
            if (!any)
                block.append_element("alinea.hoofdcode").append_element("hoofdcode.vrijetekst");
        }
        deficodes(item);
    }

    // Writes an element for each chosen content at a position. It starts at a row with `regelnr` 1
    // whose position is two digits other than 00; rows marked A or with `defisel` 2 do not start
    // one.
    void deficodes(xml::node item)
    {
        for (std::size_t i = head_ + 1; i < w_.rows.size() && of_item(w_.rows[i]); ++i) {
            const row& r = w_.rows[i];
            const std::string pos = position_of(r);
            if (pos == "00" || !std::isdigit(static_cast<unsigned char>(pos[0])) ||
                !std::isdigit(static_cast<unsigned char>(pos[1])) || r.regelnr != 1 ||
                r.code_aanw == "A" || r.defisel == 2)
                continue;
            xml::node d = item.append_element("deficode");
            // A trailing zero is dropped: position 10 is written as 1, position 12 stays 12.
            d.append_element("positie.nr").append_text(pos[1] != '0' ? pos : pos.substr(0, 1));
            d.append_element("inhoud.nr")
                .append_text(std::to_string(static_cast<long>(text::val(r.defi_inh))));
            xml::node t = d.append_element("deficode.inhoud.tekst");
            // A 9 anywhere in the content number marks the text as free, so its rows get an
            // opening brace.
            const bool brace = r.defi_inh.find('9') != std::string::npos;
            // Takes the adjoining rows with the same position and content, starting with the row
            // itself. The outer loop meets these rows again, but those with another `regelnr` than
            // 1 start no element. Units are not checked here.
            for (std::size_t j = i;
                 j < w_.rows.size() && of_item(w_.rows[j]) && position_of(w_.rows[j]) == pos &&
                 w_.rows[j].defi_inh == r.defi_inh;
                 ++j)
                if (w_.rows[j].code_aanw != "A") text_alinea(w_, t, j, brace, false, number_);
        }
    }

    writer& w_;
    std::size_t head_;
    const row& h_;
    std::string number_, key_;
};

} // namespace

void postresultaatsverpl(writer& w, xml::node group)
{
    item_writer(w).write(group);
}

// Uses two rows: the head gives the short text and number, the next row the heading text and the
// tail test. The cursor is left on that second row, unlike after `postresultaatsverpl`, so a
// caller must count on it having moved.
void posttussenhoofd(writer& w, xml::node part)
{
    const row& head = w.r();
    std::string body = plain(head);
    if (text::len(body) > 50) {
        const std::string first = text::left(body, 50);
        // A long text is cut at its last blank within 50 characters. The search starts at the
        // second character, so the position found is one less than in `first`, and the cut falls
        // just before the blank: a blank at character 47 is found at 46 and leaves 46 characters.
        const long last_blank = text::rat(" ", text::substr(first, 2));
        body = last_blank > 0 ? text::left(first, last_blank) : first;
    }
    const std::string number4 = text::rtrim(text::left(head.indicatief, 4));
    if (w.cur + 1 < w.rows.size()) ++w.cur;
    const row& t = w.r();
    const std::string heading_text = plain(t);
    const std::string number = text::rtrim(post_of(t));
    const bool tail = number.rfind('9', 0) == 0;
    // In 1.71 the known tail headings get fixed titles instead of the stored text. The order
    // matters: under an agreement or call-off order the whole family 91 is Korting, otherwise only
    // the number 91 itself is renamed. Numbers that match nothing keep their text.
    if (w.v171 && tail) {
        const std::string family = number.substr(0, std::min<std::size_t>(2, number.size()));
        if (number == "9")
            body = "Staartposten";
        else if (family == "91" && (w.agreement() || w.call_off()))
            body = "Korting";
        else if (number == "91")
            body = "Eenmalige kosten";
        else if (number == "95")
            body = "Stelposten";
        else if (family == "96")
            body = "Bijdragen";
    }
    xml::node h = part.append_element(w.v171 ? el_post(w) : heading_names15(w).post);
    // The heading with number 9 stands above the whole tail and gets no change attribute.
    if (w.notice() && number != "9")
        h.set_attribute("wijzigingspost", text::substr(t.indicatief, 7, 1) == "0" ? "ja" : "nee");
    h.append_element(w.v171 ? el_postnr(w) : heading_names15(w).postnr).append_text(number4);
    h.append_element("romptekst").append_text(body);
    if (!tail) tekstsimpeltussenhoofd(w, h.append_element("dl22.tussenhfd.tekst"), heading_text);
    // Tested after the fixed titles are set, so a tail heading with an empty stored text is
    // reported only when no title replaced it.
    if (blank(body)) w.problem("Romptekst van post " + number4 + " is leeg.");
}

} // namespace tarnok::raw::rsxw
