#pragma once
// Documents linked to a written bestek as the plans' "Document invoegen" links them: each
// file answered in the window's file dialog, its reference written in pieces under the next
// number by the window's plan object, and the document saved.

#include "../../quiet_content_window.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "plans/plan_window.h"
#include "plans/plans.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tarnok {

inline void link_documents(const std::filesystem::path& document,
                           const std::vector<std::filesystem::path>& files)
{
    // The window's file dialog, answering the file being linked.
    struct chosen_file : plan_window
    {
        std::string answer;
        std::string kies_document(bool) override { return answer; }
    };
    xbase::session s;
    fixed_document_host host;
    host.alias = "doc";
    host.original = document.string();
    host.temporary = (document.parent_path() / document.stem()).string() + "_links";
    document_settings settings;
    settings.data_folder = SAMPLE_DATA_DIR;
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    s.open(document, host.alias, o).set_order(document::tag_zp1);
    locals l(s, host, settings);
    l.Init();
    quiet_content_window window;
    chosen_file dialog;
    plans p(s, host, l, window, dialog, settings);
    // A refusal ("Dit document is al opgenomen.") is a question no test answers.
    ui::scripted_prompter prompts;
    ui::scoped_prompter use(prompts);
    for (const std::filesystem::path& f : files) {
        dialog.answer = f.string();
        EXPECT_NO_THROW(p.insertdocument(false)) << f << " was refused";
    }
    s.close_all();
}

} // namespace tarnok
