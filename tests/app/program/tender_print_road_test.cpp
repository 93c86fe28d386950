// The tender documents and the error report in the shipped program as a user meets them:
// in the sample document's estimate, "Invoegen" › "Inschrijvingsbiljet" puts the shipped
// tender form in, the properties' page "Inschrijvers" takes tenderer A "Bouw {Noord} \ Zn"
// (in a fill-in field its braces stand as parentheses)
// and an item priced 100 × 10,00 in the grid gives the sum; "Bestand" › "Afdrukvoorbeeld" ›
// "Inschrijvingsstaat...", with "Inschrijvingsbiljet afdrukken" ticked, "Afdrukken"
// previews a drawn page, whose "PDF" holds the filled form: A's name and place as typed,
// the sum and its VAT in figures and in words; in the bestek, "Foutrapport..." previews a
// drawn page. A schedule of extra and less work made with "Nieuw..." from its template
// prints its tender schedule in two amount columns with their totals and balance. A new
// bestek made from the 2015 template, an item added from the catalogue and priced in the
// calculation module, prints the form its template carries, filled the same way.

#include "print_road.h"
#include "real_program.h"
#include "x_screen.h"

#include "../../platform/printsurface/pdf_tools.h"
#include "platform/text/strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const tenderer = "Bouw {Noord} \\ Zn";
// The same name in a fill-in field, whose braces its own may not be.
const char* const tenderer_in_field = "Bouw (Noord) \\ Zn";

void keep(const QImage& shot, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        shot.save(QString("%1/tender-%2.png").arg(folder, name));
}

// The dark pixels inside a rectangle of the screen: text drawn there.
long ink_in(const QImage& img, const QRect& r)
{
    long dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 110) ++dark;
    return dark;
}

