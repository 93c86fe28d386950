#include "platform/printsurface/preview.h"

#include "platform/printsurface/print_control.h"
#include "platform/printsurface/replay.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace printsurface {

namespace {

QPageLayout::Orientation orientation_of(const page& p)
{
    return p.width > p.height ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

bool paint_pages(const document& doc, QPrinter& printer, int first, int last)
{
    first = std::max(1, first);
    last = std::min(doc.page_count(), last);
    if (first > last) return false;
    printer.setFullPage(true);
    printer.setPageOrientation(orientation_of(doc.pages()[first - 1]));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    bool paged = true;
    for (int n = first; paged && n <= last; ++n) {
        const page& p = doc.pages()[n - 1];
        if (n > first) {
            printer.setPageOrientation(orientation_of(p));
            paged = printer.newPage();
        }
        painter.save();
        scale_to_twips(painter, printer);
        replay(p, painter);
        painter.restore();
    }
    return painter.end() && paged;
}

void show_in(preview& view, print_control& control)
{
    view.set_document(&control.pages());
    control.show_page = [&view](int page) {
        if (view.current_page() != page) view.set_current_page(page);
    };
    control.redraw = [&view] { view.redraw(); };
    view.on_page_changed = [&control](int page, int) {
        if (page > 0) control.user_page(page);
    };
}

preview::preview(QWidget* parent)
    : QWidget(parent), printer_(new QPrinter(QPrinter::ScreenResolution))
{
    printer_->setPageSize(QPageSize(QPageSize::A4));
    view_ = new QPrintPreviewWidget(printer_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->installEventFilter(this);
    for (QWidget* w : view_->findChildren<QWidget*>())
        w->installEventFilter(this);
    connect(view_, &QPrintPreviewWidget::paintRequested, this, &preview::paint);
    connect(view_, &QPrintPreviewWidget::previewChanged, this, [this] {
        if (on_page_changed) on_page_changed(current_page(), page_count());
    });
}

preview::~preview()
{
    delete view_;
    delete printer_;
}

void preview::set_document(const document* doc)
{
    doc_ = doc;
    redraw_pending_ = false;
    view_->updatePreview();
}

void preview::redraw()
{
    if (redraw_pending_) return;
    redraw_pending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (!redraw_pending_) return;
        redraw_pending_ = false;
        view_->updatePreview();
    });
}

void preview::paint(QPrinter* printer)
{
    // Qt's preview paints into its own pages; there is nothing to tell of it.
    if (doc_ && doc_->page_count() > 0) paint_pages(*doc_, *printer, 1, doc_->page_count());
}

void preview::set_zoom(int mode, int percent)
{
    switch (mode) {
    case 4:
        view_->setZoomMode(QPrintPreviewWidget::FitToWidth);
        break;
    case 2:
        view_->setViewMode(QPrintPreviewWidget::FacingPagesView);
        view_->setZoomMode(QPrintPreviewWidget::FitInView);
        break;
    case 1:
        view_->setViewMode(QPrintPreviewWidget::AllPagesView);
        break;
    case 0:
        view_->setViewMode(QPrintPreviewWidget::SinglePageView);
        view_->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view_->setZoomFactor(std::max(1, percent) / 100.0);
        break;
    default:
        view_->setViewMode(QPrintPreviewWidget::SinglePageView);
        view_->setZoomMode(QPrintPreviewWidget::FitInView);
    }
}

void preview::set_current_page(int n)
{
    // The widget ignores a page outside its count.
    view_->setCurrentPage(std::clamp(n, 1, std::max(1, page_count())));
    if (on_page_changed) on_page_changed(current_page(), page_count());
}

int preview::current_page() const
{
    return view_->currentPage();
}

int preview::page_count() const
{
    return view_->pageCount();
}

void preview::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && on_escape) {
        on_escape();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool preview::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
        on_escape) {
        on_escape();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

} // namespace printsurface
