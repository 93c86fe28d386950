#pragma once
// The frame that the tariff and work-package importers share: the file question, the
// source read whole (decoded from Windows-1252, lines cut to the format's width) and
// checked before anything is deleted, the exclusive hold, the deletion of the set's rows,
// the rows written with the progress window, the end steps and the done message.

#include "imports/import_env.h"
#include "imports/set_writer.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnok {

// The message for a source without one usable row; nothing has changed then.
extern const char* const no_usable_rows_message;

// The open-file question (titled "Openen" when no title is given, the name field captioned
// "Bestands&naam:" when no caption is given): nothing when cancelled
// or when the name given is no existing file. `folder` is used when it exists.
std::optional<std::filesystem::path> choose_source(const std::string& title,
                                                   const std::string& description,
                                                   const std::string& patterns,
                                                   const std::filesystem::path& folder = {},
                                                   const std::string& accept_caption = {},
                                                   const std::string& name_caption = {});

// The file's lines, decoded, each cut to `width` characters.
std::vector<std::string> read_lines(const std::filesystem::path& file, long width);

// Tells whether the figures of a row fit the fields of the shared tables, counting the
// rows that do not.
class row_check
{
public:
    row_check(const import_env& env, double set);
    bool ok(const element_row& e);
    bool ok(const link_row& l);
    long skipped = 0;

private:
    const import_env& env_;
    double set_;
};

struct import_plan
{
    std::string progress_title, done_message;
    bool links = false; // the set's build-up rows are replaced too
    std::string level{};  // only the set's elements of this level go; empty: all
    long rows = 0;      // checked source rows; none: the no-data message, nothing done
    long skipped = 0;   // rows the check left out
    std::function<void(set_writer&, long row)> write; // row 0 .. rows - 1
    std::function<void(set_writer&)> after_rows{};
};

// Runs the plan on the set; true when it ran to its done message.
bool run_import(const import_env& env, double set, const import_plan& plan);

// A number with a decimal comma (or point); reading ends where VAL ends, so a thousands
// point ends it ("1.234,56" is 1.234); no number is 0.
double comma_number(const std::string& field);

} // namespace tarnok
