/*
 * Drives the version helpers and both update checks, for the program and for its plan data,
 * against a server on the loopback interface. A check receives a context whose callbacks stand for
 * the user and the installer: here they record their arguments, joined with "|", and agree, so an
 * offered update runs on to the install step. Plain message boxes go to a scripted prompter
 * instead, which needs its answer before the check starts. The second fixture borrows the server
 * of the first through its static server().
 */
#include "app/procedures/update_checks.h"

#include "../../platform/net/loopback_server.h"
#include "app/procedures/tarnokservice.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

namespace fs = std::filesystem;

struct version_row
{
    const char* a;
    const char* b;
    // The exact result for (a, b), not merely its sign: compare_versions has to return -1, 0 or 1.
    int order;
};

TEST(versions, compare_as_dotted_numbers_part_by_part)
{
    const version_row rows[] = {
        {"8.1.2", "8.0.60", 1}, // a later minor version wins whatever the third part
        {"8.0.60", "8.0.9", 1}, // parts are numbers, not texts
        {"8.0", "8.0.0", 0},    // missing parts count as 0
        {"8.0.60", "8.0.60", 0}, {"7.9.99", "8.0.1", -1}, {"2026.5", "2027.1", -1}, // plan data
        {"0", "2027.1", -1}, // no plan data installed
    };
    for (const auto& r : rows) {
        EXPECT_EQ(tarnok::compare_versions(r.a, r.b), r.order) << r.a << " " << r.b;
        // Swapping the arguments must negate the result, which also tries the shorter version on
        // either side, as with "8.0" and "8.0.0".
        EXPECT_EQ(tarnok::compare_versions(r.b, r.a), -r.order) << r.b << " " << r.a;
    }
}

TEST(versions, only_digits_and_points_are_a_version)
{
    // One leading B or O is accepted; X is refused below.
    for (const char* v : {"8.1.2", "B8.1.2", "O8.2", "2027", "0"})
        EXPECT_TRUE(tarnok::is_version(v)) << v;
    // Refused are texts without digits, empty parts as in "8..1" and "8.1.", a trailing space, and
    // characters of paths or commands.
    for (const char* v :
         {"", "B", "8.1.2 ", "../8.1", "8..1", "8.1.", "8.1.2.exe", "X8.1", "8.1;rm", "8,1"})
        EXPECT_FALSE(tarnok::is_version(v)) << v;
}

TEST(versions, a_periodic_check_is_due_after_its_period)
{
    const text::date today = text::date::from_ymd(2026, 12, 27);
    // An empty date means never checked and is due at once. With a period of 7 and today 27
    // December, a check on the 21st is not yet due and one on the 20th is: the boundary day
    // counts.
    EXPECT_TRUE(tarnok::update_due(today, {}, 7)) << "never checked";
    EXPECT_FALSE(tarnok::update_due(today, today - 6, 7));
    EXPECT_TRUE(tarnok::update_due(today, today - 7, 7));
    EXPECT_TRUE(tarnok::update_due(today, today - 30, 28));
}

// Member order matters: data is built from dir, and context takes the address of service, so both
// must come after what they use. The fixture does not call soapinit; a test that wants answers
// does so itself.
struct data_update_test : net_test::suite_loopback
{
    QTemporaryDir dir;
    fs::path data = dir.path().toStdString();
    tarnok::tarnokservice service{[] {
        tarnok::tarnokservice_settings s;
        s.url = server().url("/tarnokservice/service1.asmx?wsdl");
        s.ca_file = server().ca_file();
        return s;
    }()};
    std::vector<std::string> asked, installed;
    tarnok::data_update_context context{
        &service, data,
        [this](const std::string& q, const std::string& notes) {
            asked.push_back(q + "|" + notes);
            return true;
        },
        [this](const std::string& installer, const std::string& log) {
            installed.push_back(installer + "|" + log);
            // Empty text means that the install succeeded, the same convention as
            // download_and_start.
            return std::string();
        }};

    // Hand-made: vgabomav.dbf comes with the plan data's installer; the program only reads it.
    void installed_version(const char* v)
    {
        // A table with one field of ten characters, wide enough for versions such as "2026.5".
        const xbase::field_def f{"version", xbase::field_type::character, 10};
        xbase::table::create(data / "vgabomav.dbf", std::span(&f, 1));
        auto t = xbase::table::open(data / "vgabomav.dbf");
        // A new table has no records, so one must be appended before its field can be set.
        t->append_blank();
        t->set("version", xbase::value(v));
    }
};

