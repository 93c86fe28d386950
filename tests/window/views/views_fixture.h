#pragma once
// A document table with its main order, built from rows named by their `tekst`, and the
// names of the rows the current filter lets through. Only for layouts no writer of this
// program makes (rows of older versions, edge tables); other tests use written_rows.h.

#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace views_test {

using row = std::map<std::string, xbase::value>;

inline xbase::value v(const char* text)
{
    return xbase::value(std::string(text));
}
inline xbase::value v(double number)
{
    return xbase::value(number);
}
inline xbase::value v(int number)
{
    return xbase::value(static_cast<double>(number));
}

class document_rows : public ::testing::Test
{
protected:
    xbase::table& make(const std::vector<row>& rows,
                       std::vector<xbase::field_def> fields = tarnok::document::document_fields())
    {
        EXPECT_TRUE(dir_.isValid());
        const auto file = std::filesystem::path(dir_.path().toStdString()) / "doc.dbf";
        tarnok::document::create_document_table(file, fields);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        xbase::table& t = session_.open(file, "_BESTEK1", o);
        for (const auto& r : rows) {
            t.append_blank();
            for (const auto& [name, value] : r)
                t.set(name, value);
        }
        t.add_tag({"zp1", "bestekdeel+indicatief+IIF(versie_rb=\"*\",\"1\",\"0\")+wpakket+"
                          "hoofdcode+STR(regelnr,6,2)"});
        t.set_order("zp1");
        t.go_top();
        return t;
    }

    static std::string name(const xbase::table& t)
    {
        return tarnok::document::field_text(t, "tekst");
    }
    static std::set<std::string> visible(xbase::table& t)
    {
        std::set<std::string> out;
        const long at = t.recno();
        for (t.go_top(); !t.eof(); t.skip())
            out.insert(name(t));
        if (at <= t.reccount()) t.go(at);
        return out;
    }
    // Positions on the row named `n`, whatever the filter.
    static void go_to(xbase::table& t, const std::string& n)
    {
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            if (name(t) == n) return;
        }
        FAIL() << "no row " << n;
    }

    QTemporaryDir dir_;
    xbase::session session_;
};

} // namespace views_test
