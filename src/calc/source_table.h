#pragma once
// A table from outside read by the engine under an alias of its own: a working copy of a
// document (unpacked when it is a container, never the user's file itself), or a copy of
// an empty template that a reader fills. Closed, and its files in the temp folder removed,
// on every way out, refusals and errors included.

#include <filesystem>
#include <string>

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

class source_table
{
public:
    source_table(xbase::session& s, std::filesystem::path data_folder);
    ~source_table();
    source_table(const source_table&) = delete;
    source_table& operator=(const source_table&) = delete;

    // The document `file` copied, opened and indexed; false for a damaged container or a
    // file that is no table.
    bool open_document(const std::filesystem::path& file);
    // The data folder's empty table `stem` (with memo and index) copied and opened, for a
    // reader to fill; false when it cannot be.
    bool open_template(const std::string& stem);
    // The working copy's path without extension, for a reader that makes and opens it
    // under its stem.
    const std::filesystem::path& stem() const { return stem_; }
    // The open table (after `open_document` or a reader); the session's selection is
    // left alone.
    xbase::table& get();
    bool is_open() const;
    // The width of `indicatief`.
    int key_width();
    // After the RAW text reader: each item head row's amount from positions 51 to 60 of
    // its text.
    void amounts_from_text();
    // Brought to the memo-text layout.
    void to_rtf();

private:
    xbase::session& s_;
    std::filesystem::path data_;
    std::filesystem::path stem_;
    std::string alias_;
};

} // namespace tarnok