class tender_print_road : public sample_document_road
{
protected:
    // The preview of the entry `down` of the view's print menu: judged from its pixels, and
    // saved through its "PDF" button; the first page's text.
    std::string preview_and_save(real_program& p, unsigned long main, int down, const char* name,
                                 bool with_form = false)
    {
        x_keyboard::focus(main);
        const QImage before = x_screen::settled();
        print_preview_entry(down);
        if (!p.keyboard_in("Afdrukinstellingen")) return "no print dialog";
        const unsigned long dialog = x_screen::window_of(p.pid(), "Afdrukinstellingen", 120000);
        x_screen::drawn_over(before, dialog, 60000);
        if (with_form) {
            // "Inschrijvingsbiljet afdrukken", the second box of the first tab, ticked; it
            // shows more ink than the unticked box two rows below it.
            const QRect d = x_screen::geometry_of(dialog);
            const QRect box(d.left() + 23, d.top() + 75, 12, 12);
            const QRect unticked = box.translated(0, 52);
            for (int i = 0; i < 3 && ink_in(x_screen::settled(), box) <=
                                         ink_in(x_screen::settled(), unticked) + 5;
                 ++i) {
                x_screen::click(box.center().x(), box.center().y());
                x_screen::settled_when(
                    [&](const QImage& now) {
                        return ink_in(now, box) > ink_in(now, unticked) + 5;
                    },
                    20000);
            }
            const QImage ticked = x_screen::settled();
            EXPECT_GT(ink_in(ticked, box), ink_in(ticked, unticked) + 5)
                << "the box shows its tick";
        }
        keep(x_screen::settled(), (std::string(name) + "-dialog").c_str());
        x_screen::press({"Return"}); // "Afdrukken"
        // The estimate's check before the tender documents tells of a large gap between
        // cost and tender price in a message ("Tarnok"), answered with OK.
        for (int i = 0; i < 5; ++i) {
            unsigned long message = 0;
            eventually(
                [&] {
                    message = x_screen::window_titled(p.pid(), "Tarnok", 0);
                    return message || x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 0);
                },
                60000);
            if (!message) break;
            keep(x_screen::settled(), (std::string(name) + "-message").c_str());
            x_keyboard::focus(message);
            x_screen::press({"Return"});
            ++messages_;
            eventually([&] { return x_screen::window_titled(p.pid(), "Tarnok", 0) != message; },
                       60000);
        }
        if (!p.window_shown("Afdrukvoorbeeld")) {
            keep(x_screen::settled(), (std::string(name) + "-no-preview").c_str());
            return "no preview";
        }
        const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000);
        // The preview shows while the report is still made (a message of it may come over
        // it): its place once it has its full size.
        QRect at;
        eventually(
            [&] {
                at = x_screen::geometry_of(preview);
                return at.height() > 300;
            },
            60000);
        // The page's width measured across a row clear of the form's text (its middle, else
        // lower or higher), its height in its left margin, clear of the form's lines.
        const auto page_of = [&](const QImage& shown) {
            const int top = at.top() + 45, height = at.height() - 70;
            QRect whole;
            for (const int y : {top + height / 2, top + 3 * height / 4, top + height / 4}) {
                whole = preview_page(shown, QRect(at.left(), y - 1, at.width(), 3));
                if (whole.width() > 200) break;
            }
            return preview_page(shown, QRect(whole.left() + 2, top, 8, height)).united(whole);
        };
        // Waited for until the page shows with text on it, as a loaded machine draws it late.
        const QImage shown = x_screen::settled_when(
            [&](const QImage& now) {
                const QRect r = page_of(now);
                return r.height() > 200 && ink_in(now, r.adjusted(2, 2, -2, -2)) > 30;
            },
            60000);
        keep(shown, (std::string(name) + "-preview").c_str());
        const QRect page = page_of(shown);
        EXPECT_GT(page.height(), page.width()) << name << ": a portrait page";
        EXPECT_GT(page.height(), 200) << name << ": a page is shown";
        EXPECT_GT(ink_in(shown, page.adjusted(2, 2, -2, -2)), 30) << name << ": text drawn on it";

        if (!click_preview_button(shown, at, "PDF")) return "no \"PDF\"";
        if (!p.window_shown("Afdruk opslaan als pdf-bestand")) return "no save dialog";
        p.answer_file_dialog("Afdruk opslaan als pdf-bestand",
                             work_ / (std::string(name) + ".pdf"));
        fs::path pdf;
        const bool written = eventually(
            [&] {
                for (const auto& e : fs::directory_iterator(work_))
                    if (text::upper(e.path().filename().string()) ==
                            text::upper(std::string(name) + ".pdf") &&
                        fs::file_size(e.path()) > 0)
                        pdf = e.path();
                return !pdf.empty();
            },
            60000);
        const std::string first = written ? pdf_words(pdf, "-f 1 -l 1") : "no PDF";
        x_keyboard::focus(preview);
        x_screen::press({"Escape"});
        EXPECT_TRUE(gone(p.pid(), "Afdrukvoorbeeld"));
        EXPECT_TRUE(gone(p.pid(), "Afdrukinstellingen"));
        return first;
    }
    // "Invoegen" › "Inschrijvingsbiljet" (fourth from the end of the estimate's menu,
    // before the two plans and the forms): the shipped tender form of the document's
    // version inserted.
    void insert_tender_form(real_program& p, unsigned long main)
    {
        x_keyboard::focus(main);
        p.menu_item(3, -4);
        // The sample's empty part of the form is written over ("Ja").
        if (const unsigned long question =
                x_screen::window_titled(p.pid(), "Inschrijvingsbiljet", 120000)) {
            x_keyboard::focus(question);
            x_screen::press({"Return"});
        }
        keep(x_screen::settled(), "form-inserted");
    }

    // "Bestand" › "Eigenschappen...", its page "Inschrijvers": tenderer 1's name and place
    // typed into its boxes, "OK".
    bool typed_tenderer(real_program& p, unsigned long main, const QString& name,
                        const QString& place)
    {
        x_keyboard::focus(main);
        p.menu_item(0, 7);
        const unsigned long d =
            x_screen::window_of(p.pid(), "Eigenschappen van het bestek", 60000);
        if (!d || !x_screen::has_keyboard(d, 60000)) return false;
        // The tab "Inschrijvers", third of the row at the dialog's top.
        const QRect g = x_screen::geometry_of(d);
        const QImage first_page = x_screen::settled();
        x_screen::click(g.x() + 235, g.y() + 20);
        keep(x_screen::changed_from(first_page, g, 0.01, 60000), "tenderers-page");
        // The tab has the focus; the list of tenderers and its name and place boxes follow.
        x_screen::press({"Tab"});
        x_screen::press({"Tab"});
        x_screen::type(name);
        x_screen::press({"Tab"});
        x_screen::type(place);
        keep(x_screen::settled(), "tenderers-typed");
        x_screen::click(g.x() + 413, g.y() + 408); // "OK"
        const bool closed = gone(p.pid(), "Eigenschappen van het bestek");
        keep(x_screen::settled(), "tenderers-confirmed");
        return closed;
    }

    // Item `number` reached with "Ga naar...", its text clicked in the grid, and `keys`
    // typed from there, a key (a name such as "Tab") or a text at a time.
    bool typed_in_item(real_program& p, unsigned long main, const char* number,
                       const std::vector<QString>& keys)
    {
        const QImage shot = gone_to_item(p, main, number);
        if (shot.isNull()) return false;
        keep(shot, "goto-shown");
        // The item now heads the grid: its text is the first ink below the column heads,
        // right of the number column.
        const QRect m = x_screen::geometry_of(main);
        for (int y = m.top() + 112; y < m.top() + 200; ++y) {
            int text = -1;
            for (int x = m.left() + 300; x < m.left() + 400 && text < 0; ++x)
                if (qGray(shot.pixel(x, y)) < 160) text = x;
            if (text < 0) continue;
            x_screen::click(text + 1, y);
            typed(keys);
            return true;
        }
        return false;
    }

    // "Nieuw..." and the template `row` (from 0) of the chooser's page "RAW 2015", "OK";
    // true once the main window names the document `title`.
    bool new_from_template(real_program& p, int row, const QString& title)
    {
        p.menu_item(0, 0); // "Nieuw..."
        if (!p.window_shown("Nieuw bestek")) return false;
        const QRect chooser =
            x_screen::geometry_of(x_screen::window_of(p.pid(), "Nieuw bestek", 120000));
        x_screen::click(chooser.x() + 130, chooser.y() + 57 + 18 * row);
        keep(x_screen::settled(), "new-chosen");
        x_screen::click(chooser.x() + 337, chooser.y() + 303);
        if (!gone(p.pid(), "Nieuw bestek")) return false;
        return eventually([&] { return p.main_title().contains(title); }, 60000);
    }

    // The program started without a document and a new one made from the template `row`:
    // its main window, which has the keyboard; 0 when one of them did not come.
    unsigned long started_on_template(real_program& p, int row, const QString& title)
    {
        if (!p.start(TARNOK_PROGRAM, {}, work_)) return 0;
        const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
        if (!main) return 0;
        x_keyboard::focus(main);
        return new_from_template(p, row, title) ? main : 0;
    }

    // "Afsluiten" with the new document not saved: the program ends as it should.
    static void ended_unsaved(real_program& p, unsigned long main)
    {
        x_keyboard::focus(main);
        EXPECT_TRUE(p.running());
        p.menu_item(0, -1);
        EXPECT_TRUE(p.decline_save_question(60000)) << "no save question";
        EXPECT_EQ(p.exit_code(), 0);
    }

    // `keys` typed a key (a name such as "Tab") or a text at a time, each once the screen
    // took the one before.
    void typed(const std::vector<QString>& keys)
    {
        for (const QString& k : keys) {
            if (k.size() > 1 && k[0].isLetter())
                x_screen::press({k});
            else
                x_screen::type(k);
            keep(x_screen::settled(), ("key-" + std::to_string(keys_++)).c_str());
        }
    }
    int keys_ = 0;

    int messages_ = 0;
};

