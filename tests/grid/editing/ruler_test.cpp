// The ruler: markers where the paragraph's tab stops and indents are, and the changes a
// press or a drag of the mouse makes to the line's text.
#include "editing_fixture.h"
#include "grid/lineaal.h"
#include "window/views/view_switch.h"

#include <cmath>

namespace {

// Calls the mouse handlers of a tarnok::lineaal directly and compares the tab stops and indents in
// the edit control with the markers on the ruler. The fixture owns the ruler, and the window holds
// a raw pointer to it through which zettabs reaches it. Tests give positions in the text column
// through x_for, and expect tab markers at those positions shifted by t().
class ruler_window : public caret_window
{
public:
    void zettabs() override
    {
        // Null until SetUp has built the ruler, so a zettabs call during the base set-up or the
        // first claim and go does nothing.
        if (ruler) ruler->zettabs();
    }
    tarnok::lineaal* ruler = nullptr;
};

class ruler : public editing_fixture_base<ruler_window>
{
protected:
    void SetUp() override
    {
        editing_fixture_base<ruler_window>::SetUp();
        line = claim("een\ttwee");
        w.document_table().flush();
        go(line);
        scm->startpagina();
        ruler_ = std::make_unique<tarnok::lineaal>(w, *sh, *scm, &w.parent_widget(), 1000, 3);
        w.ruler = ruler_.get();
        stand_on(line);
        w.cursor.xpos = 1;
        ruler_->zetshapelinks();
    }
    void TearDown() override
    {
        // Cleared before the ruler is destroyed, because a zettabs call during the rest of the
        // teardown would otherwise follow a dangling pointer.
        w.ruler = nullptr;
        ruler_.reset();
        editing_fixture_base<ruler_window>::TearDown();
    }
    // The window x for a position p of the text column (as the ruler codes read it).
    int x_for(double p, int less) { return std::stoi(ruler_x(p, less)); }
    int t() const
    {
        return int(sh->kolom[std::size_t(sh->tekstkolom)]->x - sh->margelinks - sh->kolom[1]->x);
    }
    // Reads the stops over the whole text. No value from sel_tabs gives an empty list, just as a
    // line without stops does.
    std::vector<int> tab_stops()
    {
        rtf::rich_edit& c = fe->control();
        const long at = c.sel_start();
        c.select(0, c.length());
        std::vector<int> out;
        for (double v : c.sel_tabs().value_or(std::vector<double>{}))
            out.push_back(int(std::lround(v)));
        // Puts the caret back at the old start with length 0, so a selection made before the call
        // is lost.
        c.select(at, 0);
        return out;
    }
    std::vector<int> shown_markers()
    {
        std::vector<int> out;
        // isVisibleTo asks about the marker relative to the ruler, so the result does not depend
        // on the ruler's own window being shown.
        for (auto* m : ruler_->tabstekst)
            if (m->isVisibleTo(ruler_.get())) out.push_back(m->x());
        return out;
    }

    std::unique_ptr<tarnok::lineaal> ruler_;
    long line = 0;
};

TEST_F(ruler, a_press_adds_a_tab_stop_and_a_right_press_on_its_marker_removes_it)
{
    ruler_->strip_mousedown(1, x_for(50, 3));
    ruler_->strip_mousedown(2, x_for(120, 3));
    EXPECT_EQ(tab_stops(), (std::vector<int>{50, 120}));
    EXPECT_EQ(shown_markers(), (std::vector<int>{50 + t(), 120 + t()}));
    ruler_->marker_mousedown(*ruler_->tabstekst[0], 2, 0);
    EXPECT_EQ(tab_stops(), (std::vector<int>{120}));
    EXPECT_EQ(shown_markers(), (std::vector<int>{120 + t()}));
}

TEST_F(ruler, more_tab_stops_than_markers_show_the_first_ones)
{
    for (int p : {10, 20, 30, 40})
        ruler_->strip_mousedown(1, x_for(p, 3));
    // The fourth stop, at 40, is stored in the text although only three markers show.
    EXPECT_EQ(tab_stops().size(), 4u);
    EXPECT_EQ(shown_markers(), (std::vector<int>{10 + t(), 20 + t(), 30 + t()}));
}

TEST_F(ruler, dragging_a_tab_marker_moves_its_stop)
{
    ruler_->strip_mousedown(1, x_for(50, 3));
    tarnok::lineaal::marker& m = *ruler_->tabstekst[0];
    ruler_->marker_mousedown(m, 1, x_for(50, 3));
    EXPECT_TRUE(w.ignoreonpaint);
    ruler_->marker_mousemove(m, x_for(70, 3));
    // Released at 80 after a last move to 70: the stop must end at the release position.
    ruler_->marker_mouseup(m, x_for(80, 3));
    EXPECT_FALSE(w.ignoreonpaint);
    EXPECT_EQ(tab_stops(), (std::vector<int>{80}));
}

TEST_F(ruler, indents_by_drag_with_their_limits)
{
    // Gives the line a stop at 60, so that the empty list below proves it was removed.
    ruler_->strip_mousedown(1, x_for(60, 3));
    // A hanging indent within 4 pixels of the indent is none, and the stops go with it.
    ruler_->marker_mousedown(*ruler_->hangingindent, 1, x_for(30, 5));
    ruler_->marker_mouseup(*ruler_->hangingindent, x_for(3, 5));
    rtf::rich_edit& c = fe->control();
    c.select(0, c.length());
    EXPECT_EQ(c.sel_hanging_indent(), 0.0);
    EXPECT_TRUE(tab_stops().empty());
    // A hanging indent further off puts one stop there.
    ruler_->marker_mousedown(*ruler_->hangingindent, 1, x_for(0, 5));
    ruler_->marker_mouseup(*ruler_->hangingindent, x_for(40, 5));
    EXPECT_EQ(tab_stops(), (std::vector<int>{40}));
    // The indent dragged left of the text column stops at 0.
    ruler_->marker_mousedown(*ruler_->indent, 1, x_for(0, 5));
    ruler_->marker_mouseup(*ruler_->indent, x_for(-50, 5));
    // Selects the text again, since tab_stops() left only a caret.
    c.select(0, c.length());
    EXPECT_EQ(c.sel_indent(), 0.0);
    EXPECT_EQ(ruler_->indent->x(), t() - 4);
}

TEST_F(ruler, the_administration_shows_no_indent_markers_and_no_left_grey)
{
    // Checked visible first, so that the hidden state below is a change.
    EXPECT_TRUE(ruler_->indent->isVisibleTo(ruler_.get()));
    EXPECT_TRUE(ruler_->shapelinks->isVisibleTo(ruler_.get()));
    tarnok::views::switch_module(w.getlocals(), "ADMI");
    ruler_->zetshapelinks();
    EXPECT_FALSE(ruler_->indent->isVisibleTo(ruler_.get()));
    EXPECT_FALSE(ruler_->hangingindent->isVisibleTo(ruler_.get()));
    EXPECT_FALSE(ruler_->shapelinks->isVisibleTo(ruler_.get()));
}

} // namespace
