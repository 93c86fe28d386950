/*
 * Stands in for the window in tests of the line editor: questions are answered from public members
 * a test sets beforehand, and commands such as printing, pasting and undo leave a line of text in
 * one list. A test sets the answers, lets the editor run and compares that list, which shows the
 * order of commands of different kinds as one sequence. The document and settings are the caller's
 * own objects, so edits land in a real table. The two nested recorders answer the administration
 * and master data questions the same way, with lists of their own.
 */
#pragma once
// The window as the line editor sees it, over a real document table.

#include "window/editor/editor.h"

#include "platform/text/strings.h"

#include <optional>
#include <string>
#include <vector>

namespace editor_test_support {

// The window as the editor sees it; records what it was asked.
class recording_host : public tarnok::editor_host
{
public:
    using text_selection_t = tarnok::text_selection;

    // Keeps references only, so the table and the locals must outlive the host; later changes to
    // the locals show at once in settings().
    recording_host(xbase::table& t, tarnok::locals& l) : t_(t), l_(l) {}

    xbase::table& document() override { return t_; }
    const tarnok::locals& settings() const override { return l_; }
    tarnok::editor_switches switches() const override { return sw; }
    long screen_line_record() override { return record; }
    bool editing_text_column() const override { return text_column; }
    bool editing_new_entry() const override { return new_entry; }
    void column_changed() override { calls.push_back("column changed"); }
    // Sets a flag instead of adding to calls, so the call list does not depend on how often a
    // change is reported. Nothing here resets the flag.
    void window_changed() override { changed = true; }
    int caret_column() const override { return column; }
    void set_caret_column(int c) override { column = c; }
    text_selection_t selection() const override { return sel; }
    void clear_selection() override { sel = {}; }
    void scm_invoer(int key) override { calls.push_back("scm " + std::to_string(key)); }
    // Records the key before answering, so calls holds it even when sheet_takes is false.
    bool sheet_invoer(int key) override
    {
        calls.push_back("sheet " + std::to_string(key));
        return sheet_takes;
    }
    void scm_cursoromlaag() override { calls.push_back("next line"); }
    void sheet_berekentarief() override { calls.push_back("berekentarief"); }
    void scm_verversen() override { calls.push_back("verversen"); }
    void scm_afdrukken(int offset) override
    {
        calls.push_back("afdrukken " + std::to_string(offset));
    }
    // Notes the kind of paste but not the text. An unset paste_choice gives nullopt; a set one is
    // copied out and stays for the next paste.
    std::optional<std::string> frmtekstplakken(const std::string& text, bool formatted) override
    {
        calls.push_back(std::string("plakken ") + (formatted ? "opgemaakt" : "niet-opgemaakt"));
        return paste_choice ? std::optional<std::string>(*paste_choice) : std::nullopt;
    }
    void scm_invoer_text(const std::string& text) override { calls.push_back("scm text " + text); }
    std::string cliptext() const override { return own_copy; }
    void undo_close() override { calls.push_back("close step"); }
    void undo_step(const std::string& caption) override { calls.push_back("step " + caption); }
    // Part and key are joined without a space and only the key loses its trailing spaces:
    // "insert", "23" and "100010  " give "insert 23100010".
    void undo_action(const std::string& action, const std::string& part,
                     const std::string& key) override
    {
        calls.push_back(action + " " + part + text::rtrim(key));
    }
    void undo_drop() override { calls.push_back("drop"); }
    void mychangeview(const std::string& code) override { calls.push_back("view " + code); }
    tarnok::admi& getadmi() override { return admi; }
    tarnok::master_data& getdata() override { return data; }
    xbase::table* admi_table() override { return admi_rows; }

    // The administration: the one closed day (yyyymmdd), and the days it was asked about.
    struct recording_admi : tarnok::admi
    {
        // The question is recorded before it is answered, so asked also holds the days that are
        // open.
        bool istermijnlocked(const std::string& date, std::string_view talk) override
        {
            asked.push_back(date + " " + std::string(talk));
            return date == locked;
        }
        std::string locked;
        std::vector<std::string> asked;
    };
    // The cost master data: whether it knows the element, and the elements asked for.
    struct recording_data : tarnok::master_data
    {
        // Set 1, level "A" and number "12  " are recorded as "1|A|12". The optional flag is left
        // out of the record.
        bool zoekelement(tarnok::calcset_argument calcset, std::string_view level,
                         std::string_view number, std::optional<bool>) override
        {
            asked.push_back(std::to_string(static_cast<int>(calcset.number())) + "|" +
                            std::string(level) + "|" + text::rtrim(std::string(number)));
            return known;
        }
        // Unlike zoekelement, this leaves no trace in asked.
        bool zoekkoppeling(tarnok::calcset_argument, std::string_view, std::string_view) override
        {
            return false;
        }
        bool known = false;
        std::vector<std::string> asked;
    };

    tarnok::editor_switches sw;
    long record = 1;
    bool text_column = true, new_entry = false, sheet_takes = true, changed = false;
    int column = 1;
    text_selection_t sel;
    recording_admi admi;
    recording_data data;
    xbase::table* admi_rows = nullptr;
    std::optional<std::string> paste_choice;
    std::string own_copy;
    std::vector<std::string> calls;

private:
    xbase::table& t_;
    tarnok::locals& l_;
};

} // namespace editor_test_support
