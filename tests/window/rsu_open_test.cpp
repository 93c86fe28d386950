// An RSU exchange file opened as a user opens it (through the opening by extension): the
// reader writes the older layout, a printed line a row, into a copy of the data folder's
// template, and the window joins the lines into the rich text it draws and prints.

#include "../app/program/catalogue_items.h"
#include "../content/received_content.h"
#include "../platform/printsurface/pdf_tools.h"
#include "../shipped_tables.h"
#include "../when_shown.h"
#include "explorer_entry_double.h"
#include "open_window_fixture.h"

#include "content/bestek_content.h"
#include "document/lock_file.h"
#include "document/row_plain_text.h"
#include "platform/text/strings.h"
#include "print/dialog/forms/frmafdrukraw.h"
#include "print/dialog/forms/viewpro.h"
#include "program/parts/print_dialog.h"
#include "rawexchange/exchange_context.h"
#include "rawexchange/writer.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class rsu_open_test : public open_window_test
{
protected:
    // The text lines of the item the RSU holds.
    std::vector<std::string> lines_;
    // An RSU of catalogue 2005 written by our writer, item 220010 among its items.
    fs::path write_rsu(const std::string& stem)
    {
        const fs::path folder = root_ / "bron";
        fs::create_directories(folder);
        xbase::session s;
        // A bestek of 2005 is a client's file read in: no template of that year is shipped.
        received_2005_bestek(folder / "bron.bst");
        // Item 220010 as the catalogue insertion makes it from main code 711010 of 2005.
        write_through_content(folder / "bron.bst", SAMPLE_DATA_DIR,
                              [](tarnok::bestek_content& c, xbase::table&) {
                                  ASSERT_TRUE(c.insertbestekspost("220010", "711010", {}));
                              });
        xbase::table& t =
            s.open(folder / "bron.bst", "bron", {.mode = xbase::open_mode::exclusive});
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == "22001000") {
                const std::string line = tarnok::document::row_plain_text(t);
                if (!line.empty()) lines_.push_back(line);
            }
        t.set_order("zp1");
        tarnok::raw::exchange_context c{s};
        c.data_folder = SAMPLE_DATA_DIR;
        c.crowlicentienr = "77";
        const fs::path target = docs_ / (stem + ".rsu");
        EXPECT_TRUE(tarnok::raw::exp_rsu(c, {.path = target, .pcextensie = "rsu"},
                                         {.tnversie = 2005, .reg = {"7", "AB", "sleutel"}}));
        s.close_all();
        return target;
    }
};

TEST_F(rsu_open_test, the_items_text_is_in_the_rich_text_the_window_draws)
{
    const fs::path file = write_rsu("werk");
    prompts_.answer(ui::button::yes); // the question on a catalogue before 2010
    app_->doform("bestek1", {file.string()});
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->originalfilename(), "NIEUW: werk");
    xbase::table& t = app_->session().select(active()->name());
    ASSERT_TRUE(t.has_field("tekstrtf"));
    std::string texts;
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (t.deleted() || text::rtrim(t.get("bestekdeel").as_string()) != "23" ||
            text::rtrim(t.get("indicatief").as_string()) != "22001000")
            continue;
        // The writer prints a long line over two: the rows are read on as one text.
        texts += (texts.empty() ? "" : " ") + t.get("tekstrtf").as_string();
    }
    ASSERT_GE(lines_.size(), 2u);
    for (const std::string& line : lines_)
        EXPECT_NE(texts.find(line), std::string::npos) << line << " in " << texts;
}

TEST_F(rsu_open_test, it_opens_as_a_new_unchanged_document_in_a_copy_of_the_template)
{
    const fs::path file = write_rsu("werk");
    const std::size_t recent = app_->arecent->length();
    prompts_.answer(ui::button::yes); // the question on a catalogue before 2010
    app_->doform("bestek1", {file.string()});
    ASSERT_NE(active(), nullptr);
    tarnok::frmbestek& w = *active();
    EXPECT_EQ(w.originalfilename(), "NIEUW: werk");
    EXPECT_FALSE(w.ischanged()) << "what the reader wrote is no change of the user's";
    EXPECT_FALSE(w.window_locals().readonlygeopend) << "it may be saved where the user wants";
    EXPECT_EQ(fs::path(w.temporyfilename()).parent_path(), temp_);
    EXPECT_EQ(w.name(), text::upper(fs::path(w.temporyfilename()).filename().string()));
    EXPECT_EQ(app_->arecent->length(), recent) << "a new document is no recent file yet";
    EXPECT_FALSE(tarnok::read_lock(file)) << "the exchange file is not claimed";
    // The RSU carries no part 01 to 03: the kind and description rows are those of the
    // template of its kind, which the reader filled.
    xbase::table& t = app_->session().select(w.name());
    std::string kind, description;
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string row =
            text::rtrim(t.get("bestekdeel").as_string() + t.get("indicatief").as_string());
        if (row == "0130") kind = text::left(t.get("tekst").as_string(), 5);
        if (row == "03000001") description = tarnok::document::row_plain_text(t);
    }
    EXPECT_EQ(kind, "dbstk");
    EXPECT_EQ(description, "Voorbeeldwerk");
}

