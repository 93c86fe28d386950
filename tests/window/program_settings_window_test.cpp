// What a document window the program opens hands its sheet: the program's settings as the
// program read them and the user's auto-correct pairs as the start reads them.
#include "window_fixture.h"

#include "app/procedures/autocorrect.h"
#include "grid/document_window.h"

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class program_settings_window : public window_fixture
{
};

TEST_F(program_settings_window, the_sheet_takes_the_programs_settings_and_auto_correct_pairs)
{
    // The pairs as the options' auto-correct page writes them, read as the start reads them.
    const fs::path program = root_ / "programma";
    fs::create_directories(program);
    ASSERT_TRUE(tarnok::write_autocorrect_file(program / "Tarnok.acl", {{"vb", "bijvoorbeeld"}}));
    app_->acl = tarnok::autocorrectie(program, root_ / "geen documenten");
    ASSERT_EQ(app_->acl.size(), 1u);

    app_->doform("bestek1", {make_document("werk").string()});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    const tarnok::grid_globals& g = w->grid().global;
    EXPECT_EQ(g.acl, app_->acl);
    // The program's defaults, which the grid's own copy does not share.
    EXPECT_TRUE(g.autocorrectie);
    EXPECT_TRUE(g.istariefbedragnietaanpassen);
    EXPECT_TRUE(g.istarieftekstnietaanpassen);
    EXPECT_TRUE(g.defisel);
}

} // namespace
