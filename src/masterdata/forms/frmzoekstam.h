#pragma once
// `frmzoekstam`, the search question of the master-data windows: "Zoek naar:" with the
// previous search text; OK answers the text, Annuleren and Escape an empty one.

#include <QDialog>

#include <string>

class QLineEdit;

namespace tarnok {

class frmzoekstam : public QDialog
{
public:
    explicit frmzoekstam(const std::string& previous, QWidget* parent = nullptr);

    // Opens modally; the text typed, or empty when cancelled.
    static std::string ask(const std::string& previous, QWidget* parent = nullptr);

    QLineEdit* txtZoek = nullptr;
};

} // namespace tarnok
