/*
 * Drives commondialog, which shows the open or save dialog belonging to a number and returns the
 * chosen name, or an empty string when there is none. A scripted prompter gives the answers, which
 * must be queued before the call, and keeps the requests and questions for checking. The context
 * carries switches, folders and facts about the active document in, and the last used folder and
 * the read-only flag out. Open codes refuse a name with the wrong extension, while save codes
 * correct it. Code 2 builds its list of entries from the document and the switches, and much of
 * the testing is about that list.
 */
#include "app/procedures/commondialog.h"

#include "platform/ui/scripted_prompter.h"

#include "../../save_dialog_entries.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <string>
#include <vector>

namespace tarnok {
namespace {

using ui::file_choice;
using ui::file_request;

// The save tests expect that no file exists under made-up paths such as /d/brug.zpd, because a
// corrected name that is already on disk brings an extra question.
struct dialog_fixture : ::testing::Test
{
    ui::scripted_prompter prompter;
    // Declared after prompter because it refers to it; it is also destroyed first.
    ui::scoped_prompter scope{prompter};
    commondialog_context context;

    dialog_fixture()
    {
        // Two different folders, so that the folder in a request tells which of them the code
        // started from.
        context.bestekdirectory = "/docs";
        context.lastuseddirectory = "/last";
    }

