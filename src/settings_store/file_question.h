#pragma once
// The file-open question that start-up asks when it cannot find a file of its own: what the
// dialog shows, and the function that asks it (the program's file dialog; tests answer it).

#include <filesystem>
#include <functional>
#include <string>

namespace tarnok {

struct file_question
{
    std::string title;
    std::string file_type; // "DBF-bestanden"
    std::string extension; // "dbf"
    std::string caption;   // the label of the name box
    std::string button;
};

// The chosen file; empty when the question was cancelled.
using ask_file_function = std::function<std::filesystem::path(const file_question&)>;

// Asks the question as an open-file question of the current ui::prompter.
std::filesystem::path ask_file_on_prompter(const file_question& q);

} // namespace tarnok
