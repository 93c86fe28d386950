#pragma once
// The text form of one sample-data table (data/tables/<stem>.txt): its structure and
// its rows, parsed and checked against the structure. data/README describes the format.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mkdata {

// A fault in a text source, named by file and line ("index.txt:12: ...").
class parse_error : public std::runtime_error
{
public:
    parse_error(std::string file, int line, const std::string& message);
    const std::string& file() const noexcept { return file_; }
    int line() const noexcept { return line_; }

private:
    std::string file_;
    int line_;
};

// The two table variants the program writes: the older one without null markers
// (documents) and the newer one with null markers and the integer and date-time kinds.
enum class variant { fox2x, vfp };

struct field_def
{
    std::string name; // lower case, at most 10 characters
    char type = 'C';  // C N F L D M I T Y B
    int width = 0;
    int decimals = 0;
    bool nullable = false;
};

// A cell after escapes are resolved: nullopt is null; an empty string is a blank
// value. Numbers keep their text ("12.50"), dates "yyyymmdd", date-times
// "yyyymmddhhmmss", logicals "T" or "F".
using cell = std::optional<std::string>;

struct table_source
{
    std::string source_name; // the text file's name, for messages
    std::string file_name;   // the table's file name with extension, as written
    int file_line = 0;       // the line of the file directive
    variant kind = variant::fox2x;
    int codepage = 1252;
    // The `file` value of the index definitions that give this table its tags;
    // empty for a table without tags.
    std::string tags_from;
    std::vector<field_def> fields;
    std::vector<std::vector<cell>> rows; // one cell per field, in field order
    std::vector<int> row_lines;          // source line of each row, for messages
    std::vector<std::string> row_files;  // and its file (the source or an appended part)

    // Index of field `name` (case-blind), -1 when absent.
    int field_index(std::string_view name) const;
};

// Where the shared pieces of sources live: field lists named by `layout` directives
// (<layouts>/<name>.txt) and row sets named by `append` directives (<parts>/<name>.txt).
struct include_dirs
{
    std::filesystem::path layouts;
    std::filesystem::path parts;
};

// Parses the text of one table source. `name` is used in messages. Throws
// parse_error on the first fault, naming the file (source, layout or part) and line.
table_source parse_table(std::string_view text, const std::string& name,
                         const include_dirs& dirs = {});
table_source parse_table_file(const std::filesystem::path& path, const include_dirs& dirs);

// Resolves the escapes of one cell: \| \\ \n \r \t \s (a kept blank), \e (nothing),
// \@NN; (blanks up to character position NN). \N (null) is handled by the caller.
// Throws std::invalid_argument with a message on a bad escape.
std::string unescape(std::string_view raw);

} // namespace mkdata
