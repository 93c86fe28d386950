/*
 * Shows the path of the workbook linked to a document and offers to replace it, update the
 * quantities from it or open it. The text box holds the current choice: it starts with the path
 * stored in the document, kies() replaces it, and the buttons read it back through workbook(). The
 * document gets the path only in done(), which is why the ways of closing lead there.
 */
#include "exchange/forms/eigenschappen.h"

#include "app/dialogs/dialog_setup.h"
#include "app/procedures/shell_open.h"
#include "exchange/forms/workbook_link.h"
#include "exchange/quantity_link.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

eigenschappen::eigenschappen(cusexcel& link, xbase::table& document, fs::path folder,
                             QWidget* parent)
    : QDialog(parent), link_(link), document_(document), folder_(std::move(folder))
{
    setObjectName("eigenschappen");
    setWindowTitle("Koppeling met Excel");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Rekenblad:", this));
    txtExcelBestand = new QLineEdit(QString::fromStdString(linked_workbook(document_)), this);
    txtExcelBestand->setReadOnly(true);
    txtExcelBestand->setMinimumWidth(360);
    // A read-only line edit has no clicked signal, so the dialog watches its mouse events itself.
    txtExcelBestand->installEventFilter(this);
    row->addWidget(txtExcelBestand);
    cmdKies = new QPushButton("...", this);
    row->addWidget(cmdKies);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdUpdaten = new QPushButton("Hoeveelheden updaten", this);
    cmdTonen = new QPushButton("Rekenblad tonen", this);
    cmdTonen->setToolTip("Open rekenblad in Excel");
    cmdSluiten = new QPushButton("Sluiten", this);
    buttons->addWidget(cmdUpdaten);
    buttons->addWidget(cmdTonen);
    buttons->addWidget(cmdSluiten);
    layout->addLayout(buttons);
    connect(cmdKies, &QPushButton::clicked, this, [this] { kies(); });
    connect(cmdUpdaten, &QPushButton::clicked, this, [this] { updaten(); });
    connect(cmdTonen, &QPushButton::clicked, this, [this] { tonen(); });
    // reject() ends in done(), so "Sluiten" stores the path too and does not undo a choice.
    connect(cmdSluiten, &QPushButton::clicked, this, &QDialog::reject);
    // The path from the document may name a file that is gone, so the buttons are set before the
    // dialog is first shown.
    enable();
    setformfont(*this);
}

fs::path eigenschappen::workbook() const
{
    return text::alltrim(txtExcelBestand->text().toStdString());
}

// Needed after each change of the path, since both buttons act on the file. An empty box or a
// folder disables them, and the error_code overload makes a failing lookup count as "not there"
// instead of throwing.
void eigenschappen::enable()
{
    std::error_code ec;
    const fs::path file = workbook();
    const bool there = !file.empty() && fs::is_regular_file(file, ec);
    cmdUpdaten->setEnabled(there);
    cmdTonen->setEnabled(there);
}

bool eigenschappen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtExcelBestand && event->type() == QEvent::MouseButtonRelease) {
        kies();
        // Reports the release as handled, so that the line edit does not process it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void eigenschappen::kies()
{
    ui::file_request r;
    r.mode = ui::file_request::kind::open;
    r.filters = {{"Excel-documenten (*.xls, *.xlsx)", "*.XLS*"}};
    std::error_code ec;
    // A start folder that is empty or does not exist is left out of the request.
    if (!folder_.empty() && fs::is_directory(folder_, ec)) r.folder = folder_.string();
    // The name stays as chosen: the file system tells cases apart.
    if (const auto choice = ui::current().choose_file(r); choice && !choice->path.empty()) {
        // Reached only with a real choice; a cancelled chooser keeps the earlier path and button
        // states.
        txtExcelBestand->setText(QString::fromStdString(choice->path));
        enable();
    }
}

void eigenschappen::updaten()
{
    // Works with the path in the box, which the document may not hold yet; close() then stores it
    // through done().
    link_.updategelinktehoeveelheden(document_, workbook(), true);
    close();
}

void eigenschappen::tonen()
{
    const fs::path file = workbook();
    shellexec("open", file.string(), {}, file.parent_path().string());
}

void eigenschappen::bewaarpadnaarspreadsheet()
{
    store_linked_workbook(document_, workbook().string());
}

void eigenschappen::done(int result)
{
    // Stored first, because QDialog::done() hides the dialog and sends its finishing signals,
    // after which the caller may go on to use the document.
    bewaarpadnaarspreadsheet();
    QDialog::done(result);
}

} // namespace tarnok