// The sample's catalogue of 2005 with a free main code of our own that has two deficodes
// after it, open as the window's catalogue: the catalogue is the standards body's file,
// which the program only reads.
void catalogue_with_free_main_code(xbase::session& s, const fs::path& folder)
{
    fs::create_directories(folder);
    copy_shipped_tables(folder, {"cat2005"});
    s.close("cat");
    xbase::table& cat = s.open(folder / "cat2005.dbf", "cat");
    const std::vector<std::vector<std::pair<const char*, xbase::value>>> lines = {
        {{"soortregel", "43"}, {"defi_pos", "00"}, {"regelnr", 0.0}, {"tekst", "Eigen werk"}},
        {{"soortregel", "44"}, {"defi_pos", "00"}, {"regelnr", 1.0}, {"tekst", "Eigen regel"}},
        {{"soortregel", "45"},
         {"defi_pos", "10"},
         {"defi_inh", "01"},
         {"tekst", "grondsoort veen"}},
        {{"soortregel", "45"},
         {"defi_pos", "20"},
         {"defi_inh", "01"},
         {"tekst", "diepte tot 2 m"}}};
    for (const auto& line : lines) {
        cat.append_blank();
        for (const auto& [field, v] : std::vector<std::pair<const char*, xbase::value>>{
                 {"hoofdcode", "712099"}, {"defi_inh", "00"}, {"regelnr", 1.0}, {"muteer", "0"}})
            cat.set(field, v);
        for (const auto& [field, v] : line)
            cat.set(field, v);
    }
    cat.flush();
}

// A document of 2005 opens in the calculation module (the bestek module is closed to
// it), whose view hides an item's text lines after the first. A free main code of the
// catalogue dragged in brings its first deficodes: each goes on under a text that is rich
// already, numbered after the lines the view hides, and the bestek prints it.
TEST_F(rsu_open_test, deficode_lines_under_a_free_item_are_numbered_on_and_printed)
{
    const fs::path file = write_rsu("werk");
    prompts_.answer(ui::button::yes); // the question on a catalogue before 2010
    app_->doform("bestek1", {file.string()});
    ASSERT_NE(active(), nullptr);
    tarnok::frmbestek& w = *active();
    ASSERT_EQ(w.window_locals().s_versie, 2005);
    catalogue_with_free_main_code(app_->session(), root_ / "catalogus");
    // The free main code dragged from the explorer's catalogue, which offers an item with
    // its first deficodes, onto the item's first line.
    app_->global->deficodesgeselecteerd = "XX";
    tariff_tree source;
    source.globals = app_->global.get();
    source.alias = "CAT";
    source.caption_ = "RAW-Catalogus 2005";
    source.text = "712099  Eigen werk";
    go_row(w, "23", "22001000", 1);
    w.DragDrop(source, std::pair<int, int>{40, y_of(w, recno_of(w, "23", "22001000", 1))});

    xbase::table& t = app_->session().select(w.name());
    std::string item;
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (!t.deleted() && text::rtrim(t.get("hoofdcode").as_string()) == "712099")
            item = text::rtrim(t.get("indicatief").as_string());
    }
    ASSERT_FALSE(item.empty()) << "the drop made no item";
    std::vector<std::string> lines;
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (!t.deleted() && text::rtrim(t.get("indicatief").as_string()) == item &&
            t.get("regelnr").as_number() >= 1)
            lines.push_back(std::to_string(int(t.get("regelnr").as_number())) + " " +
                            t.get("tekstrtf").as_string());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"1 Eigen regel", "2 grondsoort veen",
                                               "3 diepte tot 2 m"}));

    // The print as the program wires it, saved as a PDF from its preview.
    app_->global->vsview = true;
    app_->global->pdf = true;
    tarnok::register_print_dialog(*app_);
    const fs::path pdf = root_ / "bestek.pdf";
    prompts_.answer_file(ui::file_choice{pdf.string()});
    int shown = 0;
    tarnok::when_shown<tarnok::frmafdrukraw>([&shown](tarnok::frmafdrukraw& d) {
        ++shown;
        tarnok::when_shown<tarnok::viewpro>([&shown](tarnok::viewpro& v) {
            ++shown;
            v.run_command("pdf");
            v.run_command("sluiten");
        });
        d.cmdAkkoord->click();
    });
    ASSERT_TRUE(app_->commands().run("frmafdrukraw('preview','bestek')"));
    ASSERT_EQ(shown, 2) << "the print dialog and its preview";
    const std::string printed =
        pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(pdf.string()) + " -");
    for (const char* line : {"Eigen regel", "grondsoort veen", "diepte tot 2 m"})
        EXPECT_NE(printed.find(line), std::string::npos) << line << " in\n" << printed;
}

} // namespace
