/*
 * Puts the set-wide price operations behind buttons: a handler gathers its input from the fields
 * or a file dialog, lets a free function do the work on the window's workspace and shows the
 * outcome. Handlers that read or change the tables call the window's beforerowchange() first.
 * After a change the window is refreshed, for aanpassen by way of herberekenen.
 */
#include "masterdata/forms/extra_page.h"

#include "app/procedures/questions.h"
#include "masterdata/element_export.h"
#include "masterdata/element_import.h"
#include "masterdata/forms/frmelementen2.h"
#include "masterdata/mass_change.h"
#include "masterdata/profile_prices.h"
#include "platform/office/workbook_reader.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/session.h"

#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

namespace tarnok {

namespace {

namespace fs = std::filesystem;

// Day-month-year and hours, minutes and seconds without their separators.
std::string time_stamp()
{
    // MM is the month and mm the minutes; hh runs to 23 because the pattern has no AM/PM part. Two
    // calls within one second give the same stamp.
    return QDateTime::currentDateTime().toString("ddMMyyyyhhmmss").toStdString();
}

} // namespace

extra_page::extra_page(frmstamElementen& window) : w_(window)
{
    setObjectName("Page5");
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Bedragen aanpassen:", this), 0, 0, 1, 3);
    optPercentage = new QRadioButton("Aanpassen met percentage", this);
    optPercentage->setObjectName("optPercentage");
    optBedrag = new QRadioButton("Aanpassen met vast bedrag", this);
    optBedrag->setObjectName("optBedrag");
    // Checked before the toggled signal is connected, so nothing switches the amount field off
    // yet; that is done by hand below.
    optPercentage->setChecked(true);
    txtBedrag = new QLineEdit("0.00", this);
    txtBedrag->setObjectName("txtBedrag");
    // The # in the mask takes a digit or a sign, so a decrease can be typed as a negative number.
    txtBedrag->setInputMask("#####.##");
    txtBedrag->setText("0.00");
    txtBedrag->setEnabled(false);
    txtPercentage = new QLineEdit(this);
    txtPercentage->setObjectName("txtPercentage");
    txtPercentage->setInputMask("####.##");
    txtPercentage->setText("0.00");
    g->addWidget(optPercentage, 1, 0);
    g->addWidget(txtPercentage, 1, 1);
    g->addWidget(new QLabel("%", this), 1, 2);
    g->addWidget(optBedrag, 2, 0);
    g->addWidget(txtBedrag, 2, 1);
    // The two buttons share a parent and exclude each other, so following one of them keeps both
    // fields right.
    connect(optPercentage, &QRadioButton::toggled, this, [this](bool percentage) {
        txtPercentage->setEnabled(percentage);
        txtBedrag->setEnabled(!percentage);
    });
    const auto button = [&](QPushButton*& b, const char* name, const char* caption, int row,
                            void (extra_page::*action)()) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        g->addWidget(b, row, 0, 1, 2);
        connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
    };
    button(cmdAanpassen, "cmdAanpassen", "Aanpassen", 3, &extra_page::aanpassen);
    button(cmdAnnuleren, "cmdAnnuleren", "Annuleren", 4, &extra_page::annuleren);
    button(cmdHerberekenen, "cmdHerberekenen", "Herberekenen", 5, &extra_page::herberekenen);
    button(cmdExporteren, "cmdExporteren", "Elementen exporteren...", 6, &extra_page::exporteren);
    button(cmdImporteren, "cmdImporteren", "Elementen importeren...", 7, &extra_page::importeren);
    // Without this setting cmdProfielen stays null.
    if (w_.environment().isostervlied)
        button(cmdProfielen, "cmdProfielen", "Profielprijzen...", 8, &extra_page::profielprijzen);
    g->setRowStretch(9, 1);
}

void extra_page::annuleren()
{
    // Puts back the typed values alone: the choice of method stays, and prices already changed are
    // not undone.
    txtBedrag->setText("0.00");
    txtPercentage->setText("0.00");
}

void extra_page::aanpassen()
{
    const bool percentage = optPercentage->isChecked();
    const mass_kind kind = percentage ? mass_kind::percentage : mass_kind::amount;
    // Blanks are taken out before val() reads the text, so "12 .50" counts as 12.5.
    const double v = text::val(
        text::strtran((percentage ? txtPercentage : txtBedrag)->text().toStdString(), " ", ""));
    w_.beforerowchange();
    if (xakkoord(mass_change_question(kind, v, w_.selectie), "Tarieven aanpassen", 36) != "J")
        return;
    mass_change(w_.workspace(), kind, v);
    // Composites are built from the changed prices, so they are recalculated in the same go.
    herberekenen();
}

void extra_page::herberekenen()
{
    w_.beforerowchange();
    xbase::session& s = w_.workspace();
    // The copies come before the recalculation, and the stamp keeps those of separate runs apart.
    write_recalculation_copies(s, w_.data_folder(), time_stamp());
    // The member function hides the free one of the same name, hence the tarnok:: in front.
    const std::string log = tarnok::herberekenen(s, w_.chosen_set());
    w_.show_memo(log, "Resultaat herberekenen");
    w_.refresh();
    w_.set_tab_marks();
}

