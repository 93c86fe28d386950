/*
 * Checks how the library table bibdata.dbf is rebuilt from the documents entered as library
 * sources, both by calling the update directly and through the buttons of the settings page. The
 * fixture makes a data folder with the index table and two documents, one a plain file and one
 * packed in a container. Tests enter documents, run the update and read the table back in a fixed
 * order. They also check what must stay untouched: the documents, their folder, the temporary
 * folder and, when an update fails, the previous library.
 */
#include "dialog_fixture.h"

#include "../../app/program/catalogue_items.h"
#include "../../calc/written_document.h"

#include "app/datafolder/library_list.h"
#include "app/settingsdialog/pages.h"
#include "content/bestek_content.h"
#include "document/admi_check.h"
#include "document/container.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/library_update.h"
#include "platform/base/runtime_error.h"
#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QPushButton>
#include <QTableWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using settingsdialog_test::dialog_test;
using tarnok::library_context;

// Binary mode keeps the content untranslated, so two results are equal only when the files are. A
// file that cannot be opened gives an empty string.
std::string bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Names only, without going into subfolders. A set makes the comparison independent of the order
// in which the folder is read.
std::set<std::string> listing(const fs::path& folder)
{
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.insert(e.path().filename().string());
    return out;
}

// The amounts are compared exactly, which works because the expected ones are whole numbers.
// PrintTo makes a failed comparison readable.
struct lib_row
{
    long id;
    std::string post, tekst, deficode;
    double bedrag;
    bool onderbouw;
    bool operator==(const lib_row&) const = default;
    friend void PrintTo(const lib_row& r, std::ostream* os)
    {
        *os << r.id << "|" << r.post << "|" << r.tekst << "|" << r.deficode << "|" << r.bedrag
            << "|" << r.onderbouw;
    }
};

class library_test : public dialog_test
{
protected:
    void SetUp() override
    {
        dialog_test::SetUp();
        // Undone in TearDown by installing an empty function.
        tarnok::install_library_update(tarnok::update_library);
        ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
        data_ = root_ / "data";
        docs_ = root_ / "docs";
        fs::create_directories(data_);
        fs::create_directories(docs_);
        // The stem is compared and not the whole name, so files called index come along whatever
        // their extension.
        for (const auto& f : fs::directory_iterator(SAMPLE_DATA_DIR))
            if (f.path().stem() == "index") fs::copy_file(f.path(), data_ / f.path().filename());
        // The page works from this setting while context() passes data_ itself; they must be the
        // same folder for library() to read what the page rebuilt.
        app_->global->datadirectory = data_.string();
        // A catalogue item with its default deficodes, priced, with a build-up line; a free
        // item with a fill-in in its text, priced; one without an amount; a tail item.
        write_document(
            docs_ / "plain.bst",
            {{{"030120", "711010"}, {}},
             {{"030130", "220199"}, "Grond {ontgraven}"},
             {{"030140", "220199"}, "Zonder bedrag"},
             {{"910010", "220199"}, "Staart"}},
            {{"030120", 4, 0, "T100"}, {"030120", 10, 15}, {"030130", 5, 15}, {"910010", 1, 5}});
        // The second document is first made loose in the temporary folder, under a stem shared by
        // its files, and then packed.
        const fs::path stem = tarnok::new_working_stem(files::temp_folder());
        write_document(stem.string() + ".bst", {{{"040100", "220199"}, "Bestrating"}},
                       {{"040100", 4, 5}});
        // An administered document: its companion, as the administration makes it, goes
        // into the container as well.
        {
            // The session has its own block and closes its tables before the files are packed.
            xbase::session window;
            tarnok::fixed_document_host host;
            host.alias = "_CONT";
            host.temporary = stem.string();
            window.open(stem.string() + ".bst", host.alias);
            tarnok::document_settings settings;
            settings.data_folder = data_;
            tarnok::createadmitable(window, host, settings);
            window.close_all();
        }
        // A failure here ends SetUp, and the test body is then not run.
        ASSERT_TRUE(tarnok::zipfll().inpakken(stem.string(), (docs_ / "cont").string()));
        // The loose files go once they are packed, which leaves the container as the one copy of
        // this document.
        for (const fs::path& f : tarnok::working_set_files(stem.string()))
            fs::remove(f);
    }
    void TearDown() override
    {
        ::unsetenv("XDG_CACHE_HOME");
        tarnok::install_library_update({});
        dialog_test::TearDown();
    }

    std::vector<lib_row> library()
    {
        std::vector<lib_row> out;
        auto t = xbase::table::open(data_ / "bibdata.dbf");
        // The expected rows depend on this order; without it they would come in the order they
        // were written.
        t->set_order("hoofdcode");
        // Character fields are padded with blanks to their width, so post and tekst are trimmed.
        // deficode is left as read, since its six characters are compared in full.
        for (t->go_top(); !t->eof(); t->skip())
            out.push_back({static_cast<long>(t->get("id").as_number()),
                           text::rtrim(t->get("post").as_string()),
                           text::rtrim(t->get("tekst").as_string()),
                           t->get("deficode").as_string(), t->get("bedrag").as_number(),
                           t->get("onderbouw").as_logical()});
        return out;
    }
    // Without an argument the status function is empty.
    library_context context(std::function<void(const std::string&)> status = {})
    {
        return {data_, files::temp_folder(), std::move(status)};
    }

    fs::path data_, docs_;
};

