#pragma once
// The print dialog's pages of the site records: "Weekrapport", "Dagrapport" and
// "Invullijst". They show the dialog's options and the site report's page and write the
// user's changes back; the rules live in `site_report_print`.

#include "print/dialog/print_dialog.h"

#include <QWidget>

#include <array>
#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace tarnok {

class page_site_report : public QWidget
{
    Q_OBJECT
public:
    page_site_report(print_dialog& dialog, const std::string& kind, QWidget* parent = nullptr);
    void refresh();
    void read();
    // A choice that changes the cover text: every page is read and shown again.
    std::function<void()> read_all, refresh_all;

    std::map<std::string, QCheckBox*> boxes;
    std::array<QRadioButton*, 2> opgRapport{};
    QComboBox *cmbWeek = nullptr, *cbmDagen = nullptr;
    std::array<QRadioButton*, 4> opgLntonen{};
    QSpinBox* txtWeek = nullptr;

private:
    QCheckBox* box(const char* field, const char* caption);
    void changed(const std::function<void(site_report_print&)>& step);
    print_dialog& dialog_;
    std::string kind_;
    bool filling_ = false;
};

} // namespace tarnok
