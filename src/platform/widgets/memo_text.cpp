/*
 * Replaces each line feed of a box's text by a carriage return and line feed on reading, and
 * reverses it on setting.
 */
#include "platform/widgets/memo_text.h"

#include <QPlainTextEdit>

namespace ui {

std::string memo_text(const QPlainTextEdit& box)
{
    QString t = box.toPlainText();
    t.replace("\n", "\r\n");
    return t.toStdString();
}

void set_memo_text(QPlainTextEdit& box, std::string_view stored)
{
    QString t = QString::fromUtf8(stored.data(), qsizetype(stored.size()));
    t.replace("\r\n", "\n");
    box.setPlainText(t);
}

} // namespace ui
