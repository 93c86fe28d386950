// The administration as a whole: its table, definitive and closed state, the check of
// its basic information, the start of a day or week report, contract variations and the
// save of the document.

#include "admin/admi_object.h"

#include "app/datafolder/records.h"
#include "app/procedures/questions.h"
#include "document/admi_check.h"
#include "document/document_table.h"
#include "document/settings_rows.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <filesystem>

namespace tarnok {

namespace {

// Whether the key of the table's current order includes the version field.
bool order_has_version(const xbase::table& t)
{
    // Names are compared without regard to case. An order that matches no tag answers false, which
    // makes addbestekswijziging reindex.
    const std::string order = text::lower(t.order());
    for (const auto& d : t.tags())
        if (text::lower(d.name) == order)
            return text::lower(d.key).find("versie_rb") != std::string::npos;
    return false;
}

} // namespace

// Session, host, locals and view are held by reference and must outlive this object; the settings
// are its own copy.
admi_object::admi_object(xbase::session& s, document_host& host, locals& l, admi_view& view,
                         document_settings settings)
    : s_(s), host_(host), l_(l), view_(view), settings_(std::move(settings))
{
}

// Also called for its side effect alone: it makes the document table the selected one again after
// work on other tables or in dialogs.
xbase::table& admi_object::document()
{
    return s_.select(host_.name());
}

// Leaves the administration table in order dp on its header, the row with neither date nor item;
// null when the table is not open.
xbase::table* admi_object::header_record()
{
    xbase::table* a = s_.find(admi_alias());
    if (!a) return nullptr;
    a->set_order("dp");
    a->go_top();
    // The settings object makes the header; one that is missing all the same is made
    // here rather than writing the state into a day record.
    if (a->eof() || !a->get("datum").as_date().empty() ||
        !text::alltrim(a->get("post").as_string()).empty())
        a->append_blank();
    return a;
}

void admi_object::createadmitable(bool tlvraagovernemen)
{
    document();
    // The qualification is needed: the member of the same name hides the free function.
    tarnok::createadmitable(s_, host_, settings_, tlvraagovernemen);
    document();
}

void admi_object::setadmidefinitief(bool tlgereed)
{
    xbase::table* a = header_record();
    if (a) {
        a->set("gereed", xbase::value(tlgereed));
        // Changed together with the header, so that without an open table neither of the two
        // moves.
        l_.s_admin = tlgereed;
    }
    document();
}

// Closing also makes the administration definitive, while reopening leaves it definitive. A table
// without the field for the closed state changes nothing, in the locals or in the settings row.
void admi_object::setadmiafgesloten(bool tlafgesloten)
{
    xbase::table* a = s_.find(admi_alias());
    if (a && a->has_field("afgesloten")) {
        // Called for its positioning: it puts the table that `a` points to on the header.
        header_record();
        a->set("afgesloten", xbase::value(tlafgesloten));
        l_.isreadonly = tlafgesloten;
        if (tlafgesloten) {
            a->set("gereed", xbase::value(true));
            l_.s_admin = true;
        }
        xbase::table& t = document();
        const xbase::position_guard keep(t);
        // The settings row may fall outside the view's filter and would then not be found.
        t.clear_filter();
        document::ensure_settings_row(t, "03000002");
        document::put_settings_text(t, 60, 1, tlafgesloten ? "3" : "2");
    }
    document();
}

// Answers whether a report may be started: the administration file exists and either the
// administration is definitive, or the start date is filled in and the contract sum equals the
// tender schedule. The note collects both shortcomings so that the user sees them in one message.
bool admi_object::isbasicinfocompleet(bool tlshowmess)
{
    std::error_code ec;
    // A missing file answers false without a message, even when messages are asked for. With the
    // error code, a failing file check also answers false instead of throwing.
    if (!std::filesystem::exists(std::filesystem::u8path(host_.temporyfilename() + "admi.bwk"),
                                 ec))
        return false;
    std::string note;
    if (l_.admi_startdatum.empty())
        note = "Datum aanvang werkzaamheden is niet ingevuld. Gebruik hiervoor menukeuze "
               "Bestand - Eigenschappen.";
    // Once definitive, the sums no longer count and a note made above is dropped.
    if (l_.s_admin) return true;
    const double schedule = l_.s_totaaladmi + l_.s_subtotadmi;
    // Compared in whole cents, so that floating-point residue is no difference: 1000.001 equals
    // 1000.00, but 1000.01 does not.
    if (text::round(schedule, 2) != text::round(l_.admi_aanneemsom, 2)) {
        if (!note.empty()) note += "\r\n";
        note += "Aannemingssom zoals ingevoerd bij de eigenschappen van de administratie "
                "(menukeuze Bestand - Eigenschappen) is niet gelijk aan inschrijvingsstaat.\r\n"
                "Ingevoerd bij de eigenschappen: " +
                text::alltrim(text::str(l_.admi_aanneemsom, 10, 2)) +
                "\r\nInschrijvingsstaat: " + text::alltrim(text::str(schedule, 10, 2));
    }
    if (tlshowmess && !note.empty()) xakkoord(note, "Administratie", 64);
    return note.empty();
}

admi_object::report_view admi_object::current_view()
{
    report_view v;
    v.mode = l_.fold_mode;
    v.all = l_.fold_all;
    v.romp = l_.fold_romp;
    v.calc = l_.fold_calc;
    v.definitive = l_.s_admin;
    // The part stays empty when the document table is not open.
    if (s_.used(host_.name())) v.part = text::alltrim(document().get("bestekdeel").as_string());
    return v;
}

// Expects the view as it was before the report was started. Making the administration definitive
// counts as a change too, so the first report redraws the window even if the view was already
// right.
void admi_object::into_weekly_report_view(const report_view& before)
{
    l_.fold_mode = "ADMI";
    l_.fold_all = 3;
    l_.fold_romp = 3;
    l_.fold_calc = 0;
    xbase::table& t = document();
    if (text::alltrim(t.get("bestekdeel").as_string()) != "23") {
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "23") break;
        // Steps past the first row of part 23 to the one after it. Without such a part the table
        // stays at its end.
        if (!t.eof()) t.skip();
    }
    const report_view now = current_view();
    if (now.mode != before.mode || now.all != before.all || now.romp != before.romp ||
        now.calc != before.calc || now.part != before.part ||
        now.definitive != before.definitive) {
        view_.scope();
        view_.redraw_all();
    }
}

