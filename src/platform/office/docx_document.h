#pragma once
// Word-processor documents (.docx) done on the package itself, over libzip and libxml2:
// a new document from a .dotx, .dotm or .docx template, find and replace in the body and
// in its headers and footers, the first table between two found texts, and the save. No macro ever
// runs; a macro-enabled template's macro parts are left out of the new document.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;

namespace office {

// Why a package could not be read or written, in Dutch.
class docx_error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class docx_document;

// A table of the document's body; valid while its document lives.
class docx_table
{
public:
    int rows() const;
    // The widest row's number of cells.
    int columns() const;
    // 0-based row and column; the paragraphs of the cell joined by line feeds; empty
    // outside the table.
    std::string cell_text(int row, int column) const;
    // The cell's text replaced, written as text in the first run's formatting; a carriage
    // return or line feed becomes a line break. Nothing outside the table.
    void set_cell_text(int row, int column, std::string_view text);
    // A row like the last one (its formatting, cells without text) added at the end.
    void add_row();

private:
    friend class docx_document;
    explicit docx_table(_xmlNode* t) : t_(t) {}
    std::vector<_xmlNode*> row_nodes() const;
    _xmlNode* cell(int row, int column) const;
    _xmlNode* t_;
};

class docx_document
{
public:
    // A new document from a template: the package copied, its main part typed as a
    // document, a macro-enabled template's macro parts and their relationships left out.
    static docx_document from_template(const std::filesystem::path& file);
    // A document as it is (reading an offer back).
    static docx_document open(const std::filesystem::path& file);

    docx_document(docx_document&&) noexcept;
    docx_document& operator=(docx_document&&) noexcept;
    ~docx_document();

    // Every occurrence of `find` in the paragraphs of the body and of the headers and
    // footers, without regard to case, also
    // where it is split over runs, replaced by `replacement` as text in the formatting of
    // the run where the occurrence begins. The number replaced.
    int replace_all(std::string_view find, std::string_view replacement);
    // The first table between the first occurrence of `start` and that of `end`.
    std::optional<docx_table> table_between(std::string_view start, std::string_view end);

    // The body's text: a line per paragraph, a table's cells separated by tabs, a line
    // break as a line feed.
    std::string text() const;
    // The names of the package's parts.
    std::vector<std::string> part_names() const;
    std::optional<std::string> part(const std::string& name) const;

    void save(const std::filesystem::path& file) const;

private:
    struct state;
    explicit docx_document(std::unique_ptr<state> s);
    std::unique_ptr<state> s_;
};

} // namespace office
