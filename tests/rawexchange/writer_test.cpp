#include "fixture.h"
#include "raw_text_record.h"

#include "document/conversion.h"
#include "document/cost_split_row.h"
#include "document/document_table.h"

#include "platform/text/cp1252.h"

namespace {

using namespace rawexchange_test;
using tarnok::raw::rsu_write_args;
using tarnok::raw::rsu_write_target;

class writer : public exchange_test
{
protected:
    // A document of the 2005 catalogue, which the program has only from the client's older
    // RAW text file: the file of its header alone (`ext` "rsu" a bestek, "nsu" a notice,
    // "zsu" a tender form; licence holder 0012) read in under `DOC` as the opening does, in
    // the line layout the writer works on.
    xbase::table& received_2005(const std::string& ext = "rsu")
    {
        std::string header =
            "001001031300200507B0NB" + text::padr("BST-2005-07", 37) + "  200507202612270012EUR";
        if (ext == "nsu")
            header = raw_text_record(
                {{1, "001001"}, {7, "0313"}, {14, "2005"}, {20, "N"}, {76, "0012"}, {80, "EUR"}});
        if (ext == "zsu")
            header = raw_text_record(
                {{1, "001001"}, {7, "0313"}, {11, "2005"}, {24, "Z"}, {78, "0012"}, {82, "EUR"}});
        const fs::path file = path("aangeleverd." + ext);
        write_bytes(file, header + "\r\n500000000000" + text::upper(ext.substr(0, 1)) + "\r\n");
        EXPECT_TRUE(tarnok::raw::open_rsu(context(), file, root_ / "DOC",
                                          tarnok::raw::rsu_layout::printed_lines)
                        .result);
        xbase::table& t = session_.select("DOC");
        EXPECT_EQ(year(), 2005);
        return t;
    }
    // The catalogue year the window reads of the document's type record.
    int year() { return tarnok::document::catalogue_year(session_.get("DOC")); }

