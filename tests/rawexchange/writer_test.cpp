#include "../content/received_bestek.h"
#include "../started_document.h"
#include "fixture.h"
#include "made_document.h"

#include "raw_text_record.h"

#include "../app/program/catalogue_items.h"
#include "../grid/exchange_document.h"

#include "content/header_lines.h"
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
    // A small bestek made of the shipped template as the user makes one: a paragraph of the
    // free part and of part 21, a heading, a catalogue item with its default deficodes and
    // its fill-in typed, an own item, a free main code and a provision with a clause, each
    // text typed in its row. Answers the document, open as "DOC".
    xbase::table& made_bestek()
    {
        const fs::path file = received_bestek();
        copy_master_data(data_);
        {
            document_at_work w(file, data_);
            tarnok::bestek_content& c = w.content();
            c.insertparagraaf("05");
            EXPECT_TRUE(w.typed("0501000000", 1, "Vrije tekst die doorloopt en hier eindigt."));
            c.insertparagraaf("21");
            EXPECT_TRUE(w.typed("2101000000", 1, "Algemene gegevens van het werk."));
            EXPECT_TRUE(c.addtussenhoofd("22"));
            EXPECT_TRUE(w.typed("2322    00", 1, "GRONDWERK"));
            EXPECT_TRUE(c.insertbestekspost("220010", "711010", {}));
            EXPECT_TRUE(w.filled_in("2322001000", 1, "12"));
            EXPECT_TRUE(w.item_cells("220010", "", "", 125.5));
            EXPECT_TRUE(w.calculation_line("220010", "T200", 8));
        }
        EXPECT_EQ(typed_item_numbers(file, data_, {"220020"}), std::vector<std::string>{""});
        {
            document_at_work w(file, data_);
            tarnok::bestek_content& c = w.content();
            EXPECT_TRUE(w.typed("2322002000", 1, "Eigen post\r\nmet een tweede regel"));
            EXPECT_TRUE(w.item_cells("220020", "st", "N", 3));
            EXPECT_TRUE(c.insertbestekspost("220030", "711099", "Onbekende code"));
            EXPECT_TRUE(w.item_cells("220030", "m2", "", 9999999.99));
            EXPECT_TRUE(c.insertbepaling("01", "Verrekening"));
            EXPECT_TRUE(c.insertbepaling(2));
            EXPECT_TRUE(c.insertbepaling(3));
            EXPECT_TRUE(c.insertbepaling(4));
            EXPECT_TRUE(w.typed("3001010101", 1, "De verrekening geschiedt per maand."));
        }
        return session_.open(file, "DOC", {.mode = xbase::open_mode::exclusive});
    }

    // A client's 2010 bestek read in and started as the program opens one: the RSU file is of
    // that catalogue, and the new-document dialog offers no 2010 bestek.
    fs::path received_bestek()
    {
        const fs::path file = path("werk.bst");
        received_2010_bestek(file);
        return file;
    }
    // A client's notice of information read in and started in the same way: the program makes
    // no notice of its own.
    fs::path received_notice()
    {
        const fs::path file = path("werk.bst");
        received_as(file, closed_notice_file(), "nsx");
        return file;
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
    std::vector<std::string> write(const std::string& extension,
                                   rsu_write_args args = {.tnversie = 2005})
    {
        auto& doc = session_.select("DOC");
        doc.set_order("zp1");
        rsu_write_target target{.path = path("uit." + extension), .pcextensie = extension};
        EXPECT_TRUE(tarnok::raw::exp_rsu(context(), target, args));
        return lines_of(text::from_cp1252(bytes_of(target.path)));
    }
};

TEST_F(written, HeaderRegistrationAndEndOfAnRsu)
{
    made_bestek();
    const auto lines =
        write("rsu", {.tnversie = 2005, .tccrownr = "12", .reg = {"7", "AB", "sleutel"}});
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
    const auto blank = write("rsu", {.tnversie = 2005, .reg = {"7", "", ""}});
    EXPECT_EQ(blank[1], "001002000000000" + std::string(32, '0'));
}

