/*
 * Connects the program to the project store: one helper object, made on demand, carries the remote
 * calls, and results stay in public members that later steps read. The usual path is initvisi,
 * inloggen, projectopenen, each going on only while fout is empty; openen, opslaan and opslaanals
 * take it before they hand over to a window. bestandophalen turns transnr and messnr into a file
 * in the temp folder, and openbestand passes that file to the program. Windows and choosers sit
 * behind the replaceable parts object, which reports a cancel through annuleren.
 */
#include "visi/visi.h"

#include "app/procedures/error_resume.h"
#include "app/procedures/login_question.h"
#include "app/procedures/questions.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "platform/xml/document.h"

#include <QByteArray>

#include <array>
#include <fstream>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

const char* const no_connection = "Er is geen verbinding met Z&P Visi";
const char* const no_document = "Er is geen bestek aangetroffen.";

std::optional<xml::document> parsed(const std::string& text)
{
    try {
        return xml::document::parse_text(text, {.drop_blank_text = true});
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A missing child and an empty one look the same to the caller, so an absent resultcode simply
// fails the comparison with "0".
std::string child_text(const xml::node& n, std::string_view name)
{
    const auto c = n.child(name);
    return c ? c->text() : std::string();
}

// The extension is compared in lower case and with its dot: "Plan.BST" passes as ".bst", a name
// without an extension fails.
bool is_document_file(const std::string& name)
{
    static const std::array<const char*, 7> kinds{"bst", "rsu", "zsu", "nsu", "rsx", "nsx", "zsx"};
    const std::string ext = text::lower(fs::path(name).extension().string());
    for (const char* k : kinds)
        if (ext == std::string(".") + k) return true;
    return false;
}

// Only the name part of the server's file name: "../x.bst" and "a\b.bst" land in the temp
// folder under "x.bst" and "b.bst".
std::string name_part(const std::string& name)
{
    // A name that ends in a separator, such as "a/", leaves an empty string, which bestandophalen
    // turns down.
    const auto cut = name.find_last_of("/\\");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

} // namespace

// The attachment name of a store and whether the document counts as new: the rest of a
// "NIEUW: " name, "Nieuw bestek" for a new document's running number, else the file name.
std::pair<std::string, bool> visi_attachment(const std::string& originalfilename)
{
    // The prefix is seven characters long, so the rest starts at character 8: "nieuw: 12" gives
    // "Nieuw bestek" and true, "NIEUW: Dak" gives "Dak" and true, "w/plan.bst" gives "plan.bst"
    // and false.
    if (text::upper(text::left(originalfilename, 7)) != "NIEUW: ")
        return {fs::path(originalfilename).filename().string(), false};
    const std::string rest = text::alltrim(text::substr(originalfilename, 8));
    const bool number = !rest.empty() &&
                        rest.find_first_not_of("0123456789") == std::string::npos &&
                        text::val(rest) != 0;
    return {number ? "Nieuw bestek" : rest, true};
}

// bewaren clears annuleren just before this call, so without setting it opslaan would report a
// store that never took place.
void cancelled_visi_parts::berichtmaken(visi& client, visi_document&, const visi_message&)
{
    client.annuleren = true;
}

void cancelled_visi_parts::opslaanals(visi& client, const std::string&)
{
    client.annuleren = true;
}

visi::visi(visi_env env) : env_(std::move(env))
{
    if (!env_.parts) env_.parts = std::make_shared<cancelled_visi_parts>();
}

fs::path visi::visiproj_file() const
{
    return env_.temp_folder / "visiproj.dbf";
}

net::options visi::options() const
{
    net::options o = env_.request_options ? env_.request_options() : net::options{};
    if (!env_.ca_file.empty()) o.ca_file = env_.ca_file;
    return o;
}

// Clears login and project first, so an early return leaves no earlier values behind. The two
// switches survive only with a url, a helper, a login name and a project id; a missing password
// does not turn them off, because inloggen asks for it.
void visi::Init()
{
    inlogname.clear();
    password.clear();
    projectid.clear();
    projectnaam.clear();
    const auto ini = [this](const char* key) { return env_.ini ? env_.ini(key) : std::string(); };
    tarnokproject = ini("tarnokproject") == "1";
    vizodovazo = ini("visiplugin") == "1";
    url = ini("url");
    if (url.empty() || !initvisi().empty()) {
        tarnokproject = vizodovazo = false;
        return;
    }
    const auto setting = [this](const char* key) {
        return env_.setting ? text::rtrim(env_.setting(key)) : std::string();
    };
    inlogname = setting("visiinlogname");
    password = setting("visipassword");
    projectid = setting("visiprojectid");
    projectnaam = setting("visiprojectnaam");
    if (inlogname.empty() || projectid.empty()) tarnokproject = vizodovazo = false;
}

// Once a helper exists it is kept, so a later change of url does not reach it. After a failed
// attempt the next call tries again.
std::string visi::initvisi()
{
    if (url.empty()) return "Visi-url is niet ingesteld.";
    if (!helper_) {
        errorresume quiet;
        helper_ = visi_component::helper::create(url, options());
    }
    if (!helper_) {
        visierror = true;
        return "De Visi-installatie is niet gevonden.";
    }
    return {};
}

// Emptying fout first keeps an old error from being taken for the result of the current call. Only
// after true may helper_ be dereferenced.
bool visi::connected()
{
    fout.clear();
    if (helper_) return true;
    fout = no_connection;
    return false;
}

// With both name and password given it logs in directly and leaves the stored login alone. With
// either one missing it asks, and stores the typed pair only after the login succeeded. Project id
// and name are stored on both routes.
void visi::inloggen(const std::string& name, const std::string& pw)
{
    if (!connected()) return;
    if (name.empty() || pw.empty()) {
        const std::string answer = env_.log_in ? env_.log_in(name, pw, "Visi inloggen") : "";
        // A lone "|" is a confirmed dialog with both fields blank, so it counts as no input.
        if (answer.empty() || answer == "|") {
            fout = "Inloggegevens zijn niet ingevoerd.";
            return;
        }
        const auto [typed_name, typed_password] = split_login(answer);
        // An empty text means success; no value at all means the call itself failed and becomes
        // the no-connection message.
        fout = helper_->login(typed_name, typed_password, "tarnok").value_or(no_connection);
        if (!fout.empty()) return;
        inlogname = typed_name;
        password = typed_password;
        if (env_.store_setting) {
            env_.store_setting("visiinlogname", inlogname);
            env_.store_setting("visipassword", password);
        }
    } else {
        fout = helper_->login(name, pw, "tarnok").value_or(no_connection);
        if (!fout.empty()) return;
    }
    if (env_.store_setting) {
        env_.store_setting("visiprojectid", projectid);
        env_.store_setting("visiprojectnaam", projectnaam);
    }
}

// The table is rebuilt before the store is asked, so a failed call leaves an empty list instead of
// the previous one.
void visi::projectenlijst()
{
    if (!connected()) return;
    if (env_.session && env_.session->used("visiproj")) env_.session->close("visiproj");
    std::error_code ec;
    fs::remove(visiproj_file(), ec);
    const xbase::field_def fields[] = {{"id", xbase::field_type::character, 250},
                                       {"naam", xbase::field_type::character, 250}};
    xbase::table::create(visiproj_file(), fields);
    xbase::table* t = env_.session ? &env_.session->open(visiproj_file(), "visiproj") : nullptr;
    const auto answer = helper_->projectenlijst();
    const auto doc = answer ? parsed(*answer) : std::nullopt;
    if (!doc) {
        fout = "Aanroep projectenlijst mislukt.";
        return;
    }
    if (!t) return;
    for (const xml::node& p : doc->root().elements("project")) {
        t->append_blank();
        t->set("id", xbase::value(child_text(p, "id")));
        t->set("naam", xbase::value(child_text(p, "name")));
    }
    t->go_top();
}

void visi::projectopenen(const std::string& project_id)
{
    if (!connected()) return;
    const auto answer = helper_->openproject(project_id);
    fout = answer ? *answer : "Aanroep projectopenen mislukt.";
}

// initvisi only returns its error, so it is copied to fout here; inloggen needs the helper that
// initvisi makes.
void visi::initnoproject()
{
    fout = initvisi();
    if (!fout.empty()) return;
    inloggen(inlogname, password);
}

void visi::initproject()
{
    initnoproject();
    if (fout.empty()) projectopenen(projectid);
}

// bestandsnaam is set on the last line, so it is filled only when the file stands complete under
// its final name. With messnr empty the first document file listed is taken, otherwise the first
// one of that message.
void visi::bestandophalen()
{
    bestandsnaam.clear();
    waarschuwing.clear();
    if (!connected()) return;
    const auto answer = helper_->bestandenintransactie(transnr);
    const auto doc = answer ? parsed(*answer) : std::nullopt;
    std::optional<std::pair<std::string, std::string>> chosen; // name, message number
    std::string newest;
    if (doc && child_text(doc->root(), "resultcode") == "0")
        for (const xml::node& f : doc->root().select_all("files/file")) {
            const std::string name = child_text(f, "name");
            if (!is_document_file(name)) continue;
            const std::string number = child_text(f, "messnr");
            // The first document file listed counts as the newest, so the warning relies on the
            // listing order. With messages 7, 5, 3 and messnr "5", newest is "7", chosen holds
            // "5", and 5 < 7 sets the warning.
            if (newest.empty()) newest = number;
            if (!chosen && (messnr.empty() || number == messnr)) chosen = {name, number};
        }
    const std::string file = chosen ? name_part(chosen->first) : std::string();
    // These names would make the target the temp folder itself or its parent, and the target is
    // deleted below.
    if (file.empty() || file == "." || file == "..") {
        fout = no_document;
        return;
    }
    if (!messnr.empty() && text::val(chosen->second) < text::val(newest))
        waarschuwing = "Waarschuwing: Dit bestand is niet de meest recente versie van dit bestek.";
    const fs::path target = env_.temp_folder / file;
    std::error_code ec;
    fs::remove(target, ec);
    // The store is asked with the full name it gave; only the local path uses the shortened one.
    const auto content = helper_->bijlageophalen(chosen->first, chosen->second);
    const auto decoded =
        content ? QByteArray::fromBase64Encoding(QByteArray::fromStdString(*content),
                                                 QByteArray::AbortOnBase64DecodingErrors)
                : QByteArray::FromBase64Result{};
    if (!content || !decoded) {
        fout = "Aanroep bijlageophalen mislukt.";
        return;
    }
    // Written whole under a temporary name first, so no half file bears the name.
    const fs::path part = target.string() + ".deel";
    {
        // The block closes the stream before the rename, since Windows does not rename a file held
        // open this way.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(decoded.decoded.constData(), decoded.decoded.size());
        // write may only have filled the buffer, so a full disk can first show at the flush. The
        // stream is closed by hand to let the partial file be deleted.
        if (!out.flush()) {
            out.close();
            fs::remove(part, ec);
            fout = "Aanroep bijlageophalen mislukt.";
            return;
        }
    }
    fs::rename(part, target, ec);
    if (ec) {
        fs::remove(part, ec);
        fout = "Aanroep bijlageophalen mislukt.";
        return;
    }
    bestandsnaam = target.string();
}

// waarschuwing is used twice: for the question here, and for oudeversie on the opened document,
// which makes opslaan ask again before it overwrites.
void visi::openbestand()
{
    bestandophalen();
    if (!fout.empty()) {
        xakkoord(fout, "Bestand openen", 64);
        return;
    }
    if (!waarschuwing.empty() &&
        xakkoord(waarschuwing + "\r\nMoet dit bestand toch geopend worden?", "Bestand openen",
                 4 + 32) != "J")
        return;
    bestekinstellingen* opened = env_.open_document ? env_.open_document(bestandsnaam) : nullptr;
    if (!opened) return;
    // With its transaction noted in the document, a later opslaan becomes a reply instead of a new
    // transaction.
    opened->transnr = transnr;
    opened->oudeversie = !waarschuwing.empty();
}

} // namespace tarnok

namespace tarnok {

void visi::openen()
{
    {
        ui::busy_pointer busy;
        initproject();
    }
    if (!fout.empty()) {
        xakkoord(fout, "Z&P Visi", 64);
        return;
    }
    env_.parts->openen(*this);
}

// Besides a finished store, true also covers no suitable window, a connection error already shown
// and a "no" to the version question.
bool visi::opslaan()
{
    std::optional<visi_document> window =
        env_.active_document ? env_.active_document() : std::nullopt;
    if (!window || !window->visilocals) return true;
    std::optional<ui::busy_pointer> busy(std::in_place);
    transnr = window->visilocals->transnr;
    const bool reply = !transnr.empty();
    // From here each return puts the view back through the destructor; the explicit restore below
    // uses the call up, so it does not run twice.
    visi_view_keeper keep(*window);
    initproject();
    if (!fout.empty()) {
        busy.reset();
        xakkoord(fout, "Z&P Visi", 64);
        return true;
    }
    if (window->visilocals->oudeversie) {
        busy.reset();
        const std::string question =
            "Dit is niet de meest recente versie van dit bestek die geopend en bewerkt is. Als "
            "dit bestek nu wordt opgeslagen in TarnokProject, wordt de meest recente versie "
            "overschreven.\r\n\r\nHet is ook mogelijk om deze versie van het bestek onder "
            "een andere naam op te slaan in TarnokProject (menukeuze 'Bestand'-'Opslaan als in "
            "TarnokProject').\r\n\r\nBestek toch opslaan?";
        if (xakkoord(question, "Bestek opslaan", 36) != "J") return true;
    }
    busy.reset();
    bewaren(*window, reply, transnr);
    keep.restore();
    if (annuleren) return false;
    window->visilocals->transnr = transnr;
    return true;
}

bool visi::opslaanals()
{
    initproject();
    if (!fout.empty()) {
        xakkoord(fout, "Z&P Visi", 64);
        return true;
    }
    annuleren = false;
    env_.parts->opslaanals(*this, "Bestek opslaan als");
    return !annuleren;
}

// The pointer is released before the editor opens because the editor is modal. annuleren is
// cleared ahead of it, so the caller reads this editor's answer and not an older one.
void visi::bewaren(visi_document& window, bool reply, const std::string& transaction)
{
    std::optional<ui::busy_pointer> busy(std::in_place);
    env_.parts->koppeltabel(*this, window);
    const auto [attachment, nieuw] = visi_attachment(window.originalfilename);
    annuleren = false;
    busy.reset();
    env_.parts->berichtmaken(*this, window,
                             {.reply = reply,
                              .transnr = transaction,
                              .attachment = attachment,
                              .extension = ".bst",
                              .kind = "bst",
                              .part = "bestand",
                              .caption = "Bestek opslaan",
                              .nieuw = nieuw});
}

void visi::visischermopenen()
{
    env_.parts->visischermopenen(*this);
}

bool visi::visischermopen() const
{
    return env_.parts->visischermopen();
}

void visi::visischermafdrukken(int what)
{
    env_.parts->visischerm_afdrukken(what);
}

void visi::visischermverversen()
{
    env_.parts->visischerm_verversen();
}

void visi::visischermnieuw()
{
    env_.parts->visischerm_nieuw();
}

void visi::projectkiezen()
{
    env_.parts->projectkiezen(*this);
}

// On failure transactiesxml keeps the previous overview, so fout has to be checked first.
void visi::bestanden()
{
    if (!connected()) return;
    const auto answer = helper_->overzicht("ZoekTransactieTarnokProject_trProject");
    if (answer)
        transactiesxml = *answer;
    else
        fout = "Aanroep transactieoverzicht mislukt.";
}

} // namespace tarnok
