// An item text as another word processor writes it, with a right tab before an amount, a
// table of two cells and a Central European letter, in the shipped program: the screen
// shows the amount ending at its stop and the cells at their widths, the bestek's PDF
// prints them in place, and after "Opslaan", "Sluiten" and "Openen..." the screen and the
// stored text still hold them.

#include "print_road.h"
#include "real_program.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "document/row_editor_text.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/rich_edit.h"
#include "platform/rtf/writer.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "saved_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int amount_stop = 4200;          // twips: 280 pixels
constexpr int first_cell = 2400, gap = 90; // the second cell starts 160 pixels in

// The text, made by the program's own rich-text writer in a Central European font.
std::string item_text()
{
    rtf::char_format f;
    f.charset = 238;
    rtf::document d;
    d.append(U"Levering Gy\u0151r\tEUR 1.234,56\r\nCel een\tCel twee\t", f);
    d.paragraph(0).tabs = {rtf::tab_stop{amount_stop, rtf::tab_stop::kind::right}};
    d.paragraph(1).row = rtf::table_row{{first_cell, 2 * first_cell}, 0, gap, {}};
    return rtf::write(d);
}

// The text pasted from the other word processor over the whole text of the sample's first
// item's text row (the lowest six-digit number; headings, the template's tail headings among
// them, are passed over) in the row's editor, and written back as the editor writes it;
// the item's main code.
std::string paste_into_first_item(const fs::path& document, const std::string& rtf_text)
{
    xbase::session s;
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    xbase::table& t = s.open(document, "doc", o);
    std::string first;
    long at = 0;
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string key = t.get("indicatief").as_string();
        if (text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
            t.get("regelnr").as_number() == 1 && key.size() == 8 &&
            key.find(' ') == std::string::npos && key.ends_with("00") &&
            (first.empty() || key < first)) {
            first = key;
            at = t.recno();
        }
    }
    if (at == 0) return {};
    t.go(at);
    rtf::rich_edit edit;
    tarnok::document::load_row_text(edit, t.get("tekstrtf").as_string(), "Arial", 10);
    edit.select(0, edit.length());
    tarnok::document::paste_row_text(edit, rtf_text);
    tarnok::document::store_row_text(t, at, edit.rtf());
    return text::alltrim(t.get("hoofdcode").as_string());
}

// The stored rich text of the first row holding "Cel twee"; empty when none does.
std::string stored_text(const fs::path& document)
{
    xbase::session s;
    xbase::table& t = s.open(table_of(document), "doc", {});
    for (t.go_top(); !t.eof(); t.skip())
        if (const std::string r = t.get("tekstrtf").as_string();
            r.find("Cel twee") != std::string::npos)
            return r;
    return {};
}

struct placed
{
    bool found = false;
    int amount_span = 0; // from the first letter of the line to the amount's last pixel
    int cell_step = 0;   // from the first cell's first pixel to the second's
    int cell_indent = 0; // from the line's first pixel to the first cell's
};

// The two screen lines of the text: a line of two runs of ink (the words and the amount)
// and right below it one of two runs whose lefts lie as far apart as the cells' edge
// says, searched right of the code columns.
placed find_on_screen(const QImage& shot, const QRect& window)
{
    placed out;
    const QRect r = window.adjusted(window.width() / 4, 60, -20, -40);
    const auto bands = screen_judge::text_bands(shot, r);
    for (std::size_t i = 0; i + 1 < bands.size(); ++i) {
        const auto& a = bands[i];
        const auto& b = bands[i + 1];
        const auto line = screen_judge::ink_runs(shot, a.top, a.bottom, r.left(), r.right(), 20);
        const auto row = screen_judge::ink_runs(shot, b.top, b.bottom, r.left(), r.right(), 20);
        for (std::size_t k = 0; k + 1 < row.size(); ++k) {
            const int step = row[k + 1].first - row[k].first;
            if (std::abs(step - first_cell / 15) > 3) continue;
            for (std::size_t j = 0; j + 1 < line.size(); ++j) {
                if (std::abs(line[j].first - row[k].first) > 10) continue;
                out.found = true;
                out.cell_step = step;
                out.cell_indent = row[k].first - line[j].first;
                out.amount_span = line[j + 1].second - line[j].first;
                return out;
            }
        }
    }
    return out;
}