TEST_F(tender_print_road, tender_documents_in_the_estimate_and_the_error_report_in_the_bestek)
{
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_));
    ASSERT_TRUE(p.document_shown("voorbeeld"));
    const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
    ASSERT_NE(main, 0u);
    x_keyboard::focus(main);
    if (!p.calculation_view()) return;
    insert_tender_form(p, main);
    ASSERT_TRUE(typed_tenderer(p, main, tenderer, "Assen"));
    // The free item's unit cell comes first after its text, then its quantity and price.
    ASSERT_TRUE(
        typed_in_item(p, main, "010030", {"Tab", "Tab", "100", "Return", "10", "Return"}));
    keep(x_screen::settled(), "priced");

    const std::string tender = preview_and_save(p, main, 0, "inschrijving", true);
    EXPECT_NE(tender.find("Inschrijvingsbiljet"), std::string::npos)
        << "the form first: " << tender;
    // The sample's form has the tenderer's fill-in field, as the template's has.
    EXPECT_NE(tender.find(std::string("A) ") + tenderer_in_field), std::string::npos)
        << "tenderer A as typed on the first page: " << tender;
    EXPECT_NE(tender.find("gevestigd te Assen"), std::string::npos) << tender;
    EXPECT_NE(tender.find("EUR 1.000,00"), std::string::npos) << "the sum: " << tender;
    EXPECT_NE(tender.find("(eenduizend euro)"), std::string::npos) << "in words: " << tender;
    EXPECT_NE(tender.find("EUR 210,00"), std::string::npos) << "the VAT: " << tender;
    EXPECT_EQ(tender.find(std::string(20, '.')), std::string::npos)
        << "the dotted lines for the hand are left out: " << tender;

    x_keyboard::focus(main);
    ASSERT_TRUE(p.module_view(0)); // "Beeld" › "Bestek"
    messages_ = 0;
    const std::string errors = preview_and_save(p, main, 3, "foutrapport");
    EXPECT_EQ(messages_, 0);
    EXPECT_NE(errors.find("Foutrapport"), std::string::npos) << errors;

    x_keyboard::focus(main);
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.end(), 0);
}

