/*
 * Walks the rows of a window's table, loads each row that qualifies into the line editor and hands
 * its plain text to the spelling control. A reported word comes back through the control's
 * callbacks, which fill the form and select the word in the window; the walk then waits until a
 * button deals with the word and go_on() resumes. currrecno, the row under check, ties the steps
 * together: it is set before the control starts, because the callbacks already use it.
 */
#include "window/frmspelling.h"

#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "document/locals.h"
#include "document/row_plain_text.h"
#include "grid/document_window.h"
#include "grid/rtfedit.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "window/editor/editor.h"
#include "window/frmbestek.h"
#include "window/journal/undo.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

std::string field(const xbase::table& t, const char* name)
{
    return t.has_field(name) ? t.get(name).as_string() : std::string();
}

std::string plain_text(const xbase::table& t)
{
    return document::row_plain_text(t);
}

bool file_there(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(p, ec);
}

// The main dictionary (a hunspell pair named sscedu) of the data folder, else of the
// program folder; empty: the system's Dutch one.
std::string main_dictionary(const spelling_places& p)
{
    for (const fs::path& folder : {p.data_folder, p.program_folder})
        if (!folder.empty() && file_there(folder / "sscedu.dic"))
            return (folder / "sscedu.dic").string();
    return {};
}

// userdic.tlx of the data folder, copied from the program folder when it is missing
// there; the check makes it empty when neither has one.
std::string user_dictionary(const spelling_places& p)
{
    // Without a data folder the file in the program folder is used in place; source and target are
    // then the same path, so nothing is copied.
    const fs::path folder = p.data_folder.empty() ? p.program_folder : p.data_folder;
    const fs::path user = folder / "userdic.tlx";
    if (!file_there(user) && !p.program_folder.empty() &&
        file_there(p.program_folder / "userdic.tlx")) {
        std::error_code ec;
        fs::copy_file(p.program_folder / "userdic.tlx", user, ec);
    }
    return user.string();
}

// Ties the wait cursor to a scope. Qt stacks override cursors, so each set needs its restore, and
// the destructor gives it on every return path of volgenderegel().
struct busy_pointer
{
    busy_pointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~busy_pointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

frmspelling::frmspelling(frmbestek& window, const spelling_places& places, QWidget* parent)
    : QDialog(parent), window_(window), v_isbestek_(places.v_isbestek),
      zoek_vervang_(places.zoek_vervang)
{
    setWindowTitle("Spellingcontrole");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    lblNiet = new QLabel("Niet in woordenlijst:", this);
    txtNiet = new QLineEdit(this);
    txtNiet->setReadOnly(true);
    txtNiet->setFocusPolicy(Qt::NoFocus);
    lblWijzigen = new QLabel("Wijzigen in:", this);
    txtWijzigen = new QLineEdit(this);
    txtWijzigen->setMaxLength(50);
    auto* lblSuggesties = new QLabel("Suggesties:", this);
    lstSuggesties = new QListWidget(this);
    cmdWijzigen = new QPushButton("Wijzigen", this);
    cmdNegeren = new QPushButton("Negeren", this);
    cmdToevoegen = new QPushButton("Toevoegen", this);
    cmdSluiten = new QPushButton("Sluiten", this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(lblNiet, 0, 0);
    grid->addWidget(txtNiet, 0, 1);
    grid->addWidget(lblWijzigen, 1, 0);
    grid->addWidget(txtWijzigen, 1, 1);
    grid->addWidget(lblSuggesties, 2, 0, Qt::AlignTop);
    grid->addWidget(lstSuggesties, 2, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdWijzigen, cmdNegeren, cmdToevoegen, cmdSluiten})
        buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(cmdWijzigen, &QPushButton::clicked, this, [this] { wijzigen(); });
    connect(cmdNegeren, &QPushButton::clicked, this, [this] { negeren(); });
    connect(cmdToevoegen, &QPushButton::clicked, this, [this] { toevoegen(); });
    connect(cmdSluiten, &QPushButton::clicked, this, [this] { accept(); });
    connect(lstSuggesties, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { txtWijzigen->setText(i->text()); });
    connect(lstSuggesties, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) {
        txtWijzigen->setText(i->text());
        wijzigen();
    });

    // Dictionaries, options and callbacks have to be in place before volgenderegel(), which starts
    // the first check while the constructor is still running; the form therefore opens with a word
    // already filled in, or empty when nothing is reported.
    control.maindictionaryfiles = main_dictionary(places);
    control.userdictionaryfiles = user_dictionary(places);
    control.createuserdictionary = true;
    control.casesensitive = true;
    control.catchdoubledwords = true;
    control.ignoreallcapswords = true;
    control.ignoremixedcasewords = true;
    control.ignorewordswithdigits = true;
    control.ignorecapitalizedwords = false;
    control.on_misspelled = [this](const std::string& w, long) { reported(w, false); };
    control.on_doubled = [this](const std::string& w, long) { reported(w, true); };
    volgenderegel();
}

