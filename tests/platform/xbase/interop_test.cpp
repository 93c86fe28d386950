// Tables written here open in other xBase tools (python dbfread and dbf), and tables those
// tools write open here.

#include "../../needed_tool.h"
#include "table_fixture.h"

#include "platform/xbase/dbf_format.h"

#include <cstdio>
#include <cstdlib>

namespace {

using namespace xbase;
using xbase_test::temp_folder;

// Each test asks has_module before it builds a table, so a missing Python package is dealt with
// before a script tries to import it. The tests then compare what Python prints with fragments of
// text, which makes the exact form of Python's repr part of what is expected.
class interop : public temp_folder
{
protected:
    static bool has_module(const char* m)
    {
        // A failed import makes the interpreter exit with a nonzero status, and that status is all
        // the caller looks at, so both output streams are thrown away. The name goes into the
        // shell command as it is and must be a plain module name.
        std::string cmd = std::string("/usr/bin/python3 -c 'import ") + m + "' >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }
};

TEST_F(interop, dbfread_reads_what_the_engine_writes)
{
    if (!has_module("dbfread")) {
        SKIP_WITHOUT("python3-dbfread");
    }
    const auto day = text::date::from_ymd(2023, 12, 31);
    // The first row fills each field, the second is there to be deleted and the third holds only
    // blank values. The en dash and the euro sign exist in cp1252 but not in Latin-1, so text
    // written in the wrong one of the two would not read back equal.
    auto p = make("doc.dbf", "tekst C(12); bedrag N(10,2); ok L; datum D; memo M",
                  {{value("Café – €5"), value(-1234.5), value(true), value(day),
                    value("regel één\r\nregel twee")},
                   {value("weg"), value(1.0), value(false), value(text::date()), value("x")},
                   {value(""), value(0.0), value(false), value(text::date()), value("")}});
    {
        // The inner block lets go of the exclusive handle before Python opens the same file.
        auto t = open_exclusive(p);
        t->go(2);
        t->remove();
    }
    // 3600 * 23 + 59 * 60 + 58 is 86398 seconds since midnight, which must come back as 23:59:58.
    // Only naam is nullable, so its null is the lowest bit of the flag byte and that byte reads as
    // 1.
    auto v = make(
        "vfp.dbf", "naam C(4) null; i I; y Y; t T; b B; m M",
        {{value(), value(-42), value(2.5), value(text::datetime(day, 3600 * 23 + 59 * 60 + 58)),
          value(0.25), value("vfp memo")}},
        table_variant::visual_foxpro);
    // Strict decoding raises an error on a byte that cp1252 does not define, where a lenient mode
    // would hide it. Sorting the items puts the fields in alphabetical order, and the fragments
    // below rely on that. The loop over deleted rows reads TEKST, a field vfp.dbf lacks; this
    // works because no row of that table is deleted.
    const std::string out = python(R"(
import dbfread, sys
for name in [')" + p.string() + R"(', ')" +
                                   v.string() + R"(']:
    t = dbfread.DBF(name, encoding='cp1252', char_decode_errors='strict')
    print(t.dbversion if hasattr(t, 'dbversion') else '', len(t))
    for r in t:
        print(sorted(r.items()))
    for r in t.deleted:
        print('deleted', r['TEKST'])
)");
    // Python prints the tuple items through repr, so the line break in the memo shows as the
    // characters \r\n, hence the doubled backslashes.
    EXPECT_NE(out.find("('BEDRAG', -1234.5), ('DATUM', datetime.date(2023, 12, 31)), "
                       "('MEMO', 'regel één\\r\\nregel twee'), ('OK', True), "
                       "('TEKST', 'Café – €5')"),
              std::string::npos)
        << out;
    // In the blank row an empty date and an empty memo both read as None, while an empty character
    // field reads as an empty string.
    EXPECT_NE(out.find("('BEDRAG', 0.0), ('DATUM', None), ('MEMO', None), ('OK', False), "
                       "('TEKST', '')"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("deleted weg"), std::string::npos) << out;
    // dbfread does not apply null flags: the flag byte itself shows the null.
    EXPECT_NE(out.find("('B', 0.25), ('I', -42), ('M', 'vfp memo'), ('NAAM', ''), "
                       "('T', datetime.datetime(2023, 12, 31, 23, 59, 58)), "
                       "('Y', Decimal('2.5')), ('_NULLFLAGS', b'\\x01')"),
              std::string::npos)
        << out;
}

TEST_F(interop, python_dbf_reads_what_the_engine_writes)
{
    if (!has_module("dbf")) {
        SKIP_WITHOUT("python3-dbf");
    }
    auto p = make("doc.dbf", "tekst C(8); n N(6,2); m M",
                  {{value("één"), value(1.25), value("memo één")}});
    const std::string out = python(R"(
import dbf
t = dbf.Table(')" + p.string() + R"(', codepage='cp1252')
t.open(dbf.READ_ONLY)
for r in t:
    print(repr(r.tekst), r.n, repr(r.m))
t.close()
)");
    // This library keeps the padding of a character field: "één" is three characters, so C(8) adds
    // five spaces. The other library, in the test above, strips it.
    EXPECT_NE(out.find("'één     ' 1.25 'memo één'"), std::string::npos) << out;
}

TEST_F(interop, python_dbf_reads_memos_of_the_newer_variant_as_text)
{
    if (!has_module("dbf")) {
        SKIP_WITHOUT("python3-dbf");
    }
    // One memo is plain and the other nullable, since the two carry different field flags and both
    // must read as text.
    auto p =
        make("vfp.dbf", "tekst C(8); m M; n M null",
             {{value("één"), value("memo één"), value("tweede")}}, table_variant::visual_foxpro);
    const std::string out = python(R"(
import dbf
t = dbf.Table(')" + p.string() + R"(', codepage='cp1252')
t.open(dbf.READ_ONLY)
for r in t:
    print(repr(r.m), repr(r.n))
t.close()
)");
    // repr would print a bytes object with a b prefix and escaped accents, so this match fails if
    // either memo is taken for binary data.
    EXPECT_NE(out.find("'memo één' 'tweede'"), std::string::npos) << out;
    // A memo written with the binary flag, as the engine did before, still reads as text.
    std::string b = bytes_of(p);
    // 32 bytes of file header and 32 for the descriptor of tekst lead to the descriptor of m,
    // whose byte 18 holds the field flags: byte 82 of the file. Adding a field before m would move
    // it.
    b[32 + 32 + 18] = static_cast<char>(b[32 + 32 + 18] | 0x04);
    write_bytes(p, b);
    auto t = table::open(p);
    t->go(1);
    EXPECT_EQ(t->get("m").as_string(), "memo één");
}

TEST_F(interop, the_engine_reads_what_python_dbf_writes)
{
    if (!has_module("dbf")) {
        SKIP_WITHOUT("python3-dbf");
    }
    // Each type adds fields to those of the type before it, so the checks that apply to all three
    // can run unconditionally and the others depend on memo and vfp.
    struct row
    {
        const char* type;
        const char* fields;
    } rows[] = {
        {"db3", "naam C(10); n N(8,2); ok L; d D"},
        {"fp", "naam C(10); n N(8,2); ok L; d D; m M"},
        {"vfp", "naam C(10); n N(8,2); ok L; d D; m M; i I; y Y; t T; b B"},
    };
    for (const auto& r : rows) {
        auto p = file(std::string("py_") + r.type + ".dbf");
        const bool vfp = std::string(r.type) == "vfp";
        const bool memo = std::string(r.type) != "db3";
        std::string script = R"(
import dbf, datetime
t = dbf.Table(')" + p.string() +
                             "', '" + r.fields + "', dbf_type='" + r.type +
                             R"(', codepage='cp1252')
t.open(dbf.READ_WRITE)
t.append(dict(naam='Grünwald', n=-3.5, ok=True, d=datetime.date(2001, 2, 3)))
t.append(dict(naam='weg'))
)";
        // The script may only assign fields the table has, so the memo and the newer types are
        // filled in separate steps, each in a with block, which is how this library changes an
        // existing record.
        if (memo) script += "with t[0] as r:\n    r.m = 'memo ë'\n";
        if (vfp)
            script += "with t[0] as r:\n    r.i = 7\n    r.y = 1.25\n"
                      "    r.t = datetime.datetime(2001, 2, 3, 4, 5, 6)\n    r.b = 0.5\n";
        // The word ok is printed last, so finding it proves that the statements before it ran
        // without an exception. Without it the test stops here, as there is no complete table to
        // read.
        script += "dbf.delete(t[1])\nt.close()\nprint('ok')\n";
        ASSERT_NE(python(script).find("ok"), std::string::npos) << r.type;
        auto t = table::open(p);
        // Deleting only marks a record: both still count, but a walk passes over the second.
        EXPECT_EQ(t->reccount(), 2) << r.type;
        EXPECT_EQ(walk(*t), (std::vector<long>{1})) << r.type;
        t->go(1);
        // "Grünwald" has eight characters, ü counting as one, so C(10) gives two trailing spaces.
        EXPECT_EQ(t->get("naam").as_string(), "Grünwald  ") << r.type;
        EXPECT_DOUBLE_EQ(t->get("n").as_number(), -3.5) << r.type;
        EXPECT_TRUE(t->get("ok").as_logical()) << r.type;
        EXPECT_EQ(t->get("d").as_date(), text::date::from_ymd(2001, 2, 3)) << r.type;
        if (memo) {
            EXPECT_EQ(t->get("m").as_string(), "memo ë") << r.type;
        }
        if (vfp) {
            EXPECT_EQ(t->variant(), table_variant::visual_foxpro);
            EXPECT_DOUBLE_EQ(t->get("i").as_number(), 7);
            EXPECT_DOUBLE_EQ(t->get("y").as_number(), 1.25);
            EXPECT_EQ(t->get("t").as_datetime(),
                      text::datetime(text::date::from_ymd(2001, 2, 3), 4 * 3600 + 5 * 60 + 6));
            EXPECT_DOUBLE_EQ(t->get("b").as_number(), 0.5);
        }
        // Going to a record by its number reaches a deleted one too.
        t->go(2);
        EXPECT_TRUE(t->deleted()) << r.type;
    }
}

} // namespace

namespace {

using namespace xbase;

class interop_dbt : public xbase_test::temp_folder
{
protected:
    bool has_dbf() { return std::system("/usr/bin/python3 -c 'import dbf' >/dev/null 2>&1") == 0; }
};

// dBASE III tables keep memos in a .dbt file; they are read, and written to, as they are,
// and a rewrite moves them to the FoxPro memo file.
TEST_F(interop_dbt, dbase_memo_files_are_read_and_extended)
{
    if (!has_dbf()) {
        SKIP_WITHOUT("python3-dbf");
    }
    auto p = file("d3.dbf");
    write_bytes(file("make.py"), "import dbf\nt = dbf.Table('" + p.string() +
                                     "', 'naam C(5); m M', dbf_type='db3', codepage='cp1252')\n"
                                     "t.open(dbf.READ_WRITE)\nt.append(dict(naam='a', m='oud "
                                     "memo'))\nt.close()\n");
    ASSERT_EQ(std::system(("/usr/bin/python3 " + file("make.py").string()).c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(file("d3.dbt")));
    auto t = open_exclusive(p);
    // 0x83 is the version byte of a dBASE III table with a memo file; 0xF5, checked after the
    // rewrite, is that of a FoxPro table with one.
    EXPECT_EQ(read_header(p).version, 0x83);
    t->go(1);
    EXPECT_EQ(t->get("m").as_string(), "oud memo");
    t->append_blank();
    t->set("m", value("nieuw"));
    EXPECT_EQ(t->get("m").as_string(), "nieuw");
    // The first memo is read again after the second was written, to show that the new text did not
    // overwrite the old.
    t->go(1);
    EXPECT_EQ(t->get("m").as_string(), "oud memo");
    // The .dbt file is gone after this, so the memo read below can only come from the file the
    // rewrite made.
    t->rewrite(table_variant::older);
    EXPECT_EQ(read_header(p).version, 0xF5);
    EXPECT_FALSE(std::filesystem::exists(file("d3.dbt")));
    t->go(2);
    EXPECT_EQ(t->get("m").as_string(), "nieuw");
}

} // namespace
