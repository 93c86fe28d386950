#pragma once
// Private to the RAW XML writers: the rows of the document as read once, the state of one
// write (version, kind, suffixes, problem list, cursor) and the builders of each part.

#include "rawexchange/rsx_writer.h"

#include "document/locals.h"

#include "platform/xml/document.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnok::raw::rsxw {

struct row
{
    long recno = 0;
    std::string bestekdeel, indicatief, tekst, tekstrtf, hoofdcode, defi_inh, eenheid, code_hvh,
        code_aanw, aard_regel, opmaakcode, jaarmaand, vdatum, vmutatie, bouwstof, niet, maxvrij;
    double regelnr = 0, hoeveelhd = 0, inraam = 0, prijs = 0, calcbedrag = 0, calcperc = 0,
           defisel = 0;
};

// Every visible row of the selected table in its current order.
std::vector<row> read_document(xbase::table& t);

enum class kind { bid_form, call_off_order, agreement, extra_less_work, notice, bestek };

struct writer
{
    writer(rsx_write_context& c, tarnok::locals& l, bool v171_) : ctx(c), loc(l), v171(v171_) {}

    rsx_write_context& ctx;
    tarnok::locals& loc;
    bool v171;
    kind k = kind::bestek;
    bool amounts = true;
    std::string part_suffix, item_suffix, heading_suffix;
    std::string problems;
    std::vector<row> rows;
    std::size_t cur = 0;
    rtf::rich_edit own_formatter;

    const row& r() const { return rows[cur]; }
    void problem(const std::string& line) { problems += "- " + line + "\r"; }

    // The document kinds as `locals` names them.
    bool notice() const { return loc.s_nota; }
    bool notice_open() const { return loc.s_nota && loc.s_open; }
    bool agreement() const { return loc.s_overeenkomst; }
    bool call_off() const { return v171 && loc.s_deelopdracht; }
    bool statement() const { return loc.s_stmeerminder; }
    // Agreement, framework bid form or call-off order.
    bool agreement_kinds() const
    {
        return loc.s_overeenkomst || loc.s_inschr_raamovereenkomst || call_off();
    }

    // Layout through the window's formatter (or ours).
    rtf::rich_edit& opmaak(const std::string& text, rsx_layout_use use);

    // Fixed point, two decimals; a value that does not fit 12 characters is a problem.
    std::string number(double v, const std::string& post);
    // `geefmaxvrij`: the n-th fill-in length of the row under the cursor.
    std::string geefmaxvrij(int kind, int n) const;
};

// Key helpers of part "23".
std::string post_of(const row& r);     // first six characters of `indicatief`
std::string position_of(const row& r); // last two characters of `indicatief`
bool is_heading(const row& r);
bool is_zero(const row& r);
std::string plain(const row& r);
bool blank(std::string_view s);

// Text blocks.
void tekst(writer& w, xml::node parent, const std::string& rtf_text);
void tekstsimpel(xml::node parent, const std::string& text);
void tekstsimpeltussenhoofd(writer& w, xml::node parent, const std::string& text);
void teksthoofdtekst(writer& w, xml::node parent, std::string text, const std::string& material,
                     const std::string& infix);
void tekst40(writer& w, xml::node parent, const std::string& rtf_text);
// The RTF with hidden and instruction spans removed (and "\*\pn" in format 1.71).
std::string cleaned_rtf(std::string rtf_text, bool v171);
// `col` widths of tab stops in pixels.
std::vector<long> col_widths(const std::vector<double>& stops, bool v171);

// Element names of format 1.71 for the row under the cursor, and the 1.5 composition.
std::string el_post(const writer& w);
std::string el_postnr(const writer& w);
std::string el_eenheid(const writer& w);
std::string el_hoeveelheid(const writer& w);
std::string el_ins_post(const writer& w);
std::string el_ins_postnr(const writer& w);
std::string el_ins_eenheid(const writer& w);
std::string el_ins_hoeveelheid(const writer& w);
struct names15
{
    std::string post, postnr, eenheid, hoeveelheid;
};
names15 item_names15(const writer& w);
names15 heading_names15(const writer& w);

// Items and headings (cursor on the head row).
void postresultaatsverpl(writer& w, xml::node group);
void posttussenhoofd(writer& w, xml::node part);

// Schedule, tail items and bid form.
void posten(writer& w, xml::node part);
void staartposten(writer& w, xml::node part);
void inschrijvingsstaat(writer& w, xml::node part);
void inschrijvingsstaatstaart(writer& w, xml::node part);

// Provisions and paragraph parts.
void bepalingen(writer& w, xml::node part);
void paragrafen(writer& w, xml::node part, const std::string& code);

// Tender documents; a missing template is a problem of the list.
void inschrijvingsdocumenten(writer& w, xml::node root);
// The cover of a stand-alone bid form, and its fill-in pass once the bid form is built.
void zsx_cover(writer& w, xml::node voorblad);
void zsx_cover_fill(writer& w, xml::node root);

} // namespace tarnok::raw::rsxw