bool frmspelling::checked_row(const xbase::table& t) const
{
    const std::string part = text::alltrim(field(t, "bestekdeel"));
    const std::string key = text::alltrim(field(t, "indicatief"));
    const double line = t.get("regelnr").as_number();
    if (key.empty() && line == 1) return false;
    if (part == "22" || part == "39" || part == "40") return false;
    if ((part == "10" || part == "21" || part == "30") && !v_isbestek_) return false;
    if (field(t, "code_aanw") == "A") return false;
    for (const char* tail : {"92", "93", "94", "96", "918880", "919990"})
        if (key.rfind(tail, 0) == 0) return false;
    if (part == "23" && field(t, "aard_regel") != "9" && line > 0)
        return text::left(plain_text(t), 1) == "{";
    if (line == 0 && window_.window_locals().fold_romp != 5) return false;
    if (text::right(key, 2) == "CC") return false;
    return text::left(text::ltrim(plain_text(t)), 1) != "@";
}

void frmspelling::volgenderegel()
{
    xbase::table& t = window_.session().select(window_.name());
    schermmanager* scm = window_.grid_scm();
    const int line = scm ? scm->regelnummer() : 0;
    if (scm && line >= 1 && std::size_t(line) < scm->regels.size() &&
        scm->regels[std::size_t(line)].recno > 0)
        t.go(scm->regels[std::size_t(line)].recno);
    const long start = t.recno();
    txtNiet->clear();
    txtWijzigen->clear();
    lstSuggesties->clear();
    const busy_pointer busy;
    for (;;) {
        // On the first call the current row itself is a candidate; later the row just finished has
        // to be left first, or it would be checked again.
        if (!eerstekeer) t.skip();
        while (!t.eof() && !checked_row(t))
            t.skip();
        eerstekeer = false;
        if (t.eof()) {
            if (start > 0 && start <= t.reccount()) t.go(start);
            return;
        }
        currrecno = t.recno();
        eindevanregel = false;
        window_.grid_rtfedit()->zetrtf(currrecno);
        t.go(currrecno);
        control.text = window_.grid_rtfedit()->control().text();
        if (control.start()) return;
        eindevanregel = true;
    }
}

// Shared by both callbacks. The caption set here is more than a label: wijzigen() reads "Wissen"
// back to know that the word must be deleted. An empty field would not tell it, as suggesties()
// may put a suggestion into the hidden txtWijzigen for a doubled word too.
void frmspelling::reported(const std::string& word, bool doubled)
{
    cmdWijzigen->setText(doubled ? "Wissen" : "Wijzigen");
    lblNiet->setText(doubled ? "Dubbel woord:" : "Niet in woordenlijst:");
    txtNiet->setText(QString::fromStdString(text::alltrim(word)));
    lblWijzigen->setVisible(!doubled);
    txtWijzigen->setVisible(!doubled);
    txtWijzigen->setText(doubled ? QString()
                                 : QString::fromStdString(text::alltrim(control.replacementword)));
    selecteerwoord();
    suggesties();
    if (doubled) lstSuggesties->clear();
}

void frmspelling::select_in_window(long start, long length)
{
    document_window& g = window_.grid();
    g.cursor.selstart = start;
    g.cursor.sellength = length;
    g.cursor.selrecno = currrecno;
    window_.grid_scm()->afdrukkenselectie();
}

// Records the undo step before the row is touched, then edits a freshly loaded copy of the line.
// The new rtf and its row number are set before flush(); afterwards the selection is dropped,
// since its offsets no longer fit the shortened text.
void frmspelling::remove_from_line(long start, long length)
{
    xbase::table& t = window_.session().select(window_.name());
    t.go(currrecno);
    if (undo* journal = window_.journal()) {
        journal->nieuw("Tekst vervangen");
        journal->nieuweactie("DIVERSE", text::alltrim(t.get("bestekdeel").as_string()),
                             text::left(t.get("indicatief").as_string(), 6));
        journal->nieuwafsluiten();
    }
    rtfedit& line = *window_.grid_rtfedit();
    line.zetrtf(currrecno);
    line.control().select(start, length);
    line.control().replace_selection("");
    line.editrtf = line.control().rtf();
    line.changerecno = currrecno;
    line.flush();
    line.recno = 0;
    window_.grid().cursor.sellength = 0;
    window_.grid().cursor.selrecno = 0;
    t.go(currrecno);
    window_.grid_scm()->verversen();
    window_.set_ischanged(true);
}

