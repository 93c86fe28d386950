// Titles a real document window takes from the general bestek file of the data folder, with
// the current folder the program's temp folder, as the program's start leaves it.

#include "../grid/exchange_document.h"
#include "command_window_fixture.h"

#include "content/forms/frmnieuwebepaling.h"
#include "document/container.h"
#include "document/row_plain_text.h"
#include "platform/files/folders.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

// The publisher's general bestek of the 2010 catalogue as a RAW text file: standard
// paragraphs of parts 10, 11 and 21, and chapter 22 of the provisions with paragraph 2201.
std::vector<std::string> general_bestek_records()
{
    // The header by its columns: 7 format version, 13 catalogue release, 19 kind "B"
    // (bestek), 20 variation "0", 21 open items "N", 22 "B", 23 number, 62 release, 68 date,
    // 76 licence, 80 currency.
    std::vector<std::string> records = {raw_text_record({{1, "001001031300201012B0NB"},
                                                         {23, text::padr("ABB-2010-12", 37)},
                                                         {62, "201012202601040077EUR"}})};
    // A paragraph: its title (line 000) and a line of text, each ended at column 80.
    const std::tuple<const char*, const char*, const char*> paragraphs[] = {
        {"10", "01", "Begripsomschrijvingen"},
        {"11", "01", "Aanbesteding"},
        {"21", "01", "Omschrijving van het werk"},
        {"21", "02", "Ligging van het werk"},
    };
    for (const auto& [part, number, title] : paragraphs)
        for (const auto& [line, words] :
             {std::pair{"000", std::string(title)}, std::pair{"001", std::string("Tekst.")}})
            records.push_back(raw_text_record({{1, std::string(part) + number + "000000"},
                                               {11, line},
                                               {15, words},
                                               {80, "1"},
                                               {81, "201012"}}));
    // A provision's title row (line 00), its text ended at column 73.
    for (const auto& [key, title] :
         {std::pair{"22000000", "Grondwerk"}, std::pair{"22010000", "Ontgraven"}})
        records.push_back(raw_text_record(
            {{1, std::string("30") + key}, {11, "00"}, {14, title}, {73, "1"}, {75, "201012"}}));
    records.push_back("500000000000B");
    return records;
}

class general_bestek_titles_test : public command_window_test
{
protected:
    void SetUp() override
    {
        command_window_test::SetUp();
        // The sample's own general bestek file would be found before the one each case
        // places.
        data_ = own_data_folder("stam");
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            fs::remove(fs::path(data_ / "abb-2010-12").replace_extension(ext));
        std::error_code e;
        kept_ = fs::current_path(e);
        fs::current_path(files::temp_folder());
    }
    void TearDown() override
    {
        fs::current_path(kept_);
        files::set_data_folder(SAMPLE_DATA_DIR);
        command_window_test::TearDown();
    }

    // The publisher's general bestek file placed in `folder`: its table holds a printed
    // line a row in `tekst`, as the reader writes it before a document's lines are joined
    // into rich text; or the same file read in by this program as it reads a document, its
    // texts in `tekstrtf` only (a user may keep a general bestek file so).
    static void
    general_bestek_in(const fs::path& folder,
                      tarnok::raw::rsu_layout layout = tarnok::raw::rsu_layout::printed_lines)
    {
        read_raw_text_document_as(folder / "abb-2010-12.bst", general_bestek_records(), layout);
    }

    // The plain text of the title row (line 0, not the layout row) of `part` and `key`; a
    // title from the general file keeps its printed line's paragraph end, which is cut.
    std::string title_of(tarnok::frmbestek& w, const std::string& part, const std::string& key)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == part &&
                text::rtrim(t.get("indicatief").as_string()) == key &&
                t.get("regelnr").as_number() == 0 &&
                text::rtrim(t.get("opmaakcode").as_string()) != "L") {
                std::string title = tarnok::document::row_plain_text(t);
                if (title.ends_with('\r')) title.pop_back();
                return title;
            }
        return "(none)";
    }

    // The article `number` added by number through "Nieuwe bepaling", as a user types it.
    void add_article(const char* number)
    {
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* d = dynamic_cast<tarnok::frmnieuwebepaling*>(QApplication::activeModalWidget());
            if (!d) return;
            d->opgbepaling[3]->setChecked(true); // "Artikel - 6 cijfers"
            d->txtnummer->setText(number);
            d->cmdok->click();
        });
        answer.start(20);
        run("gcStatehandler.execute2('bestek.addbepaling')");
        answer.stop();
    }

    fs::path data_, kept_;
};

