/*
 * Lets the user pick a model workbook and one of its sheets, then puts the estimate into that
 * sheet. The path label is the form's record of the model: the constructor or choose_model() sets
 * it, and leesbladen() refills the sheet list from it. "OK" is enabled only once that list has an
 * entry, and export_sheet() then runs the fill. Dialogs, settings and the desktop are reached
 * through functions in env_; an empty one counts as no answer or no action.
 */
#include "exchange/forms/frmexportssk.h"

#include "app/dialogs/dialog_setup.h"
#include "app/procedures/questions.h"
#include "platform/ui/prompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnok {

namespace {

const char* const message_title = "Uitvoeren naar SSK";

} // namespace

frmexportssk::frmexportssk(ssk_form_environment environment, QWidget* parent)
    : QDialog(parent), env_(std::move(environment))
{
    setObjectName("frmexportssk");
    setWindowTitle("Calculatie overzetten naar SSK");
    setModal(true);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Calculatie uitvoeren naar:", this), 0, 0);
    lblXls = new QLabel(this);
    lblXls->setMinimumWidth(320);
    grid->addWidget(lblXls, 0, 1);
    cmdModel = new QPushButton("SSK-Model selecteren...", this);
    grid->addWidget(cmdModel, 0, 2);
    grid->addWidget(new QLabel("Opnemen in rekenblad:", this), 1, 0);
    cboBlad = new QComboBox(this);
    cboBlad->setMaxVisibleItems(25);
    grid->addWidget(cboBlad, 1, 1, 1, 2);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdAkkoord = new QPushButton("OK", this);
    cmdAkkoord->setEnabled(false);
    cmdAkkoord->setDefault(true);
    cmdAnnuleren = new QPushButton("Annuleren", this);
    buttons->addWidget(cmdAkkoord);
    buttons->addWidget(cmdAnnuleren);
    layout->addLayout(buttons);
    connect(cmdModel, &QPushButton::clicked, this, [this] { choose_model(); });
    connect(cmdAkkoord, &QPushButton::clicked, this, [this] { export_sheet(); });
    connect(cmdAnnuleren, &QPushButton::clicked, this, &QDialog::close);
    // The signal comes only from a choice by the user, not from setCurrentIndex(), so leesbladen()
    // enables "OK" itself.
    connect(cboBlad, &QComboBox::activated, this, [this] { cmdAkkoord->setEnabled(true); });
    setformfont(*this);

    const std::string last = env_.stored_model ? env_.stored_model() : std::string();
    std::error_code ec;
    // The stored model may have been moved or deleted since; then the label stays empty and the
    // user has to choose one.
    if (!last.empty() && std::filesystem::is_regular_file(last, ec)) {
        lblXls->setText(QString::fromStdString(last));
        leesbladen();
    }
}

std::filesystem::path frmexportssk::model() const
{
    return lblXls->text().toStdString();
}

void frmexportssk::choose_model()
{
    const std::string chosen = env_.choose_model ? env_.choose_model() : std::string();
    // Cancelling keeps the model and the sheet list as they were.
    if (chosen.empty()) return;
    lblXls->setText(QString::fromStdString(chosen));
    leesbladen();
}

void frmexportssk::leesbladen()
{
    // Emptied before anything can fail, so that sheets of the previous model are never offered
    // beside the path of a new one.
    cboBlad->clear();
    cmdAkkoord->setEnabled(false);
    if (!env_.app || model().empty()) return;
    office::batch_answer a;
    // The place of the sheet list among the batch's answers, declared outside the block because it
    // is needed after the run.
    std::size_t step = 0;
    {
        // Lives only in this block, so the busy pointer is gone before a message box asks for a
        // click.
        const ui::busy_pointer hourglass;
        office::spreadsheet_batch read(model(), true);
        step = read.sheets();
        a = env_.app->run(read);
    }
    // Tests from the outside in: the batch as a whole, then whether it has an answer for this
    // step, then that answer. The message below is picked in the same order, so steps[step] is not
    // read when it does not exist. With no answer at all, the general text naming the model is
    // shown.
    if (!a.ok() || step >= a.steps.size() || !a.steps[step].ok()) {
        xakkoord(!a.ok() ? a.error
                 : step < a.steps.size()
                     ? a.steps[step].error
                     : "De rekenbladen van " + model().string() + " konden niet worden gelezen.",
                 message_title, 48);
        return;
    }
    for (const std::string& name : ssk_sheets(a.steps[step].sheets))
        cboBlad->addItem(QString::fromStdString(name));
    // Five sheets or fewer offer none, and nothing can be filled.
    if (cboBlad->count() == 0) return;
    cboBlad->setCurrentIndex(0);
    // The first sheet is already selected, so "OK" can be pressed without touching the list.
    cmdAkkoord->setEnabled(true);
    // A model with a sheet to fill leaves "OK" as the next step.
    cmdAkkoord->setFocus();
}

void frmexportssk::export_sheet()
{
    // The index is -1 while the list is empty.
    if (!env_.app || cboBlad->currentIndex() < 0) return;
    std::optional<ssk_estimate> estimate = env_.estimate ? env_.estimate() : std::nullopt;
    // Without an estimate nothing has been written yet; the form stays open.
    if (!estimate) return;
    const std::filesystem::path workbook = model();
    ssk_fill_result r;
    {
        const ui::busy_pointer hourglass;
        r = fill_ssk_workbook(*env_.app, workbook, cboBlad->currentText().toStdString(), *estimate,
                              env_.temp_folder, env_.status);
    }
    // Clears the status text after success and failure alike, before either message appears.
    if (env_.status) env_.status({});
    if (!r.ok()) {
        xakkoord(r.error, message_title, 48);
        // Leaves the form open with its model and sheet, so the user can try again, and keeps the
        // stored setting unchanged.
        return;
    }
    // Only a model that has been filled becomes the one proposed next time.
    if (env_.store_model) env_.store_model(workbook.string());
    // LibreOffice, not Microsoft Excel, shows the model here.
    xakkoord("De calculatie is opgenomen in het SSK-model.\n"
             "Dit model wordt nu getoond in LibreOffice.",
             message_title, 64);
    if (env_.open) env_.open(workbook);
    close();
}

} // namespace tarnok
