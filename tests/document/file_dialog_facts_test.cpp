// The file dialog's document codes on documents as the program reads or makes them: the
// facts the window hands the dialog are taken from the document it opened and started.
#include "document/dialog_document.h"

#include "../content/received_bestek.h"
#include "../grid/exchange_document.h"
#include "../save_dialog_entries.h"
#include "document/open_document.h"
#include "open_save_fixture.h"

#include <functional>

namespace {

using namespace doc_test;

class file_dialog_facts : public open_save
{
public:
    // The document `made` in a scratch folder, packed as docs/Weg.bst, opened and started
    // in `w`.
    void start_on(window_double& w, const std::function<fs::path(const QTemporaryDir&)>& made)
    {
        QTemporaryDir scratch;
        fs::path table = made(scratch);
        tarnok::zipfll zip;
        EXPECT_TRUE(zip.inpakken(table.replace_extension().string(), (docs / "Weg").string()));
        ASSERT_TRUE(tarnok::openbestek(w, "Weg"));
        start(w);
    }
    // The descriptions and patterns the dialog of `code` offers with the window's facts.
    std::vector<std::string> offered(int code, window_double& w)
    {
        tarnok::commondialog_context c;
        c.bestekdirectory = docs.string();
        c.document = tarnok::commondialog_document_of(&w.window_locals(), &w.s.get(w.alias),
                                                      w.uitversie7());
        prompts.answer_file(std::nullopt);
        tarnok::commondialog(code, (docs / "Weg.bst").string(), c);
        std::vector<std::string> out;
        for (const auto& [description, patterns] : prompts.file_requests.back().filters)
            out.push_back(description + "|" + patterns);
        return out;
    }
};

// The client's file that `received` reads in at "nieuw.bst" in `dir`, started.
fs::path received_in(const QTemporaryDir& dir,
                     const std::function<void(const fs::path&)>& received)
{
    const fs::path file = fs::path(dir.path().toStdString()) / "nieuw.bst";
    received(file);
    return file;
}

TEST_F(file_dialog_facts, save_as_and_the_notice_import_follow_the_document_read)
{
    using namespace save_dialog_entries;
    const std::string nsu_import = "Bestekken (*.bst)|*.BST;*.NSU",
                      nsx_import = "Bestekken (*.bst)|*.BST;*.NSX";
    struct fact_case
    {
        const char* reason;
        std::function<fs::path(const QTemporaryDir&)> made;
        int year;
        std::vector<std::string> save_as;
        std::string notice_import; // the first entry of code 6
    };
    const std::vector<fact_case> cases{
        {"a client's 2005 bestek: no RAW 2010 exchange file, the older tender file",
         [](const QTemporaryDir& d) { return read_raw_text_document(d, bestek_2005_records()); },
         2005,
         {bst, zpd, zsx, zsu},
         nsu_import},
        {"a client's 2010 bestek",
         [](const QTemporaryDir& d) { return received_in(d, received_2010_bestek); },
         2010,
         {bst, zpd, rsx, zsx},
         nsx_import},
        {"a client's notice: its own kinds and the notice's exchange file",
         [](const QTemporaryDir& d) {
             return received_in(
                 d, [](const fs::path& file) { received_as(file, closed_notice_file(), "nsx"); });
         },
         2015,
         {bst, zpd, nsx},
         nsx_import},
        {"a client's call-off order: the call-off's exchange file",
         [](const QTemporaryDir& d) {
             return read_exchange_document(d, call_off_order_file(), "rsx");
         },
         2015,
         {bst, zpd, dsx, zsx},
         nsx_import},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        window_double w = window();
        start_on(w, c.made);
        ASSERT_EQ(w.window_locals().s_versie, c.year);
        EXPECT_EQ(offered(2, w), c.save_as);
        EXPECT_EQ(offered(6, w).front(), c.notice_import);
        w.s.close_all();
        fs::remove(docs / "Weg.bst");
    }
}

} // namespace
