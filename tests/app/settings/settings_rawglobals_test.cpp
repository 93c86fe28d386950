/*
 * Tests how rawglobals fills its fields at construction and again at init from three sources:
 * settings in the store, INI values, and questions to the user. The fixture keeps the store real
 * but replaces the INI file by the map ini_ and the file dialog by the queue answers_. A test
 * prepares these, calls make(), and compares fields. Several tests then change a source and call
 * init on the same object, so values left from the first run would show.
 */
#include "../../settings_store/settings_fixture.h"
#include "app/settings/rawglobals.h"

#include "platform/crypto/protect.h"
#include "platform/ui/scripted_prompter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;
using tarnok::rawglobals;
using xbase::value;

const std::string user = "ABCjan";

class rawglobals_test : public settings_test::temp_folder_test
{
protected:
    void SetUp() override
    {
        temp_folder_test::SetUp();
        tarnok::default_store_options o;
        o.start_folder = root_;
        store_ = std::make_unique<tarnok::default_store>(session_, o);
        // The data folder gets its dbstk.dbf here, so that the default folder is accepted and
        // tests that are not about the question are not asked for one.
        data_ = root_ / "rawdata" / "data";
        fs::create_directories(data_);
        touch(data_ / "dbstk.dbf");
    }
    // Makes the parent folders as well. An existing file is emptied; the tests that use this need
    // the name only, not the content.
    static void touch(const fs::path& file)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "";
    }
    // Writes for the same user that make() passes on, in the group algemeen; a row for another
    // user would not show in the globals under test.
    void set(const std::string& key, const value& v) { store_->setkey(user, "algemeen", key, v); }
    // The callbacks hold this fixture, not copies of its maps. A later change to ini_ or answers_
    // is therefore seen by the next init, and the result must not outlive the fixture.
    rawglobals make()
    {
        tarnok::rawglobals_env env;
        env.store = store_.get();
        env.program_folder = root_;
        env.ini = [this](std::string_view section, std::string_view key) {
            // The map key is section/key in exactly the spelling asked for, so the entries in the
            // tests have to be in lower case. An absent entry gives an empty string.
            auto it = ini_.find(std::string(section) + "/" + std::string(key));
            return it == ini_.end() ? std::string() : it->second;
        };
        env.ask_file = [this](const tarnok::file_question& q) {
            asked_.push_back(q.title);
            fs::path a;
            // An empty queue returns an empty path, which stands for a cancelled dialog; without
            // that, a test could not end the repeated question.
            if (!answers_.empty()) {
                a = answers_.front();
                answers_.erase(answers_.begin());
            }
            return a;
        };
        return rawglobals(user, env);
    }

    xbase::session session_;
    std::unique_ptr<tarnok::default_store> store_;
    fs::path data_;
    std::map<std::string, std::string> ini_;
    std::vector<std::string> asked_;
    std::vector<fs::path> answers_;
};

TEST_F(rawglobals_test, a_first_start_gets_the_built_in_defaults)
{
    const rawglobals g = make();
    EXPECT_EQ(g.username, user);
    EXPECT_EQ(g.fcbackground, 16777215);
    EXPECT_EQ(g.fclines, 12632256);
    EXPECT_EQ(g.fcedittekst, 32768);
    EXPECT_EQ(g.fclockedtext, 128);
    EXPECT_EQ(g.fcinschrijfprijzen, 128);
    // The two names carry one colour, and the next check makes sure that it differs from the
    // colour for text that is not being edited.
    EXPECT_EQ(g.fctarievenedit, g.fcedittarieven);
    EXPECT_NE(g.fctarieven, g.fcedittarieven);
    EXPECT_EQ(g.bestekdirectory, (root_ / "rawdata" / "bestek").string());
    EXPECT_EQ(g.lastuseddirectory, g.bestekdirectory);
    EXPECT_EQ(g.datadirectory, data_.string());
    EXPECT_TRUE(g.isaltijdbewaren);
    EXPECT_FALSE(g.isautoopslaan);
    EXPECT_EQ(g.autoopslaantijd, 15);
    EXPECT_EQ(g.recentfiles, 8);
    EXPECT_EQ(g.verkennerfontname, "Tahoma");
    EXPECT_EQ(g.defaultcode_aanw, "V");
    EXPECT_TRUE(g.checkupdates);
    EXPECT_EQ(g.proxy, 0);
    EXPECT_TRUE(g.proxyauto);
    EXPECT_EQ(g.decimalenproductie, 5);
    EXPECT_TRUE(g.tariefsort);
    // The data folder made in SetUp was good enough, so the whole start went by without a
    // question.
    EXPECT_TRUE(asked_.empty());
}

