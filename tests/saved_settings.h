#pragma once
// Settings written into a document's table by the settings object's own save, as a window
// writes what its properties left in the settings object before it saves or prints: the
// settings rows and their column positions are the program's, never the test's.

#include "document/conversion.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "platform/text/date.h"
#include "platform/xbase/session.h"

#include <filesystem>
#include <functional>
#include <string>

namespace saved_settings {

// What a test sets on the settings object before its save writes it.
using settings_edit = std::function<void(tarnok::locals&)>;

// Work begun on `start` in billing periods of `weeks` weeks (none when 0), as the
// administration's properties leave them.
inline settings_edit work_from(text::date start, int weeks = 0)
{
    return [=](tarnok::locals& l) {
        l.admi_startdatum = start;
        l.admi_wekenpertermijn = weeks;
    };
}

// The settings object `settings` of the document open under `alias` in `s` (a window's
// own): changed by `edit` and saved into that table.
inline void save_settings(tarnok::locals& settings, xbase::session& s, const std::string& alias,
                          const settings_edit& edit)
{
    s.select(alias);
    edit(settings);
    settings.save();
}

// The document table open under `alias` in `s`, in its index order zp1: its settings read
// by a settings object of its own, changed by `edit` and saved. `data` is the data folder
// the document's settings name.
inline void save_settings(xbase::session& s, const std::string& alias, const settings_edit& edit,
                          const std::filesystem::path& data = {})
{
    tarnok::fixed_document_host host;
    host.alias = alias;
    tarnok::document_settings ds;
    ds.data_folder = data;
    s.select(alias);
    tarnok::locals written(s, host, ds);
    written.Init();
    save_settings(written, s, alias, edit);
}

// The document `bst`'s settings as the properties leave them (`edit` given the settings
// and the table), written by the settings object's save. The catalogue year stays the
// document's.
inline void save_document_settings(const std::filesystem::path& bst,
                                   const std::filesystem::path& data,
                                   const std::function<void(tarnok::locals&, xbase::table&)>& edit)
{
    xbase::session s;
    xbase::table& t = s.open(bst, "_soort", {.mode = xbase::open_mode::exclusive});
    t.set_order(tarnok::document::tag_zp1);
    const int year = tarnok::document::catalogue_year(t);
    save_settings(
        s, "_soort",
        [&](tarnok::locals& l) {
            l.s_versie = l.jaarversie = year;
            edit(l, t);
        },
        data);
    s.close_all();
}

} // namespace saved_settings
