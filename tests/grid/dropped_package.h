#pragma once
// The sample's work package W100 (calculation level 01) dropped on an item as a drop from the
// element list inserts its lines (the package's own, then its contents), and the item's rich text made after it as the calculation's
// window has the content operations make it. The master tables are copied into `folder` and
// closed again; the document is selected after.

#include "../calc/appended_line.h"
#include "../quiet_content_window.h"
#include "../shipped_tables.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/document_host.h"
#include "document/locals.h"
#include "masterdata/data.h"
#include "platform/xbase/session.h"

#include <filesystem>
#include <stdexcept>
#include <string>

// The last line the drop inserted.
inline long drop_package(xbase::session& s, tarnok::document_host& host, tarnok::locals& l,
                         const std::filesystem::path& folder, const std::string& item)
{
    copy_shipped_tables(folder, {"_element", "_koppeling", "calcsets"});
    long line = 0;
    {
        tarnok::data master{s, folder};
        tarnok::calc engine{s, host.name(), l, master, tarnok::calc_settings{}};
        s.open(folder / "_element.dbf", "tari").set_order("tari_n");
        s.open(folder / "_koppeling.dbf", "pm").set_order("pmn");
        xbase::table& t = s.select(host.name());
        const long before = t.reccount();
        engine.addfromelement(0, "01", "W100", item, 1, {});
        line = appended_line(s.select(host.name()), before);
        s.close("tari");
        s.close("pm");
    }
    if (!line) throw std::logic_error("W100 not inserted under " + item);
    quiet_content_window view;
    tarnok::bestek_content(s, host, l, view).postnaarrtf("23", item);
    s.select(host.name()).go(line);
    return line;
}
