#pragma once
// Shows a rich text's Qt document in a text edit as it is: through HTML its tables would
// lose their measures and a font its Windows name and code page.

#include <QTextDocument>
#include <QTextEdit>

#include <memory>

namespace ui {

inline void show_document(QTextEdit& edit, std::unique_ptr<QTextDocument> doc)
{
    // The edit's own first document goes with the edit's replacing it; one shown here before
    // is the edit's child, which stays until it is removed here.
    QTextDocument* old = edit.document();
    QTextDocument* shown_before = old && old->parent() == &edit ? old : nullptr;
    doc->setParent(&edit);
    edit.setDocument(doc.release());
    delete shown_before;
}

} // namespace ui