// The old selection is emptied before the refresh, so that it isn't drawn again. The new length is
// taken with text::len(), in characters, to match wordoffset.
void frmspelling::selecteerwoord()
{
    xbase::table& t = window_.session().select(window_.name());
    t.go(currrecno);
    window_.grid().cursor.sellength = 0;
    window_.grid_scm()->verversen();
    t.go(currrecno);
    window_.grid_rtfedit()->zetrtf(currrecno);
    t.go(currrecno);
    select_in_window(control.wordoffset, long(text::len(control.currentword)));
    lstSuggesties->setFocus();
}

// The first suggestion becomes the proposed replacement. Without suggestions the field is left
// empty, and wijzigen() then deletes the word unless the user types something.
void frmspelling::suggesties()
{
    lstSuggesties->clear();
    control.suggest();
    for (int i = 0; i < control.suggestioncount(); ++i)
        lstSuggesties->addItem(QString::fromStdString(control.suggestion(i)));
    if (lstSuggesties->count() > 0) {
        lstSuggesties->setCurrentRow(0);
        txtWijzigen->setText(lstSuggesties->item(0)->text());
    } else {
        txtWijzigen->clear();
    }
}

// Either deletes the word or pastes the replacement over the selection that selecteerwoord() made,
// changing the control's text and the document's line in step. Without a word or a row it does
// nothing.
void frmspelling::wijzigen()
{
    if (control.wordoffset < 0 || currrecno <= 0) return;
    const std::string replacement = text::alltrim(txtWijzigen->text().toStdString());
    xbase::table& t = window_.session().select(window_.name());
    t.go(currrecno);
    sheet* grid = window_.grid_sheet();
    editor* edit = window_.line_editor();
    if (grid) grid->kolomnr = grid->invoerkolomnr = grid->tekstkolom;
    if (replacement.empty() || cmdWijzigen->text() == "Wissen") {
        // The word goes from the line with the blanks before it, as the control deletes it.
        std::u32string chars;
        // wordoffset counts characters while control.text is UTF-8, so the text is decoded to one
        // element per character before it is indexed.
        for (std::size_t at = 0; at < control.text.size();)
            chars += text::decode_utf8(control.text, at);
        long from = control.wordoffset;
        while (from > 0 &&
               (chars[std::size_t(from) - 1] == U' ' || chars[std::size_t(from) - 1] == U'\t'))
            --from;
        // Both numbers are worked out before deleteword() can alter the control's word. In "de  de
        // man" with wordoffset 4, from moves back to 2 and the length is 4 - 2 + 2 = 4, which
        // leaves "de man".
        const long length = control.wordoffset - from + long(text::len(control.currentword));
        control.deleteword();
        remove_from_line(from, length);
    } else {
        control.replacementword = replacement;
        control.replaceword();
        if (window_.grid().cursor.sellength != 0 && edit) {
            if (zoek_vervang_) *zoek_vervang_ = replacement;
            edit->selectieplakken(replacement, true);
        }
    }
    // The control gets the text as the line now holds it, so that resuming works on the document's
    // version and not on the control's own edit.
    window_.grid_rtfedit()->zetrtf(currrecno);
    control.text = window_.grid_rtfedit()->control().text();
    go_on();
}

void frmspelling::negeren()
{
    control.ignoreallword();
    go_on();
}

void frmspelling::toevoegen()
{
    control.addtouserdictionary();
    go_on();
}

void frmspelling::go_on()
{
    if (!control.resume()) {
        eindevanregel = true;
        volgenderegel();
    }
}

// QDialog's accept() and reject() both end here, so the window is repositioned and repainted for
// "Sluiten" and Escape alike.
void frmspelling::done(int result)
{
    xbase::table& t = window_.session().select(window_.name());
    (void)t;
    window_.grid().zetpositie();
    window_.mypaint();
    QDialog::done(result);
}

// Needs loaded locals and an open table, and stops if testforeditobject() returns true.
// zoek_vervang goes along as a pointer into the program's globals, so a replacement made in the
// form is still known after it closes.
void frmbestek::spelling()
{
    if (!locals_ || !session().used(name_)) return;
    if (!app_.global || !app_.global->wspell) {
        xakkoord("De spellingcontrole is niet geïnstalleerd.", "Spelling", 48);
        return;
    }
    if (testforeditobject()) return;
    spelling_places places;
    places.data_folder = fs::u8path(app_.global->datadirectory);
    places.program_folder = files::program_folder();
    places.v_isbestek = app_.global->v_isbestek;
    places.zoek_vervang = &app_.global->zoek_vervang;
    frmspelling form(*this, places, window());
    form.exec();
}

} // namespace tarnok
