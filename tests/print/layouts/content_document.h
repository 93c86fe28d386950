#pragma once
// A new document beside its window's content object with the plans, on the sample data
// folder (or another): the insert menu's paragraphs, notes and plan documents are written into it as
// the program writes them, the number dialog answering `number`; rows' texts typed over
// as the text editor stores them; the print table's rows of its records.

#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/row_editor_text.h"
#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"
#include "plans/plan_window.h"
#include "plans/plans.h"
#include "print/engine/print_rows.h"

#include "../../app/sample_data_lock.h"
#include "../../grid/sample_plans.h"
#include "../../started_document.h"
#include "../engine/record_print_row.h"

#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>

namespace tarnok {

// The quiet window whose number dialog for a document part answers `number`.
struct numbered_window : quiet_content_window
{
    std::string number;
    std::string frmpostnummer_deel(const std::string&, const std::string&) override
    {
        return number;
    }
};

struct content_document
{
    QTemporaryDir dir;
    xbase::session s;
    fixed_document_host host;
    const document_settings settings;
    locals l{s, host, settings};
    numbered_window window;
    plan_window plan_view;
    std::unique_ptr<plans> content;

    explicit content_document(const std::filesystem::path& data_folder = SAMPLE_DATA_DIR)
        : settings([&] {
              document_settings on = window_plan_operations::sample_folder();
              on.data_folder = data_folder;
              return on;
          }())
    {
        host.alias = "bestek";
        const std::filesystem::path file = (dir.path() + "/_bestek.bst").toStdString();
        host.temporary = (dir.path() + "/_bestek").toStdString();
        // The dialog's "RAW 2015" template made a new document and started, then opened.
        {
            const sample_data_lock copying;
            started_document::new_of_template("2015 bestek.zps", data_folder, file);
        }
        s.open(file, host.alias).set_order("zp1");
        l.Init();
        content = std::make_unique<plans>(s, host, l, window, plan_view, settings);
    }
    xbase::table& doc()
    {
        xbase::table& d = s.select(host.alias);
        d.set_order("zp1");
        return d;
    }
    // The record of line `line` of key `key` (as stored, without padding) in `part`; 0
    // when there is none.
    long record_of(const std::string& part, const std::string& key, double line)
    {
        xbase::table& t = doc();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == part &&
                text::rtrim(t.get("indicatief").as_string()) == key &&
                t.get("regelnr").as_number() == line)
                return t.recno();
        return 0;
    }
    // Record `record` typed over in the text editor, and left current.
    void type_text(long record, const std::string& typed)
    {
        xbase::table& t = doc();
        t.go(record);
        rtf::rich_edit edit;
        document::load_row_text(edit, t.get("tekstrtf").as_string(), "Arial", 10);
        edit.select(0, edit.length());
        edit.replace_selection(typed);
        document::store_row_text(t, record, edit.rtf());
        t.go(record);
    }
    // The print table's row of record `record`.
    print_row row(long record)
    {
        xbase::table& t = doc();
        t.go(record);
        return print_row_of(t);
    }
};

} // namespace tarnok
