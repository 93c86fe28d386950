// Where the caret goes for a click, in a cell and in the text column, when none shows,
// and how the cursor keys move it.
#include "editing_fixture.h"
#include "platform/text/strings.h"

#include <cmath>
#include <map>

namespace {

class caret : public editing_fixture
{
protected:
    // Opens the quantity cell of the item's text row.
    tarnok::kolom& open_quantity()
    {
        stand_on(text1);
        tarnok::kolom& k = column("posthoeveelheid");
        sh->kolomnr = k.kolomnr;
        sh->startedit("posthoeveelheid");
        return k;
    }
    int caret_x() { return view().caret_geometry().x(); }
};

TEST_F(caret, a_click_in_a_cell_goes_before_or_after_the_character_by_its_middle)
{
    tarnok::kolom& k = open_quantity();
    const std::string s = k.afdruk;
    ASSERT_GE(text::len(s), 3u) << s;
    const int start = k.afdrukx;
    auto width = [&](long n) { return sh->textwidth(text::left(s, n)); };
    struct click
    {
        long character;
        int offset; // from the character's middle
        int xpos;
    };
    for (const click c :
         {click{1, -1, 1}, click{1, 1, 2}, click{2, -1, 2}, click{2, 1, 3}, click{3, 1, 4}}) {
        const int middle =
            start + width(c.character - 1) + sh->textwidth(text::substr(s, c.character, 1)) / 2;
        w.cursor.zetcursor(w.cursor.top, true, middle + c.offset);
        EXPECT_EQ(w.cursor.xpos, c.xpos) << "character " << c.character << " offset " << c.offset;
        EXPECT_EQ(caret_x(), start + width(c.xpos - 1));
        EXPECT_TRUE(view().caret_visible());
    }
}

TEST_F(caret, a_click_in_the_text_column_goes_before_the_character_under_it_or_to_the_end)
{
    stand_on(text1);
    const tarnok::kolom& k = *sh->kolom[std::size_t(sh->tekstkolom)];
    const int base = sh->kantlijn + int(k.x);
    fe->zetrtf(text1);
    const long length = fe->regellengte(0);
    auto edge = [&](long c) { return base + int(std::ceil(fe->regelbreedte(0, c - 1))); };
    struct click
    {
        int x;
        int xpos;
        const char* why;
    };
    const click cases[] = {
        {edge(5) + 1, 5, "just right of the left edge of 't'"},
        {edge(6) - 1, 5, "just left of the next character"},
        {edge(2), 2, "on the left edge of the second character"},
        {edge(length) + 1, int(length) + 1, "on the last character: the end"},
        {edge(length) + 200, int(length) + 1, "past the line: the end"},
    };
    for (const click& c : cases) {
        w.cursor.zetcursor(w.cursor.top, false, c.x);
        EXPECT_EQ(w.cursor.xpos, c.xpos) << c.why;
        EXPECT_EQ(sh->kolomnr, sh->tekstkolom) << c.why;
    }
}

TEST_F(caret, the_caret_never_stands_before_the_first_fill_in_field)
{
    stand_on(text2);
    w.cursor.xpos = 1;
    w.cursor.zetcursor();
    // "vijf {zes}": the caret enters the field, behind its "{".
    EXPECT_EQ(w.cursor.xpos, 7);
    w.cursor.xpos = 9;
    w.cursor.zetcursor();
    EXPECT_EQ(w.cursor.xpos, 9);
}

TEST_F(caret, no_caret_shows_where_none_belongs)
{
    struct situation
    {
        const char* why;
        std::function<void()> make;
    };
    const situation cases[] = {{"a settings row", [&] { go(settings); }},
                               {"the search pane active",
                                [&] {
                                    w.getlocals().bestektree = true;
                                    w.search_pane = true;
                                }},
                               {"geencursor", [&] { w.cursor.geencursor = true; }},
                               {"x below 20: a part title on a grid at the window's edge", [&] {
                                    stand_on(title);
                                    sh->kantlijn = 0;
                                }}};
    for (const situation& s : cases) {
        stand_on(text1);
        w.cursor.zetcursor();
        ASSERT_TRUE(view().caret_visible()) << s.why;
        s.make();
        w.cursor.zetcursor();
        EXPECT_FALSE(view().caret_visible()) << s.why;
        w.getlocals().bestektree = w.search_pane = w.cursor.geencursor = false;
        sh->kantlijn = 20;
    }
}

TEST_F(caret, right_and_left_cross_display_lines_and_close_the_undo_step)
{
    stand_on(text1, 0);
    fe->zetrtf(text1);
    const long first = fe->regellengte(0);
    w.cursor.xpos = int(first) + 1;
    open_typing_step();
    w.cursor.verplaatscursor(4, 0);
    EXPECT_EQ(scm->regelnummer(), line_of(text1, 1));
    EXPECT_EQ(w.cursor.xpos, 1);
    EXPECT_FALSE(step_open()) << "right";
    open_typing_step();
    w.cursor.verplaatscursor(19, 0);
    EXPECT_EQ(scm->regelnummer(), line_of(text1, 0));
    EXPECT_EQ(w.cursor.xpos, first + 1);
    EXPECT_FALSE(step_open()) << "left";
}

TEST_F(caret, ctrl_down_goes_by_groups_and_stops_at_the_end)
{
    // Past the last item come the tail items' heading and the one-off costs' heading the
    // opening adds, then the tender form, the template's part 40, where the walk ends.
    const long tail = template_row("23", "9     00", 1);
    const long once = template_row("23", "91    00", 1);
    const long tender = template_row("40", 0);
    const long top = template_row("05", 1);
    struct step
    {
        int key;
        long to;
        const char* why;
    };
    const step steps[] = {{145, text2, "the next item"},
                          {145, tail, "past the items: the tail items' heading"},
                          {145, once, "the one-off costs' heading"},
                          {145, tender, "the tender form"},
                          {145, tender, "the tender form stays current"},
                          {141, once, "back to the one-off costs' heading"},
                          {141, tail, "back to the tail items' heading"},
                          {141, text2, "back to the last item"},
                          {141, text1, "and the one before"}};
    stand_on(text1);
    for (const step& st : steps) {
        open_typing_step();
        w.cursor.verplaatscursor(st.key, 2);
        EXPECT_EQ(w.document_table().recno(), st.to) << st.why;
        EXPECT_FALSE(step_open()) << st.why;
    }
    open_typing_step();
    w.cursor.verplaatscursor(29, 2); // Ctrl+Home keeps the step open
    EXPECT_EQ(w.document_table().recno(), top) << "part 05's title";
    EXPECT_TRUE(step_open());
}

TEST_F(caret, shift_down_in_a_cell_selects_to_the_lines_end_and_stays_in_the_item)
{
    tarnok::kolom& k = open_quantity();
    (void)k;
    w.cursor.selecteren(1);
    w.cursor.xpos = 2;
    w.cursor.selecteren(3, 50);
    const std::string key = w.getkey();
    EXPECT_EQ(w.cursor.seltop, key);
    EXPECT_EQ(w.cursor.selbottom, key);
    EXPECT_EQ(w.cursor.selleft, 2);
    EXPECT_EQ(w.cursor.selright, 99);
    // The next row is another item: the selection does not follow.
    w.cursor.selecteren(3, 50);
    EXPECT_EQ(w.cursor.selbottom, key);
    EXPECT_EQ(w.document_table().recno(), text1);
}

} // namespace

