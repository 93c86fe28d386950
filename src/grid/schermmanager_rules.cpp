// The two rules that bring related rows up to date after the formatter wrote a text
// back: a free item's head row follows its first text line, and a tariff of the tariff
// list takes the text of the calculation line that uses it.
#include "document/locals.h"
#include "grid/rtfedit.h"
#include "grid/rtfedit_record.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

namespace tarnok {

namespace {

// The adjacent row in table order (0 at either end).
long neighbour(xbase::table& t, long record, int step)
{
    // Leaves the table on the neighbour it found, and regels0en1 reads that row straight
    // afterwards.
    t.go(record);
    t.skip(step);
    return t.eof() || t.bof() ? 0 : t.recno();
}

std::string plain_text(const xbase::table& t)
{
    return rtf::rtf2tekst(field_memo(t, "tekstrtf"));
}

// The row after `record` has regelnr 2, whatever the view filter shows.
bool has_second_text_row(xbase::table& t, long record)
{
    const xbase::position_guard keep(t);
    t.clear_filter();
    t.go(record);
    t.skip(1);
    return !t.eof() && record_view(t).regelnr() == 2;
}

} // namespace

// Starts from the table's current row and picks a source and a target; the copying itself is left
// to copy_line_text. Rows other than regelnr 0 and 1 at position "00" of part "23" are ignored.
void schermmanager::regels0en1()
{
    xbase::table& t = window_.document_table();
    const xbase::position_guard keep(t);
    const long here = t.recno();
    const record_view r(t);
    const long rn = r.regelnr();
    if (r.part() != "23" || r.position() != "00" || (rn != 0 && rn != 1)) return;
    const locals& l = window_.getlocals();
    // The partner of regelnr 1 is the row before it, that of regelnr 0 the row after it.
    const int step = rn == 1 ? -1 : 1;
    long source = here, target = 0;
    if (r.ind(6) == ' ') {
        target = neighbour(t, here, step);
    } else {
        const std::string code = text::alltrim(r.text("hoofdcode"));
        const std::string kind = r.text("aard_regel");
        // One of these conditions is enough: a hoofdcode of "123499" passes by its ending alone,
        // whatever the kind of row.
        const bool free_text = code.ends_with("99") || code == "000000" ||
                               (rn == 1 && kind != "0" && kind != "1") ||
                               r.field_width("defi_inh") == 3 || !window_.global.v_isbestek;
        if (!free_text) return;
        const std::string item = r.item();
        const bool compact = l.fold_all == 3;
        if (window_.global.is00gelijkaan01) {
            long source_regelnr = rn;
            // In the compact view the text flows from regelnr 0 to 1 even when row 1 is the
            // current one, so the row before becomes the source, provided it belongs to the same
            // item.
            if (compact && rn == 1) {
                source = neighbour(t, here, -1);
                if (!source) return;
                const record_view s(t);
                if (s.item() != item || s.position() != "00" || s.part() != "23") return;
                source_regelnr = s.regelnr();
            }
            // Taken from the source, not from the current row: if the source became the preceding
            // regelnr 0, its next row is the current one again.
            target = neighbour(t, source, source_regelnr == 1 ? -1 : 1);
        } else {
            long partner = 0;
            if (compact) {
                source = rn == 1 ? neighbour(t, here, -1) : here;
                partner = rn == 1 ? here : neighbour(t, here, 1);
            } else {
                partner = neighbour(t, here, step);
            }
            if (!source || !partner) return;
            t.go(partner);
            const record_view p(t);
            // The partner is overwritten only while the first 50 characters of its text are blank
            // and its kind is "9", so text already entered there stays.
            if (!text::alltrim(text::left(plain_text(t), 50)).empty() ||
                p.text("aard_regel") != "9")
                return;
            // A regelnr 1 that is followed by a regelnr 2 is the start of a longer text and is
            // left alone.
            if (p.regelnr() == 1 && has_second_text_row(t, partner)) return;
            target = partner;
        }
    }
    if (source && target) copy_line_text(source, target);
}

// Carries over only the first display line of the source. A target with more lines keeps the rest
// of its text; one with a single line or none is replaced as a whole.
void schermmanager::copy_line_text(long source, long target)
{
    xbase::table& t = window_.document_table();
    t.go(source);
    rtf_.recno = 0;
    rtf_.opmaak(field_memo(t, "tekstrtf"), source);
    std::string plain = rtf_.aantalregels() <= 1 ? rtf_.control().text() : rtf_.regel(0);
    // In RTF an opening brace starts a group, so it may not reach the stored text as it is.
    plain = text::strtran(plain, "{", " ");
    locals& l = window_.getlocals();
    const int fold = l.fold_all;
    // The target is split into lines with fold_all at 1, whatever the view uses; the view's value
    // is back before the redraw.
    l.fold_all = 1;
    t.go(target);
    rtf_.recno = 0;
    rtf_.opmaak(field_memo(t, "tekstrtf"), target);
    std::string written = plain;
    if (rtf_.aantalregels() > 1) {
        rtf_.control().select(rtf_.regelindex(0), rtf_.regelindex(1) - rtf_.regelindex(0));
        rtf_.control().replace_selection(plain + "\r\n");
        written = rtf_.control().rtf();
    }
    l.fold_all = fold;
    t.go(target);
    t.set("tekstrtf", written);
    rtf_.recno = 0;
    redraw_record(target);
}

void schermmanager::regeltarief()
{
    xbase::table& t = window_.document_table();
    const xbase::position_guard keep(t);
    const record_view r(t);
    if (r.position() != "CC" || r.text("aard_regel") == "W") return;
    // Read before the search, which moves the table away from the calculation line.
    const std::string text_rtf = field_memo(t, "tekstrtf");
    const std::string code = text::alltrim(r.text("hoofdcode"));
    const long width = r.field_width("indicatief");
    // Splits the code at the width of indicatief: at width 6, "12345678" gives "123456" and "78",
    // while "1234" is padded to six and leaves the rest empty.
    const std::string first = text::padr(text::left(code, width), width);
    const std::string rest = text::alltrim(text::substr(code, width + 1));
    const std::string tag = window_.getlocals().level ? "zp5" : "zp1";
    auto matches = [&] {
        const record_view f(t);
        return f.part() == "80" && text::rtrim(f.indicatief()) == text::rtrim(first) &&
               text::rtrim(f.raw("wpakket")) == text::rtrim(rest);
    };
    bool found = false;
    if (t.has_tag(tag)) {
        t.set_order(tag);
        found = t.seek(xbase::value("80" + first + "0" + rest)) && matches();
    } else {
        // Without the tag the rows are walked from the top; `found` is set inside the condition,
        // so the table stops on the matching row.
        t.go_top();
        while (!t.eof() && !(found = matches()))
            t.skip(1);
    }
    if (!found) return;
    // A tariff that already has text keeps it.
    if (!text::alltrim(plain_text(t)).empty()) return;
    const long tariff = t.recno();
    t.set("tekstrtf", text_rtf);
    // The input column is noted before the redraw and put back after it.
    const int column = sheet_.invoerkolomnr;
    rtf_.recno = 0;
    redraw_record(tariff);
    sheet_.invoerkolomnr = column;
}

} // namespace tarnok
