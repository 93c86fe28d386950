// A structure change whose swap fails halfway: the folder turns read-only once the old
// table is set aside, so that neither the new one nor the old one reaches its name. The
// error names where the old table is kept.

#include "document/table_rewrite.h"

#include "../read_only_at_rename.h"
#include "open_save_fixture.h"
#include "platform/files/replace.h"
#include "platform/xbase/error.h"

#include <fstream>
#include <iterator>

namespace {

using namespace doc_test;

class table_rewrite : public open_save
{
};

std::string bytes_of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(table_rewrite, an_old_table_that_cannot_come_back_is_named_with_where_it_is)
{
    const fs::path table = fs::path(make_set("_WERK", "regel")).concat(".bst");
    const std::string before = bytes_of(table);
    xbase::session s;
    s.open(table, "werk", {.mode = xbase::open_mode::exclusive});
    std::vector<xbase::field_def> fields = s.get("werk").fields();
    fields.push_back(xbase::parse_field_list("nieuw C(10)").front());
    std::string thrown;
    bool turned = false;
    {
        read_only_at_rename share(table.parent_path(), table.string(),
                                  read_only_at_rename::moment::after);
        if (!share.armed()) GTEST_SKIP() << "a folder turned read-only needs root and ptrace";
        try {
            tarnok::document::rewrite_beside(s, "werk", fields, {}, xbase::open_mode::exclusive);
        } catch (const xbase::error& e) {
            thrown = e.what();
        }
        turned = share.turned();
    }
    ASSERT_TRUE(turned) << "the table was never set aside";
    const fs::path kept = fs::path(table).concat(".old");
    EXPECT_NE(thrown.find("\r" + files::put_back_failed(table, kept)), std::string::npos)
        << thrown;
    EXPECT_EQ(bytes_of(kept), before);
}

} // namespace
