/*
 * Runs the web import against a loopback service and checks the rows it leaves in tari, pm and
 * calcsets, the temp folder and what the user was asked. The fixture's constructor lays product
 * files in the service folder; a test adds an archive with make_archive and an account file that
 * points to it. It then queues the login and button answers in prompter_ and calls import, which
 * builds the settings and starts the importer through run_dialog. The answers have to be queued
 * before that call, since the importer asks while it runs. The outcome comes back through result_
 * and stored_.
 */
#include "dialog_run.h"

#include "../../visi/loopback_service.h"
#include "app/procedures/login_question.h"
#include "imports/publisher/elsevier_web.h"

#include <archive.h>
#include <archive_entry.h>

namespace imports_test {
namespace {

using member = std::pair<std::string, std::string>;

// An archive written by libarchive in the given format (7-Zip, ZIP).
void make_archive(const fs::path& file, int format, const std::vector<member>& members)
{
    archive* a = archive_write_new();
    archive_write_set_format(a, format);
    ASSERT_EQ(archive_write_open_filename(a, file.c_str()), ARCHIVE_OK);
    for (const auto& [name, content] : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name.c_str());
        // The size goes in before the header is written: libarchive takes no more data for an
        // entry than its header declares.
        archive_entry_set_size(e, static_cast<la_int64_t>(content.size()));
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_write_header(a, e);
        archive_write_data(a, content.data(), content.size());
        archive_entry_free(e);
    }
    // Both formats keep their index at the end of the file, so the archive is readable only after
    // this close.
    archive_write_close(a);
    archive_write_free(a);
}

// A web product file: the first table of paragraph 22.01 has the code 22.01.01, the next
// none; the first table of paragraph 22.02 none; a chapter without a code.
std::string web_product(const std::string& tariff)
{
    const auto package = [](const char* code, const char* text) {
        return std::string("<Specificatie Code=\"") + code +
               "\" DeelFactor=\"1\"><Eenheid>st</Eenheid><Omschrijving>" + text +
               "</Omschrijving><MateriaalGroep><Regel><Code>02201</Code><Hoeveelheid>2"
               "</Hoeveelheid></Regel></MateriaalGroep></Specificatie>";
    };
    // The tariff's description is pasted in as it is, so a caller must pass text that needs no XML
    // escaping and fits ISO-8859-1. The date at the end, 1 Juni 2026, is what the first test finds
    // in calcsets as 20260601.
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
           "<!DOCTYPE Product SYSTEM \"Kostraster.dtd\">\n<Product>"
           "<NormenEnPrijzenDeel><Hoofdstuk Code=\"22\"><Titel>Riolering</Titel>"
           "<Paragraaf Code=\"22.01\"><Titel>Buizen</Titel>"
           "<SubParagraaf Code=\"22.01.01\"><Titel>Beton</Titel>"
           "<Regel><Code>02201</Code><Eenheid>m</Eenheid><Omschrijving>" +
           tariff +
           "</Omschrijving><ApplPrijs>10,00</ApplPrijs></Regel>"
           "</SubParagraaf></Paragraaf></Hoofdstuk></NormenEnPrijzenDeel>"
           "<SpecificatieDeel><Hoofdstuk Code=\"\"><Titel>Zonder code</Titel>"
           "<Paragraaf Code=\"22.01\"><Titel>Leggen</Titel>"
           "<SpecificatieTabel PublicatieCode=\"22.01.01\"><Titel>Eerste</Titel>" +
           package("A", "een") +
           "</SpecificatieTabel><SpecificatieTabel PublicatieCode=\" \"><Titel>Vervolg</Titel>" +
           package("B", "twee") +
           "</SpecificatieTabel></Paragraaf><Paragraaf Code=\"22.02\"><Titel>Putten</Titel>"
           "<SpecificatieTabel><Titel>Zonder</Titel>" +
           package("C", "drie") +
           "</SpecificatieTabel></Paragraaf></Hoofdstuk></SpecificatieDeel>"
           "<PeilDatum><Dag>1</Dag><Maand>Juni</Maand><Jaar>2026</Jaar></PeilDatum></Product>";
}

// In the rows compared below nivo 00 holds tariffs and 01 packages; kop is 1 for a heading and 0
// for a tariff or package itself.
const std::vector<std::string> number_fields = {"nivo", "nummer", "kop", "opmerking"};

// Every file under `folder` with its bytes, and every folder, as "name" or "name=bytes".
std::vector<std::string> listing(const fs::path& folder)
{
    std::vector<std::string> out;
    // The iterator throws on a folder that does not exist, so a test has to create the folder
    // before it takes a listing.
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        std::string entry = e.path().lexically_relative(folder).string();
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            entry += "=" + std::string(std::istreambuf_iterator<char>(in), {});
        }
        out.push_back(entry);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Some settings handed to the importer are callbacks into this object, so it has to outlive the
// dialog that import runs.
class elsevier_web : public dialog_fixture
{
protected:
    elsevier_web()
    {
        fs::create_directories(service_);
        std::ofstream(service_ / "GWW01_Product.xml") << web_product("Buis");
        std::ofstream(service_ / "GWW04_Product.xml") << web_product("Tweede buis");
        std::ofstream(service_ / "rommel.7z") << "geen archief";
    }
    // The account's answer of the service: its archive and products.
    void account(const std::string& name, const std::string& url,
                 const std::vector<member>& products)
    {
        std::ofstream f(service_ / (name + ".xml"));
        f << "<productinfo error=\"\" url=\"" << url << "\">";
        for (const auto& [code, error] : products)
            f << "<product code=\"" << code << "\" error=\"" << error << "\"/>";
        f << "</productinfo>";
    }
    void import(double set, const std::string& wsdl = "/wsdl")
    {
        tarnok::elsevierweb_settings w;
        w.webservice = server_.url(wsdl);
        w.name = "jan";
        w.log_in = [](const std::string& n, const std::string& p, const std::string& caption) {
            return tarnok::frmdrawinloggen(n, p, caption, "");
        };
        w.store_account = [this](const std::string& n, const std::string& p) {
            stored_ = n + "|" + p;
        };
        // Read through this at the time of the call, so options_ has to be set before import, as
        // the proxy test does.
        w.request_options = [this] { return options_; };
        w.temp_folder = temp_;
        // The command imp_elsevierweb is bound to a lambda that keeps a copy of the settings and
        // puts the importer's answer in result_. If the dialog never ran the command, result_
        // would keep the value from before.
        run_dialog("ElsevierI", set, {{"imp_elsevierweb", [this, w](double s) {
                                           result_ = tarnok::imp_elsevierweb(env_, w, s);
                                       }}});
    }
    std::string archive_url(const std::string& name) const
    {
        return "http://127.0.0.1:PORT/archief/" + name;
    }

