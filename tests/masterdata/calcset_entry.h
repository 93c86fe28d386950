#pragma once
// A calculation set added to a data folder's `calcsets` as a user adds one: in the window
// "Calculatie-sets", "Nieuw", its number typed over the one offered, its description
// typed, "Actief" ticked or not; or a set already there switched active. The window writes
// every change at once.

#include "masterdata/forms/frmcalcset.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include "master_window_env.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace calcset_entry {

inline void enter_set(const std::filesystem::path& data, int number,
                      const std::string& description, bool active)
{
    master_window_host host;
    tarnok::frmcalcset w(host.menus, master_env(data));
    ASSERT_TRUE(w.Init());
    w.cmdNew();
    type_line(w.txtNummer, std::to_string(number));
    ASSERT_EQ(w.number_in_effect, number);
    if (!description.empty()) {
        ASSERT_TRUE(w.store_typed("omschrijf", description));
    }
    if (active) w.chkActief->click();
    ASSERT_TRUE(w.cmdClose());
    host.expect_no_questions();
}

inline void enter_active_set(const std::filesystem::path& data, int number)
{
    enter_set(data, number, {}, true);
}

// "Actief" of a set already in `data` ticked (`on`) or cleared.
inline void set_active(const std::filesystem::path& data, double set, bool on)
{
    master_window_host host;
    tarnok::frmcalcset w(host.menus, master_env(data));
    ASSERT_TRUE(w.Init(text::str(set, 6, 0)));
    ASSERT_EQ(text::alltrim(w.txtNummer->text().toStdString()),
              text::alltrim(text::str(set, 6, 0)));
    if (w.chkActief->isChecked() != on) w.chkActief->click();
    ASSERT_TRUE(w.cmdClose());
    host.expect_no_questions();
}

// A set already in `data` switched active ("Actief").
inline void activate_set(const std::filesystem::path& data, double set)
{
    set_active(data, set, true);
}

// Parts added to set `set` of `data` on the page "Subsets" of the ERP mode: each of `sets`
// ("<number>  <description>") as the set picker answers "Calculatie-set toevoegen", then each
// of `documents` (a path) as the file dialog answers "Begroting toevoegen".
inline void add_parts(const std::filesystem::path& data, double set, std::vector<std::string> sets,
                      std::vector<std::string> documents)
{
    const auto next = [](std::vector<std::string>& answers) {
        std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    tarnok::calcset_window_env erp;
    erp.issap = true;
    erp.choose_set = [&] { return next(sets); };
    erp.choose_document = [&] { return next(documents); };
    master_window_host host;
    tarnok::frmcalcset w(host.menus, master_env(data), erp);
    ASSERT_TRUE(w.Init(text::str(set, 6, 0)));
    while (!sets.empty())
        w.add_set_part();
    while (!documents.empty())
        w.add_document_part();
    ASSERT_TRUE(w.cmdClose());
    host.expect_no_questions();
}

} // namespace calcset_entry