TEST_F(rawglobals_test, stored_settings_and_colour_rules)
{
    set("IsAutoOpslaan", value(true));
    set("AutoOpslaanTijd", value(5.0));
    set("defaultcode_aanw", value("n"));
    set("fcEditTekst", value(255.0));
    set("fcLockedText", value(200.0));
    set("fcWerkPakket", value(200.0));
    set("fcTarieven", value(16733525.0));
    set("fcEditTarieven", value(16733525.0));
    rawglobals g = make();
    EXPECT_TRUE(g.isautoopslaan);
    EXPECT_EQ(g.autoopslaantijd, 5);
    EXPECT_EQ(g.defaultcode_aanw, "V"); // only exactly "N" gives N
    EXPECT_EQ(g.fcedittekst, 255);
    // 200 was stored both here and for fcLockedText, yet the field comes out as 33023 and not as
    // the stored value.
    EXPECT_EQ(g.fcwerkpakket, 33023);
    // The edit colour may not equal the plain one. With 16733525 stored for both, it becomes
    // 10485760; with 100 stored for both, further down, it becomes 16733525.
    EXPECT_EQ(g.fcedittarieven, 10485760);
    EXPECT_EQ(g.fctarievenedit, 10485760);
    // Nothing was stored for this field: it takes the 200 of fcLockedText, just as both are 128 on
    // a first start.
    EXPECT_EQ(g.fcinschrijfprijzen, 200);
    EXPECT_EQ(g.fcaanwijzing, 16744576);
    EXPECT_EQ(g.fcbackground, 0); // colours were stored: no table of defaults

    set("fcTarieven", value(100.0));
    set("fcEditTarieven", value(100.0));
    set("IsAutoOpslaan", value(false));
    // Reads the store again into the same object. The switch that was true must go back to false,
    // so init has to assign and not only switch on.
    g.init(user);
    EXPECT_EQ(g.fcedittarieven, 16733525);
    EXPECT_FALSE(g.isautoopslaan);

    // The lookup returns the address of the field itself, so writing through the pointer changes
    // the globals. Letter case does not matter, and an unknown name gives a null pointer, which a
    // caller has to check.
    bool* bound = g.logical_property("isautoopslaan");
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound, &g.isautoopslaan);
    EXPECT_EQ(g.colour_property("FCLINES"), &g.fclines);
    EXPECT_EQ(g.logical_property("onbekend"), nullptr);
    EXPECT_EQ(g.number_property("Proxy"), &g.proxy);

    // Bound by name, but off at every start whatever was stored.
    set("Tabbalk", value(true));
    g.init(user);
    EXPECT_EQ(g.logical_property("tabbalk"), &g.tabbalk);
    EXPECT_FALSE(g.tabbalk);
}

