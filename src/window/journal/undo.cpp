/*
 * Records the undo steps of a document window in two temporary tables, one row per step and one
 * per action, tied by the step number. `nieuw` opens a step, `nieuweactie` adds actions to it, and
 * `nieuwafsluiten` or `nieuwwissen` closes or drops it. `nieuweactie` has to run before the
 * document is changed, since it images the rows as they stand. `undonummer` is the step the
 * document is at and `undolaatste` the highest recorded one; steps between them can be redone.
 */
#include "window/journal/undo.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/journal/journal_keys_p.h"
#include "window/journal/journal_ranges.h"

#include <filesystem>
#include <system_error>

namespace tarnok {

namespace {

using journal::action_tag;
using journal::number_key;
using journal::step_tag;

std::vector<xbase::field_def> step_fields()
{
    // The position fields appear twice, plain and with "r" in front. `write_position` builds the
    // names from a prefix, so both groups must keep the same endings.
    return xbase::parse_field_list(
        "nummer N(8); tekst C(30); foldmode C(4); foldall N(6); foldromp N(6); foldcalc N(6); "
        "post C(15); regel N(8); pos N(8); cursortop N(8); regelww N(8); kol N(6); "
        "rpost C(15); rregel N(8); rpos N(8); rcursortop N(8); rregelww N(8); rkol N(6)");
}

std::vector<xbase::field_def> action_fields()
{
    return xbase::parse_field_list(
        "nummer N(8); volgnummer N(8); actie C(20); inhoud M; redoinhoud M");
}

} // namespace

undo::undo(xbase::session& s, document_host& host, locals& l, journal_window& w)
    : s_(s), host_(host), locals_(l), window_(w), base_(host.temporyfilename())
{
    xbase::position_guard keep(s_);
    // Clears files left under the same base name before the tables are created.
    remove_files();
    const auto sf = step_fields();
    const auto af = action_fields();
    xbase::table::create(base_ + "bst1.bwk", sf);
    xbase::table::create(base_ + "bst2.bwk", af);
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    // This expression must give the same text as `number_key`. Both pad to six characters, so step
    // 9 sorts before step 10, and numbers up to 999999 fit.
    o.index_tags = {{std::string(step_tag), "STR(nummer,6)"}};
    s_.open(base_ + "bst1.bwk", steps_alias(), o).set_order(step_tag);
    o.index_tags = {{std::string(action_tag), "STR(nummer,6)+STR(volgnummer,6)"}};
    s_.open(base_ + "bst2.bwk", actions_alias(), o).set_order(action_tag);
}

undo::~undo()
{
    // The tables are closed first, as some platforms refuse to delete an open file.
    s_.close(steps_alias());
    s_.close(actions_alias());
    remove_files();
}

xbase::table& undo::steps()
{
    return s_.get(steps_alias());
}

xbase::table& undo::actions()
{
    return s_.get(actions_alias());
}

bool undo::recording_off() const
{
    return !window_.isundo() || locals_.fold_mode == "ADMI";
}

void undo::nieuw(const std::string& caption)
{
    // Set before the test below, so the document counts as changed even when no step is recorded.
    host_.set_ischanged(true);
    if (recording_off() || disabled) return;
    xbase::position_guard keep(s_, {host_.name()});
    const row_position at = current_position();
    ++undonummer;
    // A new step ends the redo line. At step 3 of 5 the number becomes 4, the old steps 4 and 5
    // go, and `undolaatste` becomes 4.
    delete_steps_from(undonummer);
    xbase::table& st = steps();
    st.append_blank();
    st.set("nummer", undonummer);
    st.set("tekst", text::left(caption, 30));
    st.set("foldmode", locals_.fold_mode);
    st.set("foldall", locals_.fold_all);
    st.set("foldromp", locals_.fold_romp);
    st.set("foldcalc", locals_.fold_calc);
    write_position(st, "", at);
    undolaatste = undonummer;
    nieuweacties = true;
    // Typing after this starts its own step; `nieuweactie` sets the flag again once its typing
    // image is stored.
    actieintypen = false;
    window_.menu_bewerken_undo();
}

void undo::write_position(xbase::table& st, const std::string& prefix, const row_position& at)
{
    st.set(prefix + "post", at.post);
    st.set(prefix + "regel", at.line);
    // Caret and column come from the window at this moment, while the row data were read earlier
    // into `at`.
    st.set(prefix + "pos", window_.caret_xpos());
    st.set(prefix + "cursortop", window_.caret_top());
    st.set(prefix + "regelww", at.regelww);
    st.set(prefix + "kol", window_.grid_column());
    st.flush();
}

undo::row_position undo::current_position()
{
    xbase::table& doc = s_.get(host_.name());
    row_position at;
    std::string part, ind;
    if (!doc.eof() && !doc.bof()) {
        part = doc.get("bestekdeel").as_string();
        ind = doc.get("indicatief").as_string();
        at.line = long(doc.get("regelnr").as_number());
        if (text::rtrim(ind).ends_with("CC"))
            at.regelww = journal::preceding_calculation_lines(doc);
    }
    at.post = text::rtrim(part + ind);
    // Without a current row, or with blank keys, the position falls back to part 23.
    if (text::alltrim(at.post).empty()) at.post = "23";
    return at;
}

void undo::nieuweactie(std::string_view kind, std::string_view part, std::string_view key,
                       bool no_busy_pointer)
{
    const bool typing = kind == "INTYPEN" || kind == "PLAKTEKST";
    // Typing may open a step by itself; other kinds are dropped unless `nieuw` has opened one.
    if (recording_off() || busy || disabled || (!nieuweacties && !typing)) return;
    const std::string part_key = std::string(part) + std::string(key);
    // Further typing at the same part and key adds nothing: the image taken at the first key
    // already holds the rows as they were before the whole run.
    if (typing && actieintypen && post == part_key) return;
    xbase::position_guard keep(s_, {host_.name()});
    if (!no_busy_pointer) window_.set_busy(true);
    if (journal::has_before_image(kind)) {
        if (typing) nieuw(kind == "INTYPEN" ? "Intypen" : "Tekst plakken");
        xbase::table& doc = s_.get(host_.name());
        const std::string current_part = doc.eof() || doc.bof()
                                             ? std::string()
                                             : text::rtrim(doc.get("bestekdeel").as_string());
        append_action(kind, journal::before_image(doc, kind, part, key, current_part));
        if (typing) {
            // Must follow the call of `nieuw`, which clears this flag.
            actieintypen = true;
            post = part_key;
        }
    } else {
        // These kinds have no rows to image, so the part and key are stored as the content.
        append_action(kind, part_key);
    }
    host_.set_ischanged(true);
    if (!no_busy_pointer) window_.set_busy(false);
}

void undo::nieuwafsluiten()
{
    nieuweacties = false;
    actieintypen = false;
}

void undo::nieuwwissen()
{
    // Does nothing once the step has been closed, so a finished step cannot be dropped this way.
    if (recording_off() || !nieuweacties) return;
    xbase::position_guard keep(s_);
    nieuwafsluiten();
    delete_steps_from(undonummer);
    if (undonummer > 0) --undonummer;
    undolaatste = highest_step();
    window_.menubewerk();
}

void undo::reset()
{
    xbase::position_guard keep(s_);
    steps().zap();
    actions().zap();
    // Numbering starts again at 1, so a count kept for an earlier step 1 would give the new
    // actions wrong order numbers.
    counted_ = {};
    undonummer = 0;
    undolaatste = 0;
    nieuwafsluiten();
    window_.menubewerk();
}

std::string undo::caption(int number)
{
    if (number <= 0) return {};
    xbase::position_guard keep(steps());
    if (!steps().seek(xbase::value(number_key(number)))) return {};
    return text::rtrim(steps().get("tekst").as_string());
}

undo_menu_items undo::menu_items()
{
    undo_menu_items m;
    m.visible = window_.isundo();
    m.undo_enabled = undonummer > 0;
    m.undo_caption = "Ongedaan maken";
    if (m.undo_enabled) m.undo_caption += " " + caption(undonummer);
    m.redo_enabled = undonummer < undolaatste;
    m.redo_caption = "Opnieuw";
    // With `undonummer` 3 and `undolaatste` 5, undo shows the caption of step 3 and redo that of
    // step 4.
    if (m.redo_enabled) m.redo_caption += " " + caption(undonummer + 1);
    return m;
}

void undo::delete_steps_from(int number)
{
    // The remembered action count may belong to a step removed below.
    counted_ = {};
    xbase::table& st = steps();
    xbase::position_guard keep_steps(st);
    // A near search stops at the first step with this number or a higher one. If there is none the
    // table is at its end and the loop removes nothing.
    st.seek(xbase::value(number_key(number)), {.exact = false, .near = true});
    for (; !st.eof(); st.skip())
        st.remove();
    xbase::table& ac = actions();
    xbase::position_guard keep_actions(ac);
    ac.seek(xbase::value(number_key(number)), {.exact = false, .near = true});
    for (; !ac.eof(); ac.skip())
        ac.remove();
}

int undo::highest_step()
{
    xbase::table& st = steps();
    xbase::position_guard keep(st);
    // The last row in step order has the highest number; an empty table gives 0.
    st.go_bottom();
    return st.eof() ? 0 : int(st.get("nummer").as_number());
}

int undo::action_count(int number)
{
    // The actions of a step are numbered 1, 2, ... and only go all together, so the
    // last one's number is the count; counting them would make a long step quadratic.
    xbase::table& ac = actions();
    xbase::position_guard keep(ac);
    // Looks for the start of the next step and goes one row back. If step 3 has 12 actions and
    // step 4 has some too, this lands on action 12 of step 3.
    ac.seek(xbase::value(number_key(number + 1)), {.exact = false, .near = true});
    if (ac.eof())
        ac.go_bottom();
    else
        ac.skip(-1);
    // A step without actions leaves the table on another step's row, or on none, and the key shows
    // that.
    if (ac.eof() || ac.bof() || !ac.key_bytes(action_tag).starts_with(number_key(number)))
        return 0;
    return int(ac.get("volgnummer").as_number());
}

void undo::append_action(std::string_view kind, std::string inhoud)
{
    // The step's count read once: a step of a thousand actions seeks once, not each time.
    if (counted_.step != undonummer) counted_ = {undonummer, action_count(undonummer)};
    const int order = ++counted_.actions;
    xbase::table& ac = actions();
    ac.append_blank();
    ac.set("nummer", undonummer);
    ac.set("volgnummer", order);
    ac.set("actie", std::string(kind));
    // An image can be many megabytes: moved, not copied. The row reaches the file when the
    // table next moves (the next action's count does), as a header written for every
    // action of a long step would cost more than the step.
    ac.set("inhoud", xbase::value(std::move(inhoud)));
}

void undo::remove_files()
{
    namespace fs = std::filesystem;
    const fs::path base(base_);
    std::error_code ec;
    const fs::path dir = base.has_parent_path() ? base.parent_path() : fs::path(".");
    const std::string stem = base.filename().string();
    // With the error code passed in, a directory that cannot be opened gives no entries instead of
    // an exception.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        for (const char* which : {"bst1", "bst2"}) {
            const std::string start = stem + which;
            if (name.size() >= start.size() &&
                text::same_nocase_ascii(name.substr(0, start.size()), start) &&
                (name.size() == start.size() || name[start.size()] == '.'))
                fs::remove(entry.path(), ec);
        }
    }
}

} // namespace tarnok
