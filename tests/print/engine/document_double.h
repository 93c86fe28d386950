#pragma once
// A document table in a temporary folder, in its main order zp1, as a print job's document
// window holds it: rows as a test writes them.

#include "document/document_table.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>

#include <map>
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

    void add(const std::map<std::string, xbase::value>& fields)
    {
        t->append_blank();
        for (const auto& [name, v] : fields)
            t->set(name, v);
    }
    // A header text row of a part ("00", "03") under a key.
    void header(const std::string& part, const std::string& key, const std::string& text)
    {
        add({{"bestekdeel", xbase::value(part)},
             {"indicatief", xbase::value(key + "0000")},
             {"tekstrtf", xbase::value(text)}});
    }
};

} // namespace tarnok
