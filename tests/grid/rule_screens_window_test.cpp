// Screens of small documents in a real window under an X server, judged from the screen
// against what the rules say without the formatter: which screen lines the rows give
// (one per head row, one per wrapped line of a text, each a row high from the top), that
// each line's text cell holds text in the colour of its kind and the lines after the
// document hold none, the header's separators and the grid lines at the columns.
#include "../calc/dropped_tariff.h"
#include "../quiet_content_window.h"
#include "../received_d83.h"
#include "../shipped_tables.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/document_table.h"
#include "document/row_editor_text.h"
#include "document/typed_item.h"
#include "grid/columns/figure_columns.h"
#include "grid/columns/kolomposttekst.h"
#include "grid/rtfedit.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "masterdata/data.h"
#include "platform/gdi/fonts.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "recording_window.h"

#include "window/views/view_switch.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <sstream>

namespace {

// Windows colour numbers (0x00BBGGRR) of each kind, all told apart.
constexpr long locked = 0x000000, edit = 0x008000, instruction = 0xFF0000, plan = 0x0000C0,
               tariff = 0x800080, lines_colour = 0xC0C0C0;

enum class ink_kind { none, locked, edit, instruction, plan, tariff, other };

QRgb rgb(long windows)
{
    return qRgb(int(windows & 0xFF), int((windows >> 8) & 0xFF), int((windows >> 16) & 0xFF));
}

// The kind whose colour, blended with the white background as text edges are, comes
// nearest to the pixel; `other` when none comes near.
ink_kind kind_of(QRgb p)
{
    static const std::pair<ink_kind, long> kinds[] = {{ink_kind::locked, locked},
                                                      {ink_kind::edit, edit},
                                                      {ink_kind::instruction, instruction},
                                                      {ink_kind::plan, plan},
                                                      {ink_kind::tariff, tariff}};
    const double w = 255;
    ink_kind best = ink_kind::other;
    double nearest = 60;
    for (const auto& [kind, colour] : kinds) {
        const QRgb c = rgb(colour);
        const double d[3] = {w - qRed(c), w - qGreen(c), w - qBlue(c)};
        const double q[3] = {w - qRed(p), w - qGreen(p), w - qBlue(p)};
        const double a = std::clamp((d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) /
                                        (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]),
                                    0.0, 1.0);
        const double off = std::hypot(q[0] - a * d[0], q[1] - a * d[1], q[2] - a * d[2]);
        if (off < nearest) {
            nearest = off;
            best = kind;
        }
    }
    return best;
}

// The ink of a rectangle of the screen: pixels neither background nor grid line, by kind,
// and their horizontal extent.
struct ink
{
    std::map<ink_kind, int> count;
    int left = INT_MAX, right = INT_MIN;
    int total() const
    {
        int n = 0;
        for (const auto& [k, c] : count)
            n += c;
        return n;
    }
    // Most pixels of the kind; antialiased edges may pass for another colour.
    bool mostly(ink_kind k) const
    {
        return total() > 5 && count.count(k) && count.at(k) * 10 >= total() * 8;
    }
    std::string describe() const
    {
        std::ostringstream s;
        for (const auto& [k, c] : count)
            s << int(k) << ":" << c << " ";
        return s.str();
    }
};

// A part's expected screen lines, from the rows' texts and the rules alone.
struct expected_line
{
    long recno;
    int regelnr, aantalregels;
    std::string text; // what the display line says
};

