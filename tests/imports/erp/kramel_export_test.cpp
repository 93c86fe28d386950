// The ERP link's estimate export on an estimate in a document window, sent to a loopback
// FTP server: the SAP and BW files byte for byte, the version of the network record, the
// choice of a later export, and nothing sent without a usable network number or after a
// refused store.
#include "article_server.h"
#include "estimate_fixture.h"

#include "document/schema_upgrade.h"
#include "ftp_server.h"
#include "imports/erp/kramel_export.h"
#include "imports/erp/kramel_import.h"

namespace {

using namespace estimate_fixture;

// The ERP system's article file: one set and region, articles of each kind under their
// display groups, each with its activity number and text (a carriage return inside a field
// stays in the element's text).
const char* const article_lines[] = {
    "A;1001;Zand;R1;Regio een;CS1;0007;Grond;Materiaal;;;;5,00;m3;;",
    "W;1002;Werkuren;R1;Regio een;CS1;9002;Werk\ruren;Uren;;;;45,50;uur;;",
    "S;1003;Kraan;R1;Regio een;CS1;1200;Materieel;Diensten;;;;10;st;;",
    "A;2002;Staart;R1;Regio een;CS1;1200;Materieel;Materiaal;;;;1;st;;",
    "W;4099;Leeg;R1;Regio een;CS1;;;Uren;;;;0;;;",
};

class kramel_export : public estimate_window
{
public:
    void SetUp() override
    {
        estimate_window::SetUp();
        fs::create_directories(server.root() / "sap");
        fs::create_directories(server.root() / "bw");
        s.host = server.address();
        s.require_tls = false; // the stand-in server has no TLS
        s.user = "tavrik";
        s.password = "export wachtwoord";
        s.sap_folder = "sap/";
        s.bw_folder = "bw/";
        s.temp_folder = temp;
        s.memo = [this](const std::string& log) { memos.push_back(log); };
        s.choose = [this](int stored) {
            offered.push_back(stored);
            return choice;
        };
    }

    // The articles fetched by the ERP import from the customer's server: set 10 of
    // elements carrying their activity numbers, kinds and display groups.
    void imported(priced_window& w)
    {
        // The index definitions the import's hold rebuilds the tables' tags from.
        copy_shipped_tables(data, {"index"});
        open_master_tables(w);
        erp_test::put_articles(server, "artikelen",
                               {std::begin(article_lines), std::end(article_lines)});
        enter_master_data(w, [&] {
            xbase::session s;
            s.open(data / "_element.dbf", "tari").set_order("tari_n");
            s.open(data / "_koppeling.dbf", "pm").set_order("pmn");
            s.open(data / "calcsets.dbf", "calcsets").set_order("nummer");
            tarnok::data lookup(s, data);
            const tarnok::kramel_settings k = erp_test::article_settings(
                server, "tavrik", "export wachtwoord", "artikelen", temp / "tavrik");
            tarnok::imp_kramel({s, lookup, data, temp}, k, true);
        });
        s.data = lookup.get();
    }

    // Element `number` of the imported set dropped on `item` with quantity `q`.
    long dropped(typed_document& d, const std::string& item, const std::string& number, double q)
    {
        tarnok::calc::tariff_insertion drop = tariff_drop(number, item, q);
        drop.calcset = 10;
        return d.line(drop);
    }

    // A free tariff of the element tree dropped on `item`, its text, unit, quantity and
    // price typed in its cells.
    void free_line(priced_window& w, typed_document& d, const std::string& item,
                   const std::string& number, const std::string& text, const std::string& unit,
                   double q, double price)
    {
        const long line = dropped(d, item, number, q);
        ASSERT_GT(line, 0) << number;
        xbase::table& t = w.s.get(w.alias);
        t.go(line);
        retype_current_row(t, text);
        d.line_unit(line, unit);
        type_price(w, number, price);
    }

    // An estimate as a calculator makes it in an ERP installation: the activity number
    // typed at the head of each item's text, imported elements and free tariffs dropped on
    // the items.
    void fill(priced_window& w, const std::string& network)
    {
        // Opened in an ERP installation: the open's schema upgrade adds the SAP fields.
        w.settings.issap = true;
        tarnok::document::testbestek1(w.s, w, w.settings);
        w.engine = true; // an opened window prices through its engine
        imported(w);
        typed_document d(w);
        // The network number as the properties dialog's OK stores it in that mode.
        d.work("Weg", "2026-17", network);
        d.heading("1000", "KOP1 Grondwerk");
        d.own_item("100010", "0007 Ontgraven");
        dropped(d, "100010", "B    1001", 2);
        d.own_item("100020", "9002 Werkuren");
        dropped(d, "100020", "C    1002", 12.5);
        free_line(w, d, "100020", "A    99", "Vrije regel", "m 3", 3, 3.4);
        d.own_item("100030", "1200 Kraanwerk");
        dropped(d, "100030", "A    1003", 2);
        free_line(w, d, "100030", "SN   99", "Dienst", "st", 1, 10);
        d.own_item("900001", "Algemene;kosten", "post");
        d.amount("900001", 123.456);
        // Priced after the tail item in the document, listed before it in the BW file.
        d.own_item("950010", "1200 Stelpost");
        dropped(d, "950010", "A    1003", 3);
        d.own_item("970010", "1200 Stelpost");
        dropped(d, "970010", "B    2002", 1);
        w.s.select(w.alias);
    }