// The header carries the document's kind, variation and open items, whether the kind record
// came with a client's RAW XML file or the RAW text reader made it of an older file.
TEST_F(written, TheHeaderCarriesTheKindOfTheDocument)
{
    QTemporaryDir read;
    const struct
    {
        const char* name;
        fs::path document;
        const char* kind;
    } cases[] = {
        {"a client's bestek read in", received_bestek(), "B0N"},
        {"an agreement read from an older RSU file",
         read_raw_text_document(read, closed_agreement_2005_records()), "O0N"},
    };
    started_document::opened_from(cases[1].document, data_, "aangeleverd.rsu");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.open(c.document, "DOC", {.mode = xbase::open_mode::exclusive});
        EXPECT_EQ(text::substr(write("rsu")[0], 19, 3), c.kind);
        session_.close("DOC");
    }
}

TEST_F(written, NoticeTemplateIsWrittenAsNsuWhateverTheExtension)
{
    // A new notice with a provision: chapter, paragraph, article and a clause typed.
    const fs::path file = received_notice();
    {
        document_at_work w(file, data_);
        ASSERT_TRUE(w.content().insertbepaling("01", "ALGEMEEN"));
        for (int level : {2, 3, 4})
            ASSERT_TRUE(w.content().insertbepaling(level)) << level;
        ASSERT_TRUE(w.typed("30010101001", 1, "Bepaling"));
    }
    session_.open(file, "DOC", {.mode = xbase::open_mode::exclusive});
    const auto lines = write("rsu");
    EXPECT_EQ(text::substr(lines[0], 22, 1), "N");
    EXPECT_EQ(lines.back(), "500000000000N");
    EXPECT_TRUE(starting(lines, "001002").empty()); // no registration record
    // The provision key loses its seventh character, the notice's mark, and gets a "0" at
    // the end.
    const auto provisions = starting(lines, "30");
    ASSERT_EQ(provisions.size(), 4u);
    EXPECT_EQ(text::left(provisions[0], 14), "30010000000000");
    EXPECT_EQ(text::left(provisions[3], 14), "30010101010010");
    EXPECT_EQ(text::rtrim(text::substr(provisions[3], 15, 59)), "Bepaling");
}

TEST_F(written, HeaderDataGroupsAreCompleted)
{
    // The header texts of the tender schedule and of the free part after the bestek, as the
    // header-lines editor stores them: each holds its group's lines in one text.
    auto& doc = session_.open(received_bestek(), "DOC", {.mode = xbase::open_mode::exclusive});
    tarnok::write_header(doc, "0020810000", "Opdrachtgever");
    tarnok::write_header(doc, "0020870000",
                         "Directie: de dienst die namens de opdrachtgever het toezicht op de "
                         "uitvoering houdt");
    const auto lines = write("rsu");
    // The header groups the client's file brought (20010000 on) stand before these.
    const auto data = starting(lines, "00208");
    std::vector<std::string> keys;
    for (const auto& l : data)
        keys.push_back(text::substr(l, 3, 8));
    const std::vector<std::string> expected = {"20810000", "20820000", "20830000",
                                               "20870000", "20880000", "20890000"};
    ASSERT_EQ(keys, expected);
    EXPECT_EQ(text::rtrim(text::substr(data[0], 13, 65)), "Opdrachtgever");
    EXPECT_EQ(text::rtrim(text::substr(data[1], 13, 65)), "");
    EXPECT_EQ(text::substr(data[1], 78, 1), "1");
    // A text longer than the field goes on under the next number of its group.
    EXPECT_EQ(text::rtrim(text::substr(data[3], 13, 65)),
              "Directie: de dienst die namens de opdrachtgever het toezicht op");
    EXPECT_EQ(text::rtrim(text::substr(data[4], 13, 65)), "de uitvoering houdt");
    EXPECT_EQ(text::rtrim(text::substr(data[5], 13, 65)), "");
}

