#pragma once
// The whole sample data folder as text: every table source under tables/, the index
// definitions among them, and the files under files/ that are copied as they are.

#include "source.h"
#include "database.h"
#include "workbook.h"

#include <filesystem>
#include <string>
#include <vector>

namespace mkdata {

// One tag definition row of the index table, with its source line for messages.
struct index_def
{
    std::string file; // stem of the table, or a document name (bestek, admi, versie, wrap)
    std::string tag;
    std::string key;
    std::string type; // option words; "descending" is the one mkdata acts on
    bool unique = false;
    std::string filter;
    std::string condition;
    std::string source_name;
    int line = 0;
};

struct data_folder
{
    std::filesystem::path dir;
    std::vector<table_source> tables;         // in file-name order of their sources
    std::vector<index_def> index;             // the rows of index.txt, in order
    std::vector<std::filesystem::path> files; // under files/, relative, sorted
    std::vector<workbook_source> workbooks;   // from workbooks/, in file-name order
    std::vector<database_source> databases;   // from databases/, in file-name order
};

// Reads <dir>/tables/*.txt (with <dir>/layouts and <dir>/parts), the index
// definitions from the table whose file is index.dbf, <dir>/workbooks/*.txt,
// <dir>/databases/*.txt, and lists
// <dir>/files.
// Throws parse_error for a fault in any source, for two sources of one table file,
// and when there is no index table.
data_folder load_folder(const std::filesystem::path& dir);

// The definition rows of the index table source (fields file, tag, index; the others
// optional). Throws parse_error naming the row's line for a row without file, tag or key.
std::vector<index_def> index_defs(const table_source& index);

// The definitions for the table whose tags come from `file` (compared without regard
// to case, whole name), in their order.
std::vector<index_def> defs_for(const std::vector<index_def>& all, const std::string& file);

} // namespace mkdata