    // Queues a single file answer, where nullopt stands for a cancel, and makes the call. A test
    // in which the dialog opens more than once, or a message is shown as well, has to queue its
    // other answers itself.
    std::string run(int actie, std::optional<file_choice> choice, std::string_view name = {})
    {
        prompter.answer_file(std::move(choice));
        return commondialog(actie, name, context);
    }
    // The latest request. At least one dialog must have been shown, since back on an empty vector
    // is undefined.
    const file_request& asked() const { return prompter.file_requests.back(); }
    // The first half of a filter is its description, the second half its patterns.
    std::vector<std::string> descriptions() const
    {
        std::vector<std::string> out;
        for (const auto& f : asked().filters)
            out.push_back(f.first);
        return out;
    }
};

// One row per open code: what the dialog shows and which name it takes or refuses.
struct open_row
{
    int actie;
    std::string title;
    std::string first_filter; // description|patterns of the first entry
    std::size_t filter_count;
    std::string extension;
    std::string folder; // "/last" remembered, "/docs" document folder, "" the dialog's own
    std::string taken;  // a name the code accepts
    // Empty for the codes that take any name, 13 and 17; the refusal is then not tried.
    std::string refused;
    // Whether the folder of an accepted name becomes the last used one.
    bool remembers;
};

class open_codes : public dialog_fixture, public ::testing::WithParamInterface<open_row>
{
};

TEST_P(open_codes, show_their_dialog_and_check_the_name)
{
    const open_row& row = GetParam();
    const std::string taken = "/elsewhere/" + row.taken;
    // The blanks around the name must be gone from the result.
    EXPECT_EQ(run(row.actie, file_choice{"  " + taken + " "}), taken);
    const file_request& r = asked();
    EXPECT_EQ(r.mode, file_request::kind::open);
    EXPECT_EQ(r.title, row.title);
    ASSERT_EQ(r.filters.size(), row.filter_count);
    EXPECT_EQ(r.filters[0].first + "|" + r.filters[0].second, row.first_filter);
    EXPECT_EQ(r.default_extension, row.extension);
    EXPECT_EQ(r.folder, row.folder);
    EXPECT_TRUE(r.name.empty());
    // Code 1 is the only open code here that offers the read-only tick.
    EXPECT_EQ(r.offer_read_only, row.actie == 1);
    // For a code that remembers, "/elsewhere/x.xlsx" leaves "/elsewhere"; for the others "/last"
    // stays.
    EXPECT_EQ(context.lastuseddirectory, row.remembers ? "/elsewhere" : "/last");
    // The choice above was made without the read-only tick.
    EXPECT_FALSE(context.readonlygeopend);

    // Put back, so that a change by the refused name or the cancel below can be seen.
    context.lastuseddirectory = "/last";
    if (!row.refused.empty()) {
        EXPECT_EQ(run(row.actie, file_choice{"/x/" + row.refused}), "") << row.refused;
        EXPECT_EQ(context.lastuseddirectory, "/last") << "a refused name is not remembered";
    }
    EXPECT_EQ(run(row.actie, std::nullopt), "") << "cancelled";
    EXPECT_EQ(context.lastuseddirectory, "/last") << "a cancel leaves the folder";
}

// The letter case of an extension does not matter: code 5 takes ref.BST. Only the last extension
// counts, so code 9 refuses k.bst.bak. Code 3 compares the whole name and refuses stanpl41.dbf.
// What is accepted can be wider than the first filter: code 1 takes x.xlsx, which its first entry
// does not list. The test names are made from the code, so a code can occur only once in this
// table.
INSTANTIATE_TEST_SUITE_P(
    table, open_codes,
    ::testing::Values(
        open_row{1, "Kies een besteksbestand",
                 "Alle Z&P Tarnok bestanden|*.BST;*.ZPD;*.RSX;*.DSX;*.NSX;*.ZSX;*.SVH;*.DAT;*.ZNP",
                 10, ".BST", "/last", "x.xlsx", "report.pdf", true},
        open_row{3, "Kies het bestand stanpl40.dbf", "Stanpl-bestand (stanpl40.dbf)|STANPL40.DBF",
                 1, ".DBF", "", "stanpl40.dbf", "stanpl41.dbf", false},
        open_row{4, "Kies een besteksbestand (zelfstandige inschrijvingsstaat)",
                 "Inschrijvingsstaten (*.bst, *.zsx *.zsu)|*.BST;*.ZSX;*.ZSU", 5, ".BST", "/last",
                 "prijzen.xml", "a.nsx", true},
        open_row{5, "Kies een besteksbestand (referentiebegroting)", "Begrotingen (*.bst)|*.BST",
                 1, ".BST", "/docs", "ref.BST", "ref.xls", false},
        open_row{6, "Kies een besteksbestand (nota van inlichtingen)",
                 "Bestekken (*.bst)|*.BST;*.NSX", 2, ".BST", "/last", "nota.nsu", "nota.zsx",
                 true},
        open_row{7, "Kies een besteksbestand (administratie)", "Administraties (*.bst)|*.BST", 1,
                 ".BST", "/last", "a.bst", "a.zpd", true},
        open_row{8, "Kies een besteksbestand (v&g-plan)", "Bestekken (*.bst)|*.BST", 1, ".BST",
                 "/docs", "vg.bst", "vg.doc", false},
        open_row{9, "Kies een besteksbestand (keuringsplan)", "Bestekken (*.bst)|*.BST", 1, ".BST",
                 "/docs", "k.bst", "k.bst.bak", false},
        open_row{10, "Kies een Tarnok Autocad-bestand", "Tarnok Autocad (*.raw)|*.RAW", 1, ".RAW",
                 "/last", "tekening.raw", "tekening.dwg", true},
        open_row{11, "Kies een hoeveelhedenstaat", "Hoeveelhedenstaat (*.csv, *.znp)|*.ZNP;*.CSV",
                 1, ".CSV", "/last", "staat.znp", "staat.txt", true},
        open_row{13, "Kies een document", "Alle bestanden (*.*)|*.*", 7, "", "/last",
                 "brief.anything", "", true},
        open_row{15, "Kies het moederbestek", "Hoeveelhedenstaat-moederbestek (*.bst)|*.BST", 1,
                 ".BST", "/docs", "moeder.bst", "moeder.csv", false},
        open_row{17, "Kies het instellingen uitwisselingsbestand",
                 "Instellingen-uitwisselingsbestand (*.rbf)|*.RBF", 1, "", "/docs", "any.txt", "",
                 false},
        open_row{19, "Kies een materiaallijst", "Materiaallijst (*.xml)|*.XML", 1, ".XML", "/last",
                 "lijst.XML", "lijst.csv", true},
        open_row{20, "Kies het bijbehorende bestek", "Bestekken (*.bst)|*.BST", 1, ".BST", "/docs",
                 "b.bst", "b.nsx", false},
        open_row{25, "Kies een SSK-Model", "SSK-Model (*.xls)|*.XLS", 1, ".xls", "/last",
                 "model.xls", "model.xlsx", true},
        open_row{28, "Kies een Excel-bestand", "Excel-document (*.xls, *.xlsx)|*.XLS?", 1, ".xls",
                 "/last", "el.xlsx", "el.csv", true}),
    [](const auto& info) { return "code" + std::to_string(info.param.actie); });

// The context is kept from step to step, so a switch stays on until it is set back.
TEST_F(dialog_fixture, open_codes_follow_their_switches)
{
    context.iscalc = true;
    context.isbootinlezen = true;
    run(1, std::nullopt);
    EXPECT_EQ(
        asked().filters[0].second,
        "*.BST;*.ZPD;*.RSX;*.DSX;*.NSX;*.ZSX;*.SVH;*.DAT;*.ZNP;*.GCB;*.SMT;GBE*.DCR;*.ZSU;*.XLS");
    // The first eight entries do not depend on the calculation switch; the entries it adds start
    // at index 8.
    const std::vector<std::string> with_calc = descriptions();
    EXPECT_EQ(
        std::vector<std::string>(with_calc.begin() + 8, with_calc.end()),
        (std::vector<std::string>{"KPD GwwCalc-begroting (*.gcb)", "Excel-sheet (*.xls, *.xlsx)",
                                  "CalcMatic-bestand (*.ccb)", "Boot-calculatie (*.gwb)",
                                  "D83-bestek (*.d83)", "Hoeveelhedenstaat (*.csv, *.znp)"}));

    // Without calculation the GwwCalc entry is gone, so the Excel entry moves up to index 8.
    context.iscalc = false;
    context.isadmin = true;
    run(1, std::nullopt);
    EXPECT_EQ(descriptions()[8], "Excel-sheet (*.xls, *.xlsx)") << "administration alone";

    // This switch gives code 5 another title, three filters instead of one, and lets it take .xls,
    // which the table above shows refused.
    context.issap = true;
    run(5, std::nullopt);
    EXPECT_EQ(asked().title, "Kies een referentiebestand");
    EXPECT_EQ(asked().filters.size(), 3u);
    EXPECT_EQ(run(5, file_choice{"/r/ref.XLS"}), "/r/ref.XLS");

    // The year as the window hands it over (see `doc` below).
    context.document.s_versie = 2005;
    // A .nsu name is accepted for other years too, as the table shows; what 2005 changes is the
    // filter, from *.NSX to *.NSU.
    EXPECT_EQ(run(6, file_choice{"/n/oud.nsu"}), "/n/oud.nsu");
    EXPECT_EQ(asked().filters[1].first, "NSU-bestanden (Nota van Inlichtingen)");
    EXPECT_EQ(asked().filters[0].second, "*.BST;*.NSU");

    // The folder of a known moederbestek goes before the document folder "/docs".
    context.moederbestekravendul = "/moeders/hoofd.bst";
    run(15, std::nullopt);
    EXPECT_EQ(asked().folder, "/moeders");
}

TEST_F(dialog_fixture, code_1_sets_the_read_only_flag_when_ticked)
{
    // The choice holds the name, the number of the entry, counted from 1, and the read-only tick.
    EXPECT_EQ(run(1, file_choice{"/a/brug.bst", 1, true}), "/a/brug.bst");
    EXPECT_TRUE(context.readonlygeopend);
    // Cleared by hand, because the flag lives in the context; otherwise the next check would see
    // the value of the previous call.
    context.readonlygeopend = false;
    EXPECT_EQ(run(1, file_choice{"/a/brug.pdf", 1, true}), "");
    EXPECT_FALSE(context.readonlygeopend) << "a refused name sets nothing";
}

TEST_F(dialog_fixture, titles_are_translated_except_codes_26_and_28)
{
    // The prefix shows which titles went through the translation and which were used as they are.
    context.translate = [](std::string_view s) { return "EN:" + std::string(s); };
    run(4, std::nullopt);
    EXPECT_EQ(asked().title, "EN:Kies een besteksbestand (zelfstandige inschrijvingsstaat)");
    run(16, std::nullopt);
    EXPECT_EQ(asked().title, "EN:Instellingen exporteren");
    run(28, std::nullopt);
    EXPECT_EQ(asked().title, "Kies een Excel-bestand");
    run(26, std::nullopt);
    EXPECT_EQ(asked().title, "SSK-model opslaan als Excel-bestand");
}

// One row per save case: the code, the document name given, the entry chosen, the name
// typed, and what comes back.
struct save_row
{
    // Also used as the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string reason;
    int actie;
    std::string typed;
    // Position in the dialog's filter list, counted from 1. For code 2 it shifts when a switch
    // adds or drops an entry.
    int entry;
    std::string result;
};

// A class of its own, because a parameterised suite is tied to the type of its rows.
class save_codes : public dialog_fixture, public ::testing::WithParamInterface<save_row>
{
};

TEST_P(save_codes, correct_the_extension_from_the_chosen_entry)
{
    const save_row& row = GetParam();
    // All three switches are on, so that the entry numbers in the table below hold; without isrvld
    // or isqem the later entries would move up.
    context.iscalc = true;
    context.isrvld = true;
    context.isqem = true;
    // A listed extension is kept even under another entry: brug.zsx stays with entry 1. Any other
    // is replaced by that of the chosen entry: brug.doc with entry 2 becomes brug.zpd. Three
    // entries share *.TXT, so the result tells them apart by .vtx, .btx and .atx for entries 7, 8
    // and 10. Entry 9 turns .xml into .cuf but leaves export.bst alone, while entry 11 makes .qem
    // of whatever was typed.
    EXPECT_EQ(run(row.actie, file_choice{row.typed, row.entry}), row.result);
    EXPECT_EQ(asked().mode, file_request::kind::save);
    EXPECT_FALSE(asked().offer_read_only);
    // Unlike many open codes, these save codes leave the last used folder as it was.
    EXPECT_EQ(context.lastuseddirectory, "/last");
}

// Code 2's entries with calculation, Agresso and QEM: 1 Bestek, 2 Sjabloon, 3 RSX, 4 ZSX,
// 5 Excel, 6 D84, 7 AccountView, 8 Bouwinfosys, 9 CUF, 10 Agresso, 11 QEM, 12 grouped CUF,
// 13 4PS, 14 CS-Project.
INSTANTIATE_TEST_SUITE_P(
    table, save_codes,
    ::testing::Values(save_row{"other_kind_typed", 2, "/d/brug.doc", 2, "/d/brug.zpd"},
                      save_row{"listed_in_another_case_kept", 2, "/d/brug.BST", 1, "/d/brug.BST"},
                      save_row{"case_as_listed_kept", 2, "/d/brug.zsx", 1, "/d/brug.zsx"},
                      save_row{"no_extension", 2, "/d/brug", 3, "/d/brug.rsx"},
                      save_row{"accountview", 2, "/d/export.txt", 7, "/d/export.vtx"},
                      save_row{"bouwinfosys", 2, "/d/export.TXT", 8, "/d/export.btx"},
                      save_row{"agresso", 2, "/d/export.txt", 10, "/d/export.atx"},
                      save_row{"cuf", 2, "/d/export.xml", 9, "/d/export.cuf"},
                      save_row{"cuf_needs_xml", 2, "/d/export.bst", 9, "/d/export.bst"},
                      save_row{"qem_whatever", 2, "/d/export.bst", 11, "/d/export.qem"},
                      save_row{"grouped_cuf_typed_kept", 2, "/d/export.adm", 9, "/d/export.adm"},
                      save_row{"grouped_cuf_entry", 2, "/d/export", 12, "/d/export.adm"},
                      save_row{"four_ps_entry", 2, "/d/export.doc", 13, "/d/export.4ps"},
                      save_row{"cs_project_entry", 2, "/d/plan", 14, "/d/plan.csx"},
                      save_row{"xcalc_typed_kept", 2, "/x/begroting.smt", 1, "/x/begroting.smt"},
                      save_row{"pdf_supplied_lower_case", 12, "/p/verslag.doc", 1,
                               "/p/verslag.pdf"},
                      save_row{"pdf_kept", 12, "/p/verslag.PDF", 1, "/p/verslag.PDF"},
                      save_row{"pdf_typed_lower_kept", 12, "/p/y.pdf", 1, "/p/y.pdf"},
                      save_row{"pdf_bare_name", 12, "/p/bestek", 1, "/p/bestek.pdf"},
                      save_row{"xls_typed_lower_kept", 14, "/p/lijst.xls", 1, "/p/lijst.xls"},
                      save_row{"d84_typed_lower_kept", 2, "/d/export.d84", 6, "/d/export.d84"},
                      save_row{"d84_supplied", 2, "/d/export", 6, "/d/export.d84"},
                      save_row{"xls", 14, "/p/lijst", 1, "/p/lijst.xls"},
                      save_row{"settings", 16, "/s/mijn.txt", 1, "/s/mijn.rbf"},
                      save_row{"elements_xml", 18, "/e/el.doc", 2, "/e/el.xml"},
                      save_row{"ssk", 26, " /m/model.xls ", 1, "/m/model.xls"},
                      save_row{"ssk_supplied", 26, "/m/model", 1, "/m/model.xls"}),
    [](const auto& info) { return info.param.reason; });

// The name passed in decides the starting point for code 2. After "nieuw:", in either letter case,
// the dialog starts in the document folder and suggests the text that follows, unless that is a
// number. A full path gives its own folder and the name without its extension.
TEST_F(dialog_fixture, save_codes_start_where_the_name_says)
{
    run(2, std::nullopt, "NIEUW: 3");
    EXPECT_EQ(asked().folder, "/docs");
    EXPECT_EQ(asked().name, "") << "a number is no name";
    run(2, std::nullopt, "nieuw: Brug");
    EXPECT_EQ(asked().folder, "/docs");
    EXPECT_EQ(asked().name, "Brug");
    run(2, std::nullopt, "/werk/brug.bst");
    EXPECT_EQ(asked().folder, "/werk");
    EXPECT_EQ(asked().name, "/werk/brug");
    EXPECT_EQ(asked().title, "Bestek opslaan als");
    EXPECT_EQ(asked().default_extension, ".bst");

    // Given no name, code 12 suggests neither a folder nor a file.
    run(12, std::nullopt, "");
    EXPECT_EQ(asked().folder, "") << "the dialog's own";
    EXPECT_EQ(asked().name, "");
    // Code 16 has a fixed suggestion, even though no name is passed.
    run(16, std::nullopt);
    EXPECT_EQ(asked().name, "Settings.rbf");
    EXPECT_EQ(asked().folder, "");
    run(18, std::nullopt);
    // Nothing is preset for code 18; the entry chosen supplies the extension, as the row
    // elements_xml shows.
    EXPECT_EQ(asked().default_extension, "");
    // What the dialog itself adds to a bare name, for its overwrite question: lower case.
    for (const auto& [code, extension] : {std::pair{12, ".pdf"}, std::pair{14, ".xls"},
                                          std::pair{16, ".rbf"}, std::pair{26, ".xls"}}) {
        run(code, std::nullopt, "");
        EXPECT_EQ(asked().default_extension, extension) << code;
    }
    // A name of blanks only is empty once trimmed and counts as no choice.
    EXPECT_EQ(run(2, file_choice{"   "}), "") << "no name";
}

// Code 2's filters over the document kinds.
struct kinds_row
{
    std::string reason;
    commondialog_document document;
    bool debug_zip; // debug mode while documents are saved as containers
    // Adds the Excel entry, but for a BSTK document only.
    bool isxlsinbestek;
    // The complete list in the order shown, each as description|patterns.
    std::vector<std::string> patterns;
};

class document_kinds : public dialog_fixture, public ::testing::WithParamInterface<kinds_row>
{
};

TEST_P(document_kinds, choose_code_2s_filters)
{
    const kinds_row& row = GetParam();
    context.document = row.document;
    // Both switches get the same value; the test does not tell what either does alone.
    context.debug = row.debug_zip;
    context.zip = row.debug_zip;
    context.isxlsinbestek = row.isxlsinbestek;
    // The dialog is cancelled, since only the filters it was given matter here.
    run(2, std::nullopt, "/d/x.bst");
    std::vector<std::string> got;
    for (const auto& f : asked().filters)
        got.push_back(f.first + "|" + f.second);
    EXPECT_EQ(got, row.patterns);
}

// The facts of the active window are this procedure's input, set as the window hands them
// over: the procedures sit below the document library and read no document. The facts taken
// from documents the program reads or makes: tests/document/file_dialog_facts_test.cpp.
commondialog_document doc(std::string mode, double year)
{
    commondialog_document d;
    d.fold_mode = std::move(mode);
    d.s_versie = year;
    return d;
}

// Takes the document by value and returns the changed copy, so the rows of the table do not affect
// each other. The pointer to member names the flag to set; value is false where a row needs a flag
// off, as for raw.
commondialog_document with(commondialog_document d, bool commondialog_document::*flag,
                           bool value = true)
{
    d.*flag = value;
    return d;
}

using namespace save_dialog_entries;

// For a BSTK document the year picks between rsx with zsx for 2010 and zsx with zsu for 2005. A
// sub-order has dsx in the place of rsx, and a tender form drops rsx. A read-only document loses
// bst and zpd, so only the exchange formats are left. A notice gets nsx in module BSTK, and in
// another module just bst and zpd.
INSTANTIATE_TEST_SUITE_P(
    table, document_kinds,
    ::testing::Values(
        kinds_row{"raw_2010", doc("BSTK", 2010), false, false, {bst, zpd, rsx, zsx}},
        kinds_row{"raw_2005", doc("BSTK", 2005), false, false, {bst, zpd, zsx, zsu}},
        kinds_row{"sub_order",
                  with(doc("BSTK", 2015), &commondialog_document::s_deelopdracht),
                  false,
                  false,
                  {bst, zpd, dsx, zsx}},
        kinds_row{"tender_form",
                  with(doc("BSTK", 2015), &commondialog_document::s_inschr),
                  false,
                  false,
                  {bst, zpd, zsx}},
        kinds_row{"calculation_only",
                  with(doc("BSTK", 2015), &commondialog_document::raw, false),
                  false,
                  false,
                  {bst, zpd, zsx}},
        kinds_row{"read_only",
                  with(doc("BSTK", 2015), &commondialog_document::isreadonly),
                  false,
                  false,
                  {rsx, zsx}},
        kinds_row{"debug_containers", doc("BSTK", 2010), true, false, {bst, oud, zpd, rsx, zsx}},
        kinds_row{"notice_2010",
                  with(doc("BSTK", 2010), &commondialog_document::notice),
                  false,
                  false,
                  {bst, zpd, nsx}},
        kinds_row{"notice_other_module",
                  with(doc("ADMI", 2010), &commondialog_document::notice),
                  false,
                  false,
                  {bst, zpd}},
        kinds_row{"other_module", doc("ADMI", 2010), false, false, {bst, zpd, zsx}},
        kinds_row{"other_module_sub_order_2005",
                  with(doc("CALC", 2005), &commondialog_document::s_deelopdracht),
                  false,
                  false,
                  {bst, zpd, dsx, zsu}},
        kinds_row{"other_module_read_only",
                  with(doc("CALC", 2010), &commondialog_document::isreadonly),
                  false,
                  false,
                  {zsx}},
        kinds_row{"xls_in_bestek", doc("BSTK", 2010), false, true, {bst, zpd, rsx, zsx, xls}},
        kinds_row{"xls_not_in_other_module", doc("ADMI", 2010), false, true, {bst, zpd, zsx}}),
    [](const auto& info) { return info.param.reason; });

TEST_F(dialog_fixture, code_2_offers_agresso_and_qem_only_under_their_switches)
{
    struct switch_row
    {
        bool isrvld, isqem;
        bool agresso, qem;
    };
    // Both switches off, then each one alone; both on together is what the table of save codes
    // runs with.
    for (const switch_row r :
         {switch_row{false, false, false, false}, switch_row{true, false, true, false},
          switch_row{false, true, false, true}}) {
        SCOPED_TRACE(std::to_string(r.isrvld) + std::to_string(r.isqem));
        // These entries belong to the calculation list, so that switch has to be on for any of
        // them to appear.
        context.iscalc = true;
        context.isrvld = r.isrvld;
        context.isqem = r.isqem;
        run(2, std::nullopt, "/d/x.bst");
        bool agresso = false, qem = false, bouwinfosys = false;
        for (const auto& f : asked().filters) {
            // Description and pattern are compared together, because Agresso shares *.TXT with
            // other entries.
            agresso |= f.first == "Agresso-bestand" && f.second == "*.TXT";
            qem |= f.first == "QEM-bestand" && f.second == "*.CSV";
            bouwinfosys |= f.first == "Bouwinfosys-bestand";
        }
        EXPECT_EQ(agresso, r.agresso);
        EXPECT_EQ(qem, r.qem);
        // Present in all three cases, which shows that the calculation list was built and that a
        // missing entry is due to its own switch.
        EXPECT_TRUE(bouwinfosys);
    }
}

// The KPD estimate and administration where they can be written, each in its module, and a
// typed ".gcb" or ".bab" kept only where it is listed. Where an entry comes from: the
// calculation module's list, our own entries for the writers reached by extension, the
// KPD writing road.
TEST_F(dialog_fixture, code_2_offers_the_kpd_targets_where_they_can_be_written)
{
    const std::vector<std::string> calc_entries = {
        bst, zpd, "ZSX-bestand (Zelfstandinge Inschrijvingsstaat)|*.zsx", xls, "D84-bestand|*.D84",
        "AccountView-bestand|*.TXT", "Bouwinfosys-bestand|*.TXT", "CUF-bestand|*.xml",
        // Our own entries: the list has none for these writers.
        "CUF-bestand, gegroepeerd|*.adm", "4PS-bestand|*.4ps", "CS-Project-bestand|*.csx"};
    const std::string gcb = "KPD GwwCalc-begroting (*.gcb)|*.gcb",
                      bab = "KPD GwwBesteksAdministratie (*.bab)|*.bab";
    // One document per row: its module, what can be written for it, and the name typed with the
    // first entry chosen.
    struct row
    {
        std::string why;
        std::string module;
        bool iscalc, kpd_gcb, kpd_bab;
        std::string extra; // the entry after the calculation module's, if any
        std::string typed, result;
    };
    // An extension that is not listed is replaced by that of the first entry: "/d/uit.gcb" becomes
    // "/d/uit.bst" when the estimate cannot be written. The last row has kpd_bab on in module
    // CALC, so it is the module that keeps the administration out there.
    const row rows[] = {
        {"the estimate where it can be written", "CALC", true, true, false, gcb, "/d/uit.gcb",
         "/d/uit.gcb"},
        {"no estimate without the writing road", "CALC", true, false, true, "", "/d/uit.gcb",
         "/d/uit.bst"},
        {"the administration where it can be written", "ADMI", true, false, true, bab,
         "/d/uit.bab", "/d/uit.bab"},
        {"no administration without the writing road", "ADMI", true, false, false, "",
         "/d/uit.bab", "/d/uit.bst"},
        {"no administration in another module", "CALC", true, false, true, "", "/d/uit.BAB",
         "/d/uit.bst"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        context.iscalc = r.iscalc;
        // A new document for each row, so no flag is carried over from the row before.
        context.document = doc(r.module, 2010);
        context.document.kpd_gcb = r.kpd_gcb;
        context.document.kpd_bab = r.kpd_bab;
        EXPECT_EQ(run(2, file_choice{r.typed, 1}, "/d/x.bst"), r.result);
        std::vector<std::string> got;
        for (const auto& f : asked().filters)
            got.push_back(f.first + "|" + f.second);
        // The extra entry comes last, so the numbers of the entries before it stay the same.
        std::vector<std::string> expected = calc_entries;
        if (!r.extra.empty()) expected.push_back(r.extra);
        EXPECT_EQ(got, expected);
    }
}

// As long as the name chosen is that of the original, a message is shown and the dialog opens
// again.
TEST_F(dialog_fixture, code_2_refuses_the_original_of_a_previous_version_document)
{
    context.document = with(doc("BSTK", 2005), &commondialog_document::uitversie7);
    // Queued in the order in which they are asked for: a dialog, the message about the refused
    // name, the next dialog, and so on.
    prompter.answer_file(file_choice{"/w/brug.bst", 1});
    prompter.answer(ui::button::ok);
    prompter.answer_file(file_choice{"/w/BRUG.bst", 1});
    prompter.answer(ui::button::ok);
    prompter.answer_file(file_choice{"/w/brug-kopie.bst", 1});
    EXPECT_EQ(commondialog(2, "/w/brug.bst", context), "/w/brug-kopie.bst")
        << "the same name in other letters is the same file";
    ASSERT_EQ(prompter.file_requests.size(), 3u);
    // The dialog that opens again does not suggest the original's name either, though it would be
    // refused.
    EXPECT_EQ(prompter.file_requests[2].name, "");
    EXPECT_EQ(prompter.file_requests[0].name, "") << "no suggested name";
    EXPECT_EQ(prompter.file_requests[0].folder, "/w");
    ASSERT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(prompter.questions[0].title, "Bestek opslaan");
    EXPECT_EQ(prompter.questions[0].code, 64);
    EXPECT_EQ(prompter.questions[0].text,
              "Het originele bestek moet behouden worden. Het bestek moet onder een andere "
              "naam weggeschreven worden.\nVoer een andere bestandsnaam in.");
    EXPECT_EQ(prompter.answers_left(), 0u);

    // A cancel after a refusal ends the repetition and gives an empty name.
    prompter.answer_file(file_choice{"/w/brug.bst", 1});
    prompter.answer(ui::button::ok);
    prompter.answer_file(std::nullopt);
    EXPECT_EQ(commondialog(2, "/w/brug.bst", context), "") << "then cancelled";

    // A name that differs from the original is taken at once, without a message.
    EXPECT_EQ(run(2, file_choice{"/w/brug2.bst", 1}, "/w/brug.bst"), "/w/brug2.bst");
    // uitversie7 is still set, so the year alone lifts the refusal.
    context.document.s_versie = 2010; // as the window hands it over (see `doc`)
    EXPECT_EQ(run(2, file_choice{"/w/brug.bst", 1}, "/w/brug.bst"), "/w/brug.bst")
        << "a 2010 catalogue may be overwritten";
}

// A name the program changes after the dialog is asked about as the dialog asks about its
// own: "Nee" opens the dialog again, "Ja" takes the name; a name left as returned, or one
// no file has, asks nothing more.
TEST_F(dialog_fixture, a_changed_name_over_an_existing_file_asks_before_it_is_taken)
{
    // Real files are needed here, since the question depends on what is on disk.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string d = dir.path().toStdString();
    for (const char* name : {"/andere.bst", "/verslag.pdf", "/bestaand.gcb"})
        std::ofstream(d + name) << "x";
    struct row
    {
        const char* reason;
        int actie;
        std::string typed;
        // Answers to the question about replacing, not to the file dialog.
        std::vector<ui::button> answers; // to the questions, in turn
        std::string result;
        std::string asked_for; // the name in the question; empty: none asked
        std::string title;
    };
    // The name typed, andere.gcb, does not exist, but with entry 1 it is corrected to andere.bst,
    // which does, and that name is asked about. Typing andere.bst directly asks nothing, because
    // nothing was changed after the dialog. nieuw.gcb becomes nieuw.bst, which no file has, so it
    // is taken without a question.
    const std::vector<row> rows = {
        {"declined_then_cancelled",
         2,
         d + "/andere.gcb",
         {ui::button::no},
         "",
         "andere.bst",
         "Bestek opslaan als"},
        {"replaced",
         2,
         d + "/andere.gcb",
         {ui::button::yes},
         d + "/andere.bst",
         "andere.bst",
         "Bestek opslaan als"},
        {"report_declined",
         12,
         d + "/verslag.doc",
         {ui::button::no},
         "",
         "verslag.pdf",
         "Afdruk opslaan als pdf-bestand"},
        {"no_such_file", 2, d + "/nieuw.gcb", {}, d + "/nieuw.bst", "", ""},
        {"unchanged_name_the_dialog_asked_for",
         2,
         d + "/andere.bst",
         {},
         d + "/andere.bst",
         "",
         ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.reason);
        // A prompter for each row, in force until the end of the loop body, so that the counts of
        // questions and requests start from zero.
        ui::scripted_prompter p;
        ui::scoped_prompter s{p};
        p.answer_file(file_choice{r.typed, 1});
        for (ui::button b : r.answers)
            p.answer(b);
        // After No the dialog opens once more; the cancel queued here is what ends the call.
        if (r.result.empty()) p.answer_file(std::nullopt);
        EXPECT_EQ(commondialog(r.actie, "", context), r.result);
        EXPECT_EQ(p.answers_left(), 0u);
        if (r.asked_for.empty()) {
            EXPECT_TRUE(p.questions.empty());
            continue;
        }
        ASSERT_EQ(p.questions.size(), 1u);
        EXPECT_EQ(p.questions[0].text, r.asked_for + " bestaat al.\nWilt u het vervangen?");
        EXPECT_EQ(p.questions[0].title, r.title);
        // Replacing takes a deliberate choice, as No is the default.
        EXPECT_EQ(p.questions[0].default_button, ui::button::no);
        if (r.result.empty()) {
            ASSERT_EQ(p.file_requests.size(), 2u) << "the dialog opens again";
            // The dialog suggests the name as it was typed, such as andere.gcb, and not the
            // corrected one.
            EXPECT_EQ(p.file_requests[1].name, r.typed);
        }
    }
    // Even after Yes the file keeps its content: commondialog returns a name and leaves the
    // writing to its caller.
    std::ifstream in(d + "/andere.bst");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "x") << "nothing written";
}

TEST_F(dialog_fixture, a_code_outside_the_tables_asks_nothing)
{
    // The numbers lie below, between and above the codes in use. commondialog is called directly,
    // because run would queue a file answer that no dialog takes.
    for (int actie : {0, 21, 22, 23, 24, 27, 99})
        EXPECT_EQ(commondialog(actie, "", context), "");
    EXPECT_TRUE(prompter.file_requests.empty());
}

} // namespace
} // namespace tarnok
