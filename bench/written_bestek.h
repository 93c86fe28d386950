#pragma once
// A bestek of catalogue items as a user writes one, for the exchange benches: "Nieuw bestek"
// on a template the dialog offers, or a client's 2010 bestek read in, started as the window
// starts a document; a paragraph added in parts 11, 21
// and 22, the items dropped from the catalogue of its year (main texts with fill-ins,
// further lines and default deficodes) and each item's quantity typed in its quantity
// column. With the document window the exchange writers and readers see, its settings
// read from the document.

#include "new_document.h"

#include "../tests/calc/typed_item_figures.h"
#include "../tests/rawexchange/xml_window.h"

#include "content/bestek_content.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"

#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace bench {

// The template `templ` of the data folder `data` made a new document `alias`.bst in `root`
// (no `templ`: a client's 2010 bestek read in there) and open as `alias` in `s`; `count` items
// numbered 220000 on in steps of 10, of main codes 711010 and 711020 by turns, with a quantity of
// 125.5.
struct written_bestek
{
    xbase::session& s;
    tarnok::fixed_document_host host;
    std::unique_ptr<tarnok::locals> l;
    std::unique_ptr<rawexchange_test::xml_window> window;

    written_bestek(xbase::session& session, const std::filesystem::path& data,
                   const std::optional<std::string>& templ, const std::filesystem::path& root,
                   const std::string& alias, int count)
        : s(session)
    {
        host.alias = alias;
        host.original = (root / (alias + ".bst")).string();
        host.temporary = (root / alias).string();
        tarnok::document_settings settings;
        settings.data_folder = data;
        l = templ ? open_new_document(s, host, settings, *templ)
                  : open_received_2010_bestek(s, host, settings);
        xbase::table& t = s.select(alias);
        t.set_order(tarnok::document::tag_zp1);
        // The catalogue a document window opens for its year.
        s.open(data / ("cat" + std::to_string(l->s_versie) + ".dbf"), "cat");
        s.select(alias);
        {
            free_number_window numbers;
            numbers.t = &t;
            tarnok::bestek_content c(s, host, *l, numbers);
            for (const char* part : {"11", "21", "22"})
                c.insertparagraaf(part);
            for (int i = 0; i < count; ++i)
                c.insertbestekspost(item(i), i % 2 ? "711020" : "711010", {});
        }
        s.close("cat");
        s.select(alias);
        tarnok::typed_item_figures figures(s, alias, *l, data);
        for (int i = 0; i < count; ++i)
            figures.type_quantity(item(i), 125.5);
        s.select(alias);
        window = std::make_unique<rawexchange_test::xml_window>(s, alias, data);
        window->locals().Init();
        s.select(alias);
    }

    static std::string item(int i) { return std::to_string(220000 + i * 10); }
};

} // namespace bench
