#pragma once
// `frmlettertype2` ("Lettertype"): the font choice of the line input. Its answer is the
// size right-aligned in two characters followed by the face name (" 9Arial"), or empty
// when cancelled. The list names the document fonts the program maps first, then the
// installed families; "Arial" is chosen at the start.

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tarnok {

class frmlettertype2 : public QDialog
{
public:
    // `forms2bitmap`: run when the form closes (the windows drop their off-screen copies).
    explicit frmlettertype2(std::function<void()> forms2bitmap = {}, QWidget* parent = nullptr);

    // Shows the form modally and returns its answer.
    std::string answer();
    std::string result() const { return result_; }

    QListWidget* names() const { return names_; }
    QListWidget* sizes() const { return sizes_; }
    QLabel* preview() const { return preview_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }

    void ok();

private:
    void done(int r) override;
    void show_preview();

    std::function<void()> forms2bitmap_;
    QListWidget* names_;
    QListWidget* sizes_;
    QLabel* preview_;
    QPushButton* ok_;
    QPushButton* cancel_;
    std::string result_;
};

} // namespace tarnok
