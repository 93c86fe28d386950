/*
 * Two tables share the private workspace, and the visible page decides which of them is selected:
 * refresh() selects the figures on the list page and the codes elsewhere. It does so before it
 * hands over to the base class, whose actions work on the selected table. On the list the three
 * selectors become a filter that is set anew at each refresh. The code selector also serves as a
 * marker: empty means that the selectors must be loaded, so leaving the list clears it. Code that
 * changes either table has to end in refresh(), because the filter and the selectors are not kept
 * up to date otherwise.
 */
#include "masterdata/forms/frmstanpl.h"

#include "app/procedures/questions.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <regex>
#include <set>

namespace tarnok {

using xbase::table;
using xbase::value;

namespace {

const char* const codes_alias = "stanpl";
const char* const figures_alias = "stanpl51";
const char* const months[] = {"januari",   "februari", "maart",    "april",
                              "mei",       "juni",     "juli",     "augustus",
                              "september", "oktober",  "november", "december"};

// Brings a code to the stored form, so that "7" and " 7" both become "07". Writing and comparing
// figure codes go through it, and a code padded otherwise would not match.
std::string two_wide(const std::string& code)
{
    return text::padl(text::alltrim(code), 2, U'0');
}

} // namespace

// Only the first missing stem is reported, with stanpl50 tested first. The files are tested for
// existence and not opened.
std::string frmstanpl::missing_table(const std::filesystem::path& data_folder)
{
    for (const char* stem : {"stanpl50", "stanpl51"})
        if (!std::filesystem::exists(data_folder / (std::string(stem) + ".dbf"))) return stem;
    return {};
}

frmstanpl::frmstanpl(kelm& menus, stam_env env, QWidget* parent)
    : frmstamgegevens(menus, std::move(env), parent)
{
    setObjectName("Frmstamgegevens1");
    setWindowTitle("Stamgegevens indexcijfers risicoregeling");
    xbase::open_options figures;
    // STR pads the month with a blank, so March 2024 of code 07 sorts as "2024 307" and comes
    // before October's "20241007". Without the fixed width, month 10 would sort before month 3.
    figures.tags = {{"indexcode", "jaar+STR(maandnr,2)+indexcode"}};
    workspace()
        .open(data_folder() / "stanpl51.dbf", figures_alias, figures)
        .set_order("indexcode");
    xbase::open_options codes;
    codes.tags = {{"indexcode", "indexcode"}};
    workspace().open(data_folder() / "stanpl50.dbf", codes_alias, codes).set_order("indexcode");
    add_field("Indexcode:", "indexcode", "txtNummer")->setMaxLength(2);
    for (const auto& [caption, field] :
         {std::pair{"Korte omschrijving:", "kort"}, {"Lange omschrijving:", "lang"}}) {
        // textEdited comes from typing only, not from the setText of a refresh, so showing a
        // record does not write it back. The base class stores a box that is left changed, so the
        // handler imitates that with the modified mark and editingFinished.
        QLineEdit* box = add_field(caption, field);
        // Written at every keystroke.
        connect(box, &QLineEdit::textEdited, box, [box] {
            box->setModified(true);
            emit box->editingFinished();
        });
    }
    list_fields = {"jaar", "maandnr", "waarde"};
    list_captions = {"Jaar", "Maand", "Index"};

    auto* selectors = new QHBoxLayout;
    cboIndexcode = new QComboBox(PgLijst);
    cboJaar = new QComboBox(PgLijst);
    cboMaand = new QComboBox(PgLijst);
    // The data 0 of the empty entry means every month to apply_filter(); the named months carry 1
    // to 12, as `maandnr` does.
    cboMaand->addItem("", 0);
    for (int m = 0; m < 12; ++m)
        cboMaand->addItem(months[m], m + 1);
    auto* all = new QPushButton("*", PgLijst);
    for (QWidget* w : {static_cast<QWidget*>(cboIndexcode), static_cast<QWidget*>(cboJaar),
                       static_cast<QWidget*>(cboMaand), static_cast<QWidget*>(all)})
        selectors->addWidget(w);
    // The cast is unchecked: the list page's layout has to be a box layout. Position 0 puts the
    // selectors above what the page already holds.
    static_cast<QBoxLayout*>(PgLijst->layout())->insertLayout(0, selectors);
    // activated is sent for a user's choice only. Filling the selectors inside refresh() therefore
    // does not call refresh() again.
    for (QComboBox* c : {cboIndexcode, cboJaar, cboMaand})
        connect(c, &QComboBox::activated, this, [this] { refresh(); });
    connect(all, &QPushButton::clicked, this, [this] { clear_selectors(); });
}

// Tests one typed value by its field; fields without a rule are accepted. The length test on the
// year also keeps out "2024.5", which lies in the range but has six characters.
bool frmstanpl::accept_value(const std::string& field, const std::string& typed)
{
    const std::string v = text::alltrim(typed);
    if (field == "jaar") {
        const double year = text::val(v);
        return v.size() == 4 && year >= 1995 && year <= 2035;
    }
    if (field == "maandnr") {
        const double month = text::val(v);
        // The comparison with the truncated value refuses fractions: 6.5 becomes 6 and differs.
        return month >= 1 && month <= 12 && month == static_cast<int>(month);
    }
    // Up to three digits, a point and one decimal.
    if (field == "waarde") return std::regex_match(v, std::regex(R"((\d{1,3}(\.\d?)?)?)"));
    return true;
}

bool frmstanpl::on_list() const
{
    return PageFrame1->currentWidget() == PgLijst;
}

// Collects the distinct years of all figures, not just those the list shows, and keeps the chosen
// year when it still exists. A year that has gone leaves the selector on its empty first entry.
void frmstanpl::fill_years()
{
    const QString keep = cboJaar->currentText();
    cboJaar->clear();
    cboJaar->addItem("");
    table& figures = workspace().get(figures_alias);
    std::set<std::string> years;
    {
        xbase::position_guard guard(figures);
        // The list's filter would limit the years to the present choice, so it is lifted for the
        // walk and put back afterwards.
        const auto filter = figures.filter();
        figures.clear_filter();
        for (figures.go_top(); !figures.eof(); figures.skip(1))
            years.insert(text::rtrim(figures.get("jaar").as_string()));
        if (filter) figures.set_filter(filter);
    }
    for (const auto& y : years)
        cboJaar->addItem(QString::fromStdString(y));
    cboJaar->setCurrentText(keep);
}

// The filter holds copies of the selector values, so a new choice counts only after this runs
// again. Without a code no figure passes; an empty year or month does not restrict. Code 07 with
// year 2024 and month 0 gives all months of 2024 for that code.
void frmstanpl::apply_filter()
{
    table& figures = workspace().get(figures_alias);
    const std::string code = cboIndexcode->currentData().toString().toStdString();
    const std::string year = cboJaar->currentText().toStdString();
    const double month = cboMaand->currentData().toDouble();
    figures.set_filter([&figures, code, year, month] {
        if (code.empty()) return false;
        if (figures.get("indexcode").as_string() != two_wide(code)) return false;
        if (!year.empty() && text::rtrim(figures.get("jaar").as_string()) != year) return false;
        return month == 0 || figures.get("maandnr").as_number() == month;
    });
    // The record that was current may lie outside the new filter, so the pointer moves to the
    // first match.
    figures.go_top();
}

void frmstanpl::refresh()
{
    if (on_list()) {
        // Loads the selectors once per stay on the list. A reload at each refresh would throw away
        // the choice that the filter is about to read.
        if (cboIndexcode->count() == 0) {
            table& codes = workspace().get(codes_alias);
            xbase::position_guard guard(codes);
            cboIndexcode->addItem("", QString());
            for (codes.go_top(); !codes.eof(); codes.skip(1))
                cboIndexcode->addItem(
                    QString::fromStdString(text::rtrim(codes.get("lang").as_string())),
                    QString::fromStdString(text::rtrim(codes.get("indexcode").as_string())));
            fill_years();
        }
        workspace().select(figures_alias);
        apply_filter();
    } else {
        // Empties the selector so that the next visit to the list reads the codes again, with
        // those added, renamed or deleted meanwhile.
        cboIndexcode->clear();
        workspace().select(codes_alias);
    }
    frmstamgegevens::refresh();
}

void frmstanpl::clear_selectors()
{
    // setCurrentIndex does not send activated, so the refresh has to be called here.
    for (QComboBox* c : {cboIndexcode, cboJaar, cboMaand})
        c->setCurrentIndex(0);
    refresh();
}

// On the list this adds a figure for the chosen code in the current year, and does nothing when no
// code is chosen. On the other pages it adds a code with the lowest free number.
void frmstanpl::cmdNew()
{
    if (on_list()) {
        const std::string code = cboIndexcode->currentData().toString().toStdString();
        if (code.empty()) return;
        table& figures = workspace().get(figures_alias);
        figures.append_blank();
        figures.set("indexcode", value(two_wide(code)));
        figures.set("jaar", value(text::left(text::date::today().dtos(), 4)));
        // Runs before refresh() so that the current year can be chosen even when this row is its
        // first figure.
        fill_years();
        refresh();
        return;
    }
    table& codes = workspace().get(codes_alias);
    // The used codes are gathered first and the pointer is put back after the walk. With 01 and 03
    // in use, the loop below stops at 02; with 01 to 99 all in use, nothing is added.
    std::set<std::string> used;
    {
        xbase::position_guard guard(codes);
        for (codes.go_top(); !codes.eof(); codes.skip(1))
            used.insert(text::rtrim(codes.get("indexcode").as_string()));
    }
    for (int n = 1; n <= 99; ++n) {
        const std::string code = two_wide(std::to_string(n));
        if (used.count(code)) continue;
        codes.append_blank();
        codes.set("indexcode", value(code));
        refresh();
        return;
    }
}

// On the list the base class deletes from the figures, and the years are then read again because a
// year may have lost its last figure. Elsewhere the current code goes together with all its
// figures.
void frmstanpl::cmdDelete()
{
    if (on_list()) {
        frmstamgegevens::cmdDelete();
        fill_years();
        return;
    }
    table& codes = workspace().get(codes_alias);
    if (codes.eof()) return;
    const std::string code = codes.get("indexcode").as_string();
    table& figures = workspace().get(figures_alias);
    std::vector<long> rows;
    {
        xbase::position_guard guard(figures);
        // The list's filter would hide figures of other years, months or codes, so it is dropped
        // to find each row of this code. It is not put back here, since refresh() sets a new one
        // on the list.
        figures.clear_filter();
        figures.set_order("");
        for (figures.go_top(); !figures.eof(); figures.skip(1))
            if (figures.get("indexcode").as_string() == code) rows.push_back(figures.recno());
    }
    // The question is asked only when there are figures to lose; a code without any is deleted at
    // once. Nothing has been removed yet when the answer is not "J".
    if (!rows.empty() &&
        xakkoord("Weet u zeker dat u deze indexcode met bijbehorende indexcijfers wilt "
                 "verwijderen?",
                 "", 1 + 32) != "J")
        return;
    {
        // The figures go before the code, so stopping halfway can leave a code without figures but
        // no figures without their code.
        xbase::position_guard guard(figures);
        for (long n : rows) {
            figures.go(n);
            figures.remove();
        }
    }
    // The following row is looked up before the removal, and 0 stands for none because record
    // numbers start at 1. Of codes 01, 02 and 03, deleting 02 lands on 03, and deleting 03 lands
    // on 02.
    const long here = codes.recno();
    codes.skip(1);
    const long next = codes.eof() ? 0 : codes.recno();
    codes.go(here);
    codes.remove();
    if (next != 0) {
        codes.go(next);
    } else {
        codes.go_bottom();
    }
    refresh();
}

} // namespace tarnok
