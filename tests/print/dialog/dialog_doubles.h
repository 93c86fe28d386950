#pragma once
// Doubles of what the print dialog uses: a settings store in memory and a document window
// with fixed answers that records what it was asked.

#include "print/dialog/print_dialog.h"

#include <map>
#include <utility>

namespace tarnok {

struct memory_store : option_store
{
    std::map<std::pair<std::string, std::string>, std::string> values;

    std::string get(const std::string& key, const std::string& group) override
    {
        const auto found = values.find({key, group});
        return found == values.end() ? std::string() : found->second;
    }
    void set(const std::string& key, const std::string& group, const std::string& value) override
    {
        values[{key, group}] = value;
    }
    std::optional<std::string> find(const std::string& key, const std::string& group) override
    {
        const auto found = values.find({key, group});
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    std::string at(const std::string& key, const std::string& group = "algemeen") const
    {
        const auto found = values.find({key, group});
        return found == values.end() ? "(none)" : found->second;
    }
};

// What a preview was handed: the action, the title and a copy of the options.
struct preview_record
{
    int action = 0;
    std::string title;
    settings options;
};

// A preview that records every job it is handed and ends at once.
inline auto recording_viewpro(std::vector<preview_record>& seen)
{
    return [&seen](int action, settings& o, const std::string& title, report_cells&,
                   print_rows&) {
        seen.push_back({action, title, o});
        return true;
    };
}

struct document_double : print_dialog_document
{
    bool editor_open = false, duplicates = false;
    document_fonts f{"Times New Roman", 10, 11};
    std::vector<document_link_row> links;
    std::string file;
    int remembered = 0, restored = 0;
    bool ignoring = false;
    std::vector<bestek_row> rows;
    bestek_document info;
    bestek_print_memory memory;
    int memory_written = 0;

    bool testforeditobject() override { return editor_open; }
    bool checkdubbeleposten() override { return duplicates; }
    document_fonts fonts() const override { return f; }
    std::vector<document_link_row> document_links() const override { return links; }
    std::string document_file() const override { return file; }
    void remember_record() override { ++remembered; }
    void restore_record() override { ++restored; }
    void set_ignorezetcursor(bool on) override { ignoring = on; }
    std::vector<bestek_row> bestek_rows() const override { return rows; }
    bestek_document bestek_info() const override { return info; }
    bestek_print_memory print_memory() const override { return memory; }
    void set_print_memory(const bestek_print_memory& m) override
    {
        memory = m;
        ++memory_written;
    }
};

} // namespace tarnok
