#pragma once
// The index rebuild: the tags of a table dropped and built again from the rows of the
// index-definition table index.dbf, after the table was packed. Named `indexrebuild`
// in C++ because `index` is taken by POSIX <strings.h>.

#include "platform/xbase/session.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

// Where the rebuild finds index.dbf and the master tables (empty: files::data_folder())
// and where it writes its view file temp.vue (empty: files::temp_folder()).
struct index_folders
{
    std::filesystem::path data;
    std::filesystem::path current;
};

// What a run did; the procedure itself has no result.
struct index_report
{
    std::vector<std::string> rebuilt;                     // stems (or document names), in order
    std::vector<std::string> passed_over;                 // after an error; old tags stand
    std::map<std::string, std::vector<std::string>> tags; // built, by stem
    bool ended = false;                                   // the run was ended early
};

// One definition row of index.dbf, its texts trimmed.
struct index_definition
{
    std::string file, file_oms, key, tag, type, filter, condition, index_oms;
    bool unique = false;
};

// The live rows of index.dbf in file order; throws what opening it throws.
std::vector<index_definition> read_index_definitions(const std::filesystem::path& data_folder);

// `table`: a stem (every definition whose `file` begins with it, in any case), "all" or
// empty (all master tables: not bestek, admi, versie, wrap). With `close_tables` the open
// tables are saved in temp.vue and restored at the end, and with "all" closed meanwhile.
// A document name rebuilds the selected table of `s` in place (reopened exclusively under
// its alias); after "bestek" its order is zp1. The selected alias is selected again.
// A table's new tags are installed together: its index file is replaced only by a
// complete new one, and a failure leaves the old file as it was (the table is then passed
// over). A definition that cannot be built (its key or filter does not compile) keeps the
// old tag of its name; tags without a definition, or whose condition is false, go.
index_report indexrebuild(xbase::session& s, std::string_view table = {}, bool close_tables = true,
                          const index_folders& folders = {});

// The tags of the selected document table rebuilt in place, order zp1.
void indexbst(xbase::session& s, const index_folders& folders = {});

// The rebuild of the selected document table's tags when it would change nothing but
// add tags: no row is deleted and every tag the table has is one of its definitions
// (rows whose `file` is exactly `stem`). Then only the missing tags are built and the
// result is true; otherwise nothing is done, false, and the caller rebuilds. A table
// without tags gets its index file written meanwhile (table::replace_tags_meanwhile):
// the caller waits for it with wait_for_index() before its work counts as done.
bool complete_tags(xbase::session& s, std::string_view stem,
                   const std::filesystem::path& data_folder = {});

// The start's check of the RAW catalogues: for cat2000, cat2005 and cat2010 in turn, each
// looked at after the rebuild before it, `rebuild` runs when the table is in
// `data_folder` without its index file. Returns how often it ran (at most three times).
int catalogue_index_check(const std::filesystem::path& data_folder,
                          const std::function<void()>& rebuild);

// What errIndexLock tells the rebuild to do after its message.
enum class index_lock_action { pass_over, go_on, end_run };
// `import`: an import that opens master tables exclusively; every error ends it.
enum class index_lock_stage { definitions, open, tag, import };

// The error routine of the rebuild: shows the message for the engine error `number` on
// the table described as `name` (through the prompter, waiting for the user except for a
// missing index) and says how the run goes on.
index_lock_action errIndexLock(int number, const std::string& name, index_lock_stage stage);

// Adds to the table under `alias` the tags that its definitions (rows whose `file` is
// exactly `stem`) give and that it lacks, conditions permitting; returns how many. For
// a table opened without its index file, or whose index file lacks them, where the
// rebuild cannot run; the engine writes them to the index file.
int ensure_tags(xbase::session& s, std::string_view alias, std::string_view stem,
                const std::filesystem::path& data_folder = {});

// The view file: the open tables of a session (selected alias; per table alias, file,
// mode, order and record) as lines of text. Filters cannot be read back from the engine
// and are not saved; a table still open at restore keeps its filter.
void save_view(const xbase::session& s, const std::filesystem::path& file);
// Reopens what is missing under its alias (tags from the definitions in `data_folder`
// when its order is not there) and puts orders, records and the selection back. Best
// effort: a table that cannot be opened is left out.
void restore_view(xbase::session& s, const std::filesystem::path& file,
                  const std::filesystem::path& data_folder = {});

} // namespace tarnok
