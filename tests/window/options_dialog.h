#pragma once
// The options dialog "Eigenschappen van het programma" with the program's own pages, as
// the Extra menu opens it; a control is reached on its page after the page is chosen in
// the dialog's list, as a user chooses it, and OK is clicked.

#include "app/settingsdialog/frmdefault.h"
#include "app/settingsdialog/pages.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <stdexcept>
#include <string>

namespace window_test {

class options_dialog
{
public:
    explicit options_dialog(tarnok::application& app)
        : dialog_(std::make_unique<tarnok::frmdefault>(app, tarnok::program_pages()))
    {
        if (!dialog_->open_dialog()) throw std::logic_error("the options did not open");
        dialog_->show();
    }

    // The control `name` on the page of that object name ("kleuren"), the page chosen in
    // the list.
    template <class T> T& on_page(const QString& page_name, const char* name)
    {
        QWidget* page = dialog_->page(page_name);
        if (!page) throw std::logic_error("no page " + page_name.toStdString());
        QListWidget& list = *dialog_->page_list();
        for (int row = 0; row < list.count() && !page->isVisible(); ++row)
            list.setCurrentRow(row);
        T* control = page->findChild<T*>(name);
        if (!page->isVisible() || !control)
            throw std::logic_error(std::string("no control ") + name);
        return *control;
    }
    // OK clicked; true when it closed the dialog.
    bool ok()
    {
        QTest::mouseClick(dialog_->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        return !dialog_->isVisible();
    }

private:
    std::unique_ptr<tarnok::frmdefault> dialog_;
};

} // namespace window_test
