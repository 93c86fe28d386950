#pragma once
// `frmzoekstam`, the search question of the master-data windows: "Zoek naar:" with the
// previous search text; OK answers the text, Annuleren and Escape an empty one. Its
// placement is remembered per user when a settings store is given.

#include <QDialog>

#include <memory>
#include <string>

class QLineEdit;

namespace tarnok {

class formextensions;
class settings_access;

class frmzoekstam : public QDialog
{
public:
    explicit frmzoekstam(const std::string& previous, QWidget* parent = nullptr,
                         settings_access* settings = nullptr,
                         const QWidget* main_window = nullptr);
    ~frmzoekstam() override;

    // Opens modally; the text typed, or empty when cancelled.
    static std::string ask(const std::string& previous, QWidget* parent = nullptr,
                           settings_access* settings = nullptr,
                           const QWidget* main_window = nullptr);

    QLineEdit* txtZoek = nullptr;

private:
    std::unique_ptr<formextensions> placement_;
};

} // namespace tarnok