class rule_screens : public ::testing::Test
{
protected:
    // On a document `make` writes into the fixture's folder.
    using document_maker = std::filesystem::path (*)(const QTemporaryDir&);
    explicit rule_screens(document_maker make, document_start how = document_start::opened)
        : owned(std::make_unique<recording_window>(make(folder), how)), window(*owned)
    {
    }
    // On the new document "Nieuw bestek" makes of `templ`.
    explicit rule_screens(const new_document_of& templ)
        : owned(std::make_unique<recording_window>(templ)), window(*owned)
    {
    }
    void SetUp() override
    {
        register_columns();
        window.width = 800;
        window.height = 420;
        window.bestektop = 30;
        window.bestekbottom = 30 + 24 * 15;
        window.control().setGeometry(0, 0, 800, 420);
        window.parent_widget().resize(800, 420);
        window.edit_text = edit;
        window.global.fclockedtext = locked;
        window.global.fcaanwijzing = instruction;
        window.global.fckeuringsplan = plan;
        window.global.fctarieven = window.global.fcedittarieven = tariff;
        window.global.fclines = lines_colour;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.parent_widget()));
        // An estimate that is not fixed keeps its colours.
        ASSERT_TRUE(window.getlocals().s_tari_aut) << "a new document opens not fixed";
    }
    void TearDown() override
    {
        window.rtf = nullptr;
        // The screen a failure was seen on, to look at.
        if (HasFailure())
            screen.save(QString("/tmp/rule_screens_%1.png")
                            .arg(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    static void register_columns()
    {
        tarnok::register_grid_columns();
        tarnok::register_figure_columns();
    }

    // The document in the module from row `first`, drawn as the window's repaint does: the
    // lines, then the header of the current line's part.
    void show(const std::string& module)
    {
        tarnok::locals& l = window.getlocals();
        tarnok::views::switch_module(l, module);
        // Head rows show their texts, as the View menu's "Rompteksten" shows them.
        if (l.fold_romp != 5) tarnok::views::set_view_flags(l, "rompteksten");
        ASSERT_EQ(l.fold_romp, 5);
        sh = std::make_unique<tarnok::sheet>(window);
        // The header's colours come from the theme, which this window has not.
        sh->kopachtergrond = 0xF0F0F0;
        sh->koplijnkleur = 0x808080;
        fe = std::make_unique<tarnok::rtfedit>(*sh);
        window.rtf = fe.get();
        scm = std::make_unique<tarnok::schermmanager>(window, *sh, *fe);
        window.document_table().go(first);
        scm->startpagina();
        scm->wissen();
        scm->afdrukken();
        // The lines leave the layout of the last one drawn; the header is the current
        // line's, laid out anew as a change of layout does.
        window.document_table().go(scm->regels[std::size_t(scm->regelnummer())].recno);
        sh->bestekdeel = "xx";
        sh->zethuidigeindeling();
        sh->kopafdrukken();
        screen = grab();
    }
    QImage grab()
    {
        QCoreApplication::processEvents();
        QTest::qWait(50);
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
            window.parent_widget().winId(), 0, 0, window.width, window.height);
        return shot.toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::vector<const tarnok::kolom*> columns_of(const std::string& part) const
    {
        std::vector<const tarnok::kolom*> out;
        const auto& cols = sh->bestekdeelkolommen[std::size_t(std::stoi(part))];
        for (int i = 1; i <= 100 && cols[std::size_t(i)]; ++i)
            out.push_back(cols[std::size_t(i)]);
        return out;
    }
    const tarnok::kolom& text_column(const std::string& part) const
    {
        for (const tarnok::kolom* k : columns_of(part))
            if (k->istekst) return *k;
        ADD_FAILURE() << "no text column in part " << part;
        return *columns_of(part).front();
    }
    int screen_x(double x) const { return int(std::lround(sh->kantlijn - sh->margelinks + x)); }

    // Where the rules wrap a row's text: an item's at the next column, a provision's at
    // the page width less the second column's x; head rows of provisions do not wrap.
    double wrap_width(const std::string& part, double regelnr) const
    {
        const auto cols = columns_of(part);
        if (part == "30")
            return regelnr == 0 ? 2000
                                : std::floor(scm->paginabreedte * sh->pixelspercm) - cols.at(1)->x;
        const tarnok::kolom& text = text_column(part);
        for (std::size_t i = 0; i + 1 < cols.size(); ++i)
            if (cols[i] == &text) return cols[i + 1]->x - text.x - 2;
        return 1000;
    }
    // A plain text takes the document's size for text lines; a rich one its own.
    QFontMetricsF metrics(bool bold = false, double points = 0)
    {
        if (points == 0) points = window.getlocals().fontsizeoverig;
        return QFontMetricsF(gdi::unshaped(gdi::font("Arial", points, bold)),
                             gdi::reference_device());
    }
    // Display lines of a plain text: each paragraph broken between words before the
    // wrap width, the blanks at a break hanging past it.
    std::vector<std::string> wrapped(const std::string& text, double width)
    {
        const QFontMetricsF fm = metrics();
        std::vector<std::string> out;
        std::istringstream paragraphs(text);
        for (std::string paragraph; std::getline(paragraphs, paragraph, '\n');) {
            if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
            std::istringstream words(paragraph);
            std::string line;
            for (std::string word; words >> word;) {
                const std::string longer = line.empty() ? word : line + " " + word;
                if (!line.empty() &&
                    fm.horizontalAdvance(QString::fromStdString(longer)) > width) {
                    out.push_back(line);
                    line = word;
                } else {
                    line = longer;
                }
            }
            out.push_back(line);
        }
        if (out.empty()) out.emplace_back(); // an empty text takes a line
        return out;
    }
    // Text rows of these parts are wrapped into lines; every other row is one line.
    static bool wraps(const std::string& part, double regelnr)
    {
        return regelnr >= 1 && (part == "23" || part == "30" || part == "80");
    }
    // The lines the rows from row `first` give, each display line with its text.
    // With `only_part` the rows of the first row's part only.
    std::vector<expected_line> expected_lines(const std::map<long, std::string>& plain = {},
                                              bool only_part = false)
    {
        std::vector<expected_line> out;
        xbase::table& t = window.document_table();
        const xbase::position_guard keep(t);
        t.go(first);
        const std::string first_part = text::alltrim(t.get("bestekdeel").as_string());
        for (; !t.eof(); t.skip()) {
            const std::string part = text::alltrim(t.get("bestekdeel").as_string());
            if (only_part && part != first_part) break;
            const double regelnr = t.get("regelnr").as_number();
            const auto own = plain.find(t.recno());
            const std::string text =
                own != plain.end() ? own->second : text::rtrim(t.get("tekstrtf").as_string());
            const auto parts = wraps(part, regelnr) ? wrapped(text, wrap_width(part, regelnr))
                                                    : std::vector<std::string>{text};
            for (std::size_t n = 0; n < parts.size(); ++n)
                out.push_back({t.recno(), int(n), int(parts.size()), parts[n]});
        }
        return out;
    }
    // The screen manager's lines are the expected ones, each a row high from the top; with
    // `more` the document's later parts follow on the screen.
    void expect_lines(const std::vector<expected_line>& want, bool more = false)
    {
        if (more)
            ASSERT_GT(scm->regelaantal(), int(want.size()));
        else
            ASSERT_EQ(scm->regelaantal(), int(want.size()));
        for (std::size_t i = 0; i < want.size(); ++i) {
            const tarnok::schermregel& l = scm->regels[i + 1];
            EXPECT_EQ(l.recno, want[i].recno) << i + 1;
            EXPECT_EQ(l.regelnr, want[i].regelnr) << i + 1;
            EXPECT_EQ(l.aantalregels, want[i].aantalregels) << i + 1;
            EXPECT_EQ(l.y, window.bestektop + int(i) * sh->ypixeltorow) << i + 1;
            EXPECT_EQ(l.hoogte, sh->ypixeltorow) << i + 1;
        }
    }
    // Screen line n (from 1) by the rules: its band of the window.
    QRect band(int n, int left, int right) const
    {
        const int y = window.bestektop + (n - 1) * sh->ypixeltorow;
        return QRect(QPoint(left, y), QPoint(right, y + sh->ypixeltorow - 1));
    }
    // The inside of the text column's cell on screen line n.
    QRect text_cell(const std::string& part, int n) const
    {
        const tarnok::kolom& k = text_column(part);
        return band(n, screen_x(k.x), screen_x(k.x + k.width - 3) - 1);
    }
    // The line area left of the vertical bar.
    QRect visible(const QRect& r) const
    {
        return r.intersected(QRect(0, 0, window.width - window.vscroll.width, window.height));
    }
    ink ink_in(QRect r) const
    {
        r = visible(r);
        ink out;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = screen.pixel(x, y) & 0xFFFFFF;
                if (p == 0xFFFFFF || p == (rgb(lines_colour) & 0xFFFFFF)) continue;
                ++out.count[kind_of(p)];
                out.left = std::min(out.left, x);
                out.right = std::max(out.right, x);
            }
        return out;
    }
    // Each line with text shows it in its kind's colour, each without none; below the
    // document's lines the text column stays empty.
    void expect_texts(const std::string& part, const std::vector<expected_line>& want,
                      const std::map<long, ink_kind>& kinds, bool more = false)
    {
        for (std::size_t i = 0; i < want.size(); ++i) {
            const int n = int(i) + 1;
            const ink seen = ink_in(text_cell(part, n));
            if (text::alltrim(want[i].text).empty()) {
                EXPECT_EQ(seen.total(), 0) << "line " << n << " is empty: " << seen.describe();
                continue;
            }
            const auto kind = kinds.find(want[i].recno);
            if (kind == kinds.end()) continue;
            EXPECT_TRUE(seen.mostly(kind->second))
                << "line " << n << " '" << want[i].text << "': " << seen.describe();
        }
        const int last = (window.bestekbottom - window.bestektop) / sh->ypixeltorow;
        for (int n = int(want.size()) + 1; !more && n <= last; ++n)
            EXPECT_EQ(ink_in(text_cell(part, n)).total(), 0)
                << "line " << n << " lies past the end";
    }
    // The header: its bottom line across the window and a separator 3 pixels before each
    // column of the part, with a caption's ink beside the first column's separator.
    void expect_header(const std::string& part)
    {
        const QRgb line = rgb(sh->koplijnkleur) & 0xFFFFFF;
        const int bottom = window.bestektop - 2;
        for (int x = 0; x < window.width - window.vscroll.width; x += 7)
            EXPECT_EQ(screen.pixel(x, bottom) & 0xFFFFFF, line) << "header line at " << x;
        int captions = 0;
        for (const tarnok::kolom* k : columns_of(part)) {
            const int x = screen_x(k->x - 3);
            if (x < 0 || x >= window.width - window.vscroll.width) continue;
            for (int y = 0; y < bottom; y += 4)
                EXPECT_EQ(screen.pixel(x, y) & 0xFFFFFF, line) << k->id << " separator at " << y;
            if (k->caption && !text::alltrim(*k->caption).empty()) {
                const QRect cell(QPoint(x + 3, 0),
                                 QPoint(screen_x(k->x + k->width - 3) - 1, bottom - 1));
                captions += ink_of_header(cell) > 0;
            }
        }
        EXPECT_GE(captions, 2) << "captions show";
    }
    int ink_of_header(QRect r) const
    {
        r = visible(r);
        if (r.isEmpty()) return 0;
        const QRgb back = screen.pixel(r.left(), r.bottom()) & 0xFFFFFF;
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += (screen.pixel(x, y) & 0xFFFFFF) != back;
        return n;
    }
    // Grid lines 3 pixels before each column of the part and after the last, over the
    // screen lines from `first` to `last`; `ruled` false: no line at those places.
    void expect_grid_lines(const std::string& part, int first, int last, bool ruled)
    {
        const QRgb want = rgb(lines_colour) & 0xFFFFFF;
        const auto cols = columns_of(part);
        std::vector<int> xs;
        for (const tarnok::kolom* k : cols)
            xs.push_back(screen_x(k->x - 3));
        xs.push_back(screen_x(cols.back()->x + cols.back()->width - 3));
        const int top = band(first, 0, 0).top(), bottom = band(last, 0, 0).bottom();
        for (const int x : xs) {
            if (x < 0 || x >= window.width - window.vscroll.width) continue;
            int on = 0;
            for (int y = top; y <= bottom; ++y)
                on += (screen.pixel(x, y) & 0xFFFFFF) == want;
            if (ruled) {
                EXPECT_EQ(on, bottom - top + 1) << "grid line at " << x;
            } else
                EXPECT_EQ(on, 0) << "no grid line at " << x;
        }
    }

    QTemporaryDir folder;
    std::unique_ptr<recording_window> owned;
    recording_window& window;
    long first = 0; // the row the screen starts from, set by each test
    std::unique_ptr<tarnok::sheet> sh;
    std::unique_ptr<tarnok::rtfedit> fe;
    std::unique_ptr<tarnok::schermmanager> scm;
    QImage screen;
};

const std::string long_text =
    "Ontgraven van grond voor de nieuwe riolering tot de diepte die de tekeningen aangeven, "
    "met het in depot zetten van de vrijkomende grond en het aanvullen na het leggen van de "
    "buizen, alles volgens de bepalingen van het bestek";

// A new bestek with two items of the sample catalogue dropped on part 23 by their main
// codes, its instructions shown.
class item_screens : public rule_screens
{
protected:
    item_screens() : rule_screens(new_document_of{}) {}
    // Item `number` as a drop of main code `code` inserts it; its head row.
    long catalogue_item(const std::string& number, const std::string& code)
    {
        const std::filesystem::path dir = folder.path().toStdString();
        if (!std::filesystem::exists(dir / "cat2010.dbf")) copy_shipped_tables(dir, {"cat2010"});
        window.take_catalogue(dir / "cat2010.dbf");
        window.session().select(window.host().name());
        {
            quiet_content_window view;
            tarnok::bestek_content content(window.session(), window.host(), window.getlocals(),
                                           view);
            content.insertbestekspost(number, code, {});
            // The instructions shown, as the window adds their rows.
            content.addaanwijzingen();
        }
        window.session().close("cat");
        xbase::table& t = window.session().select(window.host().name());
        t.set_order("zp1");
        if (!tarnok::document::seek_row(t, "23" + number + "00"))
            throw std::logic_error("no " + number + " from the catalogue");
        return t.recno();
    }
    // The row after `record` in the table's order.
    long next(long record)
    {
        xbase::table& t = window.document_table();
        t.go(record);
        t.skip();
        return t.recno();
    }
};

TEST_F(item_screens, items_show_head_rows_texts_a_fill_in_field_and_an_instruction_row)
{
    window.getlocals().showaanwijzing = true;
    const long head = catalogue_item("010010", "711010");
    const long second = catalogue_item("010020", "711020");
    xbase::table& t = window.document_table();
    // The drawing's number typed into the first item's field, the second item's text typed
    // over with a long one.
    const long field = next(head);
    tarnok::document::store_row_text(
        t, field, "Ontgraven van grond in den droge, volgens tekening {T-12}.");
    const long text = next(second);
    tarnok::document::store_row_text(t, text, long_text);
    long hint = 0;
    for (t.go(head); !t.eof() && !hint; t.skip())
        if (text::alltrim(t.get("code_aanw").as_string()) == "A") hint = t.recno();
    ASSERT_GT(hint, 0) << "the catalogue's instruction row";
    for (t.go_top(); !t.eof(); t.skip())
        if (t.get("bestekdeel").as_string() == "23" && t.get("regelnr").as_number() == 1 &&
            text::alltrim(t.get("indicatief").as_string()).empty())
            break;
    first = t.recno(); // the part's title
    show("BSTK");
    // The braces of a field take no room of their own in the rules' count but do in the
    // text: the plain text is the stored one.
    const auto want = expected_lines({}, true);
    ASSERT_GE(want.size(), 8u);
    expect_lines(want, true);
    int wrapped_lines = 0;
    for (const expected_line& l : want)
        wrapped_lines += l.recno == text;
    EXPECT_GE(wrapped_lines, 2) << "the long text wraps";
    expect_texts("23", want,
                 {{head, ink_kind::plan},
                  {text, ink_kind::locked},
                  {hint, ink_kind::instruction},
                  {second, ink_kind::plan}},
                 true);
    // The part title shows, in the locked colour, somewhere on its line.
    EXPECT_TRUE(
        ink_in(band(1, 0, window.width - window.vscroll.width - 1)).mostly(ink_kind::locked));
    // The field: fixed text locked, the field's text free to type, the braces unseen.
    int n = 0;
    while (n < int(want.size()) && want[std::size_t(n)].recno != field)
        ++n;
    ASSERT_LT(n, int(want.size()));
    // Across the line: fixed text, a blank as wide as the blank and the unseen brace
    // before the field, the field's text free to type, then fixed text again.
    const QRect cell = text_cell("23", n + 1);
    std::vector<ink_kind> columns;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        const ink c = ink_in(QRect(x, cell.top(), 1, cell.height()));
        ink_kind k = ink_kind::none;
        for (const auto& [kind, count] : c.count)
            if (k == ink_kind::none || count > c.count.at(k)) k = kind;
        columns.push_back(k);
    }
    const auto first_free = std::find(columns.begin(), columns.end(), ink_kind::edit);
    ASSERT_NE(first_free, columns.end()) << "the field's text is free";
    const auto last_fixed =
        std::find(std::make_reverse_iterator(first_free), columns.rend(), ink_kind::locked);
    ASSERT_NE(last_fixed, columns.rend()) << "fixed text before the field";
    const int gap = int(std::distance(columns.rbegin(), last_fixed)) -
                    int(std::distance(columns.rbegin(), std::make_reverse_iterator(first_free)));
    EXPECT_GE(gap, int(metrics().horizontalAdvance(" {")) - 2) << "the opening brace is unseen";
    const auto last_free = std::find(first_free, columns.end(), ink_kind::locked);
    EXPECT_NE(last_free, columns.end()) << "fixed text after the field";
    EXPECT_EQ(std::count(last_free, columns.end(), ink_kind::edit), 0) << "one field";
    expect_header("23");
    // The ruled run starts below the part title and covers the item rows.
    expect_grid_lines("23", 2, int(want.size()), true);
    const QRgb grid = rgb(lines_colour) & 0xFFFFFF;
    const int y = band(2, 0, 0).top();
    EXPECT_EQ(screen.pixel(text_cell("23", 2).center().x(), y) & 0xFFFFFF, grid)
        << "a block line above the first item";
}

