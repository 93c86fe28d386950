#pragma once

// A closed document file that the program's start has already run on (see
// started_document.h), opened again in a session of its own: a host whose working copy lies
// beside the file, the data folder's settings, the window's settings read from the document.

#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "platform/xbase/session.h"

#include <filesystem>
#include <optional>

struct opened_document
{
    opened_document(const std::filesystem::path& file, const std::filesystem::path& data)
    {
        host.alias = "doc";
        host.original = file.string();
        host.temporary = (file.parent_path() / file.stem()).string();
        settings.data_folder = data;
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        s.open(file, host.alias, o).set_order(tarnok::document::tag_zp1);
        l.emplace(s, host, settings);
        l->Init();
    }

    xbase::table& doc() { return s.get(host.alias); }

    xbase::session s;
    tarnok::fixed_document_host host;
    tarnok::document_settings settings;
    std::optional<tarnok::locals> l;
};
