/*
 * Gives the print dialog its view of the open document: rows come from the session's table under
 * `alias_`, fonts and print memory from the window's `locals`. Reading methods walk the table
 * under a position guard, so the user's record stays where it was, and answer with an empty result
 * when the table is not open. `remember_record` and `restore_record` form a pair around work that
 * may close and reopen the tables.
 */
#include "print/dialog/session_document.h"

#include "document/locals.h"
#include "document/row_plain_text.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <exception>
#include <string>
#include <utility>

namespace tarnok {

namespace {

// The print memory lives in the window's `locals` under the same names.
template <class from, class to> void copy_print_memory(const from& f, to& t)
{
    // One list serves both directions, loading and storing, so a field added here is carried both
    // ways. It must exist under the same name in `locals` and in `bestek_print_memory`.
    t.print_vrij1 = f.print_vrij1;
    t.print_deel0 = f.print_deel0;
    t.print_deel1 = f.print_deel1;
    t.print_deel21 = f.print_deel21;
    t.print_verklaring = f.print_verklaring;
    t.print_deel22 = f.print_deel22;
    t.print_deel3 = f.print_deel3;
    t.print_vrij2 = f.print_vrij2;
    t.print_vrij3 = f.print_vrij3;
    t.print_biljet = f.print_biljet;
    t.print_inschrijfstaat = f.print_inschrijfstaat;
    t.print_vanpost = f.print_vanpost;
    t.print_tmpost = f.print_tmpost;
    t.print_vanbepaling = f.print_vanbepaling;
    t.print_tmbepaling = f.print_tmbepaling;
    t.afdrukdatum_bstk = f.afdrukdatum_bstk;
    t.afdrukdatum_inschr = f.afdrukdatum_inschr;
    t.afdrukdatum_calc = f.afdrukdatum_calc;
    t.b_deel0nietafdrukken = f.b_deel0nietafdrukken;
    t.print_vg1 = f.print_vg1;
    t.print_vg2 = f.print_vg2;
    t.print_vg3 = f.print_vg3;
    t.print_vg4 = f.print_vg4;
    t.print_vgfase = f.print_vgfase;
    t.print_vgdatum = f.print_vgdatum;
    t.print_vgconcept = f.print_vgconcept;
    t.print_vgvan = f.print_vgvan;
    t.print_vgtm = f.print_vgtm;
}

// The first row of part "60" in the main order, the title row of the registration forms.
bool seek_forms_title(xbase::table& t)
{
    // Without the tag the search runs in the order in force. On success the table is left standing
    // on the found row, which the callers read or write right away; they hold the guard that
    // undoes the move.
    if (t.has_tag("zp1")) t.set_order("zp1");
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) == "60") return true;
    return false;
}

} // namespace

session_document::session_document(xbase::session& s, std::string alias, locals& l,
                                   std::string file, std::string font, bool trans_dbf)
    : s_(s), alias_(std::move(alias)), l_(l), file_(std::move(file)), font_(std::move(font)),
      trans_dbf_(trans_dbf)
{
}

// Defined here, where guard.h makes `position_guard` a complete type, as deleting the kept guard
// requires.
session_document::~session_document() = default;

document_fonts session_document::fonts() const
{
    return {font_, l_.fontsizeoverig, l_.fontsize23};
}

std::vector<document_link_row> session_document::document_links() const
{
    std::vector<document_link_row> rows;
    if (!s_.used(alias_)) return rows;
    // Made before `select` changes the session's current table, so that the caller's situation is
    // what gets restored.
    const xbase::position_guard keep(s_);
    xbase::table& t = s_.select(alias_);
    t.set_filter(nullptr);
    for (t.go_top(); !t.eof(); t.skip()) {
        // Linked documents are the rows of part "03" whose item code is exactly "DC" after
        // trimming. The filter was cleared above, so links it would hide are listed too.
        if (text::alltrim(t.get("bestekdeel").as_string()) != "03" ||
            text::alltrim(t.get("indicatief").as_string()) != "DC")
            continue;
        rows.push_back({t.get("hoofdcode").as_string(), int(t.get("regelnr").as_number()),
                        t.get("tekst").as_string(), t.get("code_hvh").as_string()});
    }
    return rows;
}

