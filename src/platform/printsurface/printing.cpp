#include "platform/printsurface/printing.h"

#include "platform/printsurface/preview.h"
#include "platform/printsurface/print_control.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace printsurface {

print_outcome print_document(const document& doc, const print_request& request, QWidget* parent)
{
    if (doc.page_count() == 0) return print_outcome::failed;
    QPrinter printer(QPrinter::HighResolution);
    if (!request.output_file.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(request.output_file));
    } else if (!request.default_device && !request.device.empty()) {
        printer.setPrinterName(QString::fromStdString(request.device));
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull()) printer.setPrinterName(info.printerName());
    }
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDuplex(request.duplex == 2   ? QPrinter::DuplexShortSide
                      : request.duplex == 3 ? QPrinter::DuplexLongSide
                                            : QPrinter::DuplexNone);
    const int last = request.last > 0 ? request.last : doc.page_count();
    printer.setFromTo(request.first, last);
    if (request.dialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, doc.page_count());
        if (dialog.exec() != QDialog::Accepted) return print_outcome::cancelled;
    }
    if (!printer.isValid()) return print_outcome::failed;
    int first = request.first, to = last;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        to = printer.toPage();
    }
    return paint_pages(doc, printer, first, to) ? print_outcome::printed : print_outcome::failed;
}

void print_on(print_control& control, print_request request, QWidget* parent)
{
    control.print_pages = [&control, request, parent](int first, int last) {
        print_request r = request;
        r.first = first;
        r.last = last;
        r.device = control.device;
        r.default_device = control.default_device;
        r.duplex = control.duplex;
        return print_document(control.pages(), r, parent);
    };
}

} // namespace printsurface