namespace {

TEST_F(caret, ctrl_page_keys_go_by_parts_and_stop_in_the_tender_form)
{
    // After part 23 every part that has a title: those the opening gives the extra claims
    // (27) and discounts (29), the provisions (30), the free parts after the bestek (32) and
    // for the tender documents (38), and the tender form (40); the settings have none. Each
    // title is looked up before the walk: the lookup moves the table's record, which the keys
    // start from.
    const std::vector<std::string> parts = {"27", "29", "30", "32", "38", "40"};
    std::map<std::string, long> titles;
    for (const std::string& part : parts)
        titles[part] = template_row(part, 1);
    const xbase::table& t = w.document_table();
    stand_on(text1);
    w.cursor.verplaatscursor(31, 2);
    EXPECT_EQ(t.recno(), title) << "the part's title, past its head row";
    for (const std::string& part : parts) {
        w.cursor.verplaatscursor(30, 2);
        EXPECT_EQ(t.recno(), titles[part])
            << "the title of part " << part << ", past its head row";
    }
    // In the tender form the key seeks the form's closing row 4099; the template has none.
    w.cursor.verplaatscursor(30, 2);
    EXPECT_EQ(t.recno(), titles["40"]) << "the form's title stays current";
}

TEST_F(caret, in_level_mode_a_calculation_line_is_read_and_shown_shifted)
{
    const long calculation = layered_package_line("010020");
    // The conversion writes the table anew without the rows the opening deleted.
    go(item_text_row("010010"));
    scm->startpagina();
    stand_on(calculation);
    const tarnok::kolom& k = *sh->kolom[std::size_t(sh->tekstkolom)];
    const int base = sh->kantlijn + int(k.x), shift = (1 + 1) * 15;
    fe->zetrtf(calculation);
    const double left_of_5 = fe->regelbreedte(0, 4);
    w.cursor.zetcursor(w.cursor.top, false, base + int(std::ceil(left_of_5)) + 1 + shift);
    EXPECT_EQ(w.cursor.xpos, 5);
    EXPECT_EQ(view().caret_geometry().x(), base + int(left_of_5) + shift);
}

TEST_F(caret, the_whole_text_selection_of_an_opened_cell_shows_and_goes_when_cleared)
{
    tarnok::kolom& k = open_quantity();
    const QImage& image = view().hdc()->image();
    const QRect cell(int(sh->kantlijn + k.x), w.cursor.top, int(k.width) - 3, sh->ypixeltorow);
    auto highlighted = [&] {
        int n = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (QColor(255, 255, 187).rgb() & 0xFFFFFF);
        return n;
    };
    EXPECT_GT(highlighted(), 20);
    w.cursor.selecteren(1);
    EXPECT_TRUE(w.cursor.seltop.empty());
    EXPECT_EQ(highlighted(), 0);
}

} // namespace

