#include "document/bestek.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarnok {
namespace {

using xbase::value;

TEST(catalogue_version, a_main_code_takes_the_version_letter_of_its_catalogue_row)
{
    QTemporaryDir dir;
    const std::filesystem::path file = dir.path().toStdString() + "/cat2010.dbf";
    xbase::table::create(file,
                         xbase::parse_field_list("soortregel C(2); hoofdcode C(6); versie C(1)"));
    xbase::session s;
    xbase::table& cat =
        s.open(file, "cat", {.tags = {xbase::tag_def("cat_h", "hoofdcode", "soortregel=\"43\"")}});
    // Hand-made: rows of the published catalogue, which its publisher writes; the shipped
    // sample's catalogues mark no replaced code.
    auto add = [&](const char* kind, const char* code, const char* letter) {
        cat.append_blank();
        cat.set("soortregel", value(std::string(kind)));
        cat.set("hoofdcode", value(std::string(code)));
        cat.set("versie", value(std::string(letter)));
    };
    add("45", "220101", "X"); // a text line of the code: not the code's row
    add("43", "220101", "V");
    add("43", "220102", "");
    add("43", "000000", "V");
    add("43", "220199", "V");
    s.open(file, "ander", {.again = true});
    cat.set_order("");
    cat.go_top();
    const long recno = cat.recno();

    struct row
    {
        const char* why;
        const char* code;
        const char* letter;
    };
    const row rows[] = {
        {"a replaced code", "220101AB", "V"},
        {"a current code", "220102", ""},
        {"the empty code", "000000", ""},
        {"a code of one's own", "220199", ""},
        {"blank", "      ", ""},
        {"not in the catalogue", "990101", ""},
    };
    // A content object that builds nothing of its own answers through the interface's lookup.
    struct no_content : bestek
    {
        void addaanwijzingen(bool) override {}
        void removeaanwijzingen(bool) override {}
        void insertnotawijzigingstekst() override {}
    } content;
    for (const row& c : rows) {
        EXPECT_EQ(content.versiehoofdcode(s, c.code), c.letter) << c.why;
        EXPECT_EQ(s.selected_alias(), "ander") << c.why;
        EXPECT_EQ(cat.recno(), recno) << c.why;
        EXPECT_EQ(cat.order(), "") << c.why;
    }
    s.close("cat");
    EXPECT_EQ(content.versiehoofdcode(s, "220101"), "") << "no catalogue open";
}

} // namespace
} // namespace tarnok
