// Matching items with reference documents and work packages, offscreen, with the real
// engine over a document; the reference documents written through the program's writers,
// the library built by its own list and update, elements entered as the element window
// enters them.

#include "tests/app/qt_app.h"
#include "tests/calc/calc_fixture.h"
#include "tests/calc/recording_window.h"

#include "app/datafolder/library_list.h"
#include "app/datafolder/master_layouts.h"
#include "calc/dialogs/frmmatch.h"
#include "document/container.h"
#include "document/library_update.h"
#include "imports/set_writer.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <set>

namespace {

using namespace calc_test;

class recording_host : public tarnok::match_host
{
public:
    void checkkopiebuffer(const std::string& source, int year) override
    {
        calls.push_back("checkkopiebuffer " + source + " " + std::to_string(year));
    }
    bool paste() override
    {
        calls.push_back("paste");
        return true;
    }
    void show_current() override { ++shown; }
    std::vector<std::string> calls;
    int shown = 0;
};

std::vector<std::string> row_texts(const QTreeWidget* l, int from = 0)
{
    std::vector<std::string> out;
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        std::string line;
        for (int c = from; c < l->columnCount(); ++c)
            line += (c > from ? "|" : "") + l->topLevelItem(i)->text(c).toStdString();
        out.push_back(line);
    }
    return out;
}

class frmmatch_test : public calc_fixture
{
protected:
    void SetUp() override
    {
        test_application();
        calc_fixture::SetUp();
        make_engine(&window);
        // The sample library is not this test's.
        for (const auto& e : fs::directory_iterator(data_))
            if (text::lower(e.path().stem().string()) == "bibdata" ||
                text::lower(e.path().stem().string()) == "bibnamen")
                fs::remove(e.path());
        library_ = data_ / "bibliotheek";
        fs::create_directories(library_);
        fs::create_directories(data_ / "temp");
    }
    void TearDown() override
    {
        dialog_.reset();
        calc_fixture::TearDown();
    }

