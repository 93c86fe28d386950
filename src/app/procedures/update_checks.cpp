/*
 * Runs the program's update check and the check of the plan master data. checkupdate filters out
 * periodic checks that are not due, prepares the service with soapinit and leaves the comparison
 * and the offer to check_version. Errors travel back as text, and checkupdate shows them in a
 * manual check only. checkdataupdate calls the service without preparing it, so soapinit must have
 * succeeded before it runs. Asking and installing go through functions in the context, with a
 * question box as the fallback for asking.
 */
#include "app/procedures/update_checks.h"

#include "app/procedures/questions.h"
#include "app/procedures/tarnokservice.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <algorithm>

namespace tarnok {

namespace {

std::string installed_plan_version(const std::filesystem::path& folder)
{
    xbase::open_options ro;
    ro.read_only = true;
    try {
        auto t = xbase::table::open(folder / "vgabomav.dbf", ro);
        t->go_top();
        // A missing table, an empty one and a blank version field all count as "0", so that plan
        // data which were never installed can still be offered.
        if (t->eof()) return "0";
        const std::string v = text::alltrim(t->get("version").as_string());
        return v.empty() ? "0" : v;
    } catch (const std::exception&) {
        return "0";
    }
}

} // namespace

bool is_version(std::string_view v)
{
    // One marker letter is dropped before the test: "B8.1.2" and "8.1" pass, while "B", ".8", "8."
    // and "8..1" do not.
    if (!v.empty() && (v.front() == 'B' || v.front() == 'O')) v.remove_prefix(1);
    if (v.empty() || v.front() == '.' || v.back() == '.') return false;
    return std::all_of(v.begin(), v.end(),
                       [](char c) { return c == '.' || (c >= '0' && c <= '9'); }) &&
           v.find("..") == std::string_view::npos;
}

bool update_due(text::date today, text::date updatedatum, double checkupdateperiode)
{
    if (updatedatum.empty()) return true;
    // The cast drops a fraction, so a period of 7.5 counts as 7 days: after a check on the 1st,
    // the next is due on the 8th.
    return today >= updatedatum + static_cast<std::int64_t>(checkupdateperiode);
}

int checkdataupdate(std::string_view kind, const data_update_context& c)
{
    if (kind != "vgplan" || !c.service) return 1;
    const std::string name = "Aboma Veiligheids- en gezondheidsplan-stamgegevens";
    const std::string installed = installed_plan_version(c.datadirectory);
    const std::optional<std::string> available = c.service->getversiondata("VGPlanversie.txt");
    // The answer is validated before it is compared, so an unusable text ends as "nothing new" and
    // no offer is made.
    if (!available || !is_version(*available) || compare_versions(installed, *available) >= 0)
        return 0;
    // The service marks line ends in the notes with "~~". Missing notes become an empty text and
    // do not stop the offer.
    const std::string notes =
        text::strtran(c.service->getreleasenotesdata("VGPlannotes.txt").value_or(""), "~~", "\n");
    const std::string question = "Er zijn nieuwe " + name +
                                 " beschikbaar.\nWilt u deze nieuwe versie downloaden en "
                                 "installeren?";
    const bool yes =
        c.ask ? c.ask(question, notes) : xakkoord(question, "Controle op updates", 36) == "J";
    if (yes && c.install) {
        // An install error is shown here and does not change the result: 1 tells check_version
        // that the offer was made, whether accepted or not.
        const std::string error =
            c.install("Install VGPlan.exe", "Nieuwe versie " + name + " installeren");
        if (!error.empty()) xakkoord(error, "Controle op updates", 48);
    }
    return 1;
}

namespace {

const char* const check_title = "Controle op updates";

// The offer of a newer version; empty when the check ends without one.
struct newer_version
{
    std::string version, sentence;
    int code = 36;
};

std::string offer_text(const std::string& versie, const newer_version& n, const char* ending)
{
    return "U gebruikt momenteel versie " + versie + ".\n" +
           (n.sentence.empty() ? "" : n.sentence + "\n") + "De meeste recente versie is " +
           n.version + ".\n" + ending;
}

// Steps 3 to 8 of the check; the error text to show in a manual check.
std::string check_version(const update_check_context& c)
{
    tarnokservice& s = *c.service;
    std::string answer = s.getversion().value_or("");
    // This point is reached only after soapinit succeeded, so an unreachable service leaves the
    // old date and the check stays due.
    if (c.periodic && c.store_updatedatum) c.store_updatedatum(c.today);
    newer_version n;
    // The marker letter adds a sentence and another box code in a periodic check only, but it is
    // removed in both kinds, since the rest goes into the comparison and the installer's name.
    if (!answer.empty() && (answer.front() == 'B' || answer.front() == 'O')) {
        if (c.periodic) {
            n.code = 52;
            n.sentence = answer.front() == 'O'
                             ? "Deze versie is verouderd. Zandrel & Pormis raadt aan om de "
                               "nieuwste versie te installeren."
                             : "Zandrel & Pormis raadt aan om de nieuwste versie te installeren.";
        }
        answer.erase(0, 1);
    }
    splashweg();
    if (answer.empty() || !is_version(answer)) {
        if (!c.periodic)
            xakkoord("Het is niet mogelijk de controle uit te voeren.", check_title, 64);
        return {};
    }
    const std::string& versie = s.settings.versie;
    // A program newer than the service's version also counts as current.
    if (compare_versions(versie, answer) >= 0) {
        if (c.periodic) return {};
        // A nonzero result means that the plan data check has already dealt with the user, so the
        // "most recent version" message is left out.
        if (c.isvgplan && c.checkdataupdate && c.checkdataupdate() != 0) return {};
        xakkoord("U gebruikt versie " + versie +
                     " van Z&P Tarnok.\nDit is de meest recente "
                     "versie.",
                 check_title, 64);
        return {};
    }
    n.version = answer;
    // In a periodic check a user who is not a beheerder is told about the version but gets no
    // install question. A manual check makes the offer to anyone.
    if (c.periodic && !c.isbeheerder) {
        xakkoord(offer_text(versie, n,
                            "Neem contact op met de beheerder van Z&P Tarnok om deze nieuwe "
                            "versie te installeren"),
                 check_title, 64);
        return {};
    }
    const std::string notes = s.getreleasenotes().value_or("");
    const std::string question =
        offer_text(versie, n, "Wilt u deze nieuwe versie downloaden en installeren?");
    const bool yes =
        c.ask ? c.ask(question, notes, n.code) : xakkoord(question, check_title, n.code) == "J";
    if (!yes || !c.install) return {};
    // The version in the installer's name has lost its marker and consists of digits and points,
    // as is_version made sure above.
    return c.install("Install tarnokv8 " + answer + ".exe", "Nieuwe versie installeren");
}

} // namespace

void checkupdate(const update_check_context& c)
{
    // A manual check ignores both the checkupdates setting and the period.
    if (c.periodic &&
        (!c.checkupdates || !update_due(c.today, c.updatedatum, c.checkupdateperiode)))
        return;
    if (!c.service) return;
    std::string error = c.service->soapinit();
    if (error.empty()) error = check_version(c);
    // A periodic check drops the error text here; zetmessage still runs in both cases.
    if (!c.periodic && !error.empty()) xakkoord(error, check_title, 48);
    zetmessage();
}

} // namespace tarnok
