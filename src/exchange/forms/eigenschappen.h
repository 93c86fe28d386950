#pragma once
// `eigenschappen`, "Koppeling met Excel": the document's linked workbook chosen, all its
// links updated, the workbook opened by the desktop. Closing it, by any way, stores a
// non-empty path in the document.

#include <QDialog>

#include <filesystem>
#include <string>

class QLineEdit;
class QPushButton;

namespace xbase {
class table;
}

namespace tarnok {

class cusexcel;

class eigenschappen : public QDialog
{
public:
    // `excelsjabloondirectory`: where the file chooser starts when that folder exists.
    eigenschappen(cusexcel& link, xbase::table& document,
                  std::filesystem::path excelsjabloondirectory, QWidget* parent = nullptr);

    // `bewaarpadnaarspreadsheet`
    void bewaarpadnaarspreadsheet();
    void done(int result) override;
    // A click on the path's box chooses a workbook as "..." does.
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLineEdit* txtExcelBestand = nullptr;
    QPushButton* cmdKies = nullptr;
    QPushButton* cmdUpdaten = nullptr;
    QPushButton* cmdTonen = nullptr;
    QPushButton* cmdSluiten = nullptr;

private:
    void kies();
    void updaten();
    void tonen();
    void enable();
    std::filesystem::path workbook() const;

    cusexcel& link_;
    xbase::table& document_;
    std::filesystem::path folder_;
};

} // namespace tarnok
