#pragma once
// The windows around a document's content object and plans as the writers the explorer
// tests use ask them: the number of a new plan-document paragraph, the file or folder a
// linked document is chosen as, and the number of a new provision; and a document file
// written through them before the explorer reads it.

#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "plans/plan_window.h"
#include "plans/plans.h"
#include "platform/xbase/session.h"

#include "../opened_document.h"
#include "../quiet_content_window.h"
#include "../started_document.h"
#include "../titling_plan_window.h"

#include <filesystem>
#include <functional>
#include <string>

namespace explorer_test {

struct writing_window : quiet_content_window
{
    std::string frmpostnummer_deel(const std::string&, const std::string&) override
    {
        return paragraph;
    }
    std::string paragraph;
};

// Its titles above a new provision completed as the window completes them.
struct writing_plan_window : titling_plan_window
{
    using titling_plan_window::titling_plan_window;
    std::string kies_document(bool) override { return chosen; }
    std::string frmnieuwebepaling() override { return provision; }
    std::string chosen, provision;
};

// What a document file's writer reaches: the window's content object with its plans, the
// windows' answers, and the window's session and locals.
struct document_writers
{
    tarnok::plans& plans;
    writing_window& window;
    writing_plan_window& plan_window;
    xbase::session& session;
    tarnok::locals& locals;
};

// The document that `made` puts at `to` (a .bst path) over the data folder `data`, then
// `write` run through the window's content object and plans on the catalogue of its year,
// saved when it returns.
inline void write_made_document(const std::filesystem::path& data,
                                const std::function<void(const std::filesystem::path&)>& made,
                                const std::filesystem::path& to,
                                const std::function<void(document_writers&)>& write = {})
{
    made(to);
    opened_document opened(to, data);
    xbase::session& s = opened.s;
    tarnok::fixed_document_host& host = opened.host;
    tarnok::locals& l = *opened.l;
    const tarnok::document_settings& settings = opened.settings;
    s.open(data / ("cat" + std::to_string(l.s_versie) + ".dbf"), "cat");
    s.select(host.alias);
    writing_window window;
    writing_plan_window plan_window(s, host, window);
    tarnok::plans plans(s, host, l, window, plan_window, settings);
    document_writers writers{plans, window, plan_window, s, l};
    if (write) write(writers);
    s.close_all();
}

// The document `to` of the shipped file `from` of the data folder `data`, as a window leaves
// it once started: a new one of a template that "Nieuw bestek" makes, or a sample document
// (with its memo and index) copied and opened; then written as `write_made_document` writes.
inline void write_document_file(const std::filesystem::path& data, const std::string& from,
                                const std::filesystem::path& to,
                                const std::function<void(document_writers&)>& write = {})
{
    namespace fs = std::filesystem;
    write_made_document(
        data,
        [&](const fs::path& file) {
            if (fs::exists(data / (from + ".bst"))) {
                for (const char* ext : {".bst", ".fpt", ".cdx"})
                    fs::copy_file(data / (from + ext), fs::path(file).replace_extension(ext),
                                  fs::copy_options::overwrite_existing);
                started_document::opened(file, data);
            } else {
                started_document::new_of_template(from, data, file);
            }
        },
        to, write);
}

} // namespace explorer_test
