/*
 * Lets the open and save code run with no real window or dialog behind it. A test fills the public
 * fields with the answers it wants, passes the object on as the host, and afterwards reads the
 * same fields to see what was set and which calls came in. Setters and getters share one field, so
 * a name or flag the program sets is what it reads back next. Opening has to come before `start`,
 * which takes over the alias and the template flag that the opening left.
 */
#pragma once
// A document window for the open and save roads: a session, its settings object, a
// container member, the program's folders and identity, and a record of what it was asked.
// `start` starts it on its working copy through the program's own start, as the window does.

#include "document/backup.h"
#include "document/container.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/open_document.h"
#include "platform/xbase/session.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace doc_test {

class window_double : public tarnok::backup_host
{
public:
    // The data folder goes into both `cfg` and `settings`: `files()` hands out the one, while
    // `start` and the locals use the other, so the two have to agree.
    window_double(const std::filesystem::path& docs, const std::filesystem::path& data,
                  const std::filesystem::path& temp, std::string identity)
    {
        cfg.bestekdirectory = docs;
        cfg.datadirectory = data;
        cfg.tempfolder = temp;
        cfg.identity = std::move(identity);
        cfg.force_folder = temp;
        settings.data_folder = data;
    }

    // The window's start on the working copy `openbestek` or `newbestek` left (`nieuw`: one
    // "Nieuw bestek" made), with `calc` as its engine; what the start removed is answered.
    tarnok::normalise_result start(tarnok::calc_interface& calc, bool nieuw = false)
    {
        // The context is built anew on each start. The template flag is copied by hand from the
        // field that `set_sjabloongebruikt` writes, so a flag set after this point does not reach
        // this start.
        tarnok::normalise_context c = tarnok::normalise_context_of(nullptr, settings);
        c.sjabloongebruikt = sjabloon;
        tarnok::normalise_result removed =
            tarnok::start_working_copy(*this, settings, calc, c, nieuw);
        // Whatever work area the start leaves selected, the caller goes on with the document's own
        // table as the current one.
        s.select(alias);
        return removed;
    }

    std::string name() const override { return alias; }
    std::string originalfilename() const override { return original; }
    std::string temporyfilename() const override { return working; }
    bool ischanged() const override { return changed; }
    void set_ischanged(bool c) override { changed = c; }
    std::string fontname() const override { return "Arial"; }
    void set_fontname(const std::string&) override {}
    double fontsize() const override { return 10; }
    void set_fontsize(double) override {}
    bool font_installed(std::string_view) const override { return true; }
    void set_uitversie7(bool on) override { v7 = on; }
    bool uitversie7() const override { return v7; }
    void sheet_startedit(std::string_view c) override
    {
        calls.push_back("startedit " + std::string(c));
    }
    void scm_verversen() override { calls.push_back("verversen"); }

    xbase::session& session() override { return s; }
    tarnok::locals& window_locals() override
    {
        // Built on first use and then kept, so what one step writes into the locals is still there
        // for the next. Settings a test wants in force at construction must be set before the
        // first call.
        if (!l) l = std::make_unique<tarnok::locals>(s, *this, settings);
        return *l;
    }
    // With `with_zip` off the caller gets a null pointer, as from a window that has no container
    // member.
    tarnok::zipfll* zip() override { return with_zip ? &zip_ : nullptr; }
    bool foutopgetreden() const override { return false; }
    void statusbarzetplaatstekst(const std::string&) override {}
    void zetmessage(const std::string&) override {}
    void statusbarzeticon(int icon) override { calls.push_back("icon " + std::to_string(icon)); }
    void zoeken_bijwerken(int kind, const std::string& text) override
    {
        calls.push_back("bijwerken " + std::to_string(kind) + " " + text);
    }

    void set_name(const std::string& n) override { alias = n; }
    void set_originalfilename(const std::string& p) override { original = p; }
    void set_temporyfilename(const std::string& p) override { working = p; }
    const tarnok::file_settings& files() const override { return cfg; }
    std::vector<std::string> window_captions() const override { return captions; }
    std::vector<std::string> open_documents() const override { return forms; }
    void addtorecentfilelist(const std::string& p) override { recent.push_back(p); }
    std::string frmcommondialog(int action, const std::string&) override
    {
        calls.push_back("dialog " + std::to_string(action));
        // An unforeseen question gets an empty path instead of reading the front of an empty
        // deque. With one answer queued, the first call returns it and the second returns "".
        if (dialog_answers.empty()) return {};
        std::string a = dialog_answers.front();
        dialog_answers.pop_front();
        return a;
    }
    int frmreservekopie(const std::string&, bool working_copy, bool backup) override
    {
        // Both flags set gives "reservekopie temp backup", neither gives the bare word.
        calls.push_back(std::string("reservekopie") + (working_copy ? " temp" : "") +
                        (backup ? " backup" : ""));
        return recovery_answer;
    }
    std::string frmnewbestek() override { return new_template; }
    std::string getnewbestek() override { return "NIEUW: " + std::to_string(++new_count); }
    void setwindowcaption() override { calls.push_back("caption"); }
    bool opslaanalsviaopslaan() const override { return via_save; }
    void set_opslaanalsviaopslaan(bool on) override { via_save = on; }
    void set_sjabloongebruikt(bool on) override { sjabloon = on; }
    long bestekcode() const override { return code; }
    void set_bestekcode(long c) override { code = c; }
    std::string frmkiesbestek() override
    {
        // Unlike the queued dialog answers, `picked` is not used up: a second call gets the same
        // one.
        calls.push_back("kiesbestek");
        return picked;
    }
    int frmexportxls() override
    {
        calls.push_back("exportxls");
        return layout;
    }
    std::string mapifilename() const override { return mail_target; }
    bool readonlygeopend() const override { return read_only_open; }
    void set_readonlygeopend(bool on) override { read_only_open = on; }

    xbase::session s;
    tarnok::document_settings settings;
    tarnok::file_settings cfg;
    // Declared after the session and settings it is built from, so it is destroyed before them.
    std::unique_ptr<tarnok::locals> l;
    std::string alias = "BESTEK1", original, working;
    bool changed = false, v7 = false, with_zip = true, via_save = false, sjabloon = false;
    bool read_only_open = false;
    int recovery_answer = 3, new_count = 0, layout = 0;
    long code = 0;
    std::string new_template, picked, mail_target;
    std::deque<std::string> dialog_answers;
    // The first two are given by the test, the last two filled by the program. `calls` holds
    // requests of different kinds in one list, so their order can be checked too.
    std::vector<std::string> captions, forms, recent, calls;

private:
    tarnok::zipfll zip_;
};

} // namespace doc_test
