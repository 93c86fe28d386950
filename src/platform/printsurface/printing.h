#pragma once
// Printing a document of pages on a printer: by name or the default one, a page range,
// duplex (1 single-sided, 2 on the short edge, 3 on the long edge), optionally after the
// print dialog.

#include "platform/printsurface/pages.h"
#include "platform/printsurface/print_control.h"

#include <string>

class QWidget;

namespace printsurface {

struct print_request
{
    int first = 1, last = 0; // 0: the last page
    std::string device;      // empty or default_device: the default printer
    bool default_device = false;
    int duplex = 1;
    bool dialog = true;
    std::string output_file; // a PDF file instead of a printer (tests, "print to file")
};

// `cancelled` when the user cancelled the dialog; `failed` when there are no pages, the
// printer is not valid or the pages did not reach it (a print file that cannot be written).
print_outcome print_document(const document& doc, const print_request& request,
                             QWidget* parent = nullptr);

// The control prints on `request`'s printer (or file), with the control's page range,
// printer name, default-printer switch and duplex; the control must outlive the link.
void print_on(print_control& control, print_request request, QWidget* parent = nullptr);

} // namespace printsurface
