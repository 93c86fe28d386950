// The ERP link's estimate export on an estimate in a document window, sent to a loopback
// FTP server: the SAP and BW files byte for byte, the version of the network record, the
// choice of a later export, and nothing sent without a usable network number or after a
// refused store.
#include "estimate_fixture.h"

#include "document/master_data.h"
#include "document/schema_upgrade.h"
#include "ftp_server.h"
#include "imports/erp/kramel_export.h"
#include "platform/text/cp1252.h"

#include <set>

namespace {

using namespace estimate_fixture;

// The master data that finds the listed tariff numbers.
class listed_master : public tarnok::neutral_master_data
{
public:
    bool zoekelement(tarnok::calcset_argument, std::string_view, std::string_view number,
                     std::optional<bool>) override
    {
        return numbers.contains(text::rtrim(number));
    }
    std::set<std::string> numbers{"A    1001", "A    2002"};
};

struct sap_row
{
    row r{};
    std::string sapactiv{}, saptekst{}, sapqual{}, sapdisp{};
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
        s.data = &master;
        s.memo = [this](const std::string& log) { memos.push_back(log); };
        s.choose = [this](int stored) {
            offered.push_back(stored);
            return choice;
        };
    }

    void fill(priced_window& w, const std::string& network)
    {
        // Opened in an ERP installation: the open's schema upgrade adds the SAP fields.
        w.settings.issap = true;
        tarnok::document::testbestek1(w.s, w, w.settings);
        // The network number as the properties dialog's OK stores it in that mode.
        typed_document(w).work("Weg", "2026-17", network);
        xbase::table& t = w.s.get(w.alias);
        const std::vector<sap_row> rows = {
            {{.indicatief = "1000  00", .tekst = "KOP1 Grondwerk"}},
            {{.indicatief = "10001000", .tekst = "Ontgraven"}},
            {{.indicatief = "10001000", .regelnr = 1, .tekst = "van de sleuf"}},
            {{.indicatief = "100010CC",
              .regelnr = 1,
              .eenheid = "m3",
              .hoofdcode = "TVRIJ",
              .tekst = "Vrije regel",
              .hoeveelhd = 12.5,
              .prijs = 3.4},
             "9002",
             "Werk\r\nuren",
             "",
             "Uren"},
            {{.indicatief = "100010CC",
              .regelnr = 2,
              .eenheid = "m 3",
              .hoofdcode = "A    1001",
              .tekst = "Zand",
              .hoeveelhd = 2,
              .prijs = 5},
             "0007",
             "Grond",
             "A",
             "Materiaal"},
            {{.indicatief = "100010CC",
              .regelnr = 3,
              .eenheid = "st",
              .hoofdcode = "SN   99",
              .tekst = "Dienst",
              .hoeveelhd = 1,
              .prijs = 10},
             "1200",
             "",
             "S",
             "diensten"},
            {{.indicatief = "90000100",
              .eenheid = "post",
              .tekst = "Algemene;kosten",
              .calcbedrag = 123.456}},
            {{.indicatief = "97001000", .tekst = "Stelpost"}},
            {{.indicatief = "970010CC",
              .regelnr = 1,
              .eenheid = "st",
              .hoofdcode = "A    2002",
              .tekst = "Staart",
              .hoeveelhd = 1,
              .prijs = 1},
             "1200",
             "",
             "A",
             "materiaal"},
        };
        for (const sap_row& r : rows) {
            add(t, r.r);
            t.set("sapactiv", xbase::value(r.sapactiv));
            t.set("saptekst", xbase::value(r.saptekst));
            t.set("sapqual", xbase::value(r.sapqual));
            t.set("sapdisp", xbase::value(r.sapdisp));
        }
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
    listed_master master;
    tarnok::kramel_export_settings s;
    std::vector<std::string> memos;
    std::vector<int> offered;
    int choice = 0;
};

// In the document's order: by tariff number within the item.
const std::string sap_text = "Netwerk 4711\r\n"
                             "\r\n"
                             "A;100010;Ontgraven;van de sleuf;1001;0007;Grond;2.00;m3;;;10.00;\r\n"
                             "VT;100010;Ontgraven;van de sleuf;;9002;Werkuren;12.50;m3;Vrije "
                             "regel;3.40;42.50;\r\n"
                             "A;970010;Stelpost;;2002;1200;;1.00;st;;;1.00;\r\n"
                             "\r\n"
                             "end\r\n";

std::string bw_text(const std::string& version)
{
    const std::string p = "4711;" + version + ";";
    return "Netwerk;Versie;Vorad_ID;WBS;Activiteit;Artikel_Werkplek_Service;Code_1;Code_2;"
           "Korte_oms;Hoeveelheidseenheid;Hoeveelheid;Ehprijs;Bedrag\r\n" +
           p + "100010;001;0007;A;A;1001;Zand;m3;2,00;5,00;10,00;\r\n" + p +
           "100010;KOP1;1200;S;SN;S 99;Dienst;st;1,00;10,00;10,00;\r\n" + p +
           "100010;002;9002;W;TVRI;;Vrije regel;m3;12,50;3,40;42,50;\r\n" + p +
           "900001;002;;T;;;Algemene kosten;post;0.00;0.00;123,46;\r\n";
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
    xbase::table& t = w.s.get(w.alias);
    add(t, {.indicatief = "100010CC", .regelnr = 4, .hoofdcode = "AN   99", .tekst = "Leeg"});
    t.set("sapqual", xbase::value(std::string("W")));
    w.s.select(w.alias);
    prompts.answer(ui::button::no);
    tarnok::exp_kramel(w, s);
    ASSERT_EQ(memos.size(), 1u);
    const std::string head = "Bestekspost 100010 Tarief 99";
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