    // A small bestek in line form: a free part, a paragraph of part 21, a heading,
    // a catalogue item with a deficode, a free item, a provision and the tender form.
    void fill(xbase::table& t)
    {
        add_line(t, "05", "01      ", 0, "");
        add_line(t, "05", "01000100", 1, "Vrije tekst die doorloopt\n");
        add_line(t, "05", "01000100", 2, "en hier eindigt.\r");
        add_line(t, "21", "01      ", 0, "");
        add_line(t, "21", "01000100", 1, "Algemene gegevens van het werk.\r",
                 {{"jaarmaand", "201007"}});
        add_item(t, "22    00", "GRONDWERK", "000000", "", 0, "", {{"aard_regel", "9"}});
        add_item(t, "22001000", "Ontgraven van proefgrond", "711010", "m3", 125.5, "V",
                 {{"aard_regel", "0"}, {"jaarmaand", "201007"}},
                 {{"tekst", "Ontgraven van grond in den droge, volgens {tek 1}\r"}});
        add_line(t, "23", "22001010", 1, "grondsoort: klei\r",
                 {{"hoofdcode", "711010"}, {"defi_inh", "01"}, {"aard_regel", "0"}});
        add_item(t, "22002000", "Eigen post", "000000", "st", 3, "N", {{"aard_regel", "9"}});
        add_line(t, "23", "22002000", 2, "met een tweede regel\r",
                 {{"hoofdcode", "000000"}, {"aard_regel", "9"}});
        add_line(t, "30", "01020300", 0, "", {{"opmaakcode", "L"}});
        add_line(t, "30", "01020300", 0, "VERREKENING\r", {{"aard_regel", "1"}});
        add_line(t, "30", "01020300", 1, "De verrekening geschiedt per maand.\r",
                 {{"aard_regel", "1"}});
    }
};

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// Lines beginning with `prefix`.
std::vector<std::string> starting(const std::vector<std::string>& lines, std::string_view prefix)
{
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

class written : public writer
{
protected:
    // Written in the document's own catalogue year unless `args` names one.
    std::vector<std::string> write(const std::string& templ, const std::string& extension,
                                   rsu_write_args args = {})
    {
        if (args.tnversie == 0) args.tnversie = year();
        auto& doc = session_.select("DOC");
        doc.set_order("zp1");
        (void)templ;
        rsu_write_target target{.path = path("uit." + extension), .pcextensie = extension};
        EXPECT_TRUE(tarnok::raw::exp_rsu(context(), target, args));
        return lines_of(text::from_cp1252(bytes_of(target.path)));
    }
};

TEST_F(written, HeaderRegistrationAndEndOfAnRsu)
{
    auto& doc = received_2005();
    fill(doc);
    const auto lines = write("dbstk", "rsu", {.tccrownr = "12", .reg = {"7", "AB", "sleutel"}});
    ASSERT_GE(lines.size(), 3u);
    const std::string& h = lines[0];
    EXPECT_EQ(text::left(h, 12), "001001031300");
    EXPECT_EQ(text::substr(h, 13, 6), "200507"); // from the stand-in cat2005
    EXPECT_EQ(text::substr(h, 22, 1), "B");
    EXPECT_EQ(text::substr(h, 68, 8), "20261227");
    EXPECT_EQ(text::substr(h, 76, 4), "0012");
    EXPECT_EQ(text::substr(h, 80, 3), "EUR");
    EXPECT_EQ(lines[1], "0010020007AB   sleutel                         ");
    EXPECT_EQ(lines.back(), "500000000000B");
    // The blank registration fields are filled with zeros; field 1 goes with field 2.
    const auto blank = write("dbstk", "rsu", {.reg = {"7", "", ""}});
    EXPECT_EQ(blank[1], "001002000000000" + std::string(32, '0'));
}

TEST_F(written, NoticeTemplateIsWrittenAsNsuWhateverTheExtension)
{
    auto& doc = received_2005("nsu");
    add(doc, {{"bestekdeel", "30"},
              {"indicatief", "010203100"},
              {"regelnr", 1},
              {"tekst", "Bepaling\r"}});
    const auto lines = write("dnota", "rsu");
    EXPECT_EQ(text::substr(lines[0], 22, 1), "N");
    EXPECT_EQ(lines.back(), "500000000000N");
    EXPECT_TRUE(starting(lines, "001002").empty()); // no registration record
    // The provision key loses its seventh character and gets a "0" at the end.
    const auto provisions = starting(lines, "30");
    ASSERT_EQ(provisions.size(), 1u);
    EXPECT_EQ(text::left(provisions[0], 14), "30010203000010");
}

TEST_F(written, HeaderDataGroupsAreCompleted)
{
    auto& doc = received_2005();
    add(doc, {{"bestekdeel", "00"}, {"indicatief", "20810000"}, {"tekst", "Opdrachtgever"}});
    add(doc, {{"bestekdeel", "00"}, {"indicatief", "20860000"}, {"tekst", "Directie"}});
    const auto lines = write("dbstk", "rsu");
    const auto data = starting(lines, "0020");
    std::vector<std::string> keys;
    for (const auto& l : data)
        keys.push_back(text::substr(l, 3, 8));
    const std::vector<std::string> expected = {"20810000", "20820000", "20830000", "20860000",
                                               "20870000", "20880000", "20890000"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(text::substr(data[0], 13, 13), "Opdrachtgever");
    EXPECT_EQ(text::rtrim(text::substr(data[1], 13, 65)), "");
    EXPECT_EQ(text::substr(data[1], 78, 1), "1");
}

TEST_F(written, ItemsFreeAndFromTheCatalogue)
{
    auto& doc = received_2005();
    fill(doc);
    // A free item whose main code is not in the catalogue keeps its numbers and line 0.
    add_item(doc, "22003000", "Onbekende code", "999910", "m2", 9999999.99, "V",
             {{"aard_regel", "9"}});
    // Special line kinds stay home, among them the cost split of a cost centre dropped on
    // the item.
    for (const char* code : {"VG", "ZZ", "OA", "CC"})
        add(doc, {{"bestekdeel", "23"},
                  {"indicatief", std::string("220010") + code},
                  {"regelnr", 1},
                  {"tekst", "niet mee"}});
    ASSERT_TRUE(tarnok::document::seek_row(doc, "2322001000"));
    ASSERT_TRUE(tarnok::document::add_cost_split_row(doc, "100", "niet mee"));
    const auto items = starting(write("dbstk", "rsu"), "23");
    std::vector<std::string> keys;
    for (const auto& l : items)
        keys.push_back(text::substr(l, 3, 10));
    const std::vector<std::string> expected = {
        "22    0000",                             // the heading's line 1, one lower
        "2200100000", "2200100001", "2200101001", // catalogue item: own numbers
        "2200200000", "2200200001",               // free "000000": one lower, no line 0
        "2200300000", "2200300001"};              // not in the catalogue: as they are
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(text::substr(items[7], 78, 9), "*********");
    EXPECT_EQ(text::substr(items[1], 89, 1), "D"); // version mark of a catalogue item
    EXPECT_EQ(text::substr(items[2], 74, 4), "m3  ");
    EXPECT_EQ(text::substr(items[2], 78, 9), "    12550");
}

TEST_F(written, FillInBlocksAreCompletedWithBlankLines)
{
    auto& doc = received_2005();
    add(doc, {{"bestekdeel", "23"},
              {"indicatief", "22001020"},
              {"regelnr", 1},
              {"tekst", "ontgraven grond {.....}\r"},
              {"hoofdcode", "711010"},
              {"defi_inh", "01"},
              {"aard_regel", "4"},
              {"code_aanw", "3"}});
    add(doc, {{"bestekdeel", "23"},
              {"indicatief", "22001020"},
              {"regelnr", 2},
              {"tekst", "eerste invulregel\r"},
              {"hoofdcode", "711010"},
              {"defi_inh", "01"},
              {"aard_regel", "9"}});
    const auto items = starting(write("dbstk", "rsu"), "23");
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(text::substr(items[0], 88, 1), "3");
    for (int i : {2, 3}) {
        EXPECT_EQ(text::substr(items[i], 11, 2), i == 2 ? "03" : "04");
        EXPECT_EQ(text::substr(items[i], 13, 2), "09");
        EXPECT_EQ(text::rtrim(text::substr(items[i], 15, 50)), "");
        EXPECT_EQ(text::substr(items[i], 66, 8), "71101001");
    }
}

TEST_F(written, QuantitiesOfAnOpenAgreementAndTenderFormCurrency)
{
    auto& doc = received_2005();
    add_item(doc, "22005000", "Open post", "999910", "m", 10, "O");
    add(doc, {{"bestekdeel", "40"},
              {"indicatief", "00000000"},
              {"regelnr", 5},
              {"tekst", "voor een bedrag van (in GULDEN) {.....}\r"}});
    auto closed = starting(write("dbstk", "rsu"), "2322005000");
    EXPECT_EQ(text::substr(closed[1], 78, 9), std::string(9, ' '));
    auto open = starting(write("dbstk", "rsu", {.llomop = true}), "23220050");
    EXPECT_EQ(text::substr(open[1], 78, 9), "     1000");
    const auto tender = starting(write("dbstk", "rsu"), "40");
    ASSERT_EQ(tender.size(), 1u);
    EXPECT_EQ(text::rtrim(text::substr(tender[0], 15, 65)),
              "voor een bedrag van (in euro)    .....}");
    // The 28 cover lines stand in front of the tender form.
    EXPECT_EQ(starting(write("dbstk", "rsu"), "2000000000").size(), 28u);
}

TEST_F(written, CodePageBytes)
{
    auto& doc = received_2005();
    add(doc, {{"bestekdeel", "05"},
              {"indicatief", "01000100"},
              {"regelnr", 1},
              {"tekst", "financiële € ½ straße \u0141\r"}});
    rsu_write_target target{.path = path("cp.rsu"), .pcextensie = "rsu"};
    doc.set_order("zp1");
    ASSERT_TRUE(tarnok::raw::exp_rsu(context(), target, {.tnversie = year()}));
    const std::string bytes = bytes_of(target.path);
    EXPECT_NE(bytes.find("financi\xEB"
                         "le \x80 \xBD stra\xDF"
                         "e ?"),
              std::string::npos);
    EXPECT_EQ(bytes.find("\xC3"), std::string::npos); // no UTF-8 bytes
}

TEST_F(written, FailuresLeaveTheFormerFile)
{
    auto& doc = received_2005("zsu");
    fill(doc);
    doc.set_order("zp1");
    const fs::path file = path("oud.zsu");
    write_bytes(file, "vorige inhoud");
    rsu_write_target target{.path = file, .pcextensie = "zsu"};
    zsu_answer = 0; // the dialog cancelled
    EXPECT_FALSE(tarnok::raw::exp_rsu(context(), target, {.tnversie = year()}));
    EXPECT_EQ(bytes_of(file), "vorige inhoud");
    zsu_answer = 1;
    context().free_space = [](const fs::path&) { return std::uintmax_t{200}; };
    prompter_.answer(ui::button::ok);
    EXPECT_FALSE(tarnok::raw::exp_rsu(context(), target, {.tnversie = year()}));
    EXPECT_EQ(bytes_of(file), "vorige inhoud");
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_NE(prompter_.questions[0].text.find("Er is niet voldoende ruimte op schijf "),
              std::string::npos);
    EXPECT_EQ(prompter_.questions[0].code, 48);
    EXPECT_EQ(beside(file), std::vector<std::string>{"oud.zsu"});
}

// A write that cannot take the target's place is said, not passed over; a written file
// keeps the permissions of the one it replaces.
TEST_F(written, AFailedReplaceIsSaidAndPermissionsAreKept)
{
    auto& doc = received_2005("zsu");
    fill(doc);
    doc.set_order("zp1");
    const fs::path folder = path("uit");
    fs::create_directories(folder / "oud.zsu" / "inhoud");
    prompter_.answer(ui::button::ok);
    EXPECT_FALSE(tarnok::raw::exp_rsu(context(), {.path = folder / "oud.zsu", .pcextensie = "zsu"},
                                      {.tnversie = year()}));
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text,
              "Het ZSU-bestand kan niet worden geschreven: " + (folder / "oud.zsu").string());
    EXPECT_EQ(prompter_.questions[0].title, "Aanmaken ZSU-bestand");
    EXPECT_TRUE(fs::is_directory(folder / "oud.zsu" / "inhoud"));
    EXPECT_EQ(beside(folder / "oud.zsu"), std::vector<std::string>{"oud.zsu"});

    const fs::path file = folder / "gedeeld.zsu";
    write_bytes(file, "vorige inhoud");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write);
    EXPECT_TRUE(tarnok::raw::exp_rsu(context(), {.path = file, .pcextensie = "zsu"},
                                     {.tnversie = year()}));
    EXPECT_NE(bytes_of(file), "vorige inhoud");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::group_write);
}

