/*
 * Turns the engine's calls on its window and undo journal into entries in public members that a
 * test compares afterwards. What goes back to the engine is set beforehand in `answers`,
 * `dialog_answer`, `heading` and `today`; left unset, they give no, no values, false and the base
 * class's date. Nothing here clears the lists, so a test that runs several commands empties them
 * in between.
 */
#pragma once
// A window for the engine in tests: answers questions from a script, records what it was
// told and asked, and keeps an undo journal that records its steps and actions.

#include "calc/calc.h"
#include "document/undo_interface.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace calc_test {

class recording_undo : public tarnok::undo_interface
{
public:
    void nieuw(const std::string& caption) override
    {
        // While the inherited `disabled` is set, steps and actions leave no entry; closing and
        // wiping are logged regardless.
        if (!disabled) log.push_back("nieuw " + caption);
    }
    void nieuweactie(std::string_view kind, std::string_view part, std::string_view key,
                     bool) override
    {
        // The entry reads like "DIVERSE 23 220100"; the flag is left out of it.
        if (!disabled)
            log.push_back(std::string(kind) + " " + std::string(part) + " " + std::string(key));
    }
    void nieuwafsluiten() override { log.push_back("afsluiten"); }
    void nieuwwissen() override { log.push_back("wissen"); }
    std::vector<std::string> log;
};

class recording_window : public tarnok::calc_window
{
public:
    // The document window hands the item's rows to its content object for their rich text.
    void postnaarrtf(const std::string& item) override
    {
        if (rich_text) rich_text(item);
    }
    std::function<void(const std::string&)> rich_text;
    bool ask_yes_no(const std::string& question, const std::string& title) override
    {
        asked.push_back(title + ": " + question);
        // A script that has run out answers no: with {true} the first question gets yes and each
        // later one no. The question is recorded either way.
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void inform(const std::string& text, const std::string& title, int) override
    {
        told.push_back(title + ": " + text);
    }
    void status(const std::string& text) override { statuses.push_back(text); }
    void message(const std::string& text) override { messages.push_back(text); }
    // The journal belongs to the window, so the pointer holds only as long as the window lives.
    tarnok::undo_interface* undo() override { return &journal; }
    void progress(long done, long count, const std::string& text) override
    {
        steps.push_back(std::to_string(done) + "/" + std::to_string(count) + " " + text);
    }
    // Shares the list with the progress steps, so their order shows.
    void progress_done() override { steps.push_back("done"); }
    std::optional<tarnok::surcharge_element_values>
    frmopslagelement(const std::string& item, bool nieuw,
                     const tarnok::surcharge_element_values& values) override
    {
        dialog_item = item;
        dialog_new = nieuw;
        dialog_in = values;
        // The answer is not used up: repeated dialogs get the same one, while the `dialog_` fields
        // keep just the last call.
        return dialog_answer;
    }
    void open_element(double, const std::string& number, const std::string& level) override
    {
        opened.push_back(number + " " + level);
    }
    void zoektarief(const std::string& number) override { searched.push_back(number); }
    void scope() override { ++scoped; }
    void open_entry(const tarnok::sheet_entry_values& v) override { entries.push_back(v); }
    // The heading added as the document window adds it, through `heading`; none without.
    bool add_heading(const std::string& number) override
    {
        headings.push_back(number);
        // Without a callback the result is false, though the number is already recorded.
        return heading && heading(number);
    }
    int today_yyyymmdd() const override { return today ? today : calc_window::today_yyyymmdd(); }

    std::deque<bool> answers;
    std::vector<std::string> asked, told, statuses, steps, opened, searched, messages;
    recording_undo journal;
    std::vector<tarnok::sheet_entry_values> entries;
    std::optional<tarnok::surcharge_element_values> dialog_answer;
    tarnok::surcharge_element_values dialog_in;
    std::string dialog_item;
    bool dialog_new = false;
    int scoped = 0;
    std::vector<std::string> headings;
    std::function<bool(const std::string&)> heading;
    int today = 0;
};

} // namespace calc_test