TEST_F(data_update_test, missing_or_older_plan_data_is_offered)
{
    // Without this call the service answers nothing and the check returns 0, as the next test
    // shows.
    ASSERT_EQ(service.soapinit(), "");
    EXPECT_EQ(tarnok::checkdataupdate("vgplan", context), 1) << "vgabomav missing";
    // Fatal on purpose: the next line indexes the first element.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Er zijn nieuwe Aboma Veiligheids- en gezondheidsplan-stamgegevens "
                        "beschikbaar.\nWilt u deze nieuwe versie downloaden en installeren?|"
                        "Data\nnotes");
    EXPECT_EQ(installed,
              (std::vector<std::string>{"Install VGPlan.exe|Nieuwe versie Aboma Veiligheids- en "
                                        "gezondheidsplan-stamgegevens installeren"}));

    installed_version("2026.5");
    EXPECT_EQ(tarnok::checkdataupdate("vgplan", context), 1) << "older";
    // The same version as the server offers is not newer, so nothing is asked.
    installed_version("2027.1");
    EXPECT_EQ(tarnok::checkdataupdate("vgplan", context), 0) << "current";
    // Two questions, from the missing and the older data; the current data added none.
    EXPECT_EQ(asked.size(), 2u);
    // An unknown kind also returns 1, so that result alone does not prove that an update was
    // offered.
    EXPECT_EQ(tarnok::checkdataupdate("andere", context), 1) << "an unknown kind";
}

TEST_F(data_update_test, no_answer_counts_as_current)
{
    // No client was made: every question of the service answers nothing.
    EXPECT_EQ(tarnok::checkdataupdate("vgplan", context), 0);
    // The result 0 is the same as for current data; the empty list shows that the user was not
    // bothered either.
    EXPECT_TRUE(asked.empty());
}

} // namespace

namespace {

// prompter is declared before scope, which refers to it and must be destroyed first. stored stays
// empty until a check passes a date to store_updatedatum, so it tells whether that happened.
struct check_test : ::testing::Test
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter scope{prompter};
    std::unique_ptr<tarnok::tarnokservice> service;
    std::vector<std::string> offers, installs;
    text::date stored;
    tarnok::update_check_context context;

    // Builds a service for a path on the server, which selects the answers it gives, and claims
    // that versie is the running version. It may be called again in one test: context.service is a
    // bare pointer and is renewed together with the service. Fields not set here, such as periodic
    // or isbeheerder, keep their values.
    void make(const std::string& path, const std::string& versie)
    {
        tarnok::tarnokservice_settings s;
        s.url = data_update_test::server().url(path + "/service1.asmx?wsdl");
        s.ca_file = data_update_test::server().ca_file();
        s.versie = versie;
        service = std::make_unique<tarnok::tarnokservice>(s);
        context.service = service.get();
        context.today = text::date::from_ymd(2026, 12, 27);
        context.store_updatedatum = [this](text::date d) { stored = d; };
        context.ask = [this](const std::string& q, const std::string& notes, int code) {
            // The code goes in front, giving texts such as "36|question|notes".
            offers.push_back(std::to_string(code) + "|" + q + "|" + notes);
            return true;
        };
        context.install = [this](const std::string& installer, const std::string& log) {
            installs.push_back(installer + "|" + log);
            return std::string();
        };
    }
};

TEST_F(check_test, a_newer_version_is_offered_and_installed)
{
    make("/tarnokservice", "8.0.60");
    // periodic is left at its default, which makes this a manual check.
    tarnok::checkupdate(context); // manual
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0], "36|U gebruikt momenteel versie 8.0.60.\nDe meeste recente versie is "
                         "8.1.2.\nWilt u deze nieuwe versie downloaden en installeren?|"
                         "Nieuw~~Beter");
    EXPECT_EQ(installs,
              (std::vector<std::string>{"Install tarnokv8 8.1.2.exe|Nieuwe versie installeren"}));
    EXPECT_TRUE(stored.empty()) << "a manual check stores no date";
}