    // An item inserted from the catalogue with its main code and the deficodes chosen
    // (position code, content; none when empty).
    void item(const std::string& number, const std::string& main, double quantity,
              std::vector<std::pair<std::string, std::string>> defi = {})
    {
        catalogue_code = text::len(main) == 6 ? main : "711010";
        deficodes().clear();
        for (const auto& [pos, content] : defi)
            deficodes() += pos + content;
        // Hand-made: a main code of another length, which no catalogue row has.
        add_item(number, quantity, text::len(main) == 6 ? fields{} : fields{{"hoofdcode", main}});
    }
    // The head row of item `number` current, where the dialog opens.
    void at_item(const std::string& number)
    {
        xbase::table& t = at(1);
        ASSERT_TRUE(tarnok::document::seek_row(t, "23" + number + "00")) << number;
    }
    // A priced item of a reference document: its number, main code, deficodes chosen and the
    // tariffs of its build-up lines.
    struct priced_item
    {
        std::string post, main;
        std::vector<std::pair<std::string, std::string>> defi;
        std::vector<std::string> lines;
    };
    // A reference document written as the program writes one: each item inserted from the
    // catalogue with quantity 10, each line a tariff dropped on it with quantity 2 and norm
    // 0.5, entered first in the element window at 12.50 an hour.
    fs::path reference(const std::string& stem, const std::vector<priced_item>& items)
    {
        for (const priced_item& i : items)
            for (const std::string& l : i.lines)
                if (!entered_.count(l)) {
                    add_element(l, 12.5, 12.5);
                    entered_.insert(l);
                }
        const fs::path file = library_ / (stem + ".bst");
        write_other_document(file, [&] {
            for (const priced_item& i : items) {
                item(i.post, i.main, 10, i.defi);
                for (const std::string& l : i.lines)
                    add_line(i.post, l, 2, {{"prod_norm", "0.5"}});
            }
            // The items' prices taken from their build-up, as after the lines' drops.
            calc().inschrijfprijzenrefresh({}, {}, true, {}, false);
        });
        return file;
    }
    // The library's list as its settings page adds the documents under their ids, a
    // removed document's entry taking each id below one that is skipped, then built by its
    // update (which drops those entries).
    void library(const std::vector<std::pair<long, fs::path>>& entries)
    {
        tarnok::create_master_table(data_, "bibnamen");
        long next = 1;
        for (const auto& [id, file] : entries) {
            for (; next < id; ++next)
                tarnok::add_library_entry(data_, (library_ / "verwijderd.bst").string());
            ASSERT_EQ(tarnok::add_library_entry(data_, file.string()).id, id);
            ++next;
        }
        tarnok::update_library({data_, data_ / "temp", {}});
    }
    // An element entered in the element window: its description, unit m3 (none for a
    // heading), its quantity and net price as typed.
    void element(const std::string& number, const std::string& level, double set = 0,
                 double kop = 0, double quantity = 0, double price = 0)
    {
        using details_entry::typed;
        std::vector<std::pair<std::string, std::string>> f{{"kop", typed(kop)},
                                                           {"opmerking", "element\r\n" + number}};
        if (kop == 0) f.emplace_back("eenheid_c", "m3");
        if (quantity != 0) f.emplace_back("hoeveelhd", typed(quantity));
        if (price != 0) f.emplace_back("bedrag", typed(price));
        ASSERT_NE(details_entry::enter_element(s_, {set, level, number, f}), 0) << number;
    }
    // A build-up row of work package `package` (level 01, quantity 2) as its build-up page adds
    // it, the production typed when given; a quantity without production as the package
    // importers write a component whose file gives it no production (the page would derive
    // one).
    void component(const std::string& package, const std::string& part, double productie,
                   double quantity)
    {
        xbase::table& pm = s_.get("pm");
        if (productie == 0 && quantity != 0) {
            const tarnok::import_env env{s_, *data_lookup_, data_, data_ / "temp"};
            tarnok::set_writer writer(env, 0);
            tarnok::link_row row;
            row.composite = package;
            row.component = part;
            row.hoeveelhd = quantity;
            row.prod_kader = 1;
            writer.link(row);
            ASSERT_EQ(writer.skipped, 0) << part;
            return;
        }
        tarnok::add_build_up_row(pm, {0, "01", package}, {0, "00", part}, "");
        ASSERT_TRUE(tarnok::edit_build_up(pm, 2, tarnok::build_up_cell::frame, "1").accepted);
        if (productie != 0) {
            ASSERT_TRUE(tarnok::edit_build_up(pm, 2, tarnok::build_up_cell::production,
                                              details_entry::typed(productie))
                            .accepted);
        }
    }
    tarnok::frmmatch& open_dialog(bool containers = false)
    {
        tarnok::match_settings m;
        m.data_folder = data_;
        m.temp_folder = data_ / "temp";
        m.zip = containers;
        auto candidates = std::make_unique<tarnok::match_candidates>(s_, host_.alias, calc(),
                                                                     *data_lookup_, host, m);
        dialog_ = std::make_unique<tarnok::frmmatch>(std::move(candidates), false, Qt::blue,
                                                     Qt::darkBlue);
        return *dialog_;
    }

    recording_window window;
    recording_host host;
    fs::path library_;
    std::set<std::string> entered_;
    std::unique_ptr<tarnok::frmmatch> dialog_;
};

TEST_F(frmmatch_test, the_deficode_writes_each_content_without_zeros_at_its_position)
{
    const struct
    {
        const char *pos, *content, *deficode;
    } cases[] = {
        {"31", "10", "001000"}, // 10 writes its 1, the template keeps the 0 after it
        {"11", "05", "500000"},
        {"21", "12", "012000"}, // two digits take two positions
        {"41", "00", "000000"}, // nothing left to write
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarnok::match_deficode({{c.pos, c.content}}), c.deficode) << c.pos;
    EXPECT_EQ(tarnok::match_deficode({{"11", "05"}, {"31", "10"}, {"51", "12"}}), "501012");
}

