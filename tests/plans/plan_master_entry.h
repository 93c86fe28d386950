#pragma once
// Inspection-plan lines entered in the data folder's plan master tables as a user enters
// them: through the master-data window of the supervisor or the site inspector ("Nieuw",
// the boxes on "Details", catalogue codes dropped on "Hoofdcodes"), written when it closes.

#include "menus/kelm.h"
#include "plans/forms/frmkeuringsplan.h"

#include "../masterdata/dragged_explorer_node.h"
#include "../masterdata/master_window_env.h"
#include "../menus/gui_app.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace plan_master_entry {

struct line
{
    line(std::string number_, std::string text_, std::string action_ = {},
         std::string moment_ = {}, std::string long_text_ = {}, std::string frequency_ = {},
         std::vector<std::string> codes_ = {}, std::string report_ = {})
        : number(std::move(number_)), text(std::move(text_)), action(std::move(action_)),
          moment(std::move(moment_)), long_text(std::move(long_text_)),
          frequency(std::move(frequency_)), codes(std::move(codes_)), report(std::move(report_))
    {
    }
    std::string number, text, action, moment, long_text, frequency;
    std::vector<std::string> codes; // catalogue codes, as dragged from the explorer
    std::string report;             // "Verslaglegging", the site inspector's only
};

// A catalogue code dragged from the explorer.
inline dragged_explorer_node catalogue_node(const std::string& code)
{
    return {"CAT", code + "  Code " + code};
}

class window_session
{
public:
    window_session(const std::filesystem::path& data, bool opzichter)
        : menus_(main_, master_menus_env()), env_(master_env(data)), opzichter_(opzichter)
    {
    }
    // Each line added with "Nieuw" and its boxes typed, its codes dropped; the
    // numbers in `gone` deleted afterwards, their codes left as the window leaves them.
    void enter(const std::vector<line>& lines, const std::vector<std::string>& gone = {})
    {
        const std::unique_ptr<tarnok::frmkeuringsplan> w = window();
        ASSERT_TRUE(w->Init());
        for (const line& l : lines) {
            w->PageFrame1->setCurrentWidget(w->pgEdit);
            w->run("cmdnew");
            type(w->txtNummer, l.number);
            type(w->txtOmschr, l.text);
            if (!l.action.empty()) pick(w->cboActie, l.action);
            if (!l.moment.empty()) type(w->txtTijdstip, l.moment);
            if (!l.long_text.empty()) {
                w->edtOpmerking->setPlainText(QString::fromStdString(l.long_text));
                w->edtOpmerking->document()->setModified(true);
                // The long text is stored when the box loses the focus.
                QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                QApplication::sendEvent(w->edtOpmerking, &out);
            }
            for (const auto& [box, typed] :
                 {std::pair{w->cboFrequentie, &l.frequency}, {w->cboVerslag, &l.report}}) {
                if (typed->empty()) continue;
                box->setEditText(QString::fromStdString(*typed));
                emit box->lineEdit()->editingFinished();
            }
            if (!l.codes.empty()) w->PageFrame1->setCurrentWidget(w->pgHoofdcodes);
            for (const std::string& code : l.codes) {
                const dragged_explorer_node node = catalogue_node(code);
                ASSERT_TRUE(w->drop_code(&node)) << l.number << " " << code;
            }
        }
        w->PageFrame1->setCurrentWidget(w->pgEdit);
        for (const std::string& number : gone) {
            xbase::table& t = w->lines();
            for (t.go_top(); !t.eof(); t.skip())
                if (text::rtrim(t.get("volgnummer").as_string()) == number) break;
            ASSERT_FALSE(t.eof()) << number;
            w->refresh();
            w->run("cmddelete");
        }
        ASSERT_TRUE(w->cmdClose());
    }

    // Every line deleted as a user empties the master: each one's main codes deleted on
    // "Hoofdcodes" first, since deleting a line leaves them, then the line on "Details".
    void empty()
    {
        const std::unique_ptr<tarnok::frmkeuringsplan> w = window();
        ASSERT_TRUE(w->Init());
        xbase::table& t = w->lines();
        for (t.go_top(); !t.eof(); t.go_top()) {
            const long line = t.recno();
            w->refresh();
            w->PageFrame1->setCurrentWidget(w->pgHoofdcodes);
            for (xbase::table& k = w->links(); !k.eof();) {
                const long code = k.recno();
                w->run("cmddelete");
                ASSERT_TRUE(k.eof() || k.recno() != code) << "code not deleted";
            }
            w->PageFrame1->setCurrentWidget(w->pgEdit);
            w->run("cmddelete");
            t.go_top();
            ASSERT_TRUE(t.eof() || t.recno() != line) << "line not deleted";
        }
        ASSERT_TRUE(w->cmdClose());
    }

private:
    std::unique_ptr<tarnok::frmkeuringsplan> window()
    {
        if (opzichter_) return std::make_unique<tarnok::frmkeuringsplanopzichter>(menus_, env_);
        return std::make_unique<tarnok::frmkeuringsplandirectie>(menus_, env_);
    }
    static void type(QLineEdit* box, const std::string& text)
    {
        box->setText(QString::fromStdString(text));
        box->setModified(true);
        emit box->editingFinished();
    }
    static void pick(QComboBox* box, const std::string& code)
    {
        const int i = box->findText(QString::fromStdString(code));
        ASSERT_GE(i, 0) << code;
        box->setCurrentIndex(i);
        emit box->activated(i);
    }

    with_gui gui_;
    QMainWindow main_;
    tarnok::kelm menus_;
    tarnok::stam_env env_;
    bool opzichter_;
};

// The lines entered through the supervisor's window (`opzichter` false) or the site
// inspector's.
inline void enter_plan_lines(const std::filesystem::path& data, bool opzichter,
                             const std::vector<line>& lines,
                             const std::vector<std::string>& gone = {})
{
    window_session(data, opzichter).enter(lines, gone);
}

// The supervisor's master (`opzichter` false) or the site inspector's emptied through its
// window, its main codes with its lines.
inline void empty_plan_master(const std::filesystem::path& data, bool opzichter)
{
    window_session(data, opzichter).empty();
}

} // namespace plan_master_entry