// A new bestek with provisions added by the insert commands: chapter 01 "Algemeen", its
// paragraph and article, and clauses whose texts are typed in.
class provision_screens : public rule_screens
{
protected:
    provision_screens() : rule_screens(new_document_of{}) {}
    // The provision's row of `key` and line `regelnr` that is no layout row.
    long provision_row(const std::string& key, double regelnr)
    {
        xbase::table& t = window.document_table();
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("bestekdeel").as_string() == "30" &&
                text::rtrim(t.get("indicatief").as_string()) == key &&
                t.get("regelnr").as_number() == regelnr &&
                text::rtrim(t.get("opmaakcode").as_string()) != "L")
                return t.recno();
        throw std::logic_error("no provision row " + key);
    }
    // Chapter 01 titled `title` as "Hoofdstuk toevoegen" adds it, then its paragraph, its
    // article and `clauses` clauses, each as its insert command adds it after the one before.
    void add_provisions(const std::string& title, int clauses)
    {
        quiet_content_window view;
        tarnok::bestek_content content(window.session(), window.host(), window.getlocals(), view);
        if (!content.insertbepaling("01", title)) throw std::logic_error("no chapter 01");
        for (int level : {2, 3})
            if (!content.insertbepaling(level)) throw std::logic_error("no provision");
        for (int n = 0; n < clauses; ++n)
            if (!content.insertbepaling(4)) throw std::logic_error("no clause");
        window.session().select(window.host().name());
    }
};

