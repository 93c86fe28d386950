#pragma once
// A saved bestek opened as the program opens it at its start, with the master tables under
// their aliases, ready for figures typed through the engine.

#include "app/datafolder/tabellenopenen.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "platform/xbase/session.h"

#include <filesystem>

struct opened_for_typing
{
    opened_for_typing(const std::filesystem::path& document, const std::filesystem::path& data)
    {
        host.alias = "doc";
        host.original = document.string();
        host.temporary = (document.parent_path() / document.stem()).string();
        s.open(document, host.alias, {.mode = xbase::open_mode::exclusive})
            .set_order(tarnok::document::tag_zp1);
        tarnok::tabellen_context tables;
        tables.data_folder = data;
        tables.temp_folder = document.parent_path();
        tarnok::tabellenopenen(s, tables);
        s.select(host.alias);
    }

    xbase::session s;
    tarnok::fixed_document_host host;
};
