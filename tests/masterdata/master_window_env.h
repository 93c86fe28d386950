#pragma once
// What a master-data window of a test gets from the program around it: a menu builder
// that translates nothing and finds no icons, and the data folder its tables open from;
// and what a window that enters data for a case stands in.

#include "masterdata/forms/frmstamgegevens.h"
#include "menus/kelm.h"
#include "platform/ui/scripted_prompter.h"

#include "../menus/gui_app.h"

#include <QLineEdit>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline tarnok::kelm_env master_menus_env()
{
    tarnok::kelm_env e;
    e.vertaal = [](const std::string& t) { return t; };
    e.icons_folder = "/nowhere/icons";
    return e;
}

inline tarnok::stam_env master_env(const std::filesystem::path& data)
{
    tarnok::stam_env e;
    e.data_folder = data;
    return e;
}

// The application, a scripted prompter and a main window with its menu builder, for a
// window that enters what a case needs.
struct master_window_host
{
    with_gui gui;
    ui::scripted_prompter prompts;
    ui::scoped_prompter use_prompts{prompts};
    QMainWindow main;
    tarnok::kelm menus{main, master_menus_env()};
    // A refusal or question would mean the entry is not what the case says.
    void expect_no_questions() const
    {
        for (const auto& q : prompts.questions)
            ADD_FAILURE() << "asked: " << q.text;
    }
};

// Text typed into a line box of a master-data window and left, as a user leaves it.
inline void type_line(QLineEdit* box, const std::string& text)
{
    box->setText(QString::fromStdString(text));
    box->setModified(true);
    emit box->editingFinished();
}
