#pragma once
// `rangenames`, "Hoeveelheid  koppelen aan een Excel-sheetcel": the workbook's defined names
// in its order, the current one chosen; "OK" or a double click takes the chosen one.

#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace tarnok {

class cusexcel;

class rangenames : public QDialog
{
public:
    // The form, or nullptr after the message of a missing workbook or of a workbook whose
    // names cannot be read.
    static rangenames* make(cusexcel& link, const std::filesystem::path& cexcelfile,
                            const std::string& cname, QWidget* parent = nullptr);
    rangenames(const std::vector<std::string>& names, const std::string& cname,
               QWidget* parent = nullptr);

    std::string cname;
    // The chosen name; empty until "OK".
    std::string cexcelname;

    QListWidget* lstNames = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnuleren = nullptr;

private:
    void ok();
};

} // namespace tarnok
