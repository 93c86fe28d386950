/*
 * Builds a small modal dialog around one text field and turns its outcome into a string. ask()
 * owns the dialog for the length of the call, and a confirmed empty field gives the same answer as
 * a cancelled one.
 */
#include "masterdata/forms/frmzoekstam.h"

#include "app/shell/window_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnok {

frmzoekstam::frmzoekstam(const std::string& previous, QWidget* parent, settings_access* settings,
                         const QWidget* main_window)
    : QDialog(parent)
{
    setObjectName("frmzoekstam");
    setWindowTitle("Zoek");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Zoek naar:", this));
    txtZoek = new QLineEdit(QString::fromStdString(previous), this);
    layout->addWidget(txtZoek);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Annuleren", this);
    ok->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Enter in the field moves to OK without closing.
    connect(txtZoek, &QLineEdit::returnPressed, ok, [ok] { ok->setFocus(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Remembering the placement takes both the settings store and the main window; with either one
    // absent the dialog opens without it.
    if (settings && main_window)
        placement_ = std::make_unique<formextensions>(*this, *settings, *main_window);
}

// Defined here because the header only declares `formextensions`, and the unique_ptr needs the
// complete type to destroy it.
frmzoekstam::~frmzoekstam() = default;

std::string frmzoekstam::ask(const std::string& previous, QWidget* parent,
                             settings_access* settings, const QWidget* main_window)
{
    frmzoekstam dialog(previous, parent, settings, main_window);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.txtZoek->text().toStdString();
}

} // namespace tarnok
