#include "table_fixture.h"

#include <cstdio>

namespace {

using namespace xbase;
using xbase_test::temp_folder;

class xbdump : public temp_folder
{
protected:
    std::string run(const std::string& args)
    {
        std::string out;
        FILE* f = popen((std::string(XBDUMP_PATH) + " " + args + " 2>&1").c_str(), "r");
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        status_ = pclose(f);
        return out;
    }
    int status_ = 0;
};

TEST_F(xbdump, prints_header_fields_records_and_tags)
{
    auto p = make("d.dbf", "code C(4); n N(5,1); m M",
                  {{value("b"), value(1.5), value("twee\r\nregels")},
                   {value("a"), value(-2.0)},
                   {value("c"), value(0.0)}});
    {
        auto t = open_exclusive(p);
        t->go(3);
        t->remove();
    }
    const std::string out = run("--tag 'k=code' --order k " + p.string());
    EXPECT_EQ(status_, 0) << out;
    for (const char* expected :
         {"version: 0xF5", "code page: 0x03 (1252)", "header length: 129", "record length: 20",
          "record count: 3", "  1 code C(4)\n  2 n N(5,1)\n  3 m M\n", "  k key code\n",
          "records:\n  2  |a|-2.0||\n  1  |b|1.5|twee\\r\\nregels|\n"})
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
    const std::string all = run(p.string());
    EXPECT_NE(all.find("  3 *|c|0.0||\n"), std::string::npos) << all;
    run(file("missing.dbf").string());
    EXPECT_NE(status_, 0);
}

} // namespace
