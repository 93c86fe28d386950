#pragma once
// A document table in a temporary folder, in its main order zp1, as a print job's document
// window holds it, its header texts stored as the header-lines editor stores them.

#include "content/header_lines.h"
#include "document/document_table.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>

#include <string>

namespace tarnok {

struct document_double
{
    QTemporaryDir dir;
    xbase::session session;
    xbase::table* t = nullptr;

    document_double()
    {
        const std::filesystem::path file = dir.path().toStdString() + "/dijk.dbf";
        document::create_document_table(file);
        t = &session.open(file, "dijk",
                          {.tags = {xbase::tag_def(
                               "zp1", "bestekdeel+indicatief+IIF(versie_rb=\"*\",\"1\",\"0\")"
                                      "+wpakket+hoofdcode+STR(regelnr,6,2)")}});
        t->set_order("zp1");
    }
    ~document_double() { session.close_all(); }

    // The header text of a part ("00", "03") under a header key ("2051"), typed in the
    // editor and stored.
    void header(const std::string& part, const std::string& key, const std::string& text)
    {
        write_header(*t, part + key + "0000", rtf::write(rtf::read_plain(text)));
    }
};

} // namespace tarnok
