#pragma once
// A memo field in a multi-line text box: stored lines end in carriage return and line
// feed, as the program's files and their readers have them; the box breaks lines with a
// line feed alone.

#include <string>
#include <string_view>

class QPlainTextEdit;

namespace ui {

std::string memo_text(const QPlainTextEdit& box);
void set_memo_text(QPlainTextEdit& box, std::string_view stored);

} // namespace ui
