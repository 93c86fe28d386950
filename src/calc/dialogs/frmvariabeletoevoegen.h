#pragma once
// `frmvariabeletoevoegen`, "Variabele toevoegen": a tree of the document's parameters, its
// items and their build-up lines; answers the key of the chosen entry, empty for none.

#include <QDialog>

#include <string>

class QTreeWidget;

namespace xbase {
class table;
}

namespace tarnok {

class frmvariabeletoevoegen : public QDialog
{
public:
    explicit frmvariabeletoevoegen(xbase::table& doc, QWidget* parent = nullptr);
    static std::string ask(xbase::table& doc, QWidget* parent);

    // The selected entry's key; empty when none is selected.
    std::string key() const;

    QTreeWidget* tree = nullptr;
};

} // namespace tarnok