TEST_F(check_test, marker_letters_in_a_periodic_check_ask_with_code_52)
{
    // std::pair decays the literals to const char*, so both pairs have one type and can stand in
    // one braced list.
    for (const auto& [path, sentence] :
         {std::pair{"/oud", "Deze versie is verouderd. Zandrel & Pormis raadt aan om de "
                            "nieuwste versie te installeren."},
          std::pair{"/beter", "Zandrel & Pormis raadt aan om de nieuwste versie te "
                              "installeren."}}) {
        // Without this the second path would find two offers and fail the count below.
        offers.clear();
        make(path, "8.0.60");
        context.periodic = true;
        // Needed to reach the offer: a periodic check for another user ends in the message of the
        // next test.
        context.isbeheerder = true;
        tarnok::checkupdate(context);
        ASSERT_EQ(offers.size(), 1u) << path;
        EXPECT_EQ(offers[0], std::string("52|U gebruikt momenteel versie 8.0.60.\n") + sentence +
                                 "\nDe meeste recente versie is 8.1.2.\nWilt u deze nieuwe "
                                 "versie downloaden en installeren?|Nieuw~~Beter")
            << path;
        // Unlike a manual check, a periodic one that got its answer records today as the last
        // check.
        EXPECT_EQ(stored, context.today);
    }
}

TEST_F(check_test, a_periodic_check_tells_a_user_to_ask_the_administrator)
{
    make("/tarnokservice", "8.0.60");
    context.periodic = true;
    // Queued beforehand, because the message is shown and answered inside checkupdate.
    prompter.answer(ui::button::ok);
    tarnok::checkupdate(context);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text,
              "U gebruikt momenteel versie 8.0.60.\nDe meeste recente versie is 8.1.2.\n"
              "Neem contact op met de beheerder van Z&P Tarnok om deze nieuwe versie te "
              "installeren");
    EXPECT_EQ(prompter.questions[0].code, 64);
    // The user only gets the message; neither the question nor the install step is reached.
    EXPECT_TRUE(offers.empty());
}

TEST_F(check_test, a_current_program_is_reported_in_a_manual_check_only)
{
    make("/tarnokservice", "8.1.2");
    prompter.answer(ui::button::ok);
    tarnok::checkupdate(context);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text,
              "U gebruikt versie 8.1.2 van Z&P Tarnok.\nDit is de meest recente versie.");
    context.periodic = true;
    tarnok::checkupdate(context);
    // Still the one message of the manual check: the periodic run added nothing.
    EXPECT_EQ(prompter.questions.size(), 1u);

    make("/tarnokservice", "8.1.2");
    context.isvgplan = true;
    context.checkdataupdate = [] { return 1; };
    tarnok::checkupdate(context);
    EXPECT_EQ(prompter.questions.size(), 1u) << "the plan data check spoke instead";
}

TEST_F(check_test, periodic_due_or_not_and_an_unreachable_service)
{
    make("/tarnokservice", "8.0.60");
    context.periodic = true;
    context.isbeheerder = true;
    // Three days ago lies within the context's default period.
    context.updatedatum = context.today - 3;
    tarnok::checkupdate(context);
    EXPECT_TRUE(offers.empty()) << "not due";
    // A check that was not due must leave the date alone, or the next one would keep moving away.
    EXPECT_TRUE(stored.empty());
    context.checkupdates = false;
    // An empty date would make the check due, so it is the switch that keeps it quiet here.
    context.updatedatum = {};
    tarnok::checkupdate(context);
    EXPECT_TRUE(offers.empty()) << "switched off";

    make("/tarnokservice", "8.0.60");
    // Set after make, which would otherwise build a service with the reachable url again.
    service->settings.url = "https://127.0.0.1:1/tarnokservice/service1.asmx?wsdl";
    context.periodic = true;
    tarnok::checkupdate(context);
    EXPECT_TRUE(stored.empty()) << "unreachable keeps updatedatum";
    EXPECT_TRUE(prompter.questions.empty()) << "a periodic check is silent";
    context.periodic = false;
    // Asked by hand, the check does report the failure, so an answer must be ready.
    prompter.answer(ui::button::ok);
    tarnok::checkupdate(context);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].code, 48);
    EXPECT_EQ(prompter.questions[0].title, "Controle op updates");
}

} // namespace