    // One export done before, which left version 1 in the network record; the server and
    // the record of what was asked emptied after it.
    void exported_once(priced_window& w)
    {
        prompts.answer(ui::button::ok);
        tarnok::exp_kramel(w, s);
        ASSERT_EQ(stored_version(w), 1);
        for (const char* folder : {"sap", "bw"}) {
            fs::remove_all(server.root() / folder);
            fs::create_directories(server.root() / folder);
        }
        prompts.questions.clear();
        w.changed = false;
    }

    double stored_version(priced_window& w)
    {
        xbase::table& t = w.s.get(w.alias);
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted() && text::rtrim(t.get("bestekdeel").as_string()) == "03" &&
                text::rtrim(t.get("indicatief").as_string()) == "000026")
                return t.get("hoeveelhd").as_number();
        }
        return -1;
    }

    std::vector<std::string> sent() const
    {
        std::vector<std::string> out;
        for (const char* folder : {"sap", "bw"})
            for (const auto& e : fs::directory_iterator(server.root() / folder))
                out.push_back(std::string(folder) + "/" + e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    net_test::ftp_server server{"tavrik", "export wachtwoord"};
    tarnok::kramel_export_settings s;
    std::vector<std::string> memos;
    std::vector<int> offered;
    int choice = 0;
};

// In the document's order: by tariff number within the item. The item text is its head
// row's, the description its text row's; the activity is the item's, its text the
// imported one's without the carriage return; units lose their blanks.
const std::string sap_text =
    "Netwerk 4711\r\n"
    "\r\n"
    "A;100010;0007 Ontgraven;0007 Ontgraven;1001;0007;Grond;2.00;m3;;;10.00;\r\n"
    "VA;100020;9002 Werkuren;9002 Werkuren;;9002;Werkuren;3.00;m3;Vrije regel;3.40;10.20;\r\n"
    "W;100020;9002 Werkuren;9002 Werkuren;1002;9002;Werkuren;12.50;uur;;;568.75;\r\n"
    "S;100030;1200 Kraanwerk;1200 Kraanwerk;1003;1200;Materieel;2.00;st;;;20.00;\r\n"
    "S;950010;1200 Stelpost;1200 Stelpost;1003;1200;Materieel;3.00;st;;;30.00;\r\n"
    "A;970010;1200 Stelpost;1200 Stelpost;2002;1200;Materieel;1.00;st;;;1.00;\r\n"
    "\r\n"
    "end\r\n";

// Activity 7 is WBS 001, 9002 is 002, 1200 takes the heading's first word (none above
// 950010). The tail items come after every calculation line.
std::string bw_text(const std::string& version)
{
    const std::string p = "4711;" + version + ";";
    return "Netwerk;Versie;Vorad_ID;WBS;Activiteit;Artikel_Werkplek_Service;Code_1;Code_2;"
           "Korte_oms;Hoeveelheidseenheid;Hoeveelheid;Ehprijs;Bedrag\r\n" +
           p + "100010;001;0007;A;B;1001;Zand;m3;2,00;5,00;10,00;\r\n" + p +
           "100020;002;9002;A;A;A 99;Vrije regel;m3;3,00;3,40;10,20;\r\n" + p +
           "100020;002;9002;W;C;1002;Werkuren;uur;12,50;45,50;568,75;\r\n" + p +
           "100030;KOP1;1200;S;A;1003;Kraan;st;2,00;10,00;20,00;\r\n" + p +
           "100030;KOP1;1200;S;SN;S 99;Dienst;st;1,00;10,00;10,00;\r\n" + p +
           "950010;;1200;S;A;1003;Kraan;st;3,00;10,00;30,00;\r\n" + p +
           "900001;002;;T;;;Algemene kosten;EUR;0.00;0.00;123,46;\r\n";
}

TEST_F(kramel_export, a_first_export_sends_both_files_and_keeps_version_1)
{
    auto w = window();
    opened(w);
    fill(w, "4711");
    prompts.answer(ui::button::ok);
    tarnok::exp_kramel(w, s);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "De exportbestanden zijn aangemaakt en verzonden.");
    EXPECT_TRUE(memos.empty()) << memos[0];
    EXPECT_TRUE(offered.empty()) << "no choice at version 0";
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"bw/4711_01.csv", "sap/vocaoperationeel4711.txt"}));
    EXPECT_EQ(bytes_of(server.root() / "sap/vocaoperationeel4711.txt"), sap_text);
    EXPECT_EQ(bytes_of(server.root() / "bw/4711_01.csv"), bw_text("01"));
    EXPECT_EQ(stored_version(w), 1);
    EXPECT_TRUE(w.changed) << "the raised version is to be saved";
    EXPECT_FALSE(fs::exists(temp / "4711_01.csv")) << "the files leave the temp folder";
    w.changed = false;

    // A later export offers the choice at the stored version; only SAP keeps it.
    fs::remove_all(server.root() / "sap");
    fs::create_directories(server.root() / "sap");
    choice = 2;
    prompts.answer(ui::button::ok);
    tarnok::exp_kramel(w, s);
    EXPECT_EQ(offered, std::vector<int>{1});
    EXPECT_EQ(prompts.questions.back().text, "Het SAP-exportbestand is aangemaakt en verzonden.");
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"bw/4711_01.csv", "sap/vocaoperationeel4711.txt"}));
    EXPECT_EQ(stored_version(w), 1);
    EXPECT_FALSE(w.changed);

    choice = 0;
    const std::size_t asked = prompts.questions.size();
    tarnok::exp_kramel(w, s);
    EXPECT_EQ(prompts.questions.size(), asked) << "a cancelled choice sends nothing";
    EXPECT_FALSE(w.changed);

    choice = 1;
    prompts.answer(ui::button::ok);
    tarnok::exp_kramel(w, s);
    EXPECT_EQ(bytes_of(server.root() / "bw/4711_02.csv"), bw_text("02"));
    EXPECT_EQ(stored_version(w), 2);
    EXPECT_TRUE(w.changed);
}

