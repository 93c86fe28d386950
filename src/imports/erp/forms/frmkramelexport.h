#pragma once
// `frmkramelexport`: which of the ERP link's files to send. The BW box names the next
// version and starts checked; the SAP box starts unchecked.

#include <QDialog>

class QCheckBox;

namespace tarnok {

class frmkramelexport : public QDialog
{
    Q_OBJECT
public:
    frmkramelexport(int stored_version, QWidget* parent = nullptr);

    // 3 both boxes, 1 the BW box only, 2 the SAP box only, 0 none or after "Annuleren".
    int action() const;

    // The dialog shown modally; its action.
    static int run(int stored_version, QWidget* parent = nullptr);

private:
    QCheckBox* bw_;
    QCheckBox* sap_;
};

} // namespace tarnok
