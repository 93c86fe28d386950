/*
 * Edits the calculation sets and offers dialogs to pick and to copy one. A number typed in the
 * details field or in the list ends up in renumber(), which measures it against number_in_effect,
 * the number last read from the current row. Renumbering and emptying reach into the element
 * tables, so open_cascade_tables() runs before them. On the subsets page a change builds a new
 * list from parts_, writes it whole and reads it back, which keeps parts_ and the list box in
 * step.
 */
#include "masterdata/forms/frmcalcset.h"

#include "app/procedures/questions.h"
#include "masterdata/calcsets.h"
#include "masterdata/element_key.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnok {

using xbase::table;
using xbase::value;

namespace {

const char* const title = "Calculatieset";
const int yes_no = 4 + 32;

bool yes(const std::string& question)
{
    return xakkoord(question, title, yes_no) == "J";
}

// Qt stacks override cursors, so each set needs one restore; the destructor gives it on an early
// return or exception too. Callers close the scope before showing a message, so the box has the
// normal cursor.
class busy_cursor
{
public:
    busy_cursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~busy_cursor() { QGuiApplication::restoreOverrideCursor(); }
};

void say_failure(const set_change& c)
{
    // Quiet on success, and also on a failure that carries no message.
    if (!c.done && !c.message.empty()) xakkoord(c.message, title, 16);
}

void ok_cancel(QDialog& d, QVBoxLayout* layout)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("OK", &d);
    auto* cancel = new QPushButton("Annuleren", &d);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
}

} // namespace

frmcalcset::frmcalcset(kelm& menus, stam_env env, calcset_window_env extra, QWidget* parent)
    : frmstamgegevens(menus, std::move(env), parent), extra_(std::move(extra))
{
    setObjectName("Frmstamgegevens1");
    setWindowTitle("Stamgegevens calculatie-sets");
    open_table("calcsets", "calcsets", "nummer", false);
    // The form is found as the first child widget of pgEdit and its layout is cast unchecked, so
    // no other widget may come before it there.
    auto* form = static_cast<QFormLayout*>(pgEdit->findChild<QWidget*>()->layout());
    txtNummer = new QLineEdit;
    txtNummer->setObjectName("txtNummer");
    form->addRow("Nummer:", txtNummer);
    // editingFinished also comes when the field just loses focus; isModified() keeps that from
    // renumbering an untouched number.
    connect(txtNummer, &QLineEdit::editingFinished, this, [this] {
        if (txtNummer->isModified()) renumber(text::val(txtNummer->text().toStdString()));
    });
    add_field("Omschrijving:", "omschrijf", "txtOmschrijf")->setMaxLength(50);
    add_field("Opmerking:", "opmerking", "edtOpmerking");
    add_field("Prijspeil:", "datum");
    chkActief = new QCheckBox;
    form->addRow("Actief:", chkActief);
    // clicked comes from the user alone, not from the setChecked() in refresh(), so showing a set
    // does not write it.
    connect(chkActief, &QCheckBox::clicked, this,
            [this](bool on) { store_set_active(selected(), on); });
    list_fields = {"actief", "nummer", "omschrijf"};
    list_captions = {"Actief", "Nummer", "Omschrijving"};
    if (extra_.issap) build_subsets_page();
}

void frmcalcset::build_subsets_page()
{
    open_subsets(workspace(), data_folder());
    // Opening subsets may change the selected table; the window works on calcsets.
    workspace().select("calcsets");
    pgSubsets = new QWidget;
    pgSubsets->setObjectName("pgSubsets");
    auto* layout = new QVBoxLayout(pgSubsets);
    lblSubsets = new QLabel(pgSubsets);
    lblSubsets->setObjectName("lblSubsets");
    layout->addWidget(lblSubsets);
    lstSubsets = new QListWidget(pgSubsets);
    lstSubsets->setObjectName("lstSubsets");
    layout->addWidget(lstSubsets);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* caption, void (frmcalcset::*act)()) {
        auto* b = new QPushButton(caption, pgSubsets);
        b->setObjectName(name);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, act] { (this->*act)(); });
    };
    button("cmdCalcsetToevoegen", "Calculatie-set toevoegen", &frmcalcset::add_set_part);
    button("cmdBegrotingToevoegen", "Begroting toevoegen", &frmcalcset::add_document_part);
    button("cmdWissenSubset", "Wissen", &frmcalcset::delete_part);
    buttons->addStretch();
    layout->addLayout(buttons);
    PageFrame1->addTab(pgSubsets, "Subsets");
}