// A new bestek made with "Nieuw..." from the standard template of catalogue 2015 (the
// first of the page "RAW 2015"), which carries the shipped tender form of its version:
// item 010010 added from the catalogue through "Invoegen", priced 100 × 10,00 in the
// calculation module, tenderer A typed in the properties; its "Inschrijvingsstaat..."
// prints the form with the sum and its VAT in figures and in words and A's name.
class new_bestek_tender_road : public tender_print_road
{
protected:
    // "Invoegen" › "Bestekspost in deel 2.2. Nadere beschrijving": the number `number`
    // typed over the proposal, and the main code `code` found by its number on the page
    // "Zoeken" of the catalogue's explorer, its first result taken with "OK".
    bool item_from_catalogue(real_program& p, unsigned long main, const char* number,
                             const char* code)
    {
        // From the first row the program asks the number; beside an item it would take
        // the next one.
        x_keyboard::focus(main);
        x_screen::press({"ctrl+Home"});
        x_screen::settled();
        p.menu_item(3, 4);
        if (!p.keyboard_in("Nieuwe bestekspost")) return false;
        keep(x_screen::settled(), "item-number");
        x_screen::press({"ctrl+a"});
        x_screen::type(number);
        const QImage before = x_screen::settled();
        x_screen::press({"Return"});
        const unsigned long explorer = x_screen::window_of(p.pid(), "Verkenner", 60000);
        if (!explorer) return false;
        const QRect e = x_screen::geometry_of(explorer);
        const QImage tree = x_screen::drawn_over(before, explorer, 60000);
        keep(tree, "catalogue");
        x_screen::click(e.left() + 130, e.top() + 53); // "Zoeken"
        const QImage page = x_screen::changed_from(tree, e, 0.05, 60000);
        keep(page, "catalogue-search");
        // "Zoeken in:" set to its second choice, "Nummer".
        if (!x_screen::popup_after([&] { x_screen::click(e.left() + 200, e.top() + 112); }))
            return false;
        x_screen::press({"Down"});
        x_screen::press({"Return"});
        const QImage by_number = x_screen::changed_from(page, e, 0.001, 120000);
        x_screen::click(e.left() + 135, e.top() + 84); // "Zoeken naar:"
        x_screen::type(code);
        x_screen::press({"Return"});
        const QRect results(e.left() + 4, e.top() + 160, e.width() - 10, 40);
        const QImage found = x_screen::changed_from(by_number, results, 0.02, 60000);
        keep(found, "catalogue-found");
        x_screen::click(e.left() + 60, e.top() + 168); // the first result, shown chosen
        x_screen::click(e.left() + 205, e.top() + 18); // "OK"
        const bool closed =
            eventually([&] { return !x_screen::window_of(p.pid(), "Verkenner", 0); }, 60000);
        keep(x_screen::settled(), "item-added");
        return closed;
    }

