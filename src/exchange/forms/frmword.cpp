/*
 * Lets the user choose a Word template and the texts for an offer, then has the offer made. make()
 * is the way in: it checks the template folder and builds the dialog only when there is something
 * to choose. ok() takes the document's data from source_, fills the output table with the chosen
 * texts and passes the full template path on. The list shows shortened names, so the template is
 * found by its index in names.
 */
#include "exchange/forms/frmword.h"

#include "app/dialogs/dialog_setup.h"
#include "app/procedures/questions.h"
#include "platform/ui/prompter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnok {

namespace {

const char* const caption = "Offerte genereren";

void warning(const std::string& text)
{
    xakkoord(text, caption, 48);
}

} // namespace

std::vector<std::string> frmword::templates(const std::filesystem::path& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    // With the error_code overload a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec)) continue;
        std::string name = e.path().filename().string();
        // The lowered copy serves the test only; the name goes out as spelled on disk, since a
        // file system may tell cases apart.
        std::string low = name;
        // Taking unsigned char matters: std::tolower is undefined for negative values, which bytes
        // of accented letters can be where char is signed.
        std::transform(low.begin(), low.end(), low.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        // Matches within the name, so "Offerte.DOTX" and "brief.dotm" count as well as
        // "brief.dot".
        if (low.find(".dot") != std::string::npos) out.push_back(std::move(name));
    }
    // Directory order is unspecified. The comparison is by byte, which puts "Zomer.dot" before
    // "aanbod.dot".
    std::sort(out.begin(), out.end());
    return out;
}

// Returns nullptr after a warning when there is no usable folder or no template, so the caller
// must test the result. A dialog made without a parent has to be deleted by the caller.
frmword* frmword::make(const std::filesystem::path& cworddir, document_source source,
                       QWidget* parent)
{
    std::error_code ec;
    if (cworddir.empty() || !std::filesystem::is_directory(cworddir, ec)) {
        warning("Er is niet aangegeven waar de Word-sjablonen staan.\n"
                "Ga naar 'Eigenschappen programma' om de locatie van de Word-sjablonen in te "
                "stellen.");
        return nullptr;
    }
    std::vector<std::string> list = templates(cworddir);
    if (list.empty()) {
        warning("Er staan geen Word-sjablonen in de sjablonenmap.\n"
                "Zonder Word-sjabloon kan geen offerte gemaakt worden.");
        return nullptr;
    }
    return new frmword(cworddir, std::move(list), std::move(source), parent);
}

frmword::frmword(std::filesystem::path folder, std::vector<std::string> list,
                 document_source source, QWidget* parent)
    : QDialog(parent), cworddir(std::move(folder)), names(std::move(list)),
      source_(std::move(source))
{
    setObjectName("FrmOfferte");
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel("Selecteer het Word-sjabloon waarmee de offerte gemaakt moet worden:", this));
    cboWorddocs = new QComboBox(this);
    // Entries are added in the order of names and cut to 50 characters, so entry i belongs to
    // names[i] while its text may not be a whole file name.
    for (const std::string& n : names)
        cboWorddocs->addItem(QString::fromStdString(n).left(50));
    cboWorddocs->setCurrentIndex(0);
    layout->addWidget(cboWorddocs);
    layout->addWidget(new QLabel("Welke teksten wilt u gebruiken:", this));
    auto* group = new QGroupBox(this);
    auto* group_layout = new QVBoxLayout(group);
    optWhatText = new QButtonGroup(this);
    const char* texts[] = {"Inschrijvingsstaat", "Werkbeschrijvingen"};
    for (int i = 0; i < 2; ++i) {
        options[i] = new QRadioButton(texts[i], group);
        // The ids 1 and 2 are what ok() tests to choose the texts.
        optWhatText->addButton(options[i], i + 1);
        group_layout->addWidget(options[i]);
    }
    options[0]->setChecked(true);
    layout->addWidget(group);
    chkPrintStaart = new QCheckBox("Staartkosten niet afdrukken", this);
    layout->addWidget(chkPrintStaart);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton("OK", this);
    cmdOK->setDefault(true);
    cmdAnnuleren = new QPushButton("Annuleren", this);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAnnuleren);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] { ok(); });
    connect(cmdAnnuleren, &QPushButton::clicked, this, &QDialog::close);
    setformfont(*this);
}

void frmword::ok()
{
    std::optional<offer_environment> env = source_ ? source_() : std::nullopt;
    // Asked before anything is hidden or built: without a document the dialog stays on screen with
    // its choices.
    if (!env) return;
    const int index = cboWorddocs->currentIndex();
    // Guards the lookup in names below, as the index is -1 when nothing is selected.
    if (index < 0 || index >= int(names.size())) return;
    hide();
    // Takes over the environment and replaces any earlier object. It is a member, so it lives on
    // after ok() returns.
    Cusword1.emplace(std::move(*env));
    {
        const ui::busy_pointer hourglass;
        // The table must be filled before make_offer() runs. "Werkbeschrijvingen" passes 2 and
        // anything else 1; the second argument is 1 when the closing costs are to be left out.
        Cusword1->filloutputtable(optWhatText->checkedId() == 2 ? 2 : 1,
                                  chkPrintStaart->isChecked() ? 1 : 0);
    }
    // The whole name, never the entry cut to the list's width.
    Cusword1->make_offer(cworddir / names[std::size_t(index)]);
    close();
}

} // namespace tarnok