// The library offers the items with the shown item's main code from every document whose
// file is there (an id above 100 included), ordered by deficode and marked "Ja" when the
// deficode is the item's; clicking one shows its build-up.
TEST_F(frmmatch_test, reference_items_with_the_main_code_are_offered_and_marked_exact)
{
    item("010010", "711010", 4, {{"20", "02"}});
    const long heading = add_heading("01");
    const fs::path a =
        reference("Weg Noord", {{"001010", "711010", {{"20", "02"}}, {"R100", "R200"}},
                                {"001020", "711020", {{"20", "02"}}, {"R100"}}});
    const fs::path b = reference("Plein", {{"003010", "711010", {}, {"R300"}}});
    const fs::path weg = reference("weg", {{"002010", "711010", {{"20", "02"}}, {"R100"}}});
    library({{1, a}, {205, b}, {206, weg}});
    fs::remove(weg); // gone after the library was built
    at(heading);     // the dialog goes on to the item
    tarnok::frmmatch& d = open_dialog();
    EXPECT_EQ(d.txtPostnr->text().toStdString(), "010010");
    EXPECT_EQ(d.txtHoofdcode->text().toStdString(), "711010");
    EXPECT_EQ(d.txtDeficode->text().toStdString(), "020000");
    EXPECT_EQ(d.txtHoeveelhd->text().toStdString(), "4.00");
    EXPECT_EQ(d.txtRomptekst->text().toStdString(), "Ontgraven van proefgrond");
    EXPECT_EQ(d.pfMatch->currentIndex(), 0);
    // Two lines of 2 hours at 12.50 over 10 m3, one line for "Plein".
    EXPECT_EQ(row_texts(d.lvPosten),
              (std::vector<std::string>{
                  "plein|003010|Ontgraven van proefgrond|m3|10.00|2.50|25.00|Nee",
                  "weg noord|001010|Ontgraven van proefgrond|m3|10.00|5.00|50.00|Ja"}))
        << "a missing document offers nothing";
    EXPECT_EQ(d.lvPosten->topLevelItem(0)->toolTip(0).toStdString(), b.string());
    EXPECT_TRUE(d.oovernemen->isEnabled());
    EXPECT_EQ(row_texts(d.lvOnderbouwing),
              (std::vector<std::string>{"R300|element R300|uur|0,5|2,00|12,50|25,00"}));
    d.lvPosten->setCurrentItem(d.lvPosten->topLevelItem(1));
    EXPECT_EQ(row_texts(d.lvOnderbouwing),
              (std::vector<std::string>{"R100|element R100|uur|0,5|2,00|12,50|25,00",
                                        "R200|element R200|uur|0,5|2,00|12,50|25,00"}));
    EXPECT_EQ(d.lvPosten->topLevelItem(1)->toolTip(0).toStdString(), a.string());
    EXPECT_EQ(d.data().document(205).readable, b.string());
    // A document removed while the dialog is open is offered no more.
    fs::remove(a);
    d.zetlistview();
    EXPECT_EQ(d.lvPosten->topLevelItemCount(), 1);
    // Enter in the build-up list takes nothing over.
    d.lvOnderbouwing->setCurrentItem(d.lvOnderbouwing->topLevelItem(0));
    QTest::keyClick(d.lvOnderbouwing, Qt::Key_Return);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(d.txtPostnr->text().toStdString(), "010010");
}

// With documents stored as containers the library is read from unpacked copies, which go
// when the dialog goes.
TEST_F(frmmatch_test, a_container_document_is_read_from_a_copy_that_goes_with_the_dialog)
{
    item("010010", "711010", 4);
    const fs::path stem = tarnok::new_working_stem(data_ / "temp");
    const fs::path set = reference("werkset", {{"001010", "711010", {}, {"R100"}}});
    fs::rename(set, stem.string() + ".bst");
    fs::rename(fs::path(set).replace_extension(".fpt"), stem.string() + ".fpt");
    const fs::path container = library_ / "Weg Zuid";
    ASSERT_TRUE(tarnok::zipfll().inpakken(stem.string(), container.string()));
    library({{3, container.string() + ".bst"}});
    at_item("010010");
    tarnok::frmmatch& d = open_dialog(true);
    const fs::path copy = d.data().document(3).readable;
    ASSERT_FALSE(copy.empty());
    EXPECT_NE(copy, fs::path(container.string() + ".bst"));
    EXPECT_EQ(d.data().document(3).location, container.string() + ".bst")
        << "the document is named as the library lists it";
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(
        row_texts(d.lvPosten, 1),
        (std::vector<std::string>{"001010|Ontgraven van proefgrond|m3|10.00|2.50|25.00|Ja"}));
    EXPECT_EQ(row_texts(d.lvOnderbouwing),
              (std::vector<std::string>{"R100|element R100|uur|0,5|2,00|12,50|25,00"}));
    dialog_.reset();
    EXPECT_FALSE(fs::exists(copy)) << "the unpacked copy is removed";
    EXPECT_TRUE(fs::exists(container.string() + ".bst"));
}