void extra_page::exporteren()
{
    ui::file_request request;
    request.mode = ui::file_request::kind::save;
    request.title = "Elementen exporteren";
    // The dialog shows each pattern after its name: "Excel-sheet (*.xls)".
    request.filters = {{"Excel-sheet", "*.xls"}, {"Z&P Tarnok Stamgegevens", "*.xml"}};
    const std::optional<ui::file_choice> chosen = ui::current().choose_file(request);
    if (!chosen || chosen->path.empty()) {
        zetmessage();
        return;
    }
    fs::path file = chosen->path;
    std::string ext = text::lower(file.extension().string());
    // The extension decides the format, in either case of letters; without a known one the chosen
    // filter does, counted from 1. It is added, not replaced: "prijzen.oud" with filter 2 becomes
    // "prijzen.oud.xml".
    if (ext != ".xls" && ext != ".xml") {
        file += chosen->filter == 2 ? ".xml" : ".xls";
        ext = chosen->filter == 2 ? ".xml" : ".xls";
    }
    w_.beforerowchange();
    xbase::session& s = w_.workspace();
    if (ext == ".xml") {
        exchange_options options;
        const bool issap = w_.environment().issap;
        // The question asks for zeroing, so J turns the prices off. Outside ERP mode the default
        // of exchange_options holds.
        if (issap)
            options.prices = xakkoord("Moeten de prijzen in de export op 0 gezet worden?",
                                      "Exporteren", 36) != "J";
        options.erp = issap;
        const std::string error = write_exchange_file(s, w_.chosen_set(), file, options);
        zetmessage();
        if (!error.empty())
            xakkoord(error, "Exporteren", 48);
        else
            xakkoord("Klaar met exporteren van de elementen naar TARNOK-Stamgegevens.",
                     "Exporteren", 64);
        return;
    }
    zetmessage(w_.selectie ? "Selectie exporteren" : "Calculatieset exporteren");
    const std::string error = write_element_sheet(s, file);
    zetmessage();
    if (!error.empty())
        xakkoord(error, "Exporteren Excel tarieven", 48);
    else
        xakkoord("Klaar met exporteren.", "Exporteren Excel tarieven", 64);
}

void extra_page::importeren()
{
    zetmessage("Tarieven importeren");
    ui::file_request request;
    request.title = "Kies een Excel-bestand";
    request.filters = {{"Excel-bestand", "*.xls;*.xlsx"}};
    const std::optional<ui::file_choice> chosen = ui::current().choose_file(request);
    if (!chosen || chosen->path.empty()) {
        zetmessage();
        return;
    }
    w_.beforerowchange();
    std::string error;
    // The sheet is read before anything is imported; an unreadable one ends with its error and
    // unchanged tables.
    const std::optional<office::sheet> sheet = office::read_first_sheet(chosen->path, &error);
    zetmessage();
    if (!sheet) {
        xakkoord(error, "Importeren Excel tarieven", 48);
        return;
    }
    const import_result r = import_element_sheet(w_.workspace(), *sheet);
    if (!r.refusal.empty()) {
        xakkoord(r.refusal, "Importeren Excel tarieven", 48);
        return;
    }
    w_.selected().go_top();
    w_.refresh();
    w_.set_tab_marks();
    xakkoord("Klaar met importeren\r" + std::to_string(r.taken) + " regels ingelezen, " +
                 std::to_string(r.skipped) + " regels overgeslagen.",
             "Importeren Excel tarieven", 48);
}

void extra_page::profielprijzen()
{
    ui::file_request request;
    request.mode = ui::file_request::kind::save;
    request.title = "xls";
    request.name = "profielen z&p.xls";
    request.default_extension = ".xls";
    request.filters = {{"Excel-bestand", "*.xls"}};
    const std::optional<ui::file_choice> chosen = ui::current().choose_file(request);
    if (!chosen || chosen->path.empty()) {
        zetmessage();
        return;
    }
    // A save dialog also accepts a name that does not exist yet, but here the file is the source
    // to be filled in, so it must be there.
    if (!fs::exists(chosen->path)) {
        xakkoord("Het werkboek " + chosen->path + " bestaat niet.", "Profielprijzen", 48);
        return;
    }
    w_.beforerowchange();
    // The result goes to a stamped file in the temporary folder, apart from the chosen workbook.
    const fs::path target =
        fs::path(QDir::tempPath().toStdString()) / ("profielen " + time_stamp() + ".xlsx");
    const std::string error =
        fill_profile_workbook(w_.workspace(), w_.chosen_set(), chosen->path, target);
    // Done ahead of the error test, so the window is brought up to date after a failure too.
    w_.selected().go_top();
    w_.refresh();
    zetmessage();
    if (!error.empty()) {
        xakkoord(error, "Profielprijzen", 48);
        return;
    }
    // open_file is optional, and calling an empty std::function would throw.
    if (w_.environment().open_file) w_.environment().open_file(target);
}

} // namespace tarnok
