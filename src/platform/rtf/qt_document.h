#pragma once
// A rich text as a QTextDocument and back: to show it in a Qt widget, and to take rich
// text that comes as HTML (QTextDocument::setHtml) into the program. Fonts render in
// their gdi/ family and keep their Windows name through the round trip; hidden text is
// left out of the QTextDocument, which cannot hide it; a list shows from 1 there (Qt 6.4
// has no list start) but keeps its start for the way back. Needs a QGuiApplication.

#include "platform/rtf/document.h"

#include <memory>

class QTextDocument;

namespace rtf {

std::unique_ptr<QTextDocument> to_qt_document(const document& doc);
document from_qt_document(const QTextDocument& doc);

} // namespace rtf