TEST_F(written, ItemsFreeAndFromTheCatalogue)
{
    // Special line kinds stay home: the filler rows, the calculation line and the cost split
    // of a cost centre dropped on the item.
    auto& doc = made_bestek();
    ASSERT_TRUE(tarnok::document::seek_row(doc, "2322001000"));
    ASSERT_TRUE(tarnok::document::add_cost_split_row(doc, "100", "niet mee"));
    const auto items = starting(write("rsu"), "23");
    std::vector<std::string> keys;
    for (const auto& l : items)
        keys.push_back(text::substr(l, 3, 10));
    const std::vector<std::string> expected = {
        "22    0000", // the heading's line 1, one lower
        // The catalogue item on its own numbers, its first text line broken where it passes
        // the field, then the later lines and the default deficodes.
        "2200100000", "2200100001", "2200100002", "2200100003", "2200101001", "2200102001",
        "2200200000", "2200200001", // the own item: one lower, no line 0
        "2200300000", "2200300001", // a main code not in the catalogue: as they are
        // The headings of the tail items and the one-off costs that the start adds.
        "9     0000", "91    0000"};
    EXPECT_EQ(keys, expected);
    ASSERT_EQ(items.size(), expected.size());
    EXPECT_EQ(text::substr(items[10], 78, 9), "*********");
    EXPECT_EQ(text::substr(items[1], 89, 1), "D"); // version mark of a catalogue item
    EXPECT_EQ(text::substr(items[2], 74, 4), "m3  ");
    EXPECT_EQ(text::substr(items[2], 78, 9), "    12550");
    EXPECT_EQ(text::rtrim(text::substr(items[3], 15, 50)), "tekening {12}.");
    EXPECT_EQ(text::substr(items[7], 74, 4), "st  ");
    EXPECT_EQ(text::substr(items[7], 78, 9), "      300");
}

TEST_F(written, SafetyPlanRisksAndNotesStayHome)
{
    made_bestek();
    const auto before = write("rsu");
    // The clipboard's copy too, which keeps the rows whose key holds a "C".
    const auto copy = [this] {
        rsu_write_target target{};
        EXPECT_TRUE(tarnok::raw::exp_rsu(context(), target, {.iscopy = true, .tnversie = 2005}));
        return clipboard;
    };
    const std::string copied = copy();
    session_.close("DOC");
    // A risk of the shipped library on the item and a note of each module beside it.
    for (const char* stem : {"vgplan31", "vgplan32"})
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / (std::string(stem) + ext)))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string(stem) + ext),
                              data_ / (std::string(stem) + ext));
    {
        document_at_work w(path("werk.bst"), data_);
        w.risk("220010", "1.2");
        for (const char* module : {"BSTK", "CALC", "ADMI"})
            ASSERT_TRUE(w.note("2322001000", 1, module)) << module;
    }
    auto& doc = session_.open(path("werk.bst"), "DOC", {.mode = xbase::open_mode::exclusive});
    std::map<std::string, int> made;
    for (doc.go_top(); !doc.eof(); doc.skip())
        ++made[text::rtrim(doc.get("indicatief").as_string())];
    ASSERT_EQ(made["220010VG"], 5) << "the risk's five rows";
    for (const char* key : {"220010OA", "220010OB", "220010OC"})
        ASSERT_EQ(made[key], 1) << key;
    EXPECT_EQ(write("rsu"), before);
    doc.set_order("zp1");
    EXPECT_EQ(copy(), copied);
}

