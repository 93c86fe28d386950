#pragma once
// A document as the program makes it, with its journal (the journal's fixture): new of a
// template of the sample folder, or read in from a client's file, as the window opens it;
// the sample folder's RAW catalogue of the document's year open as "cat", and the content
// object over both, on a recording window.

#include "../started_document.h"
#include "../window/journal/journal_fixture.h"
#include "content/bestek_content.h"
#include "platform/text/strings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class recording_content_window : public tarnok::content_window
{
public:
    explicit recording_content_window(tarnok::undo_interface& u) : undo(u) {}
    tarnok::undo_interface& getundo() override { return undo; }
    tarnok::admi& getadmi() override { return administration; }
    bool issap() const override { return sap; }
    void mypaint() override { ++paints; }
    int undonummer() const override { return journal ? journal->undonummer : 0; }
    std::string defaultcode_aanw() const override { return default_code; }
    bool iseerstedeficodes() const override { return first_deficodes; }
    std::string& deficodesgeselecteerd() override { return chosen; }
    std::string catalogusmodaltree() override { return picked; }
    void clear_selection() override { ++selections_cleared; }
    bool ispostnummervragen() const override { return ask_number; }
    std::string frmpostnummer(const std::string& proposal) override
    {
        proposals.push_back(proposal);
        return number;
    }
    int omnummervraag(const std::string& question) override
    {
        questions.push_back(question);
        return renumber;
    }
    bool insertpost(const std::string& n, int step) override
    {
        inserts.push_back(n + "/" + std::to_string(step));
        return true;
    }
    std::string catalogusmodal() override { return picked; }
    long caret_line_start() override { return line_start; }
    std::string abb_bestek() const override { return abb; }
    std::string frmpostnummer_deel(const std::string& proposal, const std::string& part) override
    {
        proposals.push_back(part + ":" + proposal);
        return number;
    }
    void setwindowcaption() override { ++captions; }
    void nieuwe_postregels(const std::string& proposal) override { new_rows.push_back(proposal); }
    bool invoerkolom_wijzigbaar() override { return editable; }
    void toon_verkenner(const std::vector<std::string>& params) override
    {
        std::string joined;
        for (const std::string& p : params)
            joined += (joined.empty() ? "" : ",") + p;
        explorers.push_back(joined);
    }

    tarnok::undo_interface& undo;
    tarnok::neutral_admi administration;
    bool sap = false;
    int paints = 0;
    tarnok::undo* journal = nullptr;
    std::string default_code = "V", chosen = "XX";
    bool first_deficodes = true;
    std::string picked;
    int selections_cleared = 0;
    bool ask_number = false;
    std::string number;
    int renumber = 3;
    long line_start = -1;
    std::string abb = "****";
    int captions = 0;
    bool editable = true;
    std::vector<std::string> proposals, questions, inserts, new_rows, explorers;
};

using document_maker = std::function<void(const std::filesystem::path&)>;

// The new document of the data folder's template `name` that "Nieuw bestek" makes and the
// window starts.
inline document_maker new_of_template(const std::string& name)
{
    return [=](const std::filesystem::path& file) {
        started_document::new_of_template(name, SAMPLE_DATA_DIR, file);
    };
}

class content_fixture : public journal_fixture
{
public:
    // A new bestek of the 2015 template that the new-document dialog offers.
    content_fixture() : content_fixture(new_of_template("2015 bestek.zps")) {}
    // The document `made` makes at the working copy's path (a document the program read,
    // say). Each is then opened as the window opens it: its settings read,
    // its filler rows laid.
    explicit content_fixture(const document_maker& made) : journal_fixture(SAMPLE_DATA_DIR, made)
    {
        loc->Init();
        start();
        opened_in_window();
    }

    // The rows of part "23" in main order, each as "key line content defisel text"; the
    // text is `tekstrtf` (or `tekst` when that is empty) with CR LF shown as "|".
    std::vector<std::string> part23()
    {
        std::vector<std::string> out;
        xbase::position_guard keep(*doc);
        doc->set_order("zp1");
        for (doc->go_top(); !doc->eof(); doc->skip()) {
            if (doc->get("bestekdeel").as_string() != "23") continue;
            std::string text = doc->get("tekstrtf").as_string();
            if (text.empty()) text = text_of(*doc, "tekst");
            std::string shown;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                shown += text[i] == '\r' || text[i] == '\n' ? '|' : text[i];
            }
            out.push_back(
                text_of(*doc, "indicatief") + " " + number(doc->get("regelnr").as_number()) + " " +
                text_of(*doc, "defi_inh") + " " +
                std::to_string(static_cast<int>(doc->get("defisel").as_number())) + " " + shown);
        }
        return out;
    }

    // Deel 23 of the new bestek with `items` in their place: after the part's title rows
    // (the template's), before the tail headings 9 and 91 (the opening's) and their fillers.
    static std::vector<std::string> part23_with(const std::vector<std::string>& items)
    {
        std::vector<std::string> out{" 0  0 ", " 1  0 Deel 2.2. Nadere beschrijving"};
        out.insert(out.end(), items.begin(), items.end());
        for (const char* heading : {"9     00 0 00 0 STAARTPOSTEN", "9     00 1 00 0 STAARTPOSTEN",
                                    "9     ZZ 99  0 ", "91    00 0 00 0 EENMALIGE KOSTEN",
                                    "91    00 1 00 0 EENMALIGE KOSTEN", "91    ZZ 99  0 "})
            out.push_back(heading);
        return out;
    }

    static std::string number(double v)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }

    // An item inserted as the explorer inserts it: from the catalogue, with the deficode
    // contents `choice` names (position and content, four characters each, "XX" for the
    // catalogue's first ones); a main code ending in 99 is a free item with `own_text`.
    void item(const std::string& number, const std::string& main, const std::string& choice = "",
              const std::string& own_text = "Eigen tekst")
    {
        window_face.chosen = choice;
        ASSERT_TRUE(bestek->insertbestekspost(number, main, own_text));
    }

    recording_content_window window_face{*journal};
    std::unique_ptr<tarnok::bestek_content> bestek;

private:
    // The window's opening lays the filler rows (the rebuild of its scope).
    void opened_in_window() { bestek->legeregelsinvoegen(); }

    void start()
    {
        const std::filesystem::path cat = std::filesystem::path(SAMPLE_DATA_DIR) /
                                          ("cat" + std::to_string(loc->s_versie) + ".dbf");
        session.open(cat, "cat");
        session.select(host.alias);
        window_face.journal = journal.get();
        bestek = std::make_unique<tarnok::bestek_content>(session, host, *loc, window_face);
    }
};
