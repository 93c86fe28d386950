// Laying out and drawing typical item texts at the 9.1 cm text column, the way the grid
// and the print engine use the rich-edit object: load a text, wrap it, draw each line.
// The texts are 10,000 rows of a document as the program writes them: items inserted from
// a catalogue of the RAW 2010 import, their fill-ins typed in the window's text (the row's
// look and its colours kept, as the window writes an edited row back), with now and then
// a hidden note for the writer, a bold word or a second paragraph with a superscript.

#include "crow_catalogue.h"
#include "grid_window.h"
#include "new_document.h"

#include "../tests/shipped_tables.h"
#include "content/bestek_content.h"
#include "grid/rtfedit.h"
#include "grid/sheet.h"
#include "platform/files/folders.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/rich_edit.h"
#include "platform/rtf/writer.h"
#include "platform/text/strings.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int text_count = 10000;
const double column_width = 9.1 / 2.54 * 96;

const char* const words[] = {"ophoogzand", "leveren",   "verwerken",        "volgens",
                             "bestek",     "laagdikte", "verdichten",       "tot",
                             "minimaal",   "procent",   "proctordichtheid", "werk"};

std::string words_of(int from, int count)
{
    // Steps prime to the word count, so that a line runs through all words.
    static const int steps[] = {1, 5, 7, 11};
    std::string s;
    for (int w = 0; w < count; ++w)
        s += std::string(w ? " " : "") + words[(from * 7 + w * steps[from % 4]) % 12];
    return s;
}

// The main text and text block of main code `code` as the catalogue delivers it: lines of 8
// to 32 words, fill-ins in about half of them, a unit with a superscript now and then.
std::string catalogue_texts(const std::string& code)
{
    const int k = std::stoi(code);
    std::string block;
    const int lines = 3 + k % 5;
    for (int line = 0; line < lines; ++line) {
        const int n = 8 + (k * 7 + line * 3) % 25;
        if (line) block += "<br/>";
        block += words_of(k + line, n / 2);
        if ((k + line) % 2 == 0) block += " <bestekschrijvers.invultekst/>";
        if ((k + line) % 5 == 0) block += " per m<sup>3</sup>";
        block += " " + words_of(k + line + 1, n - n / 2);
    }
    return "<hoofdcode.hoofdtekst>" + words_of(k, 6 + k % 9) +
           " <bestekschrijvers.invultekst/></hoofdcode.hoofdtekst><hoofdcode.tekstblok>" + block +
           "</hoofdcode.tekstblok>";
}

// The character position of `part` in `s`, or -1.
long char_position(const std::string& s, const std::string& part)
{
    const std::size_t at = s.find(part);
    return at == std::string::npos ? -1 : long(text::len(s.substr(0, at)));
}

// Row `record`'s fill-ins typed in the window's text, as its line formatter opens the row
// (with the look of the row's kind: the fill-ins in the edit colour, the rest fixed) and the
// key input writes the edited row back: each fill-in's dots replaced by a value; the `n`th
// typed row also gets, every fifth, its first word made bold, every fourth a note after its
// first fill-in made hidden (the editor's hidden format), every third a second paragraph
// after Enter at its end, with a superscript unit.
void type_fill_ins(tarnok::rtfedit& line, long record, int n)
{
    line.zetrtf(record);
    rtf::rich_edit& edit = line.control();
    for (int value = 0;; ++value) {
        const long at = char_position(edit.text(), "{.....");
        if (at < 0) break;
        edit.select(at + 1, 5);
        const int tenths = (n * 37 + value * 11) % 4000 + 10;
        edit.replace_selection(std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) +
                               (n % 2 ? " cm" : " mm"));
    }
    if (n % 5 == 0) {
        const long at = char_position(edit.text(), " ");
        if (at > 0) {
            edit.select(0, at);
            edit.set_sel_bold(true);
        }
    }
    if (n % 4 == 0) {
        const std::string note = " aanwijzing voor de bestekschrijver ";
        const long closed = char_position(edit.text(), "}");
        const long at = closed < 0 ? edit.length() : closed + 1;
        edit.select(at, 0);
        edit.replace_selection(note);
        edit.select(at, long(note.size()));
        line.zethidden(true);
    }
    if (n % 3 == 0) {
        // Enter at the end of a text gives the new paragraph a blank, before which the caret
        // stands.
        edit.select(edit.length(), 0);
        edit.replace_selection("\r\n ");
        edit.select(edit.length() - 1, 0);
        edit.replace_selection("Tweede alinea, financiële afhandeling per m3.");
        edit.select(edit.length() - 3, 1);
        line.zetsubsuperscript(256);
    }
    line.changerecno = record;
    line.editrtf = edit.rtf();
    line.flush();
}

