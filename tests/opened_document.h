#pragma once

// A closed document file opened in a session of its own as a document window opens it: a
// host whose working copy lies beside the file, the data folder's settings, the window's
// settings read from the document.

#include "document/calc_interface.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/normalise.h"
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

    // The opener's normalisation, which writes the parts' title rows among others.
    void normalise()
    {
        tarnok::no_calc none;
        tarnok::testbestek(s, host, *l, settings, none, {}, true, true);
    }

    xbase::table& doc() { return s.get(host.alias); }

    xbase::session s;
    tarnok::fixed_document_host host;
    tarnok::document_settings settings;
    std::optional<tarnok::locals> l;
};
