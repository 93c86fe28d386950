#pragma once
// `frmexportssk`, "Calculatie overzetten naar SSK": the SSK model and its sheet; "OK" puts
// the estimate of the active document into that sheet, stores the model as the setting
// "ssk" and hands the filled workbook to the desktop.

#include "exchange/ssk_workbook.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace tarnok {

struct ssk_form_environment
{
    std::shared_ptr<office::spreadsheet_app> app;
    // The file dialog's question for an SSK model; empty when cancelled.
    std::function<std::string()> choose_model;
    // The active document's estimate; none when no document window is active.
    std::function<std::optional<ssk_estimate>()> estimate;
    // The setting "ssk": the model used last.
    std::function<std::string()> stored_model;
    std::function<void(const std::string&)> store_model;
    std::filesystem::path temp_folder;
    std::function<void(const std::string&)> status;
    std::function<void(const std::filesystem::path&)> open;
};

class frmexportssk : public QDialog
{
public:
    explicit frmexportssk(ssk_form_environment environment, QWidget* parent = nullptr);

    // Lists the sheets of the workbook `lblXls` shows that the fill may take.
    void leesbladen();
    // "OK": fills the chosen sheet; the form closes after a fill.
    void export_sheet();
    void choose_model();

    QLabel* lblXls = nullptr;
    QComboBox* cboBlad = nullptr;
    QPushButton* cmdModel = nullptr;
    QPushButton* cmdAkkoord = nullptr;
    QPushButton* cmdAnnuleren = nullptr;

private:
    std::filesystem::path model() const;
    ssk_form_environment env_;
};

} // namespace tarnok