// A client's bestek of catalogue 2010 read in, with items inserted from a
// catalogue of the RAW 2010 import (main codes 710100 to 710999), the fill-ins of each
// item's rows typed until 10,000 rows are typed; those rows' stored texts.
std::vector<std::string> item_texts()
{
    QTemporaryDir folder;
    const fs::path dir = folder.path().toStdString();
    copy_shipped_tables(dir, {"index"});
    files::set_data_folder(dir);
    xbase::session s;
    std::vector<std::pair<int, std::string>> chapters;
    chapters.emplace_back(71, bench::crow_chapter(71, 1, 9, 100, 1, catalogue_texts));
    bench::import_catalogue(s, dir, chapters, "cat2010", "cat2010");
    tarnok::fixed_document_host host;
    host.alias = "_TEKST";
    host.original = (dir / "tekst.bst").string();
    host.temporary = (dir / "_tekst").string();
    tarnok::document_settings settings;
    settings.data_folder = dir;
    const auto l = bench::open_received_2010_bestek(s, host, settings);
    xbase::table& t = s.get(host.alias);
    quiet_content_window window;
    tarnok::bestek_content content(s, host, *l, window);
    bench::grid_window document_window(t, *l);
    document_window.fontname = host.fontname();
    tarnok::sheet sheet(document_window);
    tarnok::rtfedit line(sheet);
    document_window.rtf = &line;
    std::vector<std::string> texts;
    for (int i = 0; int(texts.size()) < text_count; ++i) {
        char number[16], main[16]; // room for any int, though the numbers keep to six digits
        std::snprintf(number, sizeof number, "%06d", 100010 + i * 10);
        std::snprintf(main, sizeof main, "71%02d%02d", 1 + i % 9, (i * 37) % 100);
        if (!content.insertbestekspost(number, main, {}))
            throw std::runtime_error(std::string("item ") + number + " not inserted");
        std::vector<long> rows;
        t.set_order(tarnok::document::tag_zp1);
        tarnok::document::seek_row(t, std::string("23") + number);
        for (; !t.eof() && t.get("bestekdeel").as_string() == "23" &&
               t.get("indicatief").as_string().starts_with(number);
             t.skip())
            if (t.get("tekstrtf").as_string().find("{.....") != std::string::npos)
                rows.push_back(t.recno());
        // Every main text of the catalogue has a fill-in.
        if (rows.empty())
            throw std::runtime_error(std::string("item ") + number + " has no fill-in");
        for (long r : rows) {
            if (int(texts.size()) == text_count) break;
            type_fill_ins(line, r, int(texts.size()));
            t.go(r);
            texts.push_back(t.get("tekstrtf").as_string());
            if (!texts.back().starts_with("{\\rtf"))
                throw std::runtime_error(std::string("a row of item ") + number +
                                         " kept no rich text");
            // The look's colours go with the text, as with every row typed in a window.
            if (texts.back().find("{\\colortbl") == std::string::npos)
                throw std::runtime_error(std::string("a row of item ") + number +
                                         " kept no colours");
        }
    }
    s.close_all();
    return texts;
}

// The texts, made once for all three benchmarks.
const std::vector<std::string>& typed_texts()
{
    static const std::vector<std::string> texts = item_texts();
    return texts;
}

void layout_and_draw(benchmark::State& state)
{
    const std::vector<std::string>& texts = typed_texts();
    QImage image(400, 20, QImage::Format_RGB32);
    rtf::rich_edit edit;
    edit.set_wrap_width(column_width);
    long lines = 0;
    for (auto _ : state) {
        QPainter painter(&image);
        for (const std::string& t : texts) {
            edit.set_rtf(t);
            const int n = edit.line_count();
            for (int i = 0; i < n; ++i)
                edit.draw_line(painter, i, QRectF(0, 0, 400, 20));
            lines += n;
        }
    }
    state.counters["lines_per_run"] =
        benchmark::Counter(double(lines) / double(state.iterations()));
    state.counters["distinct_texts"] =
        double(std::set<std::string>(texts.begin(), texts.end()).size());
}
BENCHMARK(layout_and_draw)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void layout_only(benchmark::State& state)
{
    const std::vector<std::string>& texts = typed_texts();
    rtf::rich_edit edit;
    edit.set_wrap_width(column_width);
    for (auto _ : state)
        for (const std::string& t : texts) {
            edit.set_rtf(t);
            benchmark::DoNotOptimize(edit.line_count());
        }
}
BENCHMARK(layout_only)->Unit(benchmark::kMillisecond);

void read_and_write(benchmark::State& state)
{
    const std::vector<std::string>& texts = typed_texts();
    for (auto _ : state)
        for (const std::string& t : texts)
            benchmark::DoNotOptimize(rtf::write(rtf::read(t)));
}
BENCHMARK(read_and_write)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