    // Item `n` (from 0) of the calculation's grid, found by the green of the numbers below
    // the column heads, its text clicked and `keys` typed from there as `typed_in_item`
    // does.
    bool typed_in_item_row(unsigned long main, int n, const std::vector<QString>& keys)
    {
        const QImage shot = x_screen::settled();
        const QRect m = x_screen::geometry_of(main);
        const auto green_at = [&](int y) {
            for (int x = m.left() + 290; x < m.left() + 345; ++x) {
                const QRgb c = shot.pixel(x, y);
                if (qGreen(c) > qRed(c) + 50 && qGreen(c) > qBlue(c) + 50) return true;
            }
            return false;
        };
        bool before = false;
        for (int y = m.top() + 112; y < m.bottom() - 40; ++y) {
            const bool now = green_at(y);
            if (now && !before && n-- == 0) {
                x_screen::click(m.left() + 400, y + 3);
                typed(keys);
                return true;
            }
            before = now;
        }
        return false;
    }
};

TEST_F(new_bestek_tender_road, a_new_2015_bestek_priced_prints_its_filled_tender_form)
{
    real_program p(root_ / "run");
    const unsigned long main = started_on_template(p, 0, "NIEUW: 1 - bestek");
    ASSERT_NE(main, 0u) << p.main_title().toStdString();
    keep(x_screen::settled(), "new-bestek");
    ASSERT_TRUE(item_from_catalogue(p, main, "010010", "711010"));
    ASSERT_TRUE(p.calculation_view());
    ASSERT_TRUE(typed_tenderer(p, main, tenderer, "Assen"));
    // Confirmed once more as it stands: the fields are filled again.
    ASSERT_TRUE(typed_tenderer(p, main, {}, {}));
    ASSERT_TRUE(typed_in_item_row(main, 0, {"Tab", "100", "Return", "10", "Return"}));
    keep(x_screen::settled(), "new-priced");

    const std::string tender = preview_and_save(p, main, 0, "nieuw-inschrijving", true);
    EXPECT_NE(tender.find("Inschrijvingsbiljet (2015)"), std::string::npos) << tender;
    // The 2015 form names its tenderers from their fields.
    EXPECT_NE(tender.find(std::string("A) ") + tenderer_in_field), std::string::npos) << tender;
    EXPECT_NE(tender.find("EUR 1.000,00"), std::string::npos) << "the sum: " << tender;
    EXPECT_NE(tender.find("(eenduizend euro)"), std::string::npos) << "in words: " << tender;
    EXPECT_NE(tender.find("EUR 210,00"), std::string::npos) << "the VAT: " << tender;
    EXPECT_NE(tender.find(std::string("Naam van de inschrijver: ") + tenderer_in_field),
              std::string::npos)
        << "the name's field, its own braces gone: " << tender;
    const std::size_t field =
        tender.find(std::string("Naam van de inschrijver: ") + tenderer_in_field);
    if (field != std::string::npos) {
        const std::size_t after = field + std::string("Naam van de inschrijver: ").size() +
                                  std::string(tenderer_in_field).size();
        EXPECT_EQ(text::rtrim(tender.substr(after, tender.find('\n', after) - after)), "")
            << "nothing of the name behind its field";
    }
    ended_unsaved(p, main);
}

