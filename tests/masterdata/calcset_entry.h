#pragma once
// A calculation set added to a data folder's `calcsets` as a user adds one: in the window
// "Calculatie-sets", "Nieuw", its number typed over the one offered, its description
// typed, "Actief" ticked or not. The window writes every change at once.

#include "masterdata/forms/frmcalcset.h"

#include "master_window_env.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace calcset_entry {

inline void enter_set(const std::filesystem::path& data, int number,
                      const std::string& description, bool active)
{
    master_window_host host;
    tarnok::frmcalcset w(host.menus, master_env(data));
    ASSERT_TRUE(w.Init());
    w.cmdNew();
    w.txtNummer->setText(QString::number(number));
    w.txtNummer->setModified(true);
    emit w.txtNummer->editingFinished();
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

} // namespace calcset_entry
