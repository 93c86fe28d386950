// The footer lines and the signature block outside their dialogs: what the records hold,
// how the lines read back (also through the reports' reader), the clipboard, and the one
// signature record.

#include "admin_fixture.h"

#include "admin/report_foot.h"

namespace admin_test {
namespace {

// Checks footer lines and signature texts by writing them to a document and reading them back,
// both as raw records and through the functions the reports use. A footer line is spread over two
// records of part 03, so the tests compare the stored pieces as well as the rejoined line. The
// signature lives in the administration table instead, as one record. Both writers are called
// twice on the same table, because a second save must replace the first. The clipboard test needs
// no document and works on a footer_lines value alone.
class report_foot : public admin_folder
{
protected:
    // Walks by record number, so the rows come in the order they lie in the table, whatever index
    // is active. Deleted records are passed over, and the table is left on its last record.
    std::vector<row_t> footer_rows()
    {
        std::vector<row_t> out;
        xbase::table& t = doc();
        t.clear_filter();
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted() || t.get("bestekdeel").as_string() != "03" ||
                !t.get("indicatief").as_string().starts_with("21"))
                continue;
            out.push_back({{"indicatief", t.get("indicatief")},
                           {"tekst", value(text::rtrim(t.get("tekst").as_string()))},
                           {"eenheid", value(text::rtrim(t.get("eenheid").as_string()))},
                           {"regelnr", t.get("regelnr")}});
        }
        return out;
    }
};

TEST_F(report_foot, a_document_without_records_gives_option_2_and_saving_writes_all_six)
{
    administered();
    tarnok::footer_lines f = tarnok::read_footer_lines(doc());
    EXPECT_EQ(f.option, 2);
    EXPECT_EQ(f.lines, (std::array<std::string, 3>{"", "", ""}));
    // 150 characters with the blank exactly at position 100, where the line is cut: the first
    // record gets the 99 a's and the blank, the second the 50 b's.
    const std::string line1 = std::string(99, 'a') + " " + std::string(50, 'b');
    f.lines[0] = line1;
    f.lines[2] = "derde";
    tarnok::write_footer_lines(doc(), f);
    // The same value saved again must find its six records and add none.
    tarnok::write_footer_lines(doc(), f);
    const auto rows = footer_rows();
    std::vector<std::string> keys, texts;
    for (const auto& r : rows) {
        keys.push_back(r.at("indicatief").as_string());
        texts.push_back(r.at("tekst").as_string());
        EXPECT_EQ(r.at("regelnr").as_number(), 0);
    }
    // Two records for each line: 2101 and 2102 for the first, 2103 and 2104 for the second, 2105
    // and 2106 for the third. Empty lines get theirs too.
    EXPECT_EQ(keys, (std::vector<std::string>{"21010000", "21020000", "21030000", "21040000",
                                              "21050000", "21060000"}))
        << "each record once, after two saves";
    EXPECT_EQ(texts, (std::vector<std::string>{std::string(99, 'a'), std::string(50, 'b'), "",
                                               "", "derde", ""}))
        << "a line cut at 100, trailing blanks not stored";
    // The option is kept in the unit field of the first footer record.
    EXPECT_EQ(rows[0].at("eenheid").as_string(), "2");
    const tarnok::footer_lines back = tarnok::read_footer_lines(doc());
    EXPECT_EQ(back.lines[0], line1) << "the blank at 100 comes back";
    EXPECT_EQ(back.lines[2], "derde");

    // Option 1 keeps the lines in the records too.
    f.option = 1;
    tarnok::write_footer_lines(doc(), f);
    const tarnok::footer_lines initials = tarnok::read_footer_lines(doc());
    EXPECT_EQ(initials.option, 1);
    EXPECT_EQ(initials.lines[0], line1);
}

TEST(footer_clipboard, copy_joins_what_is_there_and_paste_splits_at_carriage_returns)
{
    tarnok::footer_lines f;
    f.lines = {"een  ", "", ""};
    EXPECT_EQ(tarnok::footer_clipboard_text(f), "een");
    f.lines = {"een", "twee ", ""};
    EXPECT_EQ(tarnok::footer_clipboard_text(f), "een\rtwee");
    // An empty line between two filled ones keeps its place as two returns in a row, while empty
    // lines at the end leave no return behind.
    f.lines = {"een", "", "drie"};
    EXPECT_EQ(tarnok::footer_clipboard_text(f), "een\r\rdrie");

    const struct
    {
        std::string clip;
        std::array<std::string, 3> lines;
    } cases[] = {
        {std::string(120, 'x'), {std::string(100, 'x'), "oud2", "oud3"}},
        {"a\rb", {"a", "b", "oud3"}},
        {"a\r\nb\r\nc\rd", {"a", "b", "c\rd"}},
    };
    // Lines the clipboard does not reach keep their old text. A return and line feed count as one
    // split, and the third line takes the rest, further returns included.
    for (const auto& c : cases) {
        tarnok::footer_lines p;
        p.lines = {"oud1", "oud2", "oud3"};
        tarnok::paste_footer_lines(p, c.clip);
        EXPECT_EQ(p.lines, c.lines) << c.clip;
    }
}

TEST_F(report_foot, the_signature_record_is_written_once_and_read_back)
{
    administered();
    // With no signature record yet, reading gives option 1 and the standard text.
    tarnok::signature_block s = tarnok::read_signature(admi());
    EXPECT_EQ(s.option, 1);
    EXPECT_EQ(s.text, tarnok::standard_signature_text());
    const std::string standard = tarnok::standard_signature_text();
    EXPECT_EQ(std::count(standard.begin(), standard.end(), '\r'), 23);
    // The searched line is 58 characters long: 27 up to and including the colon and blank, 30
    // underscores and the return. Found at size - 58, it is the very end of the text.
    EXPECT_EQ(standard.rfind("Handtekening uitvoerder\t\t: " + std::string(30, '_') + "\r"),
              standard.size() - 58);
    tarnok::write_signature(admi(), s);
    s.option = 2;
    s.text = "{\\rtf1 Eigen regels}";
    tarnok::write_signature(admi(), s);
    long records = 0;
    for (const auto& r : admi_rows())
        records += r.post == "OPM";
    EXPECT_EQ(records, 1);
    const tarnok::signature_block back = tarnok::read_signature(admi());
    EXPECT_EQ(back.option, 2);
    EXPECT_EQ(back.text, "{\\rtf1 Eigen regels}");
}

} // namespace
} // namespace admin_test