TEST_F(rawglobals_test, ini_switches_and_folders)
{
    fs::create_directories(root_ / "elders" / "bestek");
    fs::create_directories(root_ / "leeg");
    // In capitals, while the folder from SetUp has the name in lower case: both have to be
    // recognised on a file system that tells them apart.
    touch(root_ / "elders" / "data" / "DBSTK.DBF");
    set("BestekDirectory", value("/srv/bestek"));
    set("tarnoklog2", value(true));
    set("tariefovernemenmetopslag", value(false));

    // One row holds a complete INI and a check that makes its own expectations; what names the row
    // in a failure message.
    struct ini_case
    {
        std::map<std::string, std::string> ini;
        std::function<void(const rawglobals&)> check;
        const char* what;
    };
    const std::vector<ini_case> cases = {
        {{},
         [&](const rawglobals& g) { EXPECT_EQ(g.bestekdirectory, "/srv/bestek"); },
         "the setting without INI"},
        {{{"zoekpaden/bestek", (root_ / "elders" / "bestek").string()}},
         [&](const rawglobals& g) {
             EXPECT_EQ(g.bestekdirectory, (root_ / "elders" / "bestek").string());
         },
         "an existing INI folder wins"},
        {{{"zoekpaden/bestek", (root_ / "weg").string()}},
         [&](const rawglobals& g) { EXPECT_EQ(g.bestekdirectory, "/srv/bestek"); },
         "a missing INI folder is ignored"},
        {{{"zoekpaden/data", (root_ / "leeg").string()}},
         [&](const rawglobals& g) { EXPECT_EQ(g.datadirectory, data_.string()); },
         "an INI data folder without dbstk.dbf is ignored"},
        {{{"zoekpaden/data", (root_ / "elders" / "data").string()}},
         [&](const rawglobals& g) {
             EXPECT_EQ(g.datadirectory, (root_ / "elders" / "data").string());
         },
         "an INI data folder with dbstk.dbf"},
        {{{"calc/decimalenproductie", "0"}},
         [](const rawglobals& g) { EXPECT_EQ(g.decimalenproductie, 5); },
         "0 keeps 5"},
        {{{"calc/decimalenproductie", "3"}},
         [](const rawglobals& g) { EXPECT_EQ(g.decimalenproductie, 3); },
         "3"},
        {{{"calc/decimalenproductie", "3"}, {"klant/rvld", "1"}, {"calc/extelementnr", "1"}},
         [](const rawglobals& g) {
             // The mode goes before the separate keys of the same INI: 3 decimals were asked but 7
             // come out, and extelementnr stays off although its key is 1.
             EXPECT_EQ(g.decimalenproductie, 7);
             EXPECT_FALSE(g.extelementnr);
             EXPECT_TRUE(g.isrvld);
         },
         "RVLD mode"},
        {{{"klant/kramel", "1"}},
         [](const rawglobals& g) {
             EXPECT_TRUE(g.issap);
             // The opposite of the RVLD case: here the mode switches extelementnr on without a key
             // of its own.
             EXPECT_TRUE(g.extelementnr);
         },
         "Kramel mode"},
        {{{"calc/vraagprijsgewijzigd", "1"}, {"calc/geenkeuzeopslagpercentagemeenemen", "1"}},
         [](const rawglobals& g) {
             EXPECT_TRUE(g.vraagprijsgewijzigd);
             EXPECT_TRUE(g.vraagprijsgewijzigd2);
             // The store holds false for this setting, so true can only come from the INI.
             EXPECT_TRUE(g.tariefovernemenmetopslag);
             EXPECT_FALSE(g.kolominkooppercentage);
             EXPECT_FALSE(g.kolominkoopprijs);
         },
         "calc switches over the settings"},
        {{{"calc/kolominkooppercentage", "1"}, {"calc/kolominkoopprijs", "1"}},
         [](const rawglobals& g) {
             EXPECT_TRUE(g.kolominkooppercentage);
             EXPECT_TRUE(g.kolominkoopprijs);
         },
         "the purchase columns offered"},
        {{{"calc/tarievennietsorteren", "1"}, {"module/vorda", "1"}},
         [](const rawglobals& g) {
             EXPECT_FALSE(g.tariefsort);
             // The INI of this row has no key for supplier prices; they come along with the Vorda
             // module.
             EXPECT_TRUE(g.levprijzen);
             EXPECT_TRUE(g.isvorda);
         },
         "sorting off, Vorda with supplier prices"},
        {{{"log/geenlog", "1"}, {"diversen/geenupdates", "1"}},
         [](const rawglobals& g) {
             EXPECT_FALSE(g.tarnoklog);
             // Two separate fields: one says that no log is kept, the other that logging is
             // blocked. The stored tarnoklog2 does not bring the log back.
             EXPECT_TRUE(g.tarnoklogblokkeren);
             EXPECT_FALSE(g.checkupdates);
         },
         "log and updates blocked"},
        {{{"log/geenlog", "2"}, {"formulieren/beheerder", "yes"}},
         [](const rawglobals& g) {
             EXPECT_TRUE(g.tarnoklog);
             // Neither 2 nor yes counts as on. A switch is compared with 1, not tested for being
             // filled in.
             EXPECT_FALSE(g.isbeheerder);
         },
         "only 1 switches on"},
        {{{"formulieren/beheerder", "1"}, {"admi/visi", "1"}, {"module/meetstaat", "1"}},
         [](const rawglobals& g) {
             EXPECT_TRUE(g.isbeheerder);
             EXPECT_FALSE(g.stamgegevenswijzigen); // the administrator is not granted it
             EXPECT_TRUE(g.visi);
             EXPECT_TRUE(g.meetstaat);
         },
         "role and modules"},
        {{{"module/ssk", "1"}},
         [](const rawglobals& g) {
             EXPECT_TRUE(g.isssk);
             EXPECT_FALSE(g.ispelgrun);
         },
         "the SSK cost-estimate module"},
        {{{"module/ssk", "ja"}},
         [](const rawglobals& g) { EXPECT_FALSE(g.isssk); },
         "the SSK module only with 1"},
        {{{"formulieren/stamgegevens", "1"}},
         [](const rawglobals& g) {
             // The reverse of the administrator row: neither of the two rights brings the other
             // along.
             EXPECT_TRUE(g.stamgegevenswijzigen);
             EXPECT_FALSE(g.isbeheerder);
         },
         "the right to modify master data"},
        {{{"sap/sap_ftpadres", "ftp.example"},
          {"sap/bw_ftpdir", "bw"},
          {"sap/sap_ftpwachtwoord", crypto::protect("ftpgeheim")}},
         [](const rawglobals& g) {
             EXPECT_EQ(g.sap_ftpadres, "ftp.example");
             // The field name differs from its INI key, which is bw_ftpdir.
             EXPECT_EQ(g.zp_ftpdir, "bw");
             EXPECT_EQ(g.sap_ftpwachtwoord, "ftpgeheim");
             EXPECT_FALSE(g.sap_ftpwachtwoord_unreadable);
         },
         "ERP link values, password protected in the INI"},
        {{{"sap/sap_ftpwachtwoord", "enc1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}},
         [](const rawglobals& g) {
             // A protected value that cannot be opened gives an empty password and raises the
             // flag, so the undecoded text never ends up in the field as if it were the password.
             EXPECT_EQ(g.sap_ftpwachtwoord, "");
             EXPECT_TRUE(g.sap_ftpwachtwoord_unreadable);
         },
         "an FTP password protected under another key"},
        {{{"sap/sap_ftpwachtwoord", "in de klaarte"}},
         [](const rawglobals& g) {
             // Text without the protected form is taken over as it stands, and the flag stays
             // down.
             EXPECT_EQ(g.sap_ftpwachtwoord, "in de klaarte");
             EXPECT_FALSE(g.sap_ftpwachtwoord_unreadable);
         },
         "an FTP password still in the clear"},
        {{{"mail/smtp_relay", " relay.example:587 "},
          {"mail/smtp_gebruiker", "jan"},
          {"mail/smtp_wachtwoord", crypto::protect("relaygeheim")},
          {"mail/smtp_afzender", "tarnok@example.nl"}},
         [](const rawglobals& g) {
             // The blanks around the INI value are gone, while the port stays part of the text.
             EXPECT_EQ(g.smtp.smtp_relay, "relay.example:587");
             EXPECT_EQ(g.smtp.smtp_user, "jan");
             EXPECT_EQ(g.smtp.smtp_password, "relaygeheim");
             EXPECT_EQ(g.smtp.smtp_from, "tarnok@example.nl");
         },
         "the mail relay with its log-in, the password protected in the INI"},
        {{{"calc/reedurl", "https://bibliotheek.example/"},
          {"calc/reedwebservice", "https://bibliotheek.example/mand?wsdl"}},
         [](const rawglobals& g) {
             EXPECT_EQ(g.reedurl, "https://bibliotheek.example/");
             EXPECT_EQ(g.reedwebservice, "https://bibliotheek.example/mand?wsdl");
         },
         "the online cost-data library's page and service"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The INI is replaced as a whole and the globals are built anew, so no switch carries over
        // from one row to the next. The stored settings above do stay in force for all rows.
        ini_ = c.ini;
        c.check(make());
    }
}

// Each installation switch of the [module] section by its own key: one key switches on only
// its own switch, and only at 1.
TEST_F(rawglobals_test, each_module_switch_answers_to_its_own_key)
{
    struct module_switch
    {
        const char* key;
        // A pointer to member: the table names the field once, and g.*s.on reads it from whichever
        // globals are being checked.
        bool rawglobals::*on;
    };
    const std::vector<module_switch> switches = {
        {"ssk", &rawglobals::isssk},
        {"valuta", &rawglobals::isvaluta},
        {"directaccess", &rawglobals::isdirectaccess},
        {"xlsinbestek", &rawglobals::isxlsinbestek},
    };
    // Three texts times four switches gives twelve starts, with all four switches checked after
    // each. Inside the loop, value is the INI text and hides xbase::value.
    for (const auto& [value, on] : {std::pair{"1", true}, {"ja", false}, {"0", false}})
        for (const module_switch& chosen : switches) {
            SCOPED_TRACE(std::string(chosen.key) + "=" + value);
            ini_ = {{std::string("module/") + chosen.key, value}};
            const rawglobals g = make();
            // Compares addresses, not text. That holds because both loops walk the same table, so
            // the pointers are equal just for the same row.
            for (const module_switch& s : switches)
                EXPECT_EQ(g.*s.on, on && s.key == chosen.key) << s.key;
        }
    ini_.clear();
    const rawglobals none = make();
    for (const module_switch& s : switches)
        EXPECT_FALSE(none.*s.on) << s.key << " without the INI";
}

// The licence holder's code with the standards body, which the exchange files carry, is the
// installation's: "****" until the INI gives one.
TEST_F(rawglobals_test, the_licence_number_comes_from_the_installation)
{
    EXPECT_EQ(make().crowlicentienr, "****");
    ini_ = {{"registratie/crowlicentienr", " 4711 "}};
    EXPECT_EQ(make().crowlicentienr, "4711");
    // Blanks only count as no number, so trimming has to come before the test for empty.
    ini_ = {{"registratie/crowlicentienr", "   "}};
    EXPECT_EQ(make().crowlicentienr, "****");
}

TEST_F(rawglobals_test, numbered_lists_skip_missing_folders_and_stop_at_the_first_gap)
{
    // Only set1 and set3 exist. Entry 2 points at a missing folder and is passed over, entry 4 has
    // no key and ends the list, so entry 5 is never reached although its folder is there.
    fs::create_directories(root_ / "set1");
    fs::create_directories(root_ / "set3");
    set("calcsets1", value("1,1,Eerste," + (root_ / "set1").string()));
    set("calcsets2", value("1,2,Tweede," + (root_ / "weg").string()));
    set("calcsets3", value("1,3,Derde," + (root_ / "set3").string()));
    set("calcsets5", value("1,5,Na het gat," + (root_ / "set1").string()));
    touch(root_ / "ref.bst");
    set("refs2", value((root_ / "ref.bst").string()));
    const rawglobals g = make();
    ASSERT_EQ(g.calcsets.size(), 2u);
    EXPECT_EQ(g.calcsets[0].name, "Eerste");
    // After a skipped entry position and number differ: position 1 holds the set with number 3.
    EXPECT_EQ(g.calcsets[1].number, 3);
    EXPECT_EQ(g.calcsets[1].folder, (root_ / "set3").string());
    // A position counted from 1, not a set number: 2 stands for calcsets[1]. The argument of
    // getcalcdir below is a set number instead, so 3 finds the same folder and 2 finds nothing.
    EXPECT_EQ(g.activecalcset, 2);
    // refs2 names an existing file, but without a refs1 the list ends before it starts.
    EXPECT_TRUE(g.refs.empty());

    EXPECT_EQ(tarnok::getcalcdir(g), ""); // the folder lacks its tables
    for (const char* file : {"pakk95.dbf", "tari.dbf", "PM95.DBF"})
        touch(root_ / "set3" / file);
    // The folder counts only once its tables are there, in either letter case, and comes back with
    // a closing slash.
    EXPECT_EQ(tarnok::getcalcdir(g), (root_ / "set3").string() + "/");
    EXPECT_EQ(tarnok::getcalcdir(g, 3), tarnok::getcalcdir(g));
    EXPECT_EQ(tarnok::getcalcdir(g, 2), "");
    EXPECT_EQ(tarnok::getcalcdir(g, 0), "");
}

TEST_F(rawglobals_test, proxy_rules_and_the_installations_clear_password)
{
    ini_ = {{"registratie/proxyurl", "proxy.example:8080"},
            {"registratie/proxyuser", "jan"},
            {"registratie/proxypassword", "geheim"}};
    set("proxy", value(-1.0));
    rawglobals g = make();
    // The stored -1 becomes 1 once the INI names a proxy, and the automatic choice goes off with
    // it.
    EXPECT_EQ(g.proxy, 1);
    EXPECT_FALSE(g.proxyauto);
    EXPECT_EQ(g.proxyserver, "proxy.example:8080");
    EXPECT_EQ(g.proxyname, "jan");
    EXPECT_EQ(g.proxypassword, "geheim");
    // Looks through the raw rows of the table, short and long value together, because reading
    // through the store would give the password back as plain text and prove nothing.
    for (const auto& r : raw_rows(store_->cdefaulttable()))
        EXPECT_EQ((r.waardekort + r.waardelang).find("geheim"), std::string::npos) << r.key;
    // The password was taken from the INI into the store at the first start; that is why it is
    // still found below with ini_ empty.
    EXPECT_TRUE(store_->keyexist(user, "algemeen", "proxypassword"));

    // From now on the user's own setting counts, not the INI file.
    ini_.clear();
    set("proxyserver", value(""));
    g.init(user);
    EXPECT_EQ(g.proxypassword, "geheim");
    // The stored empty server now decides: no proxy, and the automatic choice is on again.
    EXPECT_EQ(g.proxy, 0);
    EXPECT_TRUE(g.proxyauto);
}

TEST_F(rawglobals_test, the_data_folder_is_asked_until_one_is_accepted_or_cancelled)
{
    fs::create_directories(root_ / "nergens");
    // This folder has no dbstk.dbf and is still accepted further down, on the strength of this
    // file.
    touch(root_ / "andere" / "RAW Calculatie.zpd");
    set("DataDirectory", value((root_ / "nergens").string()));
    ui::scripted_prompter prompter;
    // Has to be in place before make(), because the messages come while the globals are being
    // built.
    ui::scoped_prompter installed(prompter);

    // Neither picked file exists; only the folder around it is judged. The first holds nothing
    // known and leads to a second question, the second is accepted.
    answers_ = {root_ / "nergens" / "x.dbf", root_ / "andere" / "y.dbf"};
    rawglobals g = make();
    EXPECT_EQ(asked_, std::vector<std::string>(2, "Waar zijn de databestanden?"));
    EXPECT_EQ(g.datadirectory, (root_ / "andere").string());
    // The accepted folder is written back, so the next start need not ask.
    EXPECT_EQ(store_->getkey(user, "algemeen", "DataDirectory", value(""), "C"),
              value((root_ / "andere").string()));
    ASSERT_FALSE(prompter.statuses.empty());
    EXPECT_EQ(prompter.statuses.front(),
              "Zoek het bestand 'Dbstk.dbf' in de datadirectory van RAW");

    asked_.clear();
    set("DataDirectory", value((root_ / "nergens").string()));
    // Both answers were used up above, so the dialog returns an empty path. One question is enough
    // to stop, and the field ends up empty instead of keeping the rejected folder.
    g.init(user); // cancelled
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_TRUE(g.datadirectory.empty());
}

} // namespace