class rich_text_road : public sample_document_road
{
protected:
    void keep(const QImage& shot, const std::string& name)
    {
        if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
            shot.save(QString::fromStdString(std::string(folder) + "/rich-" + name + ".png"));
    }
    // The text's lines as the screen shows them once they are there, or after 30 s.
    placed shown(real_program& p, const std::string& name)
    {
        const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
        placed found;
        eventually(
            [&] {
                const QImage shot = x_screen::settled();
                keep(shot, name);
                found = find_on_screen(shot, x_screen::geometry_of(main));
                return found.found;
            },
            120000);
        return found;
    }
};

TEST_F(rich_text_road,
       a_right_tab_a_table_and_a_central_european_letter_are_shown_printed_and_kept)
{
    ASSERT_FALSE(paste_into_first_item(document_, item_text()).empty());
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_));
    const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
    ASSERT_NE(main, 0u);
    x_keyboard::focus(main);

    const auto expect_in_place = [](const placed& at) {
        ASSERT_TRUE(at.found) << "no line with the amount and no row of two cells below it";
        EXPECT_NEAR(at.cell_step, first_cell / 15, 2) << "the second cell at its edge";
        EXPECT_NEAR(at.cell_indent, gap / 15, 2) << "the first cell within its gap";
        EXPECT_NEAR(at.amount_span, amount_stop / 15, 3) << "the amount ending at its stop";
    };
    expect_in_place(shown(p, "opened"));
    if (HasFatalFailure()) return;

    const std::string words = preview_pdf_words(p, main, 0, work_, "rich.pdf");
    // The amount at the end of its line, the cells side by side.
    const auto line_of = [&](const std::string& holding) {
        const auto at = words.find(holding);
        if (at == std::string::npos) return std::string();
        const auto start = words.rfind('\n', at) + 1;
        return words.substr(start, words.find('\n', at) - start);
    };
    const std::string amount_line = line_of("Levering Gy\u0151r");
    EXPECT_NE(amount_line.find("EUR 1.234,56"), std::string::npos) << words.substr(0, 2000);
    EXPECT_NE(amount_line.find("Gy\u0151r   "), std::string::npos) << amount_line;
    EXPECT_TRUE(text::rtrim(amount_line).ends_with("EUR 1.234,56") ||
                amount_line.find("EUR 1.234,56") >
                    amount_line.find("Levering") + std::string("Levering Gy\u0151r").size() + 4)
        << amount_line;
    const std::string row_line = line_of("Cel een");
    EXPECT_NE(row_line.find("Cel twee"), std::string::npos) << words.substr(0, 2000);

    x_keyboard::focus(main);
    // Each menu opens only once the program has done the step before.
    p.menu_item(0, 3); // "Opslaan"
    p.menu_item(0, 2); // "Sluiten"
    p.answer_save_question();
    p.menu_item(0, 1); // "Openen..."
    ASSERT_TRUE(p.window_shown("Kies een besteksbestand"));
    p.answer_file_dialog("Kies een besteksbestand", document_);
    expect_in_place(shown(p, "reopened"));
    EXPECT_EQ(p.end(), 0);

    const rtf::document kept = rtf::read(stored_text(document_));
    ASSERT_EQ(kept.paragraph_count(), 2) << kept.plain_text();
    EXPECT_EQ(kept.plain_text(), "Levering Gy\u0151r\tEUR 1.234,56\r\nCel een\tCel twee\t");
    EXPECT_EQ(kept.paragraph(0).tabs,
              (std::vector<rtf::tab_stop>{{amount_stop, rtf::tab_stop::kind::right}}));
    ASSERT_TRUE(kept.paragraph(1).row);
    EXPECT_EQ(kept.paragraph(1).row->cell_edges, (std::vector<int>{first_cell, 2 * first_cell}));
}

} // namespace