TEST_F(written, ClipboardCarriesTheFilteredRowsAndCalculationLines)
{
    auto& doc = received_2005();
    fill(doc);
    add(doc, {{"bestekdeel", "23"},
              {"indicatief", "220010CC"},
              {"regelnr", 1},
              {"tekst", "Graafmachine"},
              {"hoofdcode", "ELEMENT-NUMMER-LANG"},
              {"eenheid", "uur"},
              {"hoeveelhd", 8},
              {"calcset", 123},
              {"wpakket", "WP1"},
              {"aard_regel", "W"}});
    doc.set_order("zp1");
    doc.set_filter(
        [&doc] { return text::left(doc.get("indicatief").as_string(), 6) == "220010"; });
    rsu_write_target target{};
    ASSERT_TRUE(tarnok::raw::exp_rsu(
        context(), target, {.iscopy = true, .tcfilter = "mijn filter", .tnversie = year()}));
    const auto lines = lines_of(clipboard);
    EXPECT_EQ(lines[0], "99000003130100000000");
    EXPECT_EQ(lines[1], "00FILTER  00mijn filter");
    EXPECT_NE(lines.back().rfind("23", 0), std::string::npos); // no end record
    const auto calc = starting(lines, "23220010CC");
    ASSERT_EQ(calc.size(), 1u);
    EXPECT_EQ(text::substr(calc[0], 80, 12), "ELEMENT-NUMM");
    EXPECT_EQ(text::substr(calc[0], 96, 9), "      800");
    EXPECT_EQ(text::substr(calc[0], 105, 2), "**"); // a set above 99 does not fit
    EXPECT_EQ(starting(lines, "2322002").size(), 0u);
}

} // namespace