TEST_F(provision_screens, provisions_show_a_capital_head_paragraphs_and_instruction_texts)
{
    add_provisions("Algemeen", 2);
    xbase::table& t = window.document_table();
    const long head = provision_row("01000000", 0);
    const long paragraphs = provision_row("01010101", 1);
    tarnok::document::store_row_text(t, paragraphs,
                                     "Eerste bepaling.\r\nTweede bepaling.\r\nDerde bepaling.");
    window.getlocals().showaanwijzing = true;
    // A clause whose instruction words are hidden text, as the text cell editor stores it.
    const long shown = provision_row("01010102", 1);
    tarnok::document::store_row_text(t, shown,
                                     "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Te treffen \\v "
                                     "naar keuze\\v0  voorzieningen\\par}");
    // Laid by hand: no reader, converter or insertion makes an instruction row in the
    // provisions (instructions there are hidden text, as in the clause above; the catalogue's
    // instruction rows go into items); only a general bestek file holding one could bring it
    // in a drag, and the sample's holds none. The provisions' look colours one all the same.
    window.add_row({{"bestekdeel", std::string("30")},
                    {"indicatief", std::string("01010103")},
                    {"regelnr", 1},
                    {"tekstrtf", std::string("Aanwijzing voor de opsteller")},
                    {"tekst", std::string("Aanwijzing voor de opsteller")},
                    {"opmaakcode", std::string(" ")},
                    {"code_aanw", std::string("A")}});
    const long hint = t.recno();
    t.set_order("zp1");
    first = head;
    show("BSTK");
    const auto want = expected_lines({{shown, "Te treffen naar keuze voorzieningen"}}, true);
    auto line_of = [&](long record) {
        for (std::size_t i = 0; i < want.size(); ++i)
            if (want[i].recno == record) return int(i) + 1;
        ADD_FAILURE() << "no line of record " << record;
        return 1;
    };
    ASSERT_GE(want.size(), 6u);
    EXPECT_EQ(std::count_if(want.begin(), want.end(),
                            [&](const expected_line& l) { return l.recno == paragraphs; }),
              3)
        << "a line for each paragraph";
    expect_lines(want, true);
    expect_texts(
        "30", want,
        {{head, ink_kind::edit}, {paragraphs, ink_kind::edit}, {hint, ink_kind::instruction}},
        true);
    // The head row in capitals, bold: as wide as its capitals are.
    const ink capitals = ink_in(text_cell("30", line_of(head)));
    const double width = capitals.right - capitals.left + 1;
    const double upper = metrics(true).tightBoundingRect("ALGEMEEN").width();
    const double lower = metrics(true).tightBoundingRect("Algemeen").width();
    EXPECT_NEAR(width, upper, 3) << "ALGEMEEN";
    EXPECT_LT(std::abs(width - upper), std::abs(width - lower));
    // The shown instruction text stands in its own colour between the row's own words.
    const QRect cell = text_cell("30", line_of(shown));
    const QFontMetricsF fm = metrics(false, 10);
    const int from = cell.left() + int(std::ceil(fm.horizontalAdvance("Te treffen "))) + 1;
    const int to = cell.left() + int(fm.horizontalAdvance("Te treffen naar keuze")) - 1;
    const ink own =
        ink_in(QRect(QPoint(cell.left(), cell.top()), QPoint(from - 3, cell.bottom())));
    const ink hidden = ink_in(QRect(QPoint(from, cell.top()), QPoint(to, cell.bottom())));
    EXPECT_TRUE(own.mostly(ink_kind::edit)) << own.describe();
    EXPECT_TRUE(hidden.mostly(ink_kind::instruction)) << hidden.describe();
    expect_header("30");
    expect_grid_lines("30", 1, int(want.size()), false);
}