std::vector<bestek_row> session_document::bestek_rows() const
{
    if (!s_.used(alias_)) return {};
    const xbase::position_guard keep(s_);
    return bestek_rows_of(s_.select(alias_));
}

bestek_document session_document::bestek_info() const
{
    // The result of `find` is handed on as it is, a null pointer included when the table is not
    // open.
    return bestek_document_of(l_, s_.find(alias_), trans_dbf_);
}

bestek_print_memory session_document::print_memory() const
{
    // The caller gets a copy; changes to it reach the window only through `set_print_memory`.
    bestek_print_memory m;
    copy_print_memory(l_, m);
    return m;
}

void session_document::set_print_memory(const bestek_print_memory& m)
{
    copy_print_memory(m, l_);
}

std::optional<std::string> session_document::version_register() const
{
    if (!s_.used(alias_)) return std::nullopt;
    const xbase::position_guard keep(s_);
    xbase::table& t = s_.select(alias_);
    // Nothing is returned when the table, the field or the title row is missing. A register that
    // exists but is empty comes back as an empty string, so the two cases can be told apart.
    if (!t.has_field("regtekst") || !seek_forms_title(t)) return std::nullopt;
    return t.get("regtekst").as_string();
}

void session_document::set_version_register(const std::string& text)
{
    if (!s_.used(alias_)) return;
    const xbase::position_guard keep(s_);
    xbase::table& t = s_.select(alias_);
    // The same conditions as for reading, but here the text is dropped without notice when there
    // is no place for it. The search must succeed first, since `set` writes to the row it stopped
    // on.
    if (!t.has_field("regtekst") || !seek_forms_title(t)) return;
    t.set("regtekst", xbase::value(text));
}

void session_document::remember_record()
{
    try {
        if (!s_.used(alias_)) return;
        // Selected before the guard is made, because a guard on the session records the table that
        // is current at that moment.
        s_.select(alias_);
        // By the session's alias: fixing a period saves the document, which closes and
        // reopens its tables meanwhile.
        kept_ = std::make_unique<xbase::position_guard>(s_);
    } catch (const std::exception&) {
        // A failure means that no place is kept; `restore_record` then does nothing and printing
        // can go on.
        kept_.reset();
    }
}

void session_document::restore_record()
{
    if (!kept_) return;
    try {
        kept_->restore();
        // The guard has done its work and is released from it; otherwise destroying it at the end
        // would move the record back and undo the seek below.
        kept_->dismiss();
        xbase::table& t = s_.select(alias_);
        // A record in a part before "05" is moved on to the first row at or after "05": from part
        // "03" the record moves, in part "21" it stays. Parts are two digits, so comparing them as
        // text follows their number.
        if (!t.eof() && text::alltrim(t.get("bestekdeel").as_string()) < "05") {
            xbase::seek_options near;
            near.near = true;
            t.seek(xbase::value(std::string("05")), near);
        }
    } catch (const std::exception&) {
    }
    // Cleared after a failure as well, so one remembered place serves one restore.
    kept_.reset();
}

std::string session_document::getbestekpositionastext(const std::string& position)
{
    if (!s_.used(alias_) || position.size() < 2) return position;
    const xbase::position_guard keep(s_);
    xbase::table& t = s_.select(alias_);
    if (t.has_tag("zp1")) t.set_order("zp1");
    // "21210110" splits into part "21" and item "210110". A position of just two characters leaves
    // an empty key, which matches the first row with line number 0 in that part.
    const std::string part = position.substr(0, 2), key = position.substr(2);
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) == part &&
            t.get("indicatief").as_string().starts_with(key) &&
            int(t.get("regelnr").as_number()) == 0) {
            // Cut to 50 characters before the line breaks are removed, so the text can end up
            // shorter than 50. The breaks go because the result is meant as a single line:
            // "210110" followed by the start of its text.
            std::string plain = text::left(document::row_plain_text(t), 50);
            std::erase(plain, '\r');
            std::erase(plain, '\n');
            return text::alltrim(text::left(t.get("indicatief").as_string(), 6)) + " " + plain;
        }
    // With no matching row the caller gets its own code back, so there is still something to show.
    return position;
}

} // namespace tarnok