    // service_ must stay above server_: members are built in the order of their declaration, and
    // the server takes its folder from it.
    const fs::path service_ = root_ / "dienst";
    visi_test::loopback_service server_{"library_server.py", "map.txt", service_.string()};
    net::options options_;
    std::string stored_;
    bool result_ = false;
};

TEST_F(elsevier_web, the_products_of_the_account_fill_the_set_and_the_dots_go_on_yes)
{
    // The member ../buiten.txt points out of the folder it is unpacked in, so the checks at the
    // end look for it in both temp_ and root_.
    make_archive(service_ / "jan.7z", ARCHIVE_FORMAT_7ZIP,
                 {{"GWW01_Product.xml", web_product("Buis")},
                  {"GWW04_Product.xml", web_product("Tweede buis")},
                  {"lees.txt", "blijft"},
                  {"../buiten.txt", "nooit"}});
    // In list order: one with an error, one whose file is missing, a code that is no
    // name, then the second file, whose tariff 22.01.01 02201 is there already.
    account(
        "jan", archive_url("jan.7z"),
        {{"GWW01", ""}, {"GWW02", "Verlopen"}, {"GWW03", ""}, {"../GWW01", ""}, {"GWW04", ""}});
    // Files of the same names another program keeps in the temp folder.
    fs::create_directories(temp_ / "Reed");
    std::ofstream(temp_ / "Reed" / "oud.txt") << "van een ander";
    std::ofstream(temp_ / "Reed.rar") << "ook van een ander";
    const auto temp = listing(temp_);
    const auto other_set = raw_rows("tari", 1);
    // The trailing blanks test the trimming: stored_ must read jan|geheim, and the account file is
    // jan.xml without a blank.
    prompter_.answer_login(ui::login_answer{"jan  ", "geheim "});
    prompter_.answer(ui::button::yes);
    import(0);

    EXPECT_TRUE(result_);
    EXPECT_EQ(stored_, "jan|geheim");
    EXPECT_EQ(prompter_.login_requests.at(0).caption, "Bouwdata Online inloggen");
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].title, "Bouwdata Online");
    EXPECT_EQ(prompter_.questions[0].code, 292);
    EXPECT_NE(prompter_.questions[0].text.find("(22.01.01 02201 wordt dan 220101 02201)?"),
              std::string::npos);
    // Buis, not Tweede buis: a number that the first file brought in is not overwritten by the
    // second. Package B, whose table has a blank code, goes on under 220101 of the table before
    // it; package C has no table code before it in its paragraph and takes the paragraph's 2202.
    EXPECT_EQ(rows("tari", 0, number_fields),
              (std::vector<std::string>{
                  "nivo=00|nummer=22|kop=1|opmerking=Riolering|",
                  "nivo=00|nummer=2201|kop=1|opmerking=Buizen|",
                  "nivo=00|nummer=220101|kop=1|opmerking=Beton|",
                  "nivo=00|nummer=220101 02201|kop=0|opmerking=Buis|",
                  // No heading for the chapter without a code or the tables without one.
                  "nivo=01|nummer=2201|kop=1|opmerking=Leggen|",
                  "nivo=01|nummer=220101|kop=1|opmerking=Eerste|",
                  "nivo=01|nummer=220101 0001 A|kop=0|opmerking=een|",
                  "nivo=01|nummer=220101 0001 B|kop=0|opmerking=twee|",
                  "nivo=01|nummer=2202|kop=1|opmerking=Putten|",
                  "nivo=01|nummer=2202 0001 C|kop=0|opmerking=drie|",
              }));
    const std::vector<std::string> links = rows("pm", 0, {"wpakket", "tarief"});
    // Two files with three packages of one line each give six links, although each package stands
    // once in tari.
    ASSERT_EQ(links.size(), 6u);
    EXPECT_EQ(links[0], "wpakket=220101 0001 A|tarief=220101 02201|");
    EXPECT_EQ(links[5], "wpakket=2202 0001 C|tarief=220101 02201|");
    EXPECT_EQ(rows("calcsets", 0, {"datum"}), (std::vector<std::string>{"datum=20260601|"}));
    EXPECT_EQ(raw_rows("tari", 1), other_set);
    // The download's own folder is gone, the files of the same names untouched; nothing
    // outside the work folder.
    EXPECT_EQ(listing(temp_), temp);
    EXPECT_FALSE(fs::exists(temp_ / "buiten.txt"));
    EXPECT_FALSE(fs::exists(root_ / "buiten.txt"));
    EXPECT_EQ(server_.log().find("geheim"), std::string::npos) << server_.log();
    for (const char* status :
         {"Aanmelden bij Bouwdata Online", "Ophalen Bouwdata Online-productinformatie",
          "Bouwdata Online-bestand ophalen", "Bouwdata Online-bestand uitpakken",
          "Bouwdata Online-bestand verwerken"})
        EXPECT_NE(std::find(prompter_.statuses.begin(), prompter_.statuses.end(), status),
                  prompter_.statuses.end())
            << status;
    EXPECT_NE(std::find(prompter_.progress_events.begin(), prompter_.progress_events.end(),
                        "open 100 Bouwdata Online-bestand ophalen"),
              prompter_.progress_events.end());
    // The notice names the last file of the list, which shows that the products passed over in
    // between did not end the loop.
    EXPECT_NE(std::find(prompter_.notices.begin(), prompter_.notices.end(),
                        "Bouwdata Online inlezen - GWW04_Product.xml - Tarieven"),
              prompter_.notices.end());
}