// A calculation-only document (a bill read in) with three of the sample's tariffs dropped
// on its item: the engine takes each into the document's tariff list, the last part.
class tariff_list_screen : public rule_screens
{
protected:
    tariff_list_screen()
        : rule_screens([](const QTemporaryDir& d) {
              return d83_test::received_d83(d.path().toStdString(), SAMPLE_DATA_DIR, "rekening",
                                            ".bst");
          })
    {
    }
    std::vector<long> dropped_tariffs()
    {
        xbase::table& t = window.document_table();
        tarnok::document::write_new_item(t, "010010", "");
        const std::filesystem::path dir = folder.path().toStdString();
        copy_shipped_tables(dir, {"_element", "calcsets"});
        {
            tarnok::data master{window.session(), dir};
            tarnok::calc engine{window.session(), window.host().name(), window.getlocals(),
                                master, tarnok::calc_settings{}};
            window.session().open(dir / "_element.dbf", "tari").set_order("tari_n");
            for (const char* number : {"T100", "T200", "T300"})
                if (!drop_tariff(engine, window.session(), window.host().name(), number,
                                 "010010", 1))
                    throw std::logic_error(std::string("no drop of ") + number);
            window.session().close("tari");
        }
        window.session().select(window.host().name());
        t.set_order("zp1");
        std::vector<long> out;
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("bestekdeel").as_string() == "80" &&
                !text::alltrim(t.get("indicatief").as_string()).empty())
                out.push_back(t.recno());
        return out;
    }
};

TEST_F(tariff_list_screen, the_tariff_list_shows_its_tariffs_between_grid_lines)
{
    const std::vector<long> tariffs = dropped_tariffs();
    ASSERT_EQ(tariffs.size(), 3u);
    const long first_tariff = tariffs[0], second = tariffs[1], third = tariffs[2];
    first = first_tariff;
    show("CALC");
    const auto want = expected_lines();
    ASSERT_EQ(want.size(), 3u);
    for (const expected_line& l : want)
        ASSERT_FALSE(text::alltrim(l.text).empty()) << "the tariff's description shows";
    expect_lines(want);
    expect_texts(
        "80", want,
        {{first_tariff, ink_kind::tariff}, {second, ink_kind::tariff}, {third, ink_kind::tariff}});
    expect_header("80");
    expect_grid_lines("80", 1, 3, true);
    // The run closes below its last tariff.
    const QRgb grid = rgb(lines_colour) & 0xFFFFFF;
    EXPECT_EQ(screen.pixel(text_cell("80", 1).center().x(), band(3, 0, 0).bottom() + 1) & 0xFFFFFF,
              grid);
}

} // namespace
