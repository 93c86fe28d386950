// A print job on a real document window: what the engine reads of the window's document.

#include "open_window_fixture.h"
#include "print/engine/print_job.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace window_test;

class frmbestek_print_test : public open_window_test
{
};

const printsurface::text_run* find_text(const printsurface::page& p, const std::string& t)
{
    for (const auto& op : p.operations)
        if (auto* run = std::get_if<printsurface::text_run>(&op); run && run->text == t)
            return run;
    return nullptr;
}

TEST_F(frmbestek_print_test, a_job_prints_the_header_text_footer_lines_and_file_name_of_the_window)
{
    tarnok::frmbestek& w = open([](xbase::table& t) {
        add_text_row(t, "00", "20010000", 0, "Kop van het hele bestek");
        add_text_row(t, "03", "21010000", 0, "Voetregel van de directie");
    });
    w.window_locals().besteknummer = "B-2024-7";
    xbase::table& t = table(w);
    t.go_top();
    t.skip(2);
    const long recno = t.recno();
    const std::string selected = app_->session().selected_alias();

    tarnok::settings options;
    options.printbestandsnaam = 1;
    options.printbestandsnaamzondermap = 1;
    tarnok::report_cells cells;
    tarnok::print_rows rows;
    rows.open = true;
    rows.rows = {tarnok::print_row{"23", "01010000"}};
    tarnok::print_job job(options, &w, cells, rows);
    tarnok::rawprint& r = job.raw;
    r.settabs();
    job.printcontrol.startdoc();
    r.kopregels();
    EXPECT_EQ(job.rtfkop.text(), "Kop van het hele bestek");
    r.leesvoetregels();
    EXPECT_EQ(r.voet1, "Voetregel van de directie");
    job.printcontrol.enddoc();

    const std::string file = std::filesystem::u8path(w.originalfilename()).filename().string();
    ASSERT_FALSE(file.empty());
    EXPECT_NE(find_text(job.printcontrol.vsprint.pages().pages().at(0), file), nullptr)
        << "a saved document's name stands in the footer";
    EXPECT_EQ(t.recno(), recno) << "the window's table keeps its record";
    EXPECT_EQ(app_->session().selected_alias(), selected);

    const tarnok::print_document_values v = job.document_values();
    EXPECT_EQ(v.besteknummer, "B-2024-7");
    EXPECT_EQ(v.s_versie, 2010);
    EXPECT_EQ(w.view_font_name(), w.fontname());
    EXPECT_GT(v.pixelspercm, 0);
}

} // namespace
