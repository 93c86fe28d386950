#pragma once
// Elements entered in the data folder's element table as a user enters them: through the
// element window opened on a set and level, "Nieuw", the number and description typed on
// "Details", then the heading box ticked or the unit and net price typed; written when
// the window closes. A set made active on the calculation-set window.

#include "masterdata/forms/frmcalcset.h"
#include "masterdata/forms/frmelementen2.h"
#include "menus/kelm.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include "../menus/gui_app.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace element_entry {

struct element
{
    element(std::string number_, std::string text_, bool heading_ = false, std::string unit_ = {},
            std::string price_ = {})
        : number(std::move(number_)), text(std::move(text_)), heading(heading_),
          unit(std::move(unit_)), price(std::move(price_))
    {
    }
    std::string number, text;
    bool heading;
    std::string unit, price; // as typed
};

// The menus and data folder a master-data window is opened on.
struct master_windows
{
    explicit master_windows(const std::filesystem::path& data) : menus(main, menus_env())
    {
        env.data_folder = data;
    }
    static tarnok::kelm_env menus_env()
    {
        tarnok::kelm_env e;
        e.vertaal = [](const std::string& t) { return t; };
        e.icons_folder = "/nowhere/icons";
        return e;
    }
    static void type(QLineEdit* box, const std::string& text)
    {
        box->setText(QString::fromStdString(text));
        box->setModified(true);
        emit box->editingFinished();
    }
    with_gui gui;
    QMainWindow main;
    tarnok::kelm menus;
    tarnok::stam_env env;
};

// Set `set` switched active on the calculation-set window ("Actief").
inline void activate_set(const std::filesystem::path& data, double set)
{
    master_windows m(data);
    tarnok::frmcalcset w(m.menus, m.env);
    ASSERT_TRUE(w.Init(text::str(set, 6, 0)));
    ASSERT_EQ(text::alltrim(w.txtNummer->text().toStdString()),
              text::alltrim(text::str(set, 6, 0)));
    if (!w.chkActief->isChecked()) w.chkActief->click();
    ASSERT_TRUE(w.cmdClose());
}

inline void enter_elements(const std::filesystem::path& data, double set, const std::string& level,
                           const std::vector<element>& elements)
{
    master_windows m(data);
    tarnok::frmstamElementen w(m.menus, m.env, {});
    ASSERT_TRUE(w.open(set, {}, level));
    for (const element& e : elements) {
        w.PageFrame1->setCurrentWidget(w.pgEdit);
        w.cmdNew();
        m.type(w.txtNummer, e.number);
        ASSERT_EQ(text::rtrim(w.selected().get("nummer").as_string()), e.number);
        w.edtOpmerking->setPlainText(QString::fromStdString(e.text));
        if (e.heading) {
            w.chkKop->click();
            continue;
        }
        if (!e.unit.empty()) m.type(w.txtEenheid, e.unit);
        if (!e.price.empty()) m.type(w.txtNetto, e.price);
    }
    ASSERT_TRUE(w.cmdClose());
}

} // namespace element_entry