namespace {

TEST_F(caret, a_drag_in_the_text_column_stays_in_its_record)
{
    stand_on(text1, 0);
    w.cursor.xpos = 2;
    w.cursor.selecteren(0);
    EXPECT_TRUE(w.cursor.muisbeneden);
    EXPECT_EQ(w.cursor.selrecno, text1);
    EXPECT_EQ(w.cursor.selstart, 1);
    const tarnok::kolom& k = *sh->kolom[std::size_t(sh->tekstkolom)];
    const int x = sh->kantlijn + int(k.x) + 200;
    // Onto the record's second display line: the selection follows.
    const int y1 = scm->regels[std::size_t(line_of(text1, 1))].y + 2;
    w.cursor.selecteren(2, y1, x);
    fe->zetrtf(text1);
    EXPECT_EQ(w.cursor.sellength, fe->regelindex(1) + w.cursor.xpos - 1 - 1);
    const long length = w.cursor.sellength;
    // Onto the next item: the caret goes, the selection stays in its record.
    const int y2 = scm->regels[std::size_t(line_of(text2))].y + 2;
    w.cursor.selecteren(2, y2, x);
    EXPECT_EQ(w.document_table().recno(), text2);
    EXPECT_EQ(w.cursor.selrecno, text1);
    EXPECT_EQ(w.cursor.sellength, length);
}

TEST_F(caret, end_home_and_words_on_a_display_line)
{
    stand_on(text1, 0);
    fe->zetrtf(text1);
    const long length = fe->regellengte(0);
    const tarnok::kolom& k = *sh->kolom[std::size_t(sh->tekstkolom)];
    const int base = sh->kantlijn + int(k.x);
    w.cursor.xpos = 1;
    w.cursor.verplaatscursor(6, 0);
    EXPECT_EQ(w.cursor.xpos, length + 1);
    EXPECT_GE(view().caret_geometry().x(), base + int(fe->regelbreedte(0, length - 1)));
    w.cursor.verplaatscursor(1, 0);
    EXPECT_EQ(w.cursor.xpos, 1);
    EXPECT_EQ(view().caret_geometry().x(), base);
    // "een twee drie": Ctrl+Right to each word's start, Ctrl+Left back.
    w.cursor.verplaatscursor(2, 2);
    EXPECT_EQ(w.cursor.xpos, 5);
    w.cursor.verplaatscursor(2, 2);
    EXPECT_EQ(w.cursor.xpos, 10);
    w.cursor.verplaatscursor(26, 2);
    EXPECT_EQ(w.cursor.xpos, 5);
    w.cursor.verplaatscursor(26, 2);
    EXPECT_EQ(w.cursor.xpos, 1);
}

} // namespace

namespace {

// Ctrl+Down stops at the tender form and, inside it, moves nowhere: the template's form.
TEST_F(caret, ctrl_down_stops_at_the_tender_form_and_stays_inside_it)
{
    const long head = template_row("40", 0);
    const long form = template_row("40", 1);
    xbase::table& t = w.document_table();
    if (!tarnok::document::seek_row(t, "4012")) FAIL() << "no tender row 12";
    const long later = t.recno();
    // The tail items' heading and the one-off costs' heading the opening adds come after
    // the last item.
    const long tail = template_row("23", "9     00", 1);
    const long once = template_row("23", "91    00", 1);
    struct step
    {
        long from, to;
        const char* why;
    };
    const step steps[] = {
        {text2, tail, "from the last item: the tail items' heading"},
        {tail, once, "then the one-off costs' heading"},
        {once, head, "from there the walk ends at part 40"},
        {form, form, "in part 40: nothing"},
        {later, later, "a later tender row: nothing"},
        {head, head, "a tender head row: nothing"},
    };
    for (const step& st : steps) {
        go(st.from);
        scm->startpagina();
        const int line = scm->regelnummer();
        open_typing_step();
        w.cursor.verplaatscursor(145, 2);
        EXPECT_EQ(w.document_table().recno(), st.to) << st.why;
        if (st.from == st.to) {
            EXPECT_EQ(scm->regelnummer(), line) << st.why;
        }
        EXPECT_FALSE(step_open()) << st.why;
    }
}

} // namespace