void frmcalcset::refresh_subsets()
{
    if (!pgSubsets) return;
    table& t = workspace().get("calcsets");
    parts_.clear();
    lstSubsets->clear();
    if (t.eof()) {
        lblSubsets->setText("Calculatie-set: ");
        return;
    }
    lblSubsets->setText(QString::fromStdString(
        "Calculatie-set: " + text::alltrim(text::str(number_of(t, "nummer"))) + "  " +
        text::rtrim(t.get("omschrijf").as_string())));
    // Row n of the list box is parts_[n]; delete_part relies on this order.
    parts_ = read_subsets(workspace().get("subsets"), &t, number_of(t, "nummer"));
    for (const subset_entry& e : parts_)
        lstSubsets->addItem(QString::fromStdString(e.text));
}

void frmcalcset::add_set_part()
{
    std::string chosen;
    if (extra_.choose_set) {
        chosen = extra_.choose_set();
    } else {
        frmcalcsets picker(workspace().get("calcsets"), this);
        if (picker.exec() == QDialog::Accepted) chosen = picker.chosen();
    }
    chosen = text::alltrim(chosen);
    // The true marks a set; a document goes in with false.
    if (!chosen.empty()) add_part({chosen, true});
}

void frmcalcset::add_document_part()
{
    const std::string path = extra_.choose_document ? extra_.choose_document() : std::string();
    if (!path.empty()) add_part({path, false});
}

void frmcalcset::add_part(const subset_entry& part)
{
    // Without a current set, or with a part that is already listed, nothing is written.
    if (selected().eof() || subset_listed(parts_, part)) return;
    std::vector<subset_entry> parts = parts_;
    parts.push_back(part);
    // Sorted as text, not by number: "10  tien" comes before "3  drie".
    std::stable_sort(parts.begin(), parts.end(),
                     [](const subset_entry& a, const subset_entry& b) { return a.text < b.text; });
    write_parts(parts);
}

void frmcalcset::delete_part()
{
    const int row = lstSubsets ? lstSubsets->currentRow() : -1;
    // currentRow() is -1 when nothing is selected.
    if (row < 0 || row >= static_cast<int>(parts_.size()) || selected().eof()) return;
    std::vector<subset_entry> parts = parts_;
    parts.erase(parts.begin() + row);
    write_parts(parts);
}

void frmcalcset::write_parts(const std::vector<subset_entry>& parts)
{
    const set_change c =
        schrijfsubsets(workspace().get("subsets"), number_of(selected(), "nummer"), parts);
    say_failure(c);
    // Read back after a failure as well, so the list shows what is stored and not what was asked
    // for.
    refresh_subsets();
}

bool frmcalcset::store_typed(const std::string& field, const std::string& typed)
{
    if (field != "nummer") return frmstamgegevens::store_typed(field, typed);
    table& t = selected();
    if (t.eof()) return false;
    // The edited row need not be the one last refreshed, so its number is taken again; renumber()
    // would otherwise start from another set.
    number_in_effect = number_of(t, "nummer");
    return renumber(text::val(typed));
}

void frmcalcset::refresh()
{
    frmstamgegevens::refresh();
    table& t = selected();
    number_in_effect = t.eof() ? 0 : number_of(t, "nummer");
    txtNummer->setText(
        t.eof() ? QString() : QString::fromStdString(text::alltrim(text::str(number_in_effect))));
    // A number just shown counts as untouched, so leaving the field does not renumber.
    txtNummer->setModified(false);
    chkActief->setChecked(!t.eof() && t.get("actief").as_logical());
    refresh_subsets();
}

void frmcalcset::open_cascade_tables()
{
    // Opening a table may select it, so the alias in use is remembered and put back.
    const std::string keep = workspace().selected_alias();
    // Tables already open or without a file are passed over.
    for (const auto& [stem, alias] :
         {std::pair{"_element", "tari"}, {"_koppeling", "pm"}, {"levprijs", "levprijs"}})
        if (!workspace().used(alias) &&
            std::filesystem::exists(data_folder() / (std::string(stem) + ".dbf")))
            workspace().open(data_folder() / (std::string(stem) + ".dbf"), alias);
    workspace().select(keep);
}

bool frmcalcset::renumber(double to)
{
    if (to == number_in_effect) return true;
    open_cascade_tables();
    set_change c;
    {
        busy_cursor busy;
        c = renumber_set(workspace(), number_in_effect, to);
    }
    if (!c.done) {
        say_failure(c);
        // No refresh here: the refused number stays in the field for correction.
        txtNummer->setFocus();
        return false;
    }
    number_in_effect = to;
    refresh();
    return true;
}

