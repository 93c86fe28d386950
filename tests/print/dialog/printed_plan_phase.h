#pragma once
// The safety-and-health plan printed from the print dialog's page "Veiligheids- en
// gezondheidsplan" of a document window, its phase chosen (1 the design, 2 the execution):
// the window keeps the phase for the risks it adds afterwards.

#include "dialog_doubles.h"

#include "content/bestek_content.h"
#include "document/fixed_document_host.h"
#include "print/dialog/print_dialog.h"
#include "print/dialog/session_document.h"
#include "tests/platform/rtf/gui_app.h"

#include <gtest/gtest.h>

#include <vector>

inline void printed_in_phase(xbase::session& s, const tarnok::fixed_document_host& host,
                             tarnok::locals& l, tarnok::bestek_content& content, int phase)
{
    ensure_gui_app();
    // The window's view: no cell editor open, the duplicate check the content's own.
    struct window_view : tarnok::session_document
    {
        window_view(xbase::session& s, const tarnok::fixed_document_host& host, tarnok::locals& l,
                    tarnok::bestek_content& c)
            : session_document(s, host.alias, l, host.original, "Arial", false), content(c)
        {
        }
        bool testforeditobject() override { return false; }
        bool checkdubbeleposten() override { return content.checkdubbeleposten(); }
        tarnok::bestek_content& content;
    } view(s, host, l, content);
    tarnok::memory_store store;
    std::vector<tarnok::preview_record> seen;
    tarnok::print_dialog_env env;
    env.document = &view;
    env.store = &store;
    env.viewpro = tarnok::recording_viewpro(seen);
    tarnok::print_dialog d(env, "preview", "vgplan");
    ASSERT_TRUE(d.setup());
    d.SETTINGS1.vg_fase = phase;
    d.phase_changed();
    d.afdrukken();
    d.unload();
    ASSERT_EQ(seen.size(), 1u) << "not printed";
    s.select(host.alias);
}
