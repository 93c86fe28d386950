#pragma once
// The explorer's list of sources (`afiles`): caption, source code and, per kind, the
// calculation-set number or the document path. The fixed sources follow the active
// document's module and catalogue year; the open documents are appended behind them by
// the refresh. Only files that are present are listed; paths from the settings and the
// INI file are file names, never run.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace xbase {
class session;
}

namespace tarnok {

class rawglobals;

struct source_row
{
    std::string caption;
    std::string code;
    // A set number for element sets, a path for document sources, else empty.
    std::variant<std::monostate, double, std::string> value;
};

// What the list is built from: the active document (none: the bestek module and
// catalogue 2015).
struct source_context
{
    xbase::session& session;
    const rawglobals& globals;
    std::filesystem::path data_folder;
    std::optional<std::string> module{}; // "BSTK", "CALC", "ADMI", "KEUR", "VGPL", …
    int catalogue_year = 2015;
    double calcset = 0;
    // leesrawini("verkenner", key).
    std::function<std::string(const std::string& key)> ini{};
};

// Opens the year's catalogue as `cat` on the way, as the caption's date needs it; the
// selected table stays selected.
std::vector<source_row> load_sources(const source_context& c);

// An open document as the refresh appends it.
struct open_document
{
    std::string originalfilename;
    std::string working_copy; // without extension; empty: not a document
};

// Drops the rows after `fixed` and appends every open document not listed yet.
void refresh_sources(std::vector<source_row>& rows, std::size_t fixed,
                     const std::vector<open_document>& documents);

// The catalogue row's caption of a year, and the table opened as `cat` (empty: none).
struct catalogue_choice
{
    std::string caption;
    std::string table;
};
catalogue_choice catalogue_of_year(int year, const std::filesystem::path& data_folder);

} // namespace tarnok
