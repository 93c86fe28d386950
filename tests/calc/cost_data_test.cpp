// Cost data from outside: the cost build-up of the cost-data library read into a work
// package, the building-cost site's account, and the material list's questions.

#include "calc_fixture.h"
#include "definitive_estimate.h"
#include "recording_window.h"

#include "document/locals.h"

#include <fstream>

namespace calc_test {
namespace {

// Drives the engine's outside cost-data entry points against a window double that records what it
// is asked and gives canned answers. Package XML built by the two string helpers goes into
// reedovernemen, which returns an empty string on success or the refusal text, and on success
// hands its lines to the double's paste. The log-in and material-list tests set the double's
// answers first, then compare its recorded prompts, stored accounts and messages. Since these
// records add up across calls, a test that loops must clear them or expect the sum. The fixture
// supplies a heading and an item, and at() chooses which one a call works on.
class cost_window : public recording_window
{
public:
    bool paste_cost_lines(const std::string& item,
                          const std::vector<tarnok::cost_line>& l) override
    {
        // Each paste replaces the previous lines, and nothing is written to the document; the
        // tests look only at what was handed over.
        pasted_item = item;
        lines = l;
        return true;
    }
    std::string choose_file(int action) override
    {
        actions.push_back(action);
        return file;
    }
    // The mixed case matters: the material-list test chooses this same path in other capitals.
    std::string document_file() const override { return "/werk/Bestek.bst"; }
    std::string log_in(const std::string& name, const std::string& password,
                       const std::string& caption) override
    {
        logins.push_back(name + "/" + password + "/" + caption);
        return login_answer;
    }
    std::pair<std::string, std::string> bol_account() const override { return account; }
    void store_bol_account(const std::string& name, const std::string& password) override
    {
        // Later reads of the account see the stored values, so each case of a loop has to set its
        // own account again.
        account = {name, password};
        stored.push_back(name + "/" + password);
    }
    void open_form(const std::string& form) override { forms.push_back(form); }
    std::string pasted_item, file, login_answer;
    std::pair<std::string, std::string> account;
    std::vector<std::string> logins, stored, forms;
    std::vector<tarnok::cost_line> lines;
    std::vector<int> actions;
};

// Hand-made: the cost-data library's basket, which only that library writes.
std::string build_up(const std::string& package_body, const std::string& more = {})
{
    // The body goes inside package WP7, while the extra text follows it as a sibling in the same
    // fragment. The part factor is written with a decimal comma, 2,5, and the expected norms are
    // derived from it.
    return "<?xml version=\"1.0\"?><mand><kigofragment>"
           "<Specificatie Code=\"WP7\" DeelFactor=\"2,5\"><Omschrijving>Riool</Omschrijving>"
           "<Eenheid>m1</Eenheid>" +
           package_body + "</Specificatie>" + more + "</kigofragment></mand>";
}

std::string line(const std::string& group, const std::string& code, const std::string& price,
                 const std::string& quantity)
{
    // The group name becomes the element around a single line. Values are inserted unescaped, so
    // they must already be valid XML text.
    return "<" + group + "><Regel><Omschrijving>regel " + code +
           "</Omschrijving><Eenheid>st</Eenheid><Code>" + code + "</Code><Prijs>" + price +
           "</Prijs><Hoeveelheid>" + quantity + "</Hoeveelheid></Regel></" + group + ">";
}

class cost_data : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        // The engine is made again so that it talks to this window; the base set-up has to run
        // first.
        make_engine(&window);
        // Four digits padded with two blanks make this row a heading above item 220100.
        heading = add_item("2201  ", 0);
        item = add_item("220100", 1);
    }
    cost_window window;
    long heading = 0, item = 0;
};

TEST_F(cost_data, a_cost_build_up_becomes_a_work_package_of_the_item)
{
    at(item);
    // Labour is given before material to show that the output order does not follow the input, and
    // the second package must be left out.
    const std::string xml = build_up(
        line("ArbeidGroep", "A1", "1.234,56", "0,5") + line("MateriaalGroep", "M1", "12.50", "0") +
            line("OverigGroep", "O1", "geen getal", "4"),
        "<Specificatie Code=\"NEE\"><Omschrijving>tweede</Omschrijving></Specificatie>");
    EXPECT_EQ(calc().reedovernemen(xml), "");
    EXPECT_EQ(window.pasted_item, "220100");
    ASSERT_EQ(window.lines.size(), 4u) << "the head and three lines of the first package";
    const tarnok::cost_line& head = window.lines[0];
    EXPECT_EQ(head.aard_regel, "W");
    EXPECT_EQ(head.wpakket, "WP7");
    EXPECT_EQ(head.tekst, "Riool");
    EXPECT_EQ(head.eenheid, "m1");
    // The head carries no price at all, which differs from the 0 of an unreadable price below.
    EXPECT_FALSE(head.prijs.has_value());
    struct expected
    {
        const char* code;
        double price;
        const char* norm;
    };
    // Groups in their fixed order: material, labour, ..., other.
    const expected rows[] = {
        {"M1", 1250, ""}, {"A1", 1234.56, "5.00000000"}, {"O1", 0, "0.62500000"}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].code);
        // Index 0 is the head, so the cost lines start one further.
        const tarnok::cost_line& l = window.lines[i + 1];
        EXPECT_EQ(l.hoofdcode, rows[i].code);
        EXPECT_EQ(l.wpakket, "WP7");
        EXPECT_DOUBLE_EQ(*l.prijs, rows[i].price);
        EXPECT_EQ(l.prod_norm, rows[i].norm);
        EXPECT_EQ(l.calcset, 9);
    }
}

