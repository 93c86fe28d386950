#pragma once
// A master-data window test: the sample data folder copied into a temporary folder, a
// menu builder on a main window of its own, and a scripted prompter.

#include "masterdata/forms/frmstamgegevens.h"
#include "menus/kelm.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/table.h"

#include "../../menus/gui_app.h"
#include "../../shipped_tables.h"
#include "../master_window_env.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

namespace masterdata_test {

namespace fs = std::filesystem;

class master_window : public ::testing::Test, with_gui
{
protected:
    master_window() : menus(main_window, master_menus_env())
    {
        fs::copy(SAMPLE_DATA_DIR, data_, fs::copy_options::recursive);
    }

    tarnok::stam_env env() const { return master_env(data_); }
    // A field of record n as the file holds it, read through a table of its own.
    std::string stored(const std::string& stem, long n, const std::string& field) const
    {
        xbase::open_options ro;
        ro.read_only = true;
        auto t = xbase::table::open(data_ / (stem + ".dbf"), ro);
        t->go(n);
        return text::rtrim(t->get(field).as_string());
    }
    // The tables `stems` as the sample ships them again.
    void restore_sample(std::initializer_list<const char*> stems) const
    {
        copy_shipped_tables(data_, stems);
    }
    static void type_into(QLineEdit* box, const std::string& text)
    {
        box->setText(QString::fromStdString(text));
        box->setModified(true);
        emit box->editingFinished();
    }
    static std::string shown(QLineEdit* box) { return box->text().toStdString(); }

    QTemporaryDir dir_;
    const fs::path data_ = fs::path(dir_.path().toStdString()) / "data";
    QMainWindow main_window;
    tarnok::kelm menus;
    ui::scripted_prompter prompts;
    ui::scoped_prompter use_prompts{prompts};
};

} // namespace masterdata_test
