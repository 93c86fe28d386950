// The roads that reach the RAW text procedures: save-as with an extension holding "SU"
// (arguments from the window's locals) and opening an RSU, NSU or ZSU file.

#include "../started_document.h"
#include "fixture.h"
#include "raw_text_record.h"

#include "../grid/exchange_document.h"
#include "../opened_document.h"
#include "../quiet_content_window.h"

#include "rawexchange/document_rows.h"

#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/typed_cells.h"
#include "masterdata/data.h"

#include "platform/text/cp1252.h"

namespace {

using namespace rawexchange_test;

class test_host : public tarnok::fixed_document_host
{
public:
    test_host() { original = "/tmp/werk.bst"; }
};

class test_window : public tarnok::raw::exchange_window
{
public:
    test_window(xbase::session& s, std::string alias, const fs::path& data,
                std::string licence = "****")
        : settings_{.crowlicentienr = std::move(licence), .data_folder = data},
          locals_(s, host_, settings_)
    {
        host_.alias = alias;
        s.select(alias);
        locals_.Init();
    }
    std::string alias() const override { return host_.alias; }
    tarnok::locals& locals() override { return locals_; }
    std::string name() const override { return host_.alias; }
    tarnok::raw::registration registration_values() const override { return reg; }
    void set_registration_values(const tarnok::raw::registration& r) override { reg = r; }
    tarnok::raw::registration reg;

private:
    test_host host_;
    tarnok::document_settings settings_;
    tarnok::locals locals_;
};

class roads : public exchange_test
{
};

TEST_F(roads, SaveAsPassesWhatTheDocumentsLocalsHold)
{
    // An agreement with open items, as only the client's exchange file brings one: its kind,
    // open items and year are what the window's locals read of the type record.
    QTemporaryDir read;
    const fs::path document = read_exchange_document(read, open_agreement_2010_file(), "rsx");
    started_document::opened_from(document, SAMPLE_DATA_DIR, "aangeleverd.rsx");
    {
        // An item inserted from the catalogue, its settlement code "O" chosen in its cell
        // (offered in an open agreement) and its quantity typed.
        opened_document opened(document, data_);
        xbase::session& s = opened.s;
        s.open(data_ / "cat2010.dbf", "cat");
        xbase::table& t = s.select(opened.host.alias);
        quiet_content_window shown;
        tarnok::bestek_content content(s, opened.host, *opened.l, shown);
        ASSERT_TRUE(content.insertbestekspost("220050", "711010", {}));
        ASSERT_TRUE(tarnok::document::seek_row(t, "2322005000"));
        while (!t.eof() && t.get("regelnr").as_number() < 1)
            t.skip();
        const auto offered = tarnok::document::settlement_choices(t, *opened.l);
        ASSERT_EQ(offered, std::vector<std::string>{"O"});
        tarnok::document::store_settlement_code(t, offered.front());
        tarnok::data master(s, data_);
        tarnok::calc engine(s, opened.host.alias, *opened.l, master, tarnok::calc_settings{});
        ASSERT_EQ(tarnok::document::quantity_refusal(*opened.l, 10), "");
        tarnok::document::store_row_quantity(t, engine, t.get("hoeveelhd").as_number(), 10);
        s.close_all();
    }
    auto& doc = session_.open(document, "DOC", {.mode = xbase::open_mode::exclusive});
    doc.set_order("zp1");
    // The registration the window holds after opening an RSU file that carries one.
    ASSERT_TRUE(tarnok::raw::exp_rsu(context(),
                                     {.path = path("geregistreerd.rsu"), .pcextensie = "rsu"},
                                     {.tnversie = 2010, .reg = {"7", "AB", "sleutel"}}));
    session_.select("DOC");
    // The licence number of the program's settings, which a document without its own takes;
    // its currency is the one the exchange file brings.
    test_window window(session_, "DOC", data_, "33");
    {
        const auto opened =
            tarnok::raw::open_rsu(context(), path("geregistreerd.rsu"), path("_REG"),
                                  tarnok::raw::rsu_layout::rich_text);
        ASSERT_TRUE(opened.result);
        window.set_registration_values(opened.reg);
        session_.close("_REG");
        session_.select("DOC");
    }
    doc.set_order("zp1");
    const auto written = tarnok::raw::save_as_rsu(context(), window, path("werk.rsu"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->filename(), "werk0.rsu"); // the stem made to end in "0"
    const std::string text = text::from_cp1252(bytes_of(*written));
    EXPECT_EQ(text::substr(text, 76, 4), "0033");
    EXPECT_EQ(text::substr(text, 80, 3), "EUR");
    EXPECT_NE(text.find("0010020007AB   sleutel"), std::string::npos);
    // An open agreement writes the quantities with code "O", whose digit (3) its first head
    // row carries.
    EXPECT_NE(text.find("m3       1000"), std::string::npos);
    const auto head = text.find("23220050000000");
    ASSERT_NE(head, std::string::npos);
    const std::string first = text.substr(head, text.find('\n', head) - head);
    EXPECT_NE(first.find(std::string(13, ' ') + "3 D"), std::string::npos) << first;
    EXPECT_EQ(text::lower(session_.get("DOC").order()), "zp1");
}

TEST_F(roads, OpeningAnRsuFileReadsItIntoAWorkingCopyOfTheTemplate)
{
    // Another party's bestek of the 2005 catalogue with a registration and one item, whose
    // line 1 repeats the text and carries the unit and quantity.
    write_bytes(path("in.rsu"),
                raw_text_file(
                    {bestek_2005_header(),
                     raw_text_record({{1, "001002"}, {7, "0007"}, {11, "AB   "}, {16, "sleutel"}}),
                     raw_text_record({{1, "23"},
                                      {3, "22001000"},
                                      {11, "00"},
                                      {13, "0"},
                                      {14, "0"},
                                      {15, "Ontgraven van proefgrond"},
                                      {65, "1"},
                                      {66, "711010"},
                                      {72, "00"},
                                      {78, "        0"},
                                      {87, "0"}, // settlement code V
                                      {89, "D"},
                                      {90, "200507"}}),
                     raw_text_record({{1, "23"},
                                      {3, "22001000"},
                                      {11, "01"},
                                      {13, "0"},
                                      {14, "0"},
                                      {15, "Ontgraven van proefgrond"},
                                      {65, "1"},
                                      {66, "711010"},
                                      {72, "00"},
                                      {74, "m3"},
                                      {78, "    12550"},
                                      {90, "200507"}}),
                     "500000000000B"}));
    // A user copy of the template goes first.
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        fs::copy_file(data_ / (std::string("dbstk") + ext), data_ / (std::string("_dbstk") + ext));
    const auto result = tarnok::raw::open_rsu(context(), path("in.rsu"), path("_WERK1234"),
                                              tarnok::raw::rsu_layout::rich_text);
    ASSERT_TRUE(result.result);
    EXPECT_EQ(result.reg, (tarnok::raw::registration{"0007", "AB   ", text::padr("sleutel", 32)}));
    auto& t = session_.get("_WERK1234");
    EXPECT_EQ(t.path().filename(), "_WERK1234.bst");
    const auto rows = tarnok::raw::read_rows(t, [](const tarnok::raw::doc_row& r) {
        return r.bestekdeel == "23" && text::rtrim(r.indicatief) == "22001000";
    });
    ASSERT_EQ(rows.size(), 2u);
    // The reader's printed lines are joined into the rich text the window draws.
    EXPECT_NE(rows[1].tekstrtf.find("Ontgraven van proefgrond"), std::string::npos)
        << rows[1].tekstrtf;
    // The window's locals read the document the reader made.
    test_window window(session_, "_WERK1234", data_);
    EXPECT_EQ(window.locals().s_versie, 2005);
}

} // namespace