TEST_F(cost_data, a_build_up_without_lines_still_brings_its_work_package)
{
    at(item);
    EXPECT_EQ(calc().reedovernemen(build_up("")), "");
    // An empty package pastes its head alone; only a basket with no package at all is refused.
    ASSERT_EQ(window.lines.size(), 1u);
    EXPECT_EQ(window.lines[0].aard_regel, "W");
}

TEST_F(cost_data, what_is_no_build_up_of_an_item_is_refused_with_its_reason)
{
    // The file really exists, so the refusal of the entity cannot come from a missing file.
    const fs::path secret = data_ / "geheim.txt";
    {
        std::ofstream(secret) << "geheim";
    }
    struct refusal
    {
        const char* why;
        std::string xml;
        bool on_heading;
        const char* message;
    };
    const refusal cases[] = {
        {"not XML", "<mand>", false, "Het XML is niet correct."},
        {"an external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY x SYSTEM \"file://" + secret.string() +
             "\">]><m>&x;</m>",
         false, "Het XML is niet correct."},
        {"an empty document element", "<mand/>", false, "Het XML is leeg."},
        {"no work package", "<mand><kigofragment/></mand>", false,
         "Er zitten geen elementen in XML."},
        {"a heading", build_up(""), true,
         "Het is niet mogelijk om elementen aan tussenposten toe te voegen."},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.why);
        // The heading case uses a valid package, so only the chosen row can cause its refusal.
        at(c.on_heading ? heading : item);
        EXPECT_EQ(calc().reedovernemen(c.xml), c.message);
        EXPECT_TRUE(window.lines.empty()) << "nothing pasted";
    }
}

TEST_F(cost_data, the_building_cost_site_asks_a_missing_log_in_and_stores_the_answer)
{
    const std::string incomplete =
        "Bouwkosten-online: De installatie van het programma is niet volledig.\r\nHet is niet "
        "mogelijk om in te loggen op de Bouwkosten-online-site.";
    const std::string missing = "Bouwkosten-online: Inloggegevens zijn niet ingevoerd.";
    const struct
    {
        const char* why;
        std::pair<std::string, std::string> account;
        const char* answer;
        std::vector<std::string> logins, stored;
        std::string told;
    } cases[] = {
        {"a stored account asks nothing", {"jan", "pw"}, "", {}, {}, incomplete},
        {"a cancelled log-in stores nothing",
         {"jan", ""},
         "",
         {"jan//Bouwkosten-online inloggen"},
         {},
         missing},
        {"the answer is split at its first bar, trailing blanks removed",
         {"", "pw"},
         "piet  |ge|heim ",
         {"/pw/Bouwkosten-online inloggen"},
         {"piet/ge|heim"},
         incomplete},
        {"nothing typed is stored empty",
         {"", ""},
         "|",
         {"//Bouwkosten-online inloggen"},
         {"/"},
         missing},
        {"without a bar the text is the name",
         {"", ""},
         "jan",
         {"//Bouwkosten-online inloggen"},
         {"jan/"},
         missing},
    };
    // A prompt is expected when either the name or the password is empty, and it is offered the
    // part already known. The closing message depends on the account after the answer: "jan"
    // without a bar still lacks a password, so the log-in data count as not entered.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        window.account = c.account;
        window.login_answer = c.answer;
        window.logins.clear();
        window.stored.clear();
        window.told.clear();
        calc().bol();
        EXPECT_EQ(window.logins, c.logins);
        EXPECT_EQ(window.stored, c.stored);
        EXPECT_EQ(window.told, std::vector<std::string>{c.told});
    }
    calc().reed();
    EXPECT_EQ(window.forms, std::vector<std::string>{"frmreed"});
}

TEST_F(cost_data, the_material_list_says_why_it_stops)
{
    // A heading is refused before the file dialog opens, so this call adds no action.
    at(heading);
    EXPECT_FALSE(calc().invoegenmateriaallijst());
    at(item);
    EXPECT_FALSE(calc().invoegenmateriaallijst()) << "the dialog cancelled";
    // The same path as the open document apart from capitals, which must still count as the
    // document itself.
    window.file = "/WERK/bestek.BST";
    EXPECT_FALSE(calc().invoegenmateriaallijst()) << "the document itself";
    window.file = "/werk/lijst.xml";
    EXPECT_FALSE(calc().invoegenmateriaallijst());
    // This comes last because the definitive document refuses the list before asking for a file.
    ASSERT_TRUE(made_definitive(s_, host_, locals(), calc(), data_));
    EXPECT_FALSE(calc().invoegenmateriaallijst());
    // Five calls open three dialogs: the heading and the definitive document stop earlier. Three
    // messages result, as cancelling and choosing the document itself end silently.
    EXPECT_EQ(window.actions, (std::vector<int>{19, 19, 19}));
    EXPECT_EQ(window.told,
              (std::vector<std::string>{
                  "Inlezen materiaallijst: Een materiaallijst kan alleen in een bestekspost "
                  "ingelezen worden.",
                  "Inlezen materiaallijst: Een materiaallijst kan in deze versie nog niet "
                  "ingelezen worden.",
                  "Inlezen materiaallijst: Administratie is actief. U kunt dit bestek niet "
                  "wijzigen."}));
}

} // namespace
} // namespace calc_test