TEST_F(general_bestek_titles_test, a_provision_added_by_number_gets_its_chapter_and_paragraph)
{
    // The search path's folders: the data folder, and the documents folder after it, where
    // the type record of a saved document finds the file too.
    for (const fs::path& folder : {data_, docs_}) {
        SCOPED_TRACE(folder.filename().string());
        general_bestek_in(folder);
        tarnok::frmbestek& w = open();
        add_article("220101");
        EXPECT_EQ(title_of(w, "30", "22010100"), "");
        EXPECT_EQ(title_of(w, "30", "22  0000"), "Grondwerk");
        EXPECT_EQ(title_of(w, "30", "22010000"), "Ontgraven");
        w.set_ischanged(false);
        ASSERT_TRUE(w.close());
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            fs::remove(fs::path(folder / "abb-2010-12").replace_extension(ext));
    }
}

TEST_F(general_bestek_titles_test, a_standard_paragraph_gets_its_title)
{
    struct paragraph_case
    {
        const char* why;
        const char* part;
        const char* key; // the new paragraph's title row
        const char* title;
    };
    const paragraph_case cases[] = {
        {"the first paragraph of part 10", "10", "01000000", "Begripsomschrijvingen"},
        {"the first paragraph of part 11", "11", "01000000", "Aanbesteding"},
        {"part 21 after the document's own paragraph 01", "21", "02000000",
         "Ligging van het werk"},
    };
    for (const auto layout :
         {tarnok::raw::rsu_layout::printed_lines, tarnok::raw::rsu_layout::rich_text}) {
        const bool rich = layout == tarnok::raw::rsu_layout::rich_text;
        SCOPED_TRACE(rich ? "read in by this program" : "the publisher's printed lines");
        general_bestek_in(data_, layout);
        {
            xbase::session s;
            xbase::table& abb = s.open(data_ / "abb-2010-12.bst", "abb");
            ASSERT_TRUE(tarnok::document::seek_row(abb, "1001000000"));
            EXPECT_EQ(text::alltrim(abb.get("tekst").as_string()).empty(), rich);
        }
        tarnok::frmbestek& w = open();
        for (const paragraph_case& c : cases) {
            SCOPED_TRACE(c.why);
            run(tarnok::window_command("bestek.insertparagraaf('" + std::string(c.part) + "')")
                    .c_str());
            // The reader writes a paragraph's title in capitals.
            EXPECT_EQ(title_of(w, c.part, c.key), rich ? text::upper(c.title) : c.title);
        }
        w.set_ischanged(false);
        ASSERT_TRUE(w.close());
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            fs::remove(fs::path(data_ / "abb-2010-12").replace_extension(ext));
    }
}

// A general bestek file saved by "Opslaan als" is a container, which the title lookups do not
// read: it counts as absent, as it does for the type record of a save, so a paragraph and a
// provision go in with the titles they get without a file.
TEST_F(general_bestek_titles_test, a_container_as_the_general_bestek_file_gives_no_titles)
{
    const fs::path work = docs_ / "werkset";
    fs::create_directories(work);
    general_bestek_in(work, tarnok::raw::rsu_layout::rich_text);
    ASSERT_TRUE(tarnok::zipfll().inpakken((work / "abb-2010-12").string(),
                                          (data_ / "abb-2010-12").string()));
    ASSERT_TRUE(fs::exists(data_ / "abb-2010-12.bst"));
    tarnok::frmbestek& w = open();
    EXPECT_NO_THROW(run(tarnok::window_command("bestek.insertparagraaf('10')").c_str()));
    EXPECT_EQ(title_of(w, "10", "01000000"), "");
    add_article("220101");
    EXPECT_EQ(title_of(w, "30", "22  0000"), "NIEUW HOOFDSTUK");
    EXPECT_EQ(title_of(w, "30", "22010000"), "NIEUWE PARAGRAAF");
    w.set_ischanged(false);
    ASSERT_TRUE(w.close());
}

} // namespace