void frmcalcset::cmdNew()
{
    append_new_set(selected());
    refresh();
}

void frmcalcset::cmdDelete()
{
    table& t = selected();
    if (t.eof()) return;
    // Read now, because after remove() and cmdPrev() the current row may be a different set.
    const double number = number_of(t, "nummer");
    const std::string description = text::alltrim(t.get("omschrijf").as_string());
    // Set 0 keeps its row; after two questions it is merely emptied.
    if (number == 0) {
        if (yes("Calculatieset 0 mag niet verwijderd worden.\rMoet deze set leeggemaakt "
                "worden?") &&
            yes("Weet u zeker dat de elementen verwijderd moeten worden?")) {
            open_cascade_tables();
            say_failure(empty_set(workspace(), 0));
        }
        refresh();
        return;
    }
    if (!yes("Calculatieset " + description + " verwijderen?")) return;
    t.remove();
    cmdPrev();
    // The set's row is gone by now. The questions decide about its elements alone, and a no to
    // either leaves them in place.
    if (yes("Calculatieset " + description +
            " is verwijderd.\rMoeten ook de bijbehorende elementen verwijderd worden?") &&
        yes("Weet u zeker dat de elementen ook verwijderd moeten worden?")) {
        open_cascade_tables();
        say_failure(empty_set(workspace(), number));
    }
    refresh();
}

frmcalcsets::frmcalcsets(table& calcsets, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Kies een calculatie-set");
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto* layout = new QVBoxLayout(this);
    lstSets = new QListWidget(this);
    layout->addWidget(lstSets);
    {
        // The guard puts the caller's row back at the end of this block, after the loop has run
        // through the table.
        xbase::position_guard keep(calcsets);
        if (calcsets.has_tag("nummer")) calcsets.set_order("nummer");
        for (calcsets.go_top(); !calcsets.eof(); calcsets.skip(1))
            lstSets->addItem(
                QString::fromStdString(text::alltrim(text::str(number_of(calcsets, "nummer"))) +
                                       "  " + calcsets.get("omschrijf").as_string()));
    }
    // The first set is preselected, so OK without a click picks it.
    if (lstSets->count() > 0) lstSets->setCurrentRow(0);
    ok_cancel(*this, layout);
}

std::string frmcalcsets::chosen() const
{
    // The current row is given however the dialog ended, so ask after Accepted, as add_set_part
    // does; with no sets the result is empty.
    const QListWidgetItem* item = lstSets->currentItem();
    return item ? item->text().toStdString() : std::string();
}

frmkopiecalcset::frmkopiecalcset(xbase::session& program, QWidget* parent)
    : QDialog(parent), program_(program)
{
    setWindowTitle("Kopieren calculatieset");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cboVan = new QComboBox(this);
    txtNaar = new QSpinBox(this);
    // Set before the value: a spin box stops at 99 by default and would cut a higher number.
    txtNaar->setRange(0, 999999);
    form->addRow("Alle tarieven van calculatieset:", cboVan);
    form->addRow("Kopieren naar calculatieset:", txtNaar);
    layout->addLayout(form);
    table& sets = program_.get("calcsets");
    // Starts at -1 so that without any set the proposal is 0; sets 0, 3 and 7 give 8.
    double highest = -1;
    {
        xbase::position_guard keep(sets);
        if (sets.has_tag("nummer")) sets.set_order("nummer");
        for (sets.go_top(); !sets.eof(); sets.skip(1)) {
            const double n = number_of(sets, "nummer");
            highest = std::max(highest, n);
            // The number travels as item data, so ok() need not take it out of the text.
            cboVan->addItem(
                QString::fromStdString(text::alltrim(sets.get("omschrijf").as_string()) + " (" +
                                       text::alltrim(text::str(n)) + ")"),
                n);
        }
    }
    txtNaar->setValue(static_cast<int>(highest + 1));
    ok_cancel(*this, layout);
}

bool frmkopiecalcset::ok()
{
    if (!yes("Weet u zeker dat u deze calculatieset wilt kopieren?")) return false;
    set_change c;
    {
        busy_cursor busy;
        c = copy_set(program_, cboVan->currentData().toDouble(), txtNaar->value(),
                     [](const std::string& step) { zetmessage(step); });
        zetmessage();
    }
    say_failure(c);
    return c.done;
}

} // namespace tarnok
