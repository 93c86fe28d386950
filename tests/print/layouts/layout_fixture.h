#pragma once
// A print job whose line printers' output is read back as a reader sees it: the job's
// document saved through `savepdf` and its words boxed by pdftotext. Positions are
// asked in twips from the left margin and compared in points.

#include "tests/platform/printsurface/pdf_tools.h"
#include "tests/print/engine/job_fixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace tarnok {

struct layout_fixture : job_fixture
{
    rawprint& r = job.raw;

    // The column table of a report kind on a fresh document, y at 2000 twips.
    void start(const std::string& kind, int fold_all = 1, const std::string& mode = "CALC")
    {
        options.afdruk = kind;
        r.fold_all = fold_all;
        r.fold_mode = mode;
        r.settabs();
        s.startdoc();
        s.currenty(2000);
    }
    double th() const { return s.textheight(); }
    void down(double lines = 1) { s.currenty(s.currenty() + lines * th()); }

    // The words of the saved document; saved at the first call, which ends the drawing.
    const std::vector<pdf_tools::word_box>& words()
    {
        if (!saved_) {
            s.enddoc();
            const std::string file = (dir_.path() + "/job.pdf").toStdString();
            const std::string failure = s.savepdf(file, "Afdruk", "");
            if (failure.empty()) words_ = pdf_tools::words(file);
            fonts_ = pdf_tools::fonts(file);
            saved_ = true;
        }
        return words_;
    }
    // Page `page` of the saved document as pdftoppm renders it, at `dpi`; a null image
    // when it could not be rendered.
    QImage rendered(int page, int dpi = 96)
    {
        words();
        const std::string file = (dir_.path() + "/job.pdf").toStdString();
        const std::string out = (dir_.path() + "/page").toStdString();
        pdf_tools::run("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
                       " -l " + std::to_string(page) + " -aa no -aaVector no -singlefile -png " +
                       pdf_tools::quoted(file) + " " + pdf_tools::quoted(out));
        return QImage(QString::fromStdString(out + ".png"));
    }
    const std::vector<pdf_tools::font_row>& fonts()
    {
        words();
        return fonts_;
    }
    // The nth word of that text, nullptr when there is none.
    const pdf_tools::word_box* word(const std::string& text, int nth = 1)
    {
        for (const auto& w : words())
            if (w.text == text && --nth == 0) return &w;
        return nullptr;
    }
    // The words of a page in reading order, joined by blanks.
    std::string page_text(int page)
    {
        std::string out;
        for (const auto& w : words())
            if (w.page == page) out += (out.empty() ? "" : " ") + w.text;
        return out;
    }

    // The lines of a page as a reader sees them: the words of equal height, left to right,
    // joined by blanks; top to bottom. All pages with page 0.
    std::vector<std::string> line_texts(int page = 0)
    {
        std::vector<std::vector<const pdf_tools::word_box*>> lines;
        for (const auto& w : words()) {
            if (page != 0 && w.page != page) continue;
            auto same = std::find_if(lines.begin(), lines.end(), [&](const auto& l) {
                return l[0]->page == w.page && std::abs(l[0]->y_min - w.y_min) < 2;
            });
            if (same == lines.end())
                lines.push_back({&w});
            else
                same->push_back(&w);
        }
        return joined(lines);
    }
    // The lines of a page by their height on it, top to bottom, each left to right.
    std::vector<std::string> lines_down(int page)
    {
        std::vector<const pdf_tools::word_box*> on;
        for (const auto& w : words())
            if (w.page == page) on.push_back(&w);
        std::stable_sort(on.begin(), on.end(),
                         [](auto* a, auto* b) { return a->y_min < b->y_min; });
        std::vector<std::vector<const pdf_tools::word_box*>> lines;
        for (const auto* w : on)
            if (lines.empty() || std::abs(lines.back()[0]->y_min - w->y_min) >= 2)
                lines.push_back({w});
            else
                lines.back().push_back(w);
        return joined(lines);
    }
    // Whether a line of the page holds the text.
    bool has_line_with(const std::string& text, int page = 0)
    {
        for (const std::string& l : line_texts(page))
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::string all_lines(int page = 0)
    {
        std::string out;
        for (const std::string& l : line_texts(page))
            out += l + " | ";
        return out;
    }

    // The rules drawn on a page, in twips from the paper's edges.
    std::vector<printsurface::line> lines(int page) const
    {
        std::vector<printsurface::line> out;
        for (const auto& op : s.vsprint.pages().pages().at(page - 1).operations)
            if (auto* l = std::get_if<printsurface::line>(&op)) out.push_back(*l);
        return out;
    }
    // Whether a horizontal rule runs from x1 to x2 (twips from the left margin) at y.
    bool has_rule(int page, double x1, double x2, double y) const
    {
        for (const auto& l : lines(page))
            if (std::abs(l.y1 - y) < 1 && std::abs(l.y2 - y) < 1 &&
                std::abs(l.x1 - s.marginleft() - x1) < 1 &&
                std::abs(l.x2 - s.marginleft() - x2) < 1)
                return true;
        return false;
    }

    // That the nth word of a text starts at stop k, or (right in column k) ends 0.15 cm
    // left of stop k+1, to half a point.
    void expect_at(const std::string& text, int stop, const std::string& why, int nth = 1)
    {
        const auto* w = word(text, nth);
        ASSERT_NE(w, nullptr) << why << ": " << text << " in " << all_lines(1);
        EXPECT_NEAR(w->x_min, at_stop(stop), 0.6) << why << ": " << text;
    }
    void expect_right_in(const std::string& text, int k, const std::string& why, int nth = 1)
    {
        const auto* w = word(text, nth);
        ASSERT_NE(w, nullptr) << why << ": " << text << " in " << all_lines(1);
        EXPECT_NEAR(w->x_max, before_stop(k + 1), 0.6) << why << ": " << text;
    }

    // Points of an x in twips from the left margin.
    double pt(double x) const { return (s.marginleft() + x) / 20; }
    // Points of stop k, and of `gap` cm left of it.
    double at_stop(int k) const { return pt(r.calcx(r.tabs23(k))); }
    double before_stop(int k, double gap = 0.15) const { return pt(r.calcx(r.tabs23(k) - gap)); }
    // Points of y twips from the top of the page: the top of a text drawn at y.
    static double pt_y(double y) { return y / 20; }

private:
    // Each group of words as one text, left to right, joined by blanks.
    static std::vector<std::string>
    joined(std::vector<std::vector<const pdf_tools::word_box*>>& lines)
    {
        std::vector<std::string> out;
        for (auto& l : lines) {
            std::sort(l.begin(), l.end(), [](auto* a, auto* b) { return a->x_min < b->x_min; });
            std::string t;
            for (const auto* w : l)
                t += (t.empty() ? "" : " ") + w->text;
            out.push_back(t);
        }
        return out;
    }

    QTemporaryDir dir_;
    bool saved_ = false;
    std::vector<pdf_tools::word_box> words_;
    std::vector<pdf_tools::font_row> fonts_;
};

} // namespace tarnok