TEST_F(elsevier_web, an_account_without_products_empties_the_set_and_keeps_its_date)
{
    make_archive(service_ / "leeg.zip", ARCHIVE_FORMAT_ZIP, {{"lees.txt", "niets"}});
    account("leeg", archive_url("leeg.zip"), {});
    const auto date = rows("calcsets", 0, {"datum"});
    // The set must hold rows at the start, or finding it empty later would prove nothing.
    ASSERT_FALSE(rows("tari", 0, {"nummer"}).empty());
    prompter_.answer_login(ui::login_answer{"leeg", "geheim"});
    prompter_.answer(ui::button::no); // the dots question all the same
    import(0);
    EXPECT_TRUE(result_);
    EXPECT_EQ(prompter_.questions.size(), 1u);
    EXPECT_TRUE(rows("tari", 0, {"nummer"}).empty());
    EXPECT_TRUE(rows("pm", 0, {"wpakket"}).empty());
    EXPECT_EQ(rows("calcsets", 0, {"datum"}), date);
}

TEST_F(elsevier_web, through_a_proxy_with_its_credentials_and_the_dots_kept_on_no)
{
    // The file name is in lower case while the product code is GWW01, so the match has to ignore
    // case.
    make_archive(service_ / "jan.zip", ARCHIVE_FORMAT_ZIP,
                 {{"gww01_product.xml", web_product("Buis")}});
    account("jan", archive_url("jan.zip"), {{"GWW01", ""}});
    const std::string port = server_.url("").substr(std::string("http://").size());
    options_.via = net::proxy{port, "piet", "pw"};
    prompter_.answer_login(ui::login_answer{"jan", "geheim"});
    prompter_.answer(ui::button::no);
    import(0);
    EXPECT_TRUE(result_);
    EXPECT_NE(server_.log().find("GET /archief/jan.zip Basic cGlldDpwdw=="), std::string::npos)
        << server_.log();
    const auto numbers = rows("tari", 0, {"nummer"});
    // After no the number keeps the dots of its table, 22.01.01. This is package B again, whose
    // own table has no code.
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), "nummer=22.01.01 0001 B|"), numbers.end());
}

