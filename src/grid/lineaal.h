#pragma once
// `lineaal`, the ruler above the grid of a document window (its `sheetlineaal`): a scale
// in centimetres, grey outside the current line's text column, and markers for the tab
// stops, the left indent and the hanging indent of the paragraph at the caret. Presses
// and drags of the markers go to the screen manager's line input as its ruler codes;
// in the administration module a label covers the strip.
//
// What callers rely on: x positions passed to the mouse operations are in the document
// window's coordinates; markers stand T pixels right of the ruler's left, T being the
// text column's x less the horizontal scroll and the first column's x.

#include <QLabel>
#include <QWidget>

#include <vector>

namespace tarnok {

class document_window;
class sheet;
class schermmanager;

class lineaal : public QWidget
{
public:
    // A marker: a tab stop (bottom edge), the indent (top) or the hanging indent.
    class marker : public QLabel
    {
    public:
        enum class kind { tab, indent, hangingindent };
        marker(lineaal& ruler, kind k);
        kind soort;
        int verschuiven = 0; // dragging (the tab markers use the sheet's `verschuiftab`)
        // `x`: the pointer's last surface position during a drag (QWidget has its own x).
        int drag_x = 0;

    protected:
        void mousePressEvent(QMouseEvent* e) override;
        void mouseMoveEvent(QMouseEvent* e) override;
        void mouseReleaseEvent(QMouseEvent* e) override;

    private:
        int window_x(QMouseEvent* e) const;
        lineaal& ruler_;
    };

    // Made hidden at 17, 5, 14 high and `main_width` wide, then shown; `tab_markers`
    // fixes how many tab stops can be shown.
    lineaal(document_window& window, sheet& grid, schermmanager& screen, QWidget* parent,
            int main_width, int tab_markers = 20);

    // The tab stops and indents of the formatter's selection.
    void zettabs(bool = true);
    // The grey shapes and indent markers for the current layout.
    void zetshapelinks();

    // The mouse on the strip and on a marker, x in window coordinates.
    void strip_mousedown(int button, int x);
    void marker_mousedown(marker& m, int button, int x);
    void marker_mousemove(marker& m, int x);
    void marker_mouseup(marker& m, int x);

    double pixelspercm = 0;
    std::vector<marker*> tabstekst;
    marker* indent = nullptr;
    marker* hangingindent = nullptr;
    QWidget* shapelinks = nullptr;
    QWidget* shaperechts = nullptr;
    QLabel* lblAdmi = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    int offset_t() const;
    int page_width() const;
    int surface_x(int x) const;
    bool dragging(const marker& m) const;
    void set_dragging(marker& m, int on);

    document_window& window_;
    sheet& sheet_;
    schermmanager& scm_;
};

} // namespace tarnok