TEST_F(kramel_export, no_usable_network_number_sends_nothing)
{
    for (const std::string network : {"", "../x"}) {
        SCOPED_TRACE(network);
        auto w = window();
        opened(w);
        fill(w, network);
        memos.clear();
        const double version = stored_version(w); // -1: no network record at all
        tarnok::exp_kramel(w, s);
        ASSERT_EQ(memos.size(), 1u);
        EXPECT_EQ(memos[0].rfind(network.empty() ? "Er is geen netwerknummer ingevuld. Voer deze "
                                                   "in bij \"Eigenschappen\" van de calculatie."
                                                 : tarnok::kramel_bad_network,
                                 0),
                  0u)
            << memos[0];
        EXPECT_TRUE(prompts.questions.empty());
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(stored_version(w), version);
    }
}

TEST_F(kramel_export, a_refused_bw_store_sends_no_sap_file_and_keeps_the_version)
{
    auto w = window();
    opened(w);
    fill(w, "4711");
    exported_once(w);
    fs::remove_all(server.root() / "bw");
    choice = 3;
    prompts.answer(ui::button::ok);
    tarnok::exp_kramel(w, s);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Het versturen van de bestanden is mislukt.");
    EXPECT_TRUE(fs::is_empty(server.root() / "sap"));
    EXPECT_EQ(stored_version(w), 1);
    EXPECT_FALSE(w.changed);
}

// A file that cannot be written in the temp folder (a folder stands in its place) stops the
// export before anything is sent or the version raised.
TEST_F(kramel_export, a_file_that_cannot_be_written_stops_the_export)
{
    for (const char* blocked : {"vocaoperationeel4711.txt", "4711_02.csv"}) {
        SCOPED_TRACE(blocked);
        auto w = window();
        opened(w);
        fill(w, "4711");
        exported_once(w);
        fs::create_directories(temp / blocked / "in de weg");
        choice = 3;
        prompts.answer(ui::button::ok);
        tarnok::exp_kramel(w, s);
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text, "Het bestand " + (temp / blocked).string() +
                                                 " kan niet worden geschreven. Er is niets "
                                                 "verstuurd.");
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(stored_version(w), 1);
        EXPECT_FALSE(w.changed);
        fs::remove_all(temp / blocked);
        prompts.questions.clear();
    }
}

TEST_F(kramel_export, findings_are_logged_and_a_first_export_asks)
{
    auto w = window();
    opened(w);
    fill(w, "4711");
    // An item without an activity number at the head of its text, and a work article of
    // the import without unit or price dropped on it without a quantity.
    typed_document d(w);
    d.own_item("100040", "Leeg");
    dropped(d, "100040", "C    4099", 0);
    w.s.select(w.alias);
    prompts.answer(ui::button::no);
    tarnok::exp_kramel(w, s);
    ASSERT_EQ(memos.size(), 1u);
    const std::string head = "Bestekspost 100040 Tarief 4099";
    EXPECT_EQ(memos[0], head + " heeft geen activiteitsnummer.\n" + head +
                            " heeft geen eenheid.\n" + head + " heeft geen hoeveelheid.\n" + head +
                            " heeft geen prijs.\n" + head +
                            " heeft geen S(ervice) of A(rtikel) voor het werkpakketnummer "
                            "staan.\n");
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Moet het exportbestand verstuurd worden?");
    EXPECT_TRUE(sent().empty());
}

} // namespace