TEST_F(library_test, the_update_takes_the_priced_items_and_leaves_the_documents_alone)
{
    tarnok::add_library_entry(data_, (docs_ / "plain.bst").string());
    tarnok::add_library_entry(data_, (docs_ / "cont.bst").string());
    tarnok::add_library_entry(data_, (docs_ / "gone.bst").string());
    // Taken after the entries are made and before the update, so that a difference can come from
    // the update alone.
    const auto before = listing(docs_), temp_before = listing(files::temp_folder());
    const std::string plain = bytes(docs_ / "plain.bst"), cont = bytes(docs_ / "cont.bst");
    std::vector<std::string> statuses;

    const auto removed =
        tarnok::update_library(context([&](const std::string& s) { statuses.push_back(s); }));

    // In main-code order: the free items first. The fill-in's braces become blanks, the
    // catalogue item's default deficodes (contents 01 at positions 10 and 20) its code;
    // the item without an amount and the tail item stay out.
    EXPECT_EQ(library(), (std::vector<lib_row>{
                             {1, "030130", "Grond  ontgraven", "000000", 75, false},
                             {2, "040100", "Bestrating", "000000", 20, false},
                             {1, "030120", "Ontgraven van proefgrond", "110000", 150, true}}));
    // The entry for gone.bst is dropped with a message and does not stop the update: the other two
    // still deliver their rows. Their ids, 1 for plain.bst and 2 for cont.bst, follow the order of
    // entry.
    EXPECT_EQ(removed, std::vector<std::string>{"Bestek " + (docs_ / "gone.bst").string() +
                                                " niet gevonden. Verwijzing naar bibliotheek "
                                                "verwijderd"});
    ASSERT_EQ(tarnok::library_entries(data_).size(), 2u);
    EXPECT_EQ(listing(docs_), before) << "nothing written beside the documents";
    EXPECT_EQ(listing(files::temp_folder()), temp_before) << "the documents' copies are gone";
    EXPECT_EQ(bytes(docs_ / "plain.bst"), plain);
    EXPECT_EQ(bytes(docs_ / "cont.bst"), cont);
    // The first status names the first document entered, and the last one is an empty text.
    EXPECT_EQ(statuses.front(), "Bijwerken " + (docs_ / "plain.bst").string());
    EXPECT_EQ(statuses.back(), "");
}

TEST_F(library_test, a_failed_update_keeps_the_previous_library)
{
    tarnok::add_library_entry(data_, (docs_ / "cont.bst").string());
    // A successful update first, so that there is a library to lose: the single priced item of
    // cont.bst.
    tarnok::update_library(context());
    const auto good = library();
    ASSERT_EQ(good.size(), 1u);
    tarnok::add_library_entry(data_, (docs_ / "plain.bst").string());
    EXPECT_THROW(tarnok::update_library(context([](const std::string& s) {
                     // Throwing from the status function makes the update fail when it reports
                     // plain.bst, with the work under way.
                     if (s.find("plain") != std::string::npos)
                         throw tarnok::runtime_error(1, "schijf vol");
                 })),
                 tarnok::runtime_error);
    EXPECT_EQ(library(), good);
    // The name is looked up without regard to letter case, so a leftover in capitals would be
    // found too.
    EXPECT_FALSE(files::exists_nocase(data_ / "bibdata_nieuw.dbf"));
}

TEST(library_deficode, positions_take_one_or_two_characters)
{
    // The first digit of a position is the place in the six-character code, and a leading zero in
    // the content falls away. So 03 at 20 puts 3 in the second place and 12 at 40 puts 1 and 2 in
    // the fourth and fifth: 030120. Positions 00, CC and 70 lie outside the code and change
    // nothing.
    struct row
    {
        std::vector<std::pair<std::string, std::string>> positions;
        const char* expected;
    } rows[] = {
        {{{"20", "03"}, {"40", "12"}}, "030120"},
        {{{"10", "09"}, {"30", "10"}}, "901000"},
        {{{"60", "45"}}, "000004"}, // only the first character fits
        {{{"00", "12"}, {"CC", "12"}, {"70", "12"}}, "000000"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(tarnok::library_deficode(r.positions), r.expected) << r.expected;
}

TEST_F(library_test, a_new_entry_whose_file_dialog_is_cancelled_is_gone_after_the_update)
{
    tarnok::add_library_entry(data_, (docs_ / "cont.bst").string());
    std::vector<std::unique_ptr<tarnok::settings_page>> v;
    v.push_back(tarnok::make_bibliotheek_page());
    open(std::move(v));
    auto* list = dialog_->findChild<QTableWidget*>("grdBibliotheek");
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 1)->text(), "cont");
    // No file chosen: the new entry keeps the name Nieuw, the update finds no such document and
    // removes the entry, and the queued OK answers the message about it.
    prompter_.answer_file(std::nullopt);
    prompter_.answer(ui::button::ok);
    dialog_->findChild<QPushButton*>("cmdBibNieuw")->click();
    EXPECT_EQ(list->rowCount(), 1);
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text,
              "Bestek Nieuw niet gevonden. Verwijzing naar bibliotheek verwijderd");
    EXPECT_EQ(library().size(), 1u);

    // No to the question still rebuilds the data.
    fs::remove(data_ / "bibdata.dbf");
    // A row has to be current for the delete button to have an entry to ask about.
    list->setCurrentCell(0, 0);
    prompter_.answer(ui::button::no);
    dialog_->findChild<QPushButton*>("cmdBibWissen")->click();
    EXPECT_EQ(list->rowCount(), 1);
    // bibdata.dbf was removed above, so reading a row from it proves that the update ran although
    // the entry was kept.
    EXPECT_EQ(library().size(), 1u);
}

} // namespace