TEST_F(elsevier_web, every_failure_before_the_set_leaves_it_as_it_was)
{
    make_archive(service_ / "jan.7z", ARCHIVE_FORMAT_7ZIP,
                 {{"GWW01_Product.xml", web_product("Buis")}});
    // jan is complete, so its cases fail on the login or the service description alone. kwijt
    // names an archive that is not in the service folder, ftp a URL that is not HTTP, and rommel
    // the file that is no archive.
    account("jan", archive_url("jan.7z"), {{"GWW01", ""}});
    account("kwijt", archive_url("geen.7z"), {{"GWW01", ""}});
    account("ftp", "ftp://127.0.0.1:PORT/jan.7z", {{"GWW01", ""}});
    account("rommel", archive_url("rommel.7z"), {{"GWW01", ""}});
    const std::string fetch = "Het Bouwdata Online-bestand kan niet opgehaald worden.";
    const struct
    {
        // Empty optional and empty fields differ: the first ends without a message, the second is
        // told that nothing was entered.
        std::optional<ui::login_answer> login;
        const char* wsdl;
        std::string message; // empty: none at all
    } cases[] = {
        {std::nullopt, "/wsdl", ""},
        {ui::login_answer{"", ""}, "/wsdl", "Inloggegevens zijn niet ingevoerd."},
        {ui::login_answer{"jan", "geheim"}, "/wsdl-mand", "Tarnoknet kan niet geïnitialiseerd worden."},
        {ui::login_answer{"jan", "geheim"}, "/wsdl-geen", "Tarnoknet kan niet geïnitialiseerd worden."},
        {ui::login_answer{"jan", "fout"}, "/wsdl", "Onbekende gebruiker of wachtwoord."},
        {ui::login_answer{"kwijt", "geheim"}, "/wsdl", fetch},
        {ui::login_answer{"ftp", "geheim"}, "/wsdl", fetch},
        {ui::login_answer{"rommel", "geheim"}, "/wsdl",
         "Het Bouwdata Online-bestand kan niet uitgepakt worden."},
    };
    const auto before = table_files();
    const auto sets = bytes_of(data_ / "calcsets.dbf");
    fs::create_directories(temp_);
    const auto temp = listing(temp_);
    for (const auto& c : cases) {
        // The prompter collects questions across runs; without this the count of one below would
        // fail from the second message on.
        prompter_.questions.clear();
        prompter_.answer_login(c.login);
        if (!c.message.empty()) prompter_.answer(ui::button::ok);
        // Set to true so that false can only come from the importer; a command that never ran
        // would leave true.
        result_ = true;
        import(0, c.wsdl);
        EXPECT_FALSE(result_) << c.message;
        if (c.message.empty()) {
            EXPECT_TRUE(prompter_.questions.empty());
        } else {
            ASSERT_EQ(prompter_.questions.size(), 1u) << c.message;
            EXPECT_EQ(prompter_.questions[0].text, c.message);
            EXPECT_EQ(prompter_.questions[0].title, "Bouwdata Online");
            EXPECT_EQ(prompter_.questions[0].code, 48);
        }
        EXPECT_EQ(table_files(), before) << c.message;
        EXPECT_EQ(bytes_of(data_ / "calcsets.dbf"), sets) << c.message;
        EXPECT_EQ(listing(temp_), temp) << c.message;
    }
}

} // namespace
} // namespace imports_test
