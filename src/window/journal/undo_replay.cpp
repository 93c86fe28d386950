// Undo and redo: the steps of the journal taken back and forth over the document.

#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/journal/journal_keys_p.h"
#include "window/journal/journal_ranges.h"
#include "window/journal/restore_rows.h"
#include "window/journal/row_image.h"
#include "window/journal/undo.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace tarnok {

using journal::number_key;

// A step's record copied out of the steps table, so that a replay can use it while the tables move
// underneath. The fields starting with r hold the redo position.
struct undo::step_record
{
    // Stays 0 when read_step found no record of that number.
    int number = 0;
    std::string caption, foldmode;
    int all = 0, romp = 0, calc = 0;
    std::string post;
    long regel = 0;
    int regelww = 0;
    // Empty until the step is undone for the first time; nieuweredoactie takes that emptiness as
    // the sign that the redo position must still be recorded.
    std::string rpost;
    long rregel = 0;
    int rregelww = 0, rcursortop = 0;
};

namespace {

constexpr std::string_view work_alias = "_rawtemp";

// Text of one field of an image row; a field the image does not have reads as empty instead of
// failing.
std::string row_text(std::string_view row, std::string_view field)
{
    return journal::row_field(row, field).value_or(std::string());
}

bool is_kind(std::string_view kind, std::initializer_list<std::string_view> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Deletions and cuts. Undo pastes their rows back, while redo needs only to know what to remove,
// so their redo image is a plain run of keys and not of row images.
bool is_key_list_kind(std::string_view kind)
{
    return is_kind(kind, {"WISPOST", "KNIPPOST", "WISDEEL"});
}
// Additions. Undo removes the rows, so nothing is pasted; redo pastes them back from the redo
// image taken just before that removal.
bool is_added_kind(std::string_view kind)
{
    return is_kind(kind,
                   {"NIEUWPOST", "NIEUWLID", "NIEUWDEFICODE", "NIEUW80TARIEF", "NIEUW80KOP"});
}
// Recalculations. Both directions overwrite existing rows in place, and the totals are recomputed
// afterwards.
bool is_recalculation_kind(std::string_view kind)
{
    return is_kind(kind, {"DOORREKENEN", "ALLESDOORREKENEN"});
}

// The two header rows of the tariff list: part 80 with a blank key, first in its part.
std::vector<long> tariff_list_header(xbase::table& doc)
{
    std::vector<long> out;
    if (!document::seek_row(doc, "80")) return out;
    for (; !doc.eof() && document::field_text(doc, "bestekdeel") == "80"; doc.skip()) {
        // The header rows have a blank key and stand first, so the first filled key ends them.
        if (!document::field_text(doc, "indicatief").empty()) break;
        out.push_back(doc.recno());
    }
    return out;
}

// Whether undoing (or redoing) the kind puts rows back through the paste.
bool reinserts(std::string_view kind, bool redo)
{
    // These kinds work on rows that are still in the document, so a refusing paste does not matter
    // to them in either direction.
    if (kind == "OMNUMMERPOST" || is_recalculation_kind(kind)) return false;
    // A WISPOST pastes on undo but not on redo; a NIEUWPOST pastes on redo but not on undo. Other
    // kinds, such as HERNUMMER23, paste both ways.
    return redo ? !is_key_list_kind(kind) : !is_added_kind(kind);
}

// Width of the key field. The code reckons from a width of 8 and adds the surplus to its key
// lengths, so lengths written as 8 or 10 grow along with a wider key.
int key_width(const xbase::table& doc)
{
    return doc.field(doc.require_field("indicatief")).width;
}

// Appends the images of the rows found under a prefix. It moves the document, so callers hold a
// filter_lifted, which also puts the record back.
void image_rows_with(xbase::table& doc, const std::string& prefix, std::string& out)
{
    journal::row_imager imager(doc);
    for (long r : journal::rows_with(doc, prefix)) {
        doc.go(r);
        imager.append(doc, out);
    }
}

// The prefixes of a set without those another one of them already covers.
std::vector<std::string> covering(const std::set<std::string>& prefixes)
{
    // The set is sorted, so a prefix comes directly before the ones it covers and comparing with
    // the last one kept is enough: of "2310", "231010" and "2320" the second is dropped.
    std::vector<std::string> out;
    for (const std::string& p : prefixes)
        if (out.empty() || !p.starts_with(out.back())) out.push_back(p);
    return out;
}

// The ranges of the rows of an image, none inside another; part "99" left out.
std::vector<std::string> ranges_of(const std::string& image)
{
    std::set<std::string> prefixes;
    for (std::string_view row : journal::image_rows(image)) {
        const std::string part = row_text(row, "BESTEKDEEL");
        if (part == "99") continue;
        prefixes.insert(journal::range_prefix(part, row_text(row, "INDICATIEF")));
    }
    return covering(prefixes);
}

// The filter of the document lifted for the span of a scope; order and record put back.
class filter_lifted
{
public:
    // The record is remembered as 0 when the table stands before its first or past its last row;
    // the destructor then leaves the position alone. All state is read before the filter goes.
    explicit filter_lifted(xbase::table& t)
        : t_(t), filter_(t.filter()), order_(t.order()), r_(t.eof() || t.bof() ? 0 : t.recno())
    {
        t_.clear_filter();
    }
    ~filter_lifted()
    {
        // Order first, then filter, then record, so that the final move is made with both in
        // place. Exceptions are swallowed because this destructor may run while another one is
        // unwinding.
        const long r = r_;
        try {
            if (!order_.empty() && t_.order() != order_) t_.set_order(order_);
            if (filter_) t_.set_filter(filter_);
            if (r) t_.go(r);
        } catch (...) {
        }
    }
    filter_lifted(const filter_lifted&) = delete;
    filter_lifted& operator=(const filter_lifted&) = delete;

private:
    xbase::table& t_;
    std::function<bool()> filter_;
    std::string order_;
    long r_;
};

// Part, old number and new number as read from the text of an OMNUMMERPOST action. One text serves
// undo and redo alike.
struct renumbering
{
    std::string part, old_number, new_number;
};

// Splits the fixed-width text of a renumbering: two characters of part, then the old and new
// number, 8 wide each in part 30 and 6 wide elsewhere. For example "23101010101020" gives part
// "23", old "101010" and new "101020".
renumbering read_renumbering(const std::string& t)
{
    renumbering r{text::left(t, 2), {}, {}};
    if (r.part == "30") {
        r.old_number = text::rtrim(text::substr(t, 3, 8));
        r.new_number = text::rtrim(text::substr(t, 11, 8));
        return r;
    }
    // In part 23 the padding to 6 is kept, so that a short number such as "1010" is looked up as
    // "1010  " and does not match the start of "101010".
    r.old_number = text::padr(text::substr(t, 3, 6), 6);
    r.new_number = text::padr(text::substr(t, 9, 6), 6);
    // Outside part 23, and for a number of exactly 5 characters within it, the trimmed number
    // serves as the prefix, so longer keys beginning with it are renumbered too.
    if (r.part != "23" || text::len(text::rtrim(r.old_number)) == 5) {
        r.old_number = text::rtrim(r.old_number);
        r.new_number = text::rtrim(r.new_number);
    }
    return r;
}

} // namespace

// Looks the step up by its number key and leaves the steps table on the record it stood on. An
// unknown number gives a default record, whose empty foldmode makes switch_view_of do nothing.
undo::step_record undo::read_step(int number)
{
    step_record st;
    xbase::table& t = steps();
    xbase::position_guard keep(t);
    if (!t.seek(xbase::value(number_key(number)))) return st;
    st.number = number;
    st.caption = text::rtrim(t.get("tekst").as_string());
    st.foldmode = text::rtrim(t.get("foldmode").as_string());
    st.all = int(t.get("foldall").as_number());
    st.romp = int(t.get("foldromp").as_number());
    st.calc = int(t.get("foldcalc").as_number());
    st.post = text::rtrim(t.get("post").as_string());
    st.regel = long(t.get("regel").as_number());
    st.regelww = int(t.get("regelww").as_number());
    st.rpost = text::rtrim(t.get("rpost").as_string());
    st.rregel = long(t.get("rregel").as_number());
    st.rregelww = int(t.get("rregelww").as_number());
    st.rcursortop = int(t.get("rcursortop").as_number());
    return st;
}

namespace {

// Record numbers of a step's actions in index order, which is the order they are replayed in. They
// are gathered beforehand because undo walks them backwards and writes to the table on the way.
std::vector<long> action_records(xbase::table& ac, int number)
{
    std::vector<long> out;
    const std::string k = number_key(number);
    if (!ac.seek(xbase::value(k))) return out;
    for (; !ac.eof() && ac.key_bytes(journal::action_tag).starts_with(k); ac.skip())
        out.push_back(ac.recno());
    return out;
}

} // namespace

// Asked before anything is touched. The window's refusal counts only if at least one action of the
// step has to paste in this direction; a step that merely adds rows can thus be undone while
// pasting is refused.
bool undo::step_refused(int number, bool redo)
{
    xbase::table& ac = actions();
    bool pastes = false;
    for (long r : action_records(ac, number)) {
        ac.go(r);
        pastes = pastes || reinserts(text::rtrim(ac.get("actie").as_string()), redo);
    }
    if (!pastes) return false;
    const std::string refusal = window_.paste_refusal();
    if (refusal.empty()) return false;
    window_.zetmessage((redo ? "Niet opnieuw uitgevoerd: " : "Niet ongedaan gemaakt: ") + refusal);
    return true;
}

// Common start of undo and redo. After true the caller must end the busy state itself, through
// replay_end or by resetting it when there is nothing to do.
bool undo::replay_start()
{
    if (recording_off() || busy) return false;
    window_.set_busy(true);
    window_.clear_selections();
    busy = true;
    nieuwafsluiten();
    return true;
}

// Common end of undo and redo. busy stays set through replay_done, so nothing the window does
// there is recorded as a new step. The status bar is emptied last, which is why a refusal is
// reported only after this call.
void undo::replay_end(const step_record& st, bool redo)
{
    remove_blanked();
    window_.replay_done(redo ? st.rcursortop : -1);
    busy = false;
    disabled = false;
    window_.set_busy(false);
    window_.zetmessage("");
}

// A cell being edited comes before the journal. While a new item is being entered, undo only
// cancels that entry and no step is undone.
void undo::maakongedaan()
{
    if (recording_off() || busy) return;
    const auto cell = window_.editing_cell();
    if (cell == journal_window::cell_edit::entering_new) {
        window_.cell_escape();
        return;
    }
    // Stored before undo_step reads undonummer, so that a step recorded by the storing is the one
    // that gets undone.
    if (cell == journal_window::cell_edit::editing) window_.cell_store();
    undo_step();
}

void undo::undo_last_and_forget()
{
    const int number = undonummer;
    undo_step();
    // undo_step has lowered the number on success; it is put back so that nieuwwissen works on the
    // step just undone and not on the one before it.
    undonummer = number;
    nieuweacties = true;
    nieuwwissen();
}

// The journal's busy state ended when a replay leaves by an exception: the next undo is not
// refused as if this one still ran.
class undo::busy_reset
{
public:
    explicit busy_reset(undo& u) : u_(u) {}
    ~busy_reset()
    {
        // On the normal paths busy has already been cleared and this does nothing.
        if (!u_.busy) return;
        u_.busy = false;
        u_.window_.set_busy(false);
    }
    busy_reset(const busy_reset&) = delete;
    busy_reset& operator=(const busy_reset&) = delete;

private:
    undo& u_;
};

// Reverses the actions of step undonummer from last to first, since later actions worked on the
// result of earlier ones. The number goes down only when all of them succeeded.
void undo::undo_step()
{
    if (!replay_start()) return;
    const busy_reset reset(*this);
    if (undonummer == 0 || step_refused(undonummer, false)) {
        busy = false;
        window_.set_busy(false);
        return;
    }
    step_record st = read_step(undonummer);
    const std::string selected = s_.selected_alias();
    window_.zetmessage("Bezig met ongedaan maken van: " + st.caption);
    switch_view_of(st);
    xbase::table& ac = actions();
    const std::vector<long> records = action_records(ac, undonummer);
    bool refused = false;
    std::vector<long> reversed;
    for (auto it = records.rbegin(); it != records.rend() && !refused; ++it) {
        ac.go(*it);
        const std::string kind = text::rtrim(ac.get("actie").as_string());
        const std::string inhoud = ac.get("inhoud").as_string();
        // The redo image has to be taken before the reversal, while the document still shows the
        // result of the action. It is written to the action record the table now stands on.
        nieuweredoactie(kind, inhoud, st);
        refused = !reverse_action(kind, inhoud, st);
        if (!refused) reversed.push_back(*it);
    }
    // Half a step undone is a document no step describes: the reversed actions are redone.
    bool whole = true;
    // Walking the list backwards gives the original order again: with actions 1, 2, 3 and a
    // refusal at 1, the list holds 3, 2 and the redo runs 2, then 3.
    for (auto it = reversed.rbegin(); refused && it != reversed.rend(); ++it) {
        ac.go(*it);
        // The call stands before "&& whole" so that the remaining actions are still carried out
        // after one has failed.
        whole = replay_action(text::rtrim(ac.get("actie").as_string()),
                              ac.get("inhoud").as_string(), ac.get("redoinhoud").as_string()) &&
                whole;
    }
    if (!refused) --undonummer;
    place_cursor(st.post, st.regel, st.regelww);
    if (!selected.empty() && s_.used(selected)) s_.select(selected);
    replay_end(st, false);
    if (refused) tell_refused(st.caption, false, whole);
}

void undo::tell_refused(const std::string& caption, bool redo, bool whole)
{
    if (whole) {
        window_.zetmessage((redo ? "Niet opnieuw uitgevoerd: " : "Niet ongedaan gemaakt: ") +
                           caption);
        return;
    }
    window_.zetmessage({});
    const std::string done = redo ? "opnieuw uitgevoerd" : "ongedaan gemaakt";
    xakkoord("De stap \"" + caption + "\" is maar voor een deel " + done + ": het deel dat al " +
                 done +
                 " was, kon niet worden teruggedraaid. Controleer het document voordat u het "
                 "opslaat; het bestand op schijf is niet gewijzigd.",
             redo ? "Opnieuw uitvoeren" : "Ongedaan maken", 48);
}

// Replays the actions of the step after undonummer in recorded order, from the redo images that
// the undo stored. With undonummer equal to undolaatste there is nothing to redo.
void undo::opnieuw()
{
    if (!replay_start()) return;
    const busy_reset reset(*this);
    if (undonummer >= undolaatste || step_refused(undonummer + 1, true)) {
        busy = false;
        window_.set_busy(false);
        return;
    }
    step_record st = read_step(undonummer + 1);
    const std::string selected = s_.selected_alias();
    window_.zetmessage("Bezig met opnieuw uitvoeren van: " + st.caption);
    switch_view_of(st);
    xbase::table& ac = actions();
    bool refused = false;
    std::vector<long> replayed;
    for (long r : action_records(ac, undonummer + 1)) {
        ac.go(r);
        refused = !replay_action(text::rtrim(ac.get("actie").as_string()),
                                 ac.get("inhoud").as_string(), ac.get("redoinhoud").as_string());
        if (refused) break;
        replayed.push_back(r);
    }
    // Likewise half a step redone: the replayed actions are reversed again.
    bool whole = true;
    // Last replayed, first reversed. The stored redo images are left as they are here, so the step
    // can be redone later.
    for (auto it = replayed.rbegin(); refused && it != replayed.rend(); ++it) {
        ac.go(*it);
        whole = reverse_action(text::rtrim(ac.get("actie").as_string()),
                               ac.get("inhoud").as_string(), st) &&
                whole;
    }
    if (!refused) ++undonummer;
    // Redo returns to the position recorded by the first undo, not to the one where the step
    // began.
    place_cursor(st.rpost, st.rregel, st.rregelww);
    if (!selected.empty() && s_.used(selected)) s_.select(selected);
    replay_end(st, true);
    if (refused) tell_refused(st.caption, true, whole);
}

// Brings the window back to the module and view flags the step was recorded in. A step without a
// module, or one whose view is already shown, costs no switch.
void undo::switch_view_of(const step_record& st)
{
    if (st.foldmode.empty()) return;
    if (locals_.fold_mode == st.foldmode && locals_.fold_all == st.all &&
        locals_.fold_romp == st.romp && locals_.fold_calc == st.calc)
        return;
    window_.switch_module(st.foldmode);
    // The flags are set between the two calls because view_changed rebuilds the row filter and the
    // menus from them.
    locals_.fold_mode = st.foldmode;
    locals_.fold_all = st.all;
    locals_.fold_romp = st.romp;
    locals_.fold_calc = st.calc;
    window_.view_changed();
}

// --- the redo image ------------------------------------------------------------------

std::string undo::redo_image(std::string_view kind, const std::string& inhoud)
{
    // What redo will need, read from the document as it is before the undo. The form depends on
    // the kind: a run of keys for deletions, nothing for OMNUMMERPOST, row images for the rest.
    // The filter is lifted so that rows hidden by the view are included.
    xbase::table& doc = s_.get(host_.name());
    filter_lifted lifted(doc);
    const int width = key_width(doc);
    std::string out;
    if (is_key_list_kind(kind)) {
        std::string previous;
        for (std::string_view row : journal::image_rows(inhoud)) {
            const std::string part = text::padr(row_text(row, "BESTEKDEEL"), 2);
            const std::string ind = text::padr(row_text(row, "INDICATIEF"), width);
            if (part == "99") continue;
            // Tail posts are not listed, so a redo of the deletion leaves them in place.
            if (kind == "WISDEEL" && part == "23" && journal::is_tail_post(text::left(ind, 6)))
                continue;
            const std::string key = part + ind;
            // Rows already covered by the previous key are skipped: after "2310101000", which
            // stands for the whole item, "2310101001" is not listed. This counts on the image
            // holding the rows of one item together.
            if (!previous.empty() && key.starts_with(listed_prefix(previous))) continue;
            previous = key;
            out += key;
        }
        return out;
    }
    if (kind == "HERNUMMER23") {
        const auto rows = journal::image_rows(inhoud);
        const std::string part = rows.empty() ? "23" : row_text(rows.front(), "BESTEKDEEL");
        image_rows_with(doc, part, out);
        return out;
    }
    if (is_recalculation_kind(kind)) {
        for (std::string_view row : journal::image_rows(inhoud))
            if (post_head(doc, row)) journal::append_row_image(doc, out);
        return out;
    }
    if (kind == "NIEUW80TARIEF") {
        if (tariff_row(doc, inhoud)) journal::append_row_image(doc, out);
        return out;
    }
    if (kind == "NIEUW80KOP") {
        for (long r : tariff_list_header(doc)) {
            doc.go(r);
            journal::append_row_image(doc, out);
        }
        return out;
    }
    if (is_added_kind(kind)) {
        const std::string part = text::left(inhoud, 2);
        // Free text is imaged per paragraph: part plus two characters. Otherwise the length equals
        // the key width: with a width of 8, two characters of part and six of number, leaving out
        // the last two of the key.
        const long n = journal::is_free_text_part(part) ? 4 : 8 + (width - 8);
        image_rows_with(doc, text::left(inhoud, n), out);
        return out;
    }
    if (kind == "OMNUMMERPOST") return out;
    // The ranges come from the rows before the change, the images from what now stands there. A
    // range left empty by the change adds nothing.
    for (const std::string& p : ranges_of(inhoud))
        image_rows_with(doc, p, out);
    return out;
}

void undo::nieuweredoactie(std::string_view kind, const std::string& inhoud, step_record& st)
{
    // Read before redo_image moves the document about.
    const row_position at = current_position();
    const std::string image = redo_image(kind, inhoud);
    xbase::table& ac = actions();
    ac.set("redoinhoud", image);
    ac.flush();
    // Only the first action reversed in the first undo gets further; later actions and later undos
    // keep the position already recorded.
    if (!st.rpost.empty()) return;
    xbase::table& t = steps();
    xbase::position_guard keep(t);
    if (!t.seek(xbase::value(number_key(st.number)))) return;
    write_position(t, "r", at);
    // Copied into st as well, so that the next action in the loop sees the position as recorded.
    st.rpost = at.post;
    st.rregel = at.line;
    st.rregelww = at.regelww;
    st.rcursortop = window_.caret_top();
}

// --- reversing and replaying ---------------------------------------------------------

bool undo::reverse_action(std::string_view kind, const std::string& inhoud, const step_record& st)
{
    if (kind == "OMNUMMERPOST") {
        renumber(inhoud, false);
    } else if (is_added_kind(kind)) {
        remove_added(kind, inhoud);
    } else if (is_recalculation_kind(kind)) {
        write_back(inhoud);
        // The amounts put back are in the totals only after a recomputation.
        window_.recalcall();
    } else {
        // Marks where this action's own blanked rows begin, as blanked_ collects those of the
        // whole step.
        const std::size_t mark = blanked_.size();
        std::string removed;
        // A renumbered part is replaced as a whole, so its present rows go first and their images
        // are kept in case the paste is refused.
        if (kind == "HERNUMMER23") {
            const auto rows = journal::image_rows(inhoud);
            clear_part(rows.empty() ? text::left(st.post, 2)
                                    : row_text(rows.front(), "BESTEKDEEL"),
                       &removed);
        }
        return reinsert_or_put_back(inhoud, true, mark, removed);
    }
    return true;
}

bool undo::replay_action(std::string_view kind, const std::string& inhoud,
                         const std::string& redoinhoud)
{
    if (kind == "OMNUMMERPOST") {
        // Uses the original text in both directions, since it holds both numbers; this kind has an
        // empty redo image.
        renumber(inhoud, true);
    } else if (is_key_list_kind(kind)) {
        // For this kind the redo image is the run of keys, not rows.
        remove_listed(redoinhoud);
    } else if (is_recalculation_kind(kind)) {
        write_back(redoinhoud);
        window_.recalcall();
    } else {
        const std::size_t mark = blanked_.size();
        std::string removed;
        if (kind == "HERNUMMER23") {
            const auto rows = journal::image_rows(redoinhoud);
            if (!rows.empty()) clear_part(row_text(rows.front(), "BESTEKDEEL"), &removed);
        } else if (!is_added_kind(kind)) {
            // What the change removed has no rows in the redo image to replace.
            clear_ranges(inhoud, &removed);
        }
        return reinsert_or_put_back(redoinhoud, false, mark, removed);
    }
    return true;
}

bool undo::reinsert_or_put_back(const std::string& image, bool undoing, std::size_t mark,
                                const std::string& removed)
{
    if (reinsert(image, undoing)) return true;
    // The refused paste changed nothing: the rows blanked for it are still the ones
    // blanked since the mark, in the order of their images.
    xbase::table& doc = s_.get(host_.name());
    filter_lifted lifted(doc);
    const auto rows = journal::image_rows(removed);
    // Images and record numbers were added in step, so they pair up by index: with a mark of 3 and
    // two rows blanked, the images go back to blanked_[3] and blanked_[4].
    for (std::size_t i = 0; i < rows.size() && mark + i < blanked_.size(); ++i) {
        doc.go(blanked_[mark + i]);
        journal::restore_row(doc, rows[i]);
        doc.flush();
    }
    // The restored rows are no longer blank and must not stay on the list for remove_blanked.
    blanked_.resize(std::min(mark, blanked_.size()));
    return false;
}

// Writes the image to a work table with the same fields as the document and lets the window paste
// from it. The work table is removed whether the paste succeeds, is refused or throws.
bool undo::reinsert(const std::string& image, bool undoing)
{
    namespace fs = std::filesystem;
    xbase::table& doc = s_.get(host_.name());
    std::string path = window_.work_table_path();
    if (path.empty()) path = base_ + "rawtemp";
    auto drop = [&] {
        if (s_.used(work_alias)) s_.close(work_alias);
        std::error_code ec;
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            fs::remove(path + ext, ec);
    };
    // Files left from an earlier run would stand in the way of the new table.
    drop();
    const std::vector<xbase::field_def> fields = doc.fields();
    xbase::table::create(path + ".dbf", fields);
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    xbase::table& work = s_.open(path + ".dbf", work_alias, o);
    // Deleted once the paste took its rows: the disk need not have it.
    work.skip_sync_at_close();
    const bool has_selected = work.has_field("selected");
    for (std::string_view row : journal::image_rows(image)) {
        work.append_blank();
        journal::restore_row(work, row);
        // Rows returned by an undo come back unselected, whatever the image says.
        if (undoing && has_selected) work.set("selected", xbase::value(false));
    }
    work.flush();
    bool pasted = false;
    try {
        pasted = window_.paste_u();
    } catch (...) {
        drop();
        throw;
    }
    drop();
    s_.select(host_.name());
    return pasted;
}

// --- rows taken out and renumbered ---------------------------------------------------

void undo::blank_rows(const std::vector<long>& records, std::string* image)
{
    xbase::table& doc = s_.get(host_.name());
    journal::row_imager imager(doc);
    for (long r : records) {
        doc.go(r);
        if (image) imager.append(doc, *image);
        doc.blank();
        blanked_.push_back(r);
    }
}

void undo::take_out_of_totals(const std::vector<long>& records)
{
    xbase::table& doc = s_.get(host_.name());
    for (long r : records) {
        doc.go(r);
        const double amount = doc.has_field("calcbedrag") ? doc.get("calcbedrag").as_number() : 0;
        if (amount != 0 && doc.get("regelnr").as_number() == 0 &&
            text::right(text::rtrim(doc.get("indicatief").as_string()), 2) == "00")
            window_.recalc(amount, 0);
    }
}

void undo::remove_added(std::string_view kind, const std::string& inhoud)
{
    xbase::table& doc = s_.get(host_.name());
    filter_lifted lifted(doc);
    if (kind == "NIEUW80TARIEF") {
        if (tariff_row(doc, inhoud)) blank_rows({doc.recno()});
        return;
    }
    if (kind == "NIEUW80KOP") {
        blank_rows(tariff_list_header(doc));
        return;
    }
    // The length of the prefix decides how much is removed. With a key width of 8, ten characters
    // mean one exact key (a NIEUWDEFICODE or NIEUWLID), eight the whole item and four a paragraph.
    const int extra = key_width(doc) - 8;
    const std::string part = text::left(inhoud, 2);
    long n = 4;
    if (part == "23")
        n = kind == "NIEUWDEFICODE" ? 10 + extra : 8 + extra;
    else if (part == "30")
        n = kind == "NIEUWLID" ? 10 + extra : 8 + extra;
    else if (is_kind(part, {"42", "44", "46", "48", "68"}))
        n = 8 + extra;
    const std::vector<long> records =
        journal::rows_with(doc, text::left(text::padr(inhoud, n), n));
    if (part == "23") take_out_of_totals(records);
    blank_rows(records);
}

// The rows a listed key of a deletion stands for: the whole item of part 23 for an item's
// own rows (a deficode or the tariff lines of a cut alone), the member or the article of
// part 30, the document of the plan parts, else the paragraph.
std::string undo::listed_prefix(const std::string& key) const
{
    const long each = long(text::len(key));
    // The key without its last two characters. At a key width of 8, "2310101000" becomes
    // "23101010" and takes the whole item, while "2310101001" stands for itself alone.
    const long item = each - 2;
    const std::string part = text::left(key, 2);
    if (part == "23") {
        const std::string position = text::right(key, 2);
        return position == "00" || position == "  " ? text::left(key, item) : key;
    }
    // Blanks sort before "00", so a key ending in blanks is taken as the article, just like one
    // ending in "00".
    if (part == "30") return text::right(key, 2) > "00" ? key : text::left(key, item);
    if (is_kind(part, {"42", "44", "46", "48", "68"})) return text::left(key, item);
    return text::left(key, 4);
}

void undo::remove_listed(const std::string& keys)
{
    xbase::table& doc = s_.get(host_.name());
    filter_lifted lifted(doc);
    // Keys follow each other without a separator, each part plus full key width. At a width of 8
    // they start at positions 1, 11, 21 and so on, which matches the padding done in redo_image.
    const long each = 10 + (key_width(doc) - 8);
    for (long at = 1; at <= long(text::len(keys)); at += each) {
        const std::string key = text::substr(keys, at, each);
        const std::string part = text::left(key, 2);
        const auto records = journal::rows_with(doc, listed_prefix(key));
        if (part == "23") take_out_of_totals(records);
        if (!is_kind(part, {"10", "11", "21"}) || !standard_paragraph(key)) {
            blank_rows(records);
            continue;
        }
        for (long r : records) {
            doc.go(r);
            const double line = doc.get("regelnr").as_number();
            if (line == 0) continue;
            if (line != 1) {
                blank_rows({r});
                continue;
            }
            doc.set("tekst", xbase::value(std::string()));
            if (doc.has_field("tekstrtf")) doc.set("tekstrtf", xbase::value(std::string()));
            doc.flush();
        }
    }
}

// Whether the paragraph belongs to the fixed ones of its part. Both sides are two characters, so
// comparing them as text gives number order. The last line serves part 21, the only other part
// asked about.
bool undo::standard_paragraph(const std::string& key) const
{
    const std::string part = text::left(key, 2);
    const std::string paragraph = text::substr(key, 3, 2);
    if (part == "10") return paragraph <= (locals_.jaarversie >= 2005 ? "07" : "11");
    if (part == "11") return paragraph <= "06";
    return paragraph <= "02";
}

void undo::clear_part(const std::string& part, std::string* removed)
{
    xbase::table& doc = s_.get(host_.name());
    filter_lifted lifted(doc);
    std::vector<long> records;
    for (long r : journal::rows_with(doc, part)) {
        doc.go(r);
        // Compared as text, so keys of part 23 that begin with "9" stay in place when the part is
        // cleared.
        if (part == "23" && doc.get("indicatief").as_string() >= "9") continue;
        records.push_back(r);
    }
    blank_rows(records, removed);
}

void undo::clear_ranges(const std::string& image, std::string* removed)
{
    xbase::table& doc = s_.get(host_.name());
    filter_lifted lifted(doc);
    for (const std::string& p : ranges_of(image))
        blank_rows(journal::rows_with(doc, p), removed);
}

// Changes the number in the keys and keeps what follows it: from "101010" to "101020", key
// "10101001" becomes "10102001". The old length is cut off in both directions, so the two numbers
// must be equally long.
void undo::renumber(const std::string& inhoud, bool redo)
{
    const renumbering r = read_renumbering(inhoud);
    if (r.old_number.empty() || r.new_number.empty()) return;
    xbase::table& doc = s_.get(host_.name());
    filter_lifted lifted(doc);
    const long old_length = long(text::len(r.old_number));
    // Works from a list of records gathered beforehand, because changing the key moves a row in
    // the index that would otherwise be walked.
    auto give = [&](const std::vector<long>& records, const std::string& number) {
        for (long rec : records) {
            doc.go(rec);
            const std::string ind = doc.get("indicatief").as_string();
            doc.set("indicatief", xbase::value(number + text::substr(ind, old_length + 1)));
            doc.flush();
        }
    };
    if (redo) {
        give(journal::rows_with(doc, r.part + r.old_number), r.new_number);
        return;
    }
    // Rows now standing under the old number make way first. In the other order the rows just
    // given their old number back would be blanked too.
    blank_rows(journal::rows_with(doc, r.part + r.old_number));
    give(journal::rows_with(doc, r.part + r.new_number), r.old_number);
}

// Overwrites rows in place, without a paste. An image row whose post no longer has any rows is
// passed over.
void undo::write_back(const std::string& image)
{
    xbase::table& doc = s_.get(host_.name());
    filter_lifted lifted(doc);
    for (std::string_view row : journal::image_rows(image)) {
        if (!post_head(doc, row)) continue;
        journal::restore_row(doc, row);
        doc.flush();
    }
}

// Looks for the exact key and line among the rows of the post's six-character number. Failing that
// it settles for the first of those rows, and it returns false only when there are none.
bool undo::post_head(xbase::table& doc, std::string_view row)
{
    const std::string ind = row_text(row, "INDICATIEF");
    const double line = text::val(row_text(row, "REGELNR"));
    const std::vector<long> records = journal::rows_with(doc, "23" + text::left(ind, 6));
    for (long r : records) {
        doc.go(r);
        if (text::rtrim(doc.get("indicatief").as_string()) == ind &&
            doc.get("regelnr").as_number() == line)
            return true;
    }
    if (records.empty()) return false;
    doc.go(records.front());
    return true;
}

bool undo::tariff_row(xbase::table& doc, const std::string& inhoud)
{
    const int width = key_width(doc);
    // After the two characters of part come the key at full width and then the package. At a width
    // of 8 the package starts at position 11 of the whole text.
    const std::string code = text::substr(inhoud, 3);
    const std::string ind = text::rtrim(text::left(code, width));
    const std::string pakket = text::rtrim(text::substr(code, width + 1));
    for (long r : journal::rows_with(doc, "80" + ind)) {
        doc.go(r);
        // The same key may occur in several packages, so the package must match too when the table
        // has that field.
        if (text::rtrim(doc.get("indicatief").as_string()) == ind &&
            (!doc.has_field("wpakket") || text::rtrim(doc.get("wpakket").as_string()) == pakket))
            return true;
    }
    return false;
}

// --- the cursor ----------------------------------------------------------------------

void undo::remove_blanked()
{
    if (blanked_.empty()) return;
    xbase::table& doc = s_.get(host_.name());
    const long keep = doc.eof() || doc.bof() ? 0 : doc.recno();
    std::sort(blanked_.begin(), blanked_.end());
    // A record may be blanked more than once within a step.
    blanked_.erase(std::unique(blanked_.begin(), blanked_.end()), blanked_.end());
    for (long r : blanked_) {
        doc.go(r);
        // A row that has been filled again since it was blanked is no longer free and is kept.
        if (document::is_free_row(doc) && !doc.deleted()) doc.remove();
    }
    if (keep && std::find(blanked_.begin(), blanked_.end(), keep) == blanked_.end()) doc.go(keep);
    blanked_.clear();
}

// Finds the row by key prefix and line number. If the post is gone the nearest following row is
// taken, or the last one; if only the line is gone, the first row of the post.
void undo::place_cursor(const std::string& post, long line, int regelww)
{
    // Done first so that the search cannot end on a blanked row.
    remove_blanked();
    xbase::table& doc = s_.get(host_.name());
    const std::string prefix = text::rtrim(post);
    if (!document::seek_row(doc, prefix)) {
        doc.seek(xbase::value(prefix), {.exact = false, .near = true});
        if (doc.eof()) doc.go_bottom();
        return;
    }
    const long first = doc.recno();
    std::string part, ind;
    for (; !doc.eof(); doc.skip()) {
        part = doc.get("bestekdeel").as_string();
        ind = text::rtrim(doc.get("indicatief").as_string());
        if (!(part + ind).starts_with(prefix)) break;
        if (long(doc.get("regelnr").as_number()) == line) break;
    }
    if (doc.eof() || !(part + ind).starts_with(prefix)) {
        doc.go(first);
        return;
    }
    const std::string p = text::rtrim(part);
    if (line == 0 && p == "30" && ind.ends_with("00"))
        doc.skip();
    else if (line == 0 && journal::is_free_text_part(p) && !ind.ends_with("00"))
        doc.skip();
    else if (ind.ends_with("CC") && regelww > 0)
        doc.skip(regelww);
    if (doc.eof()) doc.go_bottom();
}

} // namespace tarnok
