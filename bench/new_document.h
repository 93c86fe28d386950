#pragma once
// A new document as the benches start one: "Nieuw bestek" on a template the dialog offers, or
// a client's bestek of catalogue 2010 read in (the dialog offers no 2010 bestek template), each
// started as the window starts it (which gives it its part titles). And the number dialog
// of a part without paragraph numbering, answered with numbers the part does not hold yet.

#include "../tests/content/received_content.h"
#include "../tests/quiet_content_window.h"
#include "../tests/started_document.h"

#include "app/datafolder/index_rebuild.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"

#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace bench {

// The started document `host.temporary`.bst open exclusively in `s` as `host.alias` in order
// zp1; its settings.
inline std::unique_ptr<tarnok::locals> open_document(xbase::session& s,
                                                     tarnok::fixed_document_host& host,
                                                     const tarnok::document_settings& settings)
{
    s.open(host.temporary + ".bst", host.alias, {.mode = xbase::open_mode::exclusive});
    s.select(host.alias).set_order(tarnok::document::tag_zp1);
    auto l = std::make_unique<tarnok::locals>(s, host, settings);
    l->Init();
    return l;
}

// The new document "Nieuw bestek" makes of the template file `templ` of `settings`' data
// folder, as `open_document` leaves it.
inline std::unique_ptr<tarnok::locals> open_new_document(xbase::session& s,
                                                         tarnok::fixed_document_host& host,
                                                         const tarnok::document_settings& settings,
                                                         const std::string& templ)
{
    started_document::new_of_template(templ, settings.data_folder, host.temporary + ".bst");
    return open_document(s, host, settings);
}

// A client's bestek of catalogue 2010 with no parts of its own, read in through the program's
// reader over the sample folder, as `open_document` leaves it.
inline std::unique_ptr<tarnok::locals>
open_received_2010_bestek(xbase::session& s, tarnok::fixed_document_host& host,
                          const tarnok::document_settings& settings)
{
    received_2010_bestek(host.temporary + ".bst");
    auto l = open_document(s, host, settings);
    // The benches measure what a 2010 bestek costs (the RSU is that year's text exchange).
    if (l->s_versie != 2010) throw std::runtime_error("the client's bestek read as no 2010 one");
    return l;
}

// The numbers typed in the number dialog, one after another from `next` on, each one the
// part does not hold yet (a template's tender form has numbers of its own).
struct free_number_window : quiet_content_window
{
    xbase::table* t = nullptr;
    int next = 0;
    std::string answered;
    std::string frmpostnummer_deel(const std::string&, const std::string& part) override
    {
        xbase::position_guard keep(*t);
        char number[12];
        do
            std::snprintf(number, sizeof number, "%02d", ++next);
        while (tarnok::document::seek_row(*t, part + number));
        return answered = number;
    }
};

} // namespace bench