// Elements of levels "01" and above whose number begins with the main code, in an active
// set, are offered; their components show the part price of the package's quantity.
TEST_F(frmmatch_test, work_packages_of_the_main_code_are_offered_with_their_part_prices)
{
    item("010010", "711010", 4);
    element("711010", "01", 0, 1);        // a heading
    element("711010A", "01", 0, 0, 2, 0); // the package, quantity 2
    element("711010T", "00");             // a plain tariff
    element("711010C", "01", 1);          // an inactive set
    element("7110", "01");                // another main code
    element("711010B", "02");
    element("P1", "00", 0, 0, 0, 45);
    element("P2", "00", 0, 0, 0, 95);
    element("P3", "00", 0, 0, 0, 17);
    component("711010A", "P1", 20, 0.05);
    component("711010A", "P2", 0, 1); // a quantity without production: part price 0
    component("711010A", "P3", 0, 0); // neither: not listed
    tarnok::frmmatch& d = open_dialog();
    EXPECT_FALSE(d.pfMatch->isTabEnabled(0)) << "no library";
    EXPECT_EQ(d.pfMatch->currentIndex(), 1);
    EXPECT_EQ(row_texts(d.lvWerkpakketten),
              (std::vector<std::string>{"standaard|711010A|element 711010A",
                                        "standaard|711010B|element 711010B"}));
    EXPECT_EQ(row_texts(d.lvTarieven, 0),
              // 45 over a production of 20.
              (std::vector<std::string>{"P1|element\r\nP1|m3|1,00|20,00|45,00|2,25",
                                        "P2|element\r\nP2|m3|1,00|0,00|95,00|0,00"}));
    EXPECT_TRUE(d.oovernemen->isEnabled());
}

// Taking a work package over inserts it into the shown item and moves on to the next
// item; at the last item the dialog stays on it, and going back stops at the first.
TEST_F(frmmatch_test, a_taken_over_package_lands_in_the_item_and_the_next_item_is_shown)
{
    item("010010", "711010", 4);
    item("020010", "711020", 1);
    element("711010A", "01", 0, 0, 2, 0);
    element("P1", "00", 0, 0, 0, 45);
    component("711010A", "P1", 20, 0.05);
    at_item("010010");
    tarnok::frmmatch& d = open_dialog();
    ASSERT_EQ(d.lvWerkpakketten->topLevelItemCount(), 1);
    QTest::keyClick(d.lvWerkpakketten, Qt::Key_Return); // as "Onderbouwing overnemen"
    std::vector<std::string> lines;
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == "010010CC")
                lines.push_back(text::alltrim(t.get("aard_regel").as_string()) + " " +
                                text::rtrim(t.get("wpakket").as_string()) + " " +
                                text::rtrim(t.get("hoofdcode").as_string()));
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().substr(0, 10), "W 711010A ") << lines.front();
    EXPECT_EQ(d.txtPostnr->text().toStdString(), "020010") << "on to the next item";
    EXPECT_EQ(d.lvWerkpakketten->topLevelItemCount(), 0) << "711020 has no package";
    EXPECT_FALSE(d.oovernemen->isEnabled());
    d.cmdVolgende->trigger();
    EXPECT_EQ(d.txtPostnr->text().toStdString(), "020010") << "past the last item it stays";
    d.cmdVorige->trigger();
    EXPECT_EQ(d.txtPostnr->text().toStdString(), "010010");
    d.cmdVorige->trigger();
    EXPECT_EQ(d.txtPostnr->text().toStdString(), "010010") << "before the first it stays";
    EXPECT_GT(host.shown, 0) << "the window follows";
}

// A document without items shows empty fields and nothing to take over; an item whose main
// code is no six characters has no candidates.
TEST_F(frmmatch_test, without_items_or_a_full_main_code_there_is_nothing_to_take_over)
{
    // A new document as the program makes and starts one, with a heading added.
    start_new_document(&window);
    add_heading("01");
    element("7110", "01"); // a package numbered as the short main code
    tarnok::frmmatch& d = open_dialog();
    EXPECT_EQ(d.txtPostnr->text().toStdString(), "");
    EXPECT_EQ(d.txtDeficode->text().toStdString(), "");
    EXPECT_EQ(d.lvWerkpakketten->topLevelItemCount(), 0);
    EXPECT_FALSE(d.oovernemen->isEnabled());
    d.overnemen();
    EXPECT_TRUE(host.calls.empty());

    item("010010", "7110", 4);
    d.cmdVolgende->trigger();
    d.ganaarpost(0);
    d.zetpostinfo();
    EXPECT_EQ(d.txtPostnr->text().toStdString(), "010010");
    EXPECT_EQ(d.lvWerkpakketten->topLevelItemCount(), 0) << "7110 is no six-character code";
}

} // namespace