TEST_F(written, FillInBlocksAreCompletedWithBlankLines)
{
    // Another party's bestek whose deficode line declares a block of three fill-in lines and
    // fills one, read as a tender schedule is read (its printed lines kept); the sample
    // catalogue declares no such block.
    auto item_line = [](const std::string& line, const std::string& kind, const std::string& t,
                        const std::string& declared) {
        return raw_text_record({{1, "23"},
                                {3, "22001020"},
                                {11, line},
                                {13, "0"},
                                {14, kind},
                                {15, t},
                                {65, "1"},
                                {66, "711010"},
                                {72, "01"},
                                {88, declared}});
    };
    write_bytes(
        path("blok.rsu"),
        raw_text_file({bestek_2005_header(), item_line("01", "4", "ontgraven grond {.....}", "3"),
                       item_line("02", "9", "eerste invulregel", ""), "500000000000B"}));
    ASSERT_TRUE(tarnok::raw::open_rsu(context(), path("blok.rsu"), path("DOC")).result);
    const auto items = starting(write("rsu"), "23");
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
    // An agreement with open items, as only the client's exchange file brings one, with an
    // item whose settlement code "O" is chosen in its cell and whose quantity is typed.
    QTemporaryDir read;
    const fs::path agreement = read_exchange_document(read, open_agreement_2010_file(), "rsx");
    started_document::opened_from(agreement, SAMPLE_DATA_DIR, "aangeleverd.rsx");
    {
        document_at_work w(agreement, data_);
        ASSERT_TRUE(w.content().insertbestekspost("220050", "711010", {}));
        ASSERT_TRUE(w.item_cells("220050", "", "O", 10));
    }
    session_.open(agreement, "DOC", {.mode = xbase::open_mode::exclusive});
    auto closed = starting(write("rsu"), "2322005000");
    EXPECT_EQ(text::substr(closed[1], 78, 9), std::string(9, ' '));
    auto open = starting(write("rsu", {.tnversie = 2005, .llomop = true}), "23220050");
    EXPECT_EQ(text::substr(open[1], 78, 9), "     1000");
    session_.close("DOC");

    // The client's older bestek whose tender form names the guilder, read as a tender
    // schedule is read into an estimate, keeping its printed lines (opened as a document, the
    // standard tender form takes the place of the client's).
    write_bytes(path("ouder.rsu"),
                raw_text_file({bestek_2005_header(),
                               raw_text_record({{1, "40"},
                                                {3, "00000000"},
                                                {11, "001"},
                                                {14, "0"},
                                                {15, "Behoort bij bestek BESTEK-2005-11"},
                                                {80, "1"},
                                                {81, "200507"}}),
                               raw_text_record({{1, "40"},
                                                {3, "00000000"},
                                                {11, "005"},
                                                {14, "0"},
                                                {15, "voor een bedrag van (in GULDEN) {.....}"},
                                                {80, "1"},
                                                {81, "200507"}}),
                               "500000000000B"}));
    ASSERT_TRUE(tarnok::raw::open_rsu(context(), path("ouder.rsu"), path("DOC")).result);
    const auto lines = write("rsu");
    const auto tender = starting(lines, "40");
    ASSERT_EQ(tender.size(), 2u);
    EXPECT_EQ(text::rtrim(text::substr(tender[0], 15, 65)), "Behoort bij bestek BESTEK-2005-11");
    EXPECT_EQ(text::rtrim(text::substr(tender[1], 15, 65)),
              "voor een bedrag van (in euro)    .....}");
    // The 28 cover lines stand in front of the tender form.
    EXPECT_EQ(starting(lines, "2000000000").size(), 28u);
}

TEST_F(written, CodePageBytes)
{
    const fs::path file = received_bestek();
    {
        document_at_work w(file, data_);
        w.content().insertparagraaf("05");
        ASSERT_TRUE(w.typed("0501000000", 1, "financiële € ½ straße \u0141"));
    }
    auto& doc = session_.open(file, "DOC", {.mode = xbase::open_mode::exclusive});
    rsu_write_target target{.path = path("cp.rsu"), .pcextensie = "rsu"};
    doc.set_order("zp1");
    ASSERT_TRUE(tarnok::raw::exp_rsu(context(), target, {.tnversie = 2005}));
    const std::string bytes = bytes_of(target.path);
    EXPECT_NE(bytes.find("financi\xEB"
                         "le \x80 \xBD stra\xDF"
                         "e ?"),
              std::string::npos);
    EXPECT_EQ(bytes.find("\xC3"), std::string::npos); // no UTF-8 bytes
}