// Runs from the check of the basic information, through the question about making the contract
// definitive, to the report window. Cancelling in that window answers false, but the definitive
// state set just before remains.
bool admi_object::nieuwdagrapport(const std::string& tckeuze)
{
    // Taken before anything changes, as into_weekly_report_view compares with it at the end.
    const report_view before = current_view();
    // The check below compares sums kept in the locals, so they are brought up to date first.
    view_.recalcall();
    if (!isbasicinfocompleet(true)) {
        infoadmi();
        // Silent the second time, since the user has already read the message. If infoadmi
        // returned early because a cell editor is open, this check fails again and the report
        // stops.
        if (!isbasicinfocompleet(false)) return false;
    }
    xbase::table* a = header_record();
    // The question is asked once: later reports find the header already marked.
    if (a && !a->get("gereed").as_logical()) {
        const std::string answer =
            xakkoord("Indien u een dag/weekrapport aanmaakt wordt het bestek definitief.\r\n"
                     "Dit betekent dat u: \r\n"
                     "- geen besteksposten meer kunt muteren; \r\n"
                     "- niet meer kunt begroten; \r\n"
                     "- niet meer de info van deze administratie kunt veranderen. \r\n"
                     "\r\n"
                     "Dag/weekrapport nu aanmaken?",
                     "BESTEK DEFINITIEF MAKEN!", 36);
        if (answer != "J") {
            document();
            return false;
        }
    }
    document();
    setadmidefinitief(true);
    {
        xbase::table& t = document();
        const xbase::position_guard keep(t);
        t.clear_filter();
        document::ensure_settings_row(t, "03020001");
        // An empty code also reads as 0, so the first report writes number 1 and today's date as
        // yyyymmdd; later reports leave both alone.
        if (text::val(t.get("hoofdcode").as_string()) == 0) {
            t.set("hoofdcode", xbase::value(text::padl("1", 6)));
            t.set("tekst", xbase::value(today().dtos()));
        }
    }
    document();
    const bool confirmed = view_.frminvoerweekrapport(tckeuze);
    document();
    if (!confirmed) return false;
    into_weekly_report_view(before);
    // After the report window, so that the status line shows the date confirmed there.
    setwindowcaption();
    if (istermijnlocked("talk")) {
        // The caret stays, but the window shows the report's day, not the one before.
        view_.redraw_all();
        return true;
    }
    view_.caret_below_headings();
    return true;
}

void admi_object::invullendagweekrapport()
{
    view_.mychangeview("weekrapport", true);
    // The insert command comes after the change of view, so that it acts in the weekly report.
    view_.keypress(146, 2);
}

void admi_object::infoadmi()
{
    if (view_.testforeditobject()) return;
    view_.frmInfoAdmi();
    document();
}

void admi_object::addbestekswijziging()
{
    view_.end_edit();
    xbase::table& t = document();
    // A variation is added from a filled item row of part 23 with the schedule in view; elsewhere
    // the user gets the message below.
    if (l_.fold_all == 3 && text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
        !text::alltrim(t.get("indicatief").as_string()).empty()) {
        // Without the version field in the key, a variation and the contract item with the same
        // number would have equal keys.
        if (!order_has_version(t)) view_.reindex();
        view_.mychangeview("inschrijfprijzen", true);
        bestekswijziging = true;
        view_.addbestekspost();
        return;
    }
    xakkoord("U kunt alleen bestekswijzigingen toevoegen in de inschrijvingsstaat.", "Toevoegen",
             48);
}

void admi_object::rows_removed(xbase::table& t, long before)
{
    {
        // Blanked rows leave the view's filter; they go all the same.
        const xbase::position_guard keep(t);
        t.clear_filter();
        clearready(s_);
    }
    // Done after the block above has ended, or the guard's restore would undo this move.
    if (before > 0)
        t.go(before);
    else
        t.go_top();
    view_.zetpositie();
    view_.redraw_all();
    host_.set_ischanged(true);
}

bool admi_object::savebestek()
{
    // Marks the document changed even if nothing was edited.
    host_.set_ischanged(true);
    document().set_order(document::tag_zp1);
    // A name with this prefix belongs to a document that has no file yet, so it goes through
    // save-as.
    if (host_.originalfilename().starts_with("NIEUW: ")) return view_.savebestekas("t");
    return view_.savebestek("x", true);
}

} // namespace tarnok