// A schedule of extra and less work from its template with two items booked in the
// calculation module, 1.000,00 of extra and 400,00 of less work: the schedule prints each
// in its column, the subtotal and its transport in both, the totals of both and their
// balance of 600,00 under the extra work; with 1.400,00 of less work, 400,00 under that.
// The filled tender form's sum is the extra work alone.
TEST_F(new_bestek_tender_road, a_schedule_with_extra_and_less_work_prints_their_balance)
{
    real_program p(root_ / "run");
    const unsigned long main = started_on_template(p, 1, "staat van meer- en minderwerk");
    ASSERT_NE(main, 0u) << p.main_title().toStdString();
    ASSERT_TRUE(item_from_catalogue(p, main, "010010", "711010"));
    ASSERT_TRUE(item_from_catalogue(p, main, "010020", "711010"));
    ASSERT_TRUE(p.calculation_view());
    ASSERT_TRUE(typed_in_item_row(main, 0, {"Tab", "100", "Return", "10", "Return"}));
    ASSERT_TRUE(typed_in_item_row(main, 1, {"Tab", "-40", "Return", "10", "Return"}));
    keep(x_screen::settled(), "booked");

    // The schedule printed to `name`.pdf, its lines checked: each item's amount in its
    // column, the subtotal on the items' page and its transport on the tail's in both, the
    // totals of both and their balance `saldo` in the column of the larger.
    const auto printed = [&](const char* name, const std::string& plus_sum,
                             const std::string& minus_sum, const std::string& saldo,
                             bool saldo_extra) {
        preview_and_save(p, main, 0, name);
        const std::string schedule = pdf_tools::run(
            "pdftotext -layout " +
            pdf_tools::quoted((work_ / (std::string(name) + ".pdf")).string()) + " -");
        // The line that holds `what`, and where an amount on it ends: its column (each page
        // has columns of its own in the text).
        const auto line_of = [&](const std::string& what) {
            const auto at = schedule.find(what);
            if (at == std::string::npos) return std::string();
            const auto from = schedule.rfind('\n', at) + 1;
            return schedule.substr(from, schedule.find('\n', at) - from);
        };
        const auto ends = [](const std::string& line, const std::string& amount) {
            const auto at = line.find(amount);
            return at == std::string::npos ? -1 : int(at + amount.size());
        };
        const auto near = [](int a, int b) { return a > 0 && std::abs(a - b) <= 1; };
        for (const auto& [columns, lines] :
             {std::pair<const char*, std::vector<const char*>>{"SUBTOTAAL", {}},
              {"TOTAAL AAN MEER/MINDER WERK", {"TRANSPORT SUBTOTAAL"}}}) {
            const std::string heads = line_of(columns);
            const int plus = ends(heads, plus_sum), minus = ends(heads, "-" + minus_sum);
            EXPECT_TRUE(plus > 0 && minus > plus) << columns << ": both, the less work right:\n"
                                                  << schedule;
            for (const char* line : lines)
                EXPECT_TRUE(near(ends(line_of(line), plus_sum), plus) &&
                            near(ends(line_of(line), "-" + minus_sum), minus))
                    << line << ":\n"
                    << schedule;
            if (std::string(columns) == "SUBTOTAAL") {
                EXPECT_TRUE(near(ends(line_of("010010"), plus_sum), plus)) << schedule;
                EXPECT_TRUE(near(ends(line_of("010020"), "-" + minus_sum), minus)) << schedule;
            } else {
                const std::string balance = line_of("SALDO AAN MEER/MINDER WERK");
                EXPECT_TRUE(saldo_extra ? near(ends(balance, saldo), plus)
                                        : near(ends(balance, saldo), minus))
                    << "the balance " << saldo << " under the " << (saldo_extra ? "extra" : "less")
                    << " work:\n"
                    << schedule;
            }
        }
    };
    printed("staat-meer", "1.000,00", "400,00", "600,00", true);
    // The less work made 1.400,00: the balance of 400,00 goes under it.
    ASSERT_TRUE(typed_in_item_row(main, 1, {"Tab", "-140", "Return", "10", "Return"}));
    printed("staat-minder", "1.000,00", "1.400,00", "400,00", false);
    // The filled form takes the extra work as the sum, the less work left out.
    const std::string form = preview_and_save(p, main, 0, "staat-biljet", true);
    EXPECT_NE(form.find("EUR 1.000,00"), std::string::npos) << "the sum: " << form;
    EXPECT_NE(form.find("EUR 210,00"), std::string::npos) << "the VAT: " << form;
    ended_unsaved(p, main);
}

// A schedule of extra and less work made with "Nieuw..." from its standard template (the
// second of the page "RAW 2015"): its "Inschrijvingsstaat..." prints the extra and the
// less work in two amount columns and closes with their totals and balance.
TEST_F(tender_print_road, a_new_schedule_of_extra_and_less_work_prints_both_columns_and_balance)
{
    real_program p(root_ / "run");
    const unsigned long main = started_on_template(p, 1, "staat van meer- en minderwerk");
    ASSERT_NE(main, 0u) << p.main_title().toStdString();
    keep(x_screen::settled(), "new-schedule");

    const std::string cover = preview_and_save(p, main, 1, "staat");
    EXPECT_NE(cover.find("Voorblad van de inschrijvingsstaat"), std::string::npos) << cover;
    const std::string schedule = pdf_tools::run(
        "pdftotext -layout " + pdf_tools::quoted((work_ / "staat.pdf").string()) + " -");
    for (const char* w :
         {"MEERWERK", "MINDERWERK", "TOTAAL AAN MEER/MINDER WERK", "SALDO AAN MEER/MINDER WERK"})
        EXPECT_NE(schedule.find(w), std::string::npos) << w << "\n" << schedule;
    ended_unsaved(p, main);
}

} // namespace
