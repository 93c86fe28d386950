#pragma once
// The preview of a document of pages on Qt's print preview: zoom modes 3 whole page,
// 4 page width, 2 two pages, 1 all pages, 0 the zoom percentage; the page shown is kept
// within the page count; Escape asks the owner to close.

#include "platform/printsurface/pages.h"

#include <QWidget>

#include <functional>

class QPrinter;
class QPrintPreviewWidget;

namespace printsurface {

class preview : public QWidget
{
    Q_OBJECT
public:
    explicit preview(QWidget* parent = nullptr);
    ~preview() override;

    // The document must outlive the preview or be replaced.
    void set_document(const document* doc);
    // Draws the pages anew, after something was drawn on them: once, when the event loop
    // runs next (an overlay pass asks for every page it marks).
    void redraw();
    void set_zoom(int mode, int percent);
    // Shows page n, lowered to the page count.
    void set_current_page(int n);
    int current_page() const;
    int page_count() const;

    // The page shown or the page count changed (also after the user moved).
    std::function<void(int page, int count)> on_page_changed;
    std::function<void()> on_escape;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void paint(QPrinter* printer);

    QPrinter* printer_;
    QPrintPreviewWidget* view_;
    const document* doc_ = nullptr;
    bool redraw_pending_ = false;
};

class print_control;

// The preview shows the control's pages: the control's previewed page is the one shown,
// and a move inside the preview is the control's user move. Both must outlive the link.
void show_in(preview& view, print_control& control);

// Replays the pages onto a printer, pages first to last (1-based, clamped); false when the
// printer could not be opened or a page not begun or finished.
bool paint_pages(const document& doc, QPrinter& printer, int first, int last);

} // namespace printsurface