TEST_F(written, FailuresLeaveTheFormerFile)
{
    auto& doc = made_bestek();
    doc.set_order("zp1");
    const fs::path file = path("oud.zsu");
    write_bytes(file, "vorige inhoud");
    rsu_write_target target{.path = file, .pcextensie = "zsu"};
    zsu_answer = 0; // the dialog cancelled
    EXPECT_FALSE(tarnok::raw::exp_rsu(context(), target, {.tnversie = 2005}));
    EXPECT_EQ(bytes_of(file), "vorige inhoud");
    zsu_answer = 1;
    context().free_space = [](const fs::path&) { return std::uintmax_t{200}; };
    prompter_.answer(ui::button::ok);
    EXPECT_FALSE(tarnok::raw::exp_rsu(context(), target, {.tnversie = 2005}));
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
    auto& doc = made_bestek();
    doc.set_order("zp1");
    const fs::path folder = path("uit");
    fs::create_directories(folder / "oud.zsu" / "inhoud");
    prompter_.answer(ui::button::ok);
    EXPECT_FALSE(tarnok::raw::exp_rsu(context(), {.path = folder / "oud.zsu", .pcextensie = "zsu"},
                                      {.tnversie = 2005}));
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
    EXPECT_TRUE(
        tarnok::raw::exp_rsu(context(), {.path = file, .pcextensie = "zsu"}, {.tnversie = 2005}));
    EXPECT_NE(bytes_of(file), "vorige inhoud");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::group_write);
}

TEST_F(written, ClipboardCarriesTheFilteredRowsAndCalculationLines)
{
    // Besides the tariff of the sample's set, an element of a set above 99 with a number longer
    // than the record's field, entered in the master data and dropped on the item.
    made_bestek();
    session_.close("DOC");
    {
        document_at_work w(path("werk.bst"), data_);
        ASSERT_TRUE(
            w.entered_element(123, {123,
                                    "00",
                                    "ELEMENT-NUMMER-LANG",
                                    {{"opmerking", "Graafmachine"}, {"eenheid_c", "uur"}}}));
        ASSERT_TRUE(w.calculation_line("220010", "ELEMENT-NUMMER-LANG", 4, 123));
    }
    auto& doc = session_.open(path("werk.bst"), "DOC", {.mode = xbase::open_mode::exclusive});
    doc.set_order("zp1");
    doc.set_filter(
        [&doc] { return text::left(doc.get("indicatief").as_string(), 6) == "220010"; });
    rsu_write_target target{};
    ASSERT_TRUE(tarnok::raw::exp_rsu(
        context(), target, {.iscopy = true, .tcfilter = "mijn filter", .tnversie = 2005}));
    const auto lines = lines_of(clipboard);
    EXPECT_EQ(lines[0], "99000003130100000000");
    EXPECT_EQ(lines[1], "00FILTER  00mijn filter");
    EXPECT_NE(lines.back().rfind("23", 0), std::string::npos); // no end record
    const auto calc = starting(lines, "23220010CC");
    // The lines dropped on the item: element number cut to its twelve columns, quantity, and
    // the set, which does not fit above 99.
    ASSERT_EQ(calc.size(), 2u);
    EXPECT_EQ(text::rtrim(text::substr(calc[0], 15, 65)), "Graafmachine");
    EXPECT_EQ(text::substr(calc[0], 80, 12), "ELEMENT-NUMM");
    EXPECT_EQ(text::substr(calc[0], 92, 4), "uur ");
    EXPECT_EQ(text::substr(calc[0], 96, 9), "      400");
    EXPECT_EQ(text::substr(calc[0], 105, 2), "**");
    EXPECT_EQ(text::substr(calc[1], 80, 12), "T200        ");
    EXPECT_EQ(text::substr(calc[1], 96, 9), "      800");
    EXPECT_EQ(text::substr(calc[1], 105, 2), " 0");
    EXPECT_EQ(starting(lines, "2322002").size(), 0u);
}

} // namespace
