#pragma once
// The bestek of about 500 pages that the print benches draw, written by the program's own
// commands in a new document: paragraphs of part 21 and provisions of part 3, their rich
// text typed in the text editor; its rows as the bestek builder reads them, and the print
// dialog's view of its window.

#include "new_document.h"
#include "session_host.h"
#include "typed_lines.h"

#include "content/bestek_content.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/row_editor_text.h"
#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"
#include "print/dialog/session_document.h"
#include "print/engine/print_job.h"
#include "reports/bestek/bestek_builder_p.h"
#include "window/editor/line_rows.h"

#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

inline std::string two_digits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n % 100);
}

// The live rows of the document `host` shows in the main order, as the bestek builder
// reads them for its print copy, those of `parts` kept.
inline tarnok::print_rows builder_rows(const tarnok::print_host& host,
                                       const std::vector<std::string>& parts)
{
    tarnok::settings options;
    tarnok::report_cells cells;
    tarnok::print_rows none;
    const tarnok::print_job job(options, &host, cells, none);
    const tarnok::document_copy doc = tarnok::read_document(job);
    std::vector<tarnok::bestek_copy_row> kept;
    for (const tarnok::bestek_copy_row& r : doc.rows)
        if (std::find(parts.begin(), parts.end(), r.p.bestekdeel) != parts.end())
            kept.push_back(r);
    tarnok::print_rows rows;
    tarnok::load_print_rows(rows, kept, doc);
    if (rows.rows.empty()) throw std::runtime_error("the document has no rows to print");
    return rows;
}

// Row `record`'s text typed over in the text editor: `plain`, the characters from `bold`
// on for `bold_length` made bold and those from `hidden` on for `hidden_length` hidden.
inline void type_text(xbase::table& t, long record, const std::string& plain, long bold,
                      long bold_length, long hidden = 0, long hidden_length = 0)
{
    t.go(record);
    rtf::rich_edit edit;
    tarnok::document::load_row_text(edit, t.get("tekstrtf").as_string(), "Arial", 9);
    edit.select(0, edit.length());
    edit.replace_selection(plain);
    edit.select(bold, bold_length);
    edit.set_sel_bold(true);
    if (hidden_length > 0) {
        edit.select(hidden, hidden_length);
        edit.set_sel_hidden(true);
    }
    tarnok::document::store_row_text(t, record, edit.rtf());
    t.go(record);
}

// The text of article `i` of the bestek: 30 to 49 words, one of them bold, and in every
// third article a hidden note for the writer.
inline void type_article(xbase::table& t, long record, int i)
{
    static const char* const words[] = {"de",       "aannemer", "levert",   "en",
                                        "verwerkt", "zand",     "volgens",  "het",
                                        "bestek",   "tot",      "minimaal", "verdicht"};
    static const std::string note = "aanwijzing voor de schrijver";
    std::string plain;
    long bold = 0, hidden = 0;
    for (int w = 0; w < 30 + i % 20; ++w) {
        plain += words[(i * 5 + w * 7) % 12];
        plain += ' ';
        if (w == 8) {
            bold = long(plain.size());
            plain += "vet ";
        }
        if (w == 12 && i % 3 == 0) {
            hidden = long(plain.size());
            plain += note + ' ';
        }
    }
    type_text(t, record, plain, bold, 3, hidden, hidden ? long(note.size()) : 0);
}

// A bestek written in a client's bestek of catalogue 2010 read in:
// `paragraphs` paragraphs of part 21 added as the window adds one, each of `lines` text
// lines added by Enter; `chapters` chapters of provisions from chapter 03 on, each of
// seven paragraphs of `articles` articles, added as the window adds them. Every text
// line and provision typed in the text editor. Its rows of parts 2.1 and 3 as the bestek
// builder reads them.
struct written_provisions
{
    QTemporaryDir dir;
    xbase::session s;
    tarnok::fixed_document_host window;
    session_host host;
    std::unique_ptr<tarnok::locals> l;
    free_number_window numbers;
    // The window's content object, which the print dialog asks for duplicate items.
    std::unique_ptr<tarnok::bestek_content> content;
    tarnok::print_rows rows;

    written_provisions(int paragraphs, int lines, int chapters, int articles)
    {
        window.alias = "_DIJK";
        window.original = dir.filePath("dijk.bst").toStdString();
        window.temporary = dir.filePath("_dijk").toStdString();
        tarnok::document_settings settings;
        settings.data_folder = BENCH_DATA_DIR;
        l = open_received_2010_bestek(s, window, settings);
        xbase::table& t = s.get(window.alias);
        numbers.t = &t;
        content = std::make_unique<tarnok::bestek_content>(s, window, *l, numbers);
        int typed = 0;
        for (int p = 0; p < paragraphs; ++p) {
            s.select(window.alias);
            content->insertparagraaf("21");
            const std::string key = "21" + text::rtrim(t.get("indicatief").as_string());
            for (int line = 1; line <= lines; ++line) {
                long at = line_of(t, key, line);
                // Enter on the line before adds it.
                if (!at && line_of(t, key, line - 1)) {
                    tarnok::line_rows::regelinvoegen(t, line - 1, false);
                    at = line_of(t, key, line);
                }
                if (!at)
                    throw std::runtime_error("no line " + std::to_string(line) + " of " + key);
                type_article(t, at, typed++);
            }
        }
        for (int c = 0; c < chapters; ++c) {
            const std::string chapter = two_digits(3 + c);
            s.select(window.alias);
            if (!content->insertbepaling(chapter, "Hoofdstuk " + chapter))
                throw std::runtime_error("chapter " + chapter + " refused");
            for (int p = 0; p < 7; ++p) {
                if (!content->insertbepaling(2))
                    throw std::runtime_error("a paragraph of chapter " + chapter + " refused");
                type_article(t, t.recno(), typed++);
                for (int a = 0; a < articles; ++a) {
                    if (!content->insertbepaling(3))
                        throw std::runtime_error("an article of chapter " + chapter + " refused");
                    type_article(t, t.recno(), typed++);
                }
            }
        }
        s.select(window.alias);
        host.s = &s;
        host.alias = window.alias;
        host.file = "/werk/dijk.bst";
        host.l = l.get();
        rows = builder_rows(host, {"21", "30"});
    }
};

// About 500 pages: 99 paragraphs of 32 lines and 15 chapters of 7 times 90 articles.
inline written_provisions& provisions_bestek()
{
    static written_provisions d(99, 32, 12, 60);
    return d;
}

// The print dialog's view of that bestek's window, as the program's window gives it: the
// session's view of its document, no cell editor open, the content object's duplicate check.
class bestek_window_view : public tarnok::session_document
{
public:
    explicit bestek_window_view(written_provisions& d)
        : session_document(d.s, d.window.alias, *d.l, d.window.original, d.window.fontname(),
                           false),
          d_(d)
    {
    }
    bool testforeditobject() override { return false; }
    bool checkdubbeleposten() override { return d_.content->checkdubbeleposten(); }

private:
    written_provisions& d_;
};

} // namespace bench
