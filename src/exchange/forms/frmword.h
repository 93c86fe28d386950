#pragma once
// `frmword`, "Offerte genereren": the template of the offer letter and the kind of item
// texts; "OK" makes the offer of the active document through `cusword`.

#include "exchange/offer_letter.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace tarnok {

class frmword : public QDialog
{
public:
    // The active document's values; none when no document window is active.
    using document_source = std::function<std::optional<offer_environment>()>;

    // The form, or nullptr after the message of a missing template folder or of a folder
    // without templates.
    static frmword* make(const std::filesystem::path& cworddir, document_source source,
                         QWidget* parent = nullptr);
    // The templates of the folder (names holding ".dot", any case), by name.
    static std::vector<std::string> templates(const std::filesystem::path& folder);

    std::filesystem::path cworddir;
    // The whole name of each list entry (the list shows at most 50 characters).
    std::vector<std::string> names;
    std::optional<cusword> Cusword1;

    QComboBox* cboWorddocs = nullptr;
    QButtonGroup* optWhatText = nullptr;
    QRadioButton* options[2] = {};
    QCheckBox* chkPrintStaart = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnuleren = nullptr;

private:
    frmword(std::filesystem::path folder, std::vector<std::string> list, document_source source,
            QWidget* parent);
    void ok();
    document_source source_;
};

} // namespace tarnok
