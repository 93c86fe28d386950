#pragma once
// A document made from a template of the sample data folder as the program makes a new one,
// read as its window reads it: its settings from its own rows, its currency given on the
// properties' currency page, items written by the item entry; the print table's rows of its
// records and what its print job reads of its settings.

#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/properties_general.h"
#include "document/typed_item.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "print/engine/document_values.h"
#include "print/engine/print_rows.h"

#include "../../app/sample_data_lock.h"
#include "../../started_document.h"
#include "../engine/record_print_row.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tarnok {

struct template_document
{
    QTemporaryDir dir;
    xbase::session s;
    fixed_document_host host;
    document_settings settings;
    std::unique_ptr<locals> l;

    // `name` with its extension: a template of the new-document dialog (".zps"), made a new
    // document and started as the window starts it; or the path of a working copy a reader
    // made of a client's file, started as the window starts a document it read in.
    explicit template_document(const std::string& name = "2015 bestek.zps")
    {
        namespace fs = std::filesystem;
        const fs::path file = fs::path(dir.path().toStdString()) / "werk.bst";
        if (fs::path(name).is_absolute()) {
            for (const char* ext : {".bst", ".fpt", ".cdx"})
                if (fs::exists(fs::path(name).replace_extension(ext)))
                    fs::copy_file(fs::path(name).replace_extension(ext),
                                  fs::path(file).replace_extension(ext));
            started_document::opened_from(file, SAMPLE_DATA_DIR,
                                          fs::path(name).filename().string());
        } else {
            const sample_data_lock copying;
            started_document::new_of_template(name, SAMPLE_DATA_DIR, file);
        }
        host.alias = "bestek";
        host.temporary = (dir.path() + "/_werk").toStdString();
        s.open(file, host.alias).set_order("zp1");
        l = std::make_unique<locals>(s, host, settings);
        l->Init();
    }
    xbase::table& doc()
    {
        xbase::table& t = s.select(host.alias);
        t.set_order("zp1");
        return t;
    }
    // What the window's print job reads of its settings, over the program-wide `v`.
    print_document_values values(print_document_values v = {}) const
    {
        return document_values_of(*l, v);
    }
    // The currency page of the properties given a currency of its own and OK.
    void currency(const std::string& short_name, double rate)
    {
        general_properties p = read_general_properties(doc(), *l, true);
        p.munteenheid = "Zie tabblad";
        p.valuta_short = short_name;
        p.valuta_koers = rate;
        write_currency(*l, p);
    }
    // The record of line `line` of item `number` (its head row 0); 0 when there is none.
    long line_of(const std::string& number, double line)
    {
        xbase::table& t = doc();
        if (!document::seek_row(t, "23" + number)) return 0;
        for (; !t.eof() && text::left(t.get("indicatief").as_string(), 6) == number; t.skip())
            if (t.get("regelnr").as_number() == line) return t.recno();
        return 0;
    }
    // Item `number` typed into the item-number column; the print table's row of its head.
    print_row item(const std::string& number)
    {
        document::write_new_item(doc(), number, "");
        const long head = line_of(number, 0);
        EXPECT_NE(head, 0) << number;
        return row(head);
    }
    print_row row(long record)
    {
        xbase::table& t = doc();
        t.go(record);
        return print_row_of(t);
    }
};

} // namespace tarnok
