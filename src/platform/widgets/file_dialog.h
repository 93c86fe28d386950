#pragma once
// Qt's file dialog for a ui::file_request: Qt's own dialog (not the desktop's), so that
// patterns match without regard to case on every desktop, with the read-only choice
// as a box below it when the request offers one. A folder question lists folders only,
// its line of text below them.

#include "platform/ui/prompter.h"

#include <memory>
#include <optional>

class QCheckBox;
class QFileDialog;
class QLabel;
class QWidget;

namespace ui {

class file_dialog
{
public:
    file_dialog(const file_request& request, QWidget* parent = nullptr);
    ~file_dialog();

    // Runs the dialog modally; nothing when cancelled.
    std::optional<file_choice> run();
    // The choice as the dialog stands now (for tests that drive it without a person).
    file_choice choice() const;

    QFileDialog& dialog() const { return *dialog_; }
    // The read-only box; nullptr when the request does not offer one.
    QCheckBox* read_only_box() const { return read_only_; }
    // A folder question's line of text; nullptr when it has none.
    QLabel* text_label() const { return text_; }

private:
    std::vector<std::string> filters_; // as Qt shows them, in the request's order
    std::unique_ptr<QFileDialog> dialog_;
    QCheckBox* read_only_ = nullptr;
    QLabel* text_ = nullptr;
};

} // namespace ui
