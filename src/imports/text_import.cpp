/*
 * Carries an import from file question to done message. An importer picks its source here, reads
 * and checks its rows, and passes run_import a plan with callbacks; run_import takes hold of the
 * tables, deletes the old rows, calls the callbacks through one set_writer and reports the skipped
 * rows.
 */
#include "imports/text_import.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "imports/master_hold.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/session.h"

#include <fstream>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

const char* const no_usable_rows_message =
    "Het gekozen bestand bevat geen gegevens die ingelezen kunnen worden.";

std::optional<fs::path> choose_source(const std::string& title, const std::string& description,
                                      const std::string& patterns, const fs::path& folder,
                                      const std::string& accept_caption,
                                      const std::string& name_caption)
{
    ui::file_request r;
    r.title = title.empty() ? "Openen" : title;
    r.name_caption = name_caption.empty() ? "Bestands&naam:" : name_caption;
    r.accept_caption = accept_caption;
    r.filters = {{description, patterns}};
    std::error_code ec;
    if (!folder.empty() && fs::is_directory(folder, ec)) r.folder = folder.string();
    const std::optional<ui::file_choice> choice = ui::current().choose_file(r);
    if (!choice || choice->path.empty()) return std::nullopt;
    const fs::path file = choice->path;
    // A typed name that is no regular file ends like a cancel, without a message from here.
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

std::vector<std::string> read_lines(const fs::path& file, long width)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // The file is opened in binary, so the carriage return of a CR LF ending is still there;
        // it goes before the width is measured.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // One byte is one character in the code page, so the cut comes first.
        if (static_cast<long>(line.size()) > width) line.resize(width);
        lines.push_back(text::from_cp1252(line));
    }
    return lines;
}

row_check::row_check(const import_env& env, double set) : env_(env), set_(set) {}

bool row_check::ok(const element_row& e)
{
    // Uses the same value list and test as set_writer, so a row that passes here is not rejected
    // and counted again on insertion.
    if (fits(env_.s.get("tari"), values_of(set_, e))) return true;
    ++skipped;
    return false;
}

bool row_check::ok(const link_row& l)
{
    if (fits(env_.s.get("pm"), values_of(set_, l))) return true;
    ++skipped;
    return false;
}

namespace {

// The progress window goes, also when a row fails.
struct progress_closer
{
    ~progress_closer() { progress(1, 1); }
};

} // namespace

bool run_import(const import_env& env, double set, const import_plan& plan)
{
    // Comes before the hold and the deletions, so a source without rows leaves the set untouched.
    if (plan.rows == 0) {
        xakkoord(no_usable_rows_message, "", 48);
        return false;
    }
    std::vector<master_hold::shared_table> tables{master_hold::element_table()};
    if (plan.links) tables.push_back(master_hold::link_table());
    master_hold hold(env, tables);
    if (!hold.held()) return false;
    set_writer writer(env, set);
    {
        progress_closer closer;
        delete_set_rows(env.s, "tari", set, plan.level);
        if (plan.links) delete_set_rows(env.s, "pm", set);
        for (long i = 0; i < plan.rows; ++i) {
            // The total is one more than the rows, so three rows run from 1/4 to 3/4 and the
            // window is not completed until the closer reports 1 of 1.
            progress(i + 1, plan.rows + 1, plan.progress_title);
            plan.write(writer, i);
        }
        // Still writes to the tables, so it has to run before the hold is finished.
        if (plan.after_rows) plan.after_rows(writer);
        hold.finish();
        zetmessage();
    }
    std::string done = plan.done_message;
    // Adds rows dropped before the run to those the writer refused: 2 and 1 give 3. At zero the
    // line is left out.
    if (const long skipped = plan.skipped + writer.skipped; skipped > 0)
        done += "\nRegels overgeslagen: " + std::to_string(skipped);
    xakkoord(done, "", 0);
    return true;
}

double comma_number(const std::string& field)
{
    // "12,50" becomes "12.50" and gives 12.5.
    return text::val(text::strtran(field, ",", "."));
}

} // namespace tarnok
