// Every main code of the sample catalogues 2010 and 2015 inserted as an item into a
// document of that year, with instruction rows shown and hidden: what the catalogue holds
// for the code is what the item gets (its text, the first content of every position, the
// instruction rows only when shown), and undo takes it back exactly.
#include "platform/ui/scripted_prompter.h"
#include "received_content.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// What the catalogue holds for one main code.
struct catalogue_code
{
    std::string code;
    std::map<std::string, std::string> first_content; // position -> its first content
    int instructions = 0; // instruction rows of the text and of the first contents
};

std::vector<catalogue_code> codes_of(xbase::table& cat)
{
    std::vector<catalogue_code> out;
    std::map<std::string, std::size_t> at;
    std::vector<std::tuple<std::string, std::string, std::string>> instructions;
    const xbase::position_guard keep(cat);
    cat.set_order("");
    for (cat.go_top(); !cat.eof(); cat.skip()) {
        const std::string code = text::left(text::alltrim(cat.get("hoofdcode").as_string()), 6);
        if (text::len(code) < 6) continue;
        if (!at.contains(code)) {
            at[code] = out.size();
            out.push_back({code, {}, 0});
        }
        const std::string pos = text::alltrim(cat.get("defi_pos").as_string());
        const std::string inh = text::alltrim(cat.get("defi_inh").as_string());
        const bool instruction = text::alltrim(cat.get("code_aanw").as_string()) == "A";
        if (instruction) {
            instructions.emplace_back(code, pos, inh);
            continue;
        }
        if (pos.empty() || pos == "00" || inh.empty()) continue;
        out[at[code]].first_content.try_emplace(pos, inh);
    }
    for (const auto& [code, pos, inh] : instructions) {
        catalogue_code& c = out[at[code]];
        // Those of the item's text and of its own contents; a content ending in "-"
        // covers several contents by rules of its own and is not counted here.
        if (pos.empty() || pos == "00" ||
            (c.first_content.contains(pos) && c.first_content[pos] == inh))
            ++c.instructions;
    }
    return out;
}

class every_code : public ::testing::TestWithParam<int>
{
protected:
    // A new document of the year: a client's 2010 bestek read in or a bestek of the 2015 template.
    static std::unique_ptr<content_fixture> new_document(int year)
    {
        auto f = year == 2010 ? std::make_unique<content_fixture>(received_2010_bestek)
                              : std::make_unique<content_fixture>();
        EXPECT_EQ(f->loc->s_versie, year);
        return f;
    }
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
};

TEST_P(every_code, each_main_code_becomes_an_item_with_its_first_deficodes)
{
    const int year = GetParam();
    std::vector<catalogue_code> codes;
    {
        const auto probe = new_document(year);
        codes = codes_of(probe->session.get("cat"));
    }
    ASSERT_GE(codes.size(), 3u);
    for (const bool shown : {false, true}) {
        for (const catalogue_code& c : codes) {
            SCOPED_TRACE(std::to_string(year) + " " + c.code + (shown ? " shown" : " hidden"));
            const auto made = new_document(year);
            content_fixture& f = *made;
            f.loc->showaanwijzing = shown;
            // Provisional sums are items of the 95 family.
            const std::string item = c.code.starts_with("6105") ? "950010" : "220010";
            const auto before = document_snapshot(*f.doc);
            f.journal->nieuw("Bestekspost " + item + " toevoegen");
            f.journal->nieuweactie("NIEUWPOST", "23", item);
            ASSERT_TRUE(f.bestek->insertbestekspost(item, c.code, ""));
            f.journal->nieuwafsluiten();

            std::map<std::string, std::set<std::string>> contents;
            int heads = 0, texts = 0, fillers = 0, instructions = 0;
            xbase::table& t = *f.doc;
            for (t.go_top(); !t.eof(); t.skip()) {
                const std::string key = text::rtrim(t.get("indicatief").as_string());
                if (!key.starts_with(item)) continue;
                const std::string pos = text::substr(key, 7, 2);
                if (text::alltrim(t.get("code_aanw").as_string()) == "A") {
                    ++instructions;
                } else if (pos == "ZZ") {
                    ++fillers;
                } else if (pos == "00") {
                    EXPECT_EQ(text::left(t.get("hoofdcode").as_string(), 6), c.code);
                    (t.get("regelnr").as_number() == 0 ? heads : texts) += 1;
                } else {
                    contents[pos].insert(text::alltrim(t.get("defi_inh").as_string()));
                }
            }
            EXPECT_EQ(heads, 1);
            EXPECT_GE(texts, 1);
            EXPECT_EQ(fillers, 1);
            std::map<std::string, std::set<std::string>> expected;
            for (const auto& [pos, inh] : c.first_content)
                expected[pos] = {inh};
            EXPECT_EQ(contents, expected);
            if (shown) {
                EXPECT_GE(instructions, c.instructions);
            } else
                EXPECT_EQ(instructions, 0);
            f.journal->maakongedaan();
            EXPECT_EQ(document_snapshot(*f.doc), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(catalogues, every_code, ::testing::Values(2010, 2015));

} // namespace

namespace {

// The 2015 sample catalogue with the codes it lacks: the provisional sum 610501 and the
// euro code 722010, both counted in EUR.
class built_catalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const std::filesystem::path to(dir.path().toStdString());
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            std::filesystem::copy_file(std::filesystem::path(SAMPLE_DATA_DIR) /
                                           (std::string("cat2015") + ext),
                                       to / (std::string("cat2015") + ext));
        xbase::session s;
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        xbase::table& cat = s.open(to / "cat2015.dbf", "cat", ex);
        // Rows of the 2015 catalogue as the standards body publishes it: the program only
        // reads that catalogue (its own catalogue import is the 2010 one, into `tempcat`).
        struct row
        {
            const char* kind;
            const char* code;
            const char* pos;
            const char* inh;
            double line;
            const char* text;
            const char* unit;
        };
        const row rows[] = {
            {"43", "610501", "00", "00", 0, "Stelpost", "EUR"},
            {"44", "610501", "00", "00", 1, "Stelpost voor {.....}.", "EUR"},
            {"45", "610501", "10", "01", 1, "uit te voeren door derden", ""},
            {"43", "722010", "00", "00", 0, "Vergoeding", "EUR"},
            {"44", "722010", "00", "00", 1, "Vergoeding voor het verleggen van kabels.", "EUR"},
        };
        for (const row& r : rows) {
            cat.append_blank();
            cat.set("soortregel", xbase::value(std::string(r.kind)));
            cat.set("hoofdcode", xbase::value(std::string(r.code)));
            cat.set("defi_pos", xbase::value(std::string(r.pos)));
            cat.set("defi_inh", xbase::value(std::string(r.inh)));
            cat.set("regelnr", xbase::value(r.line));
            cat.set("tekst", xbase::value(std::string(r.text)));
            if (*r.unit) cat.set("eenheid", xbase::value(std::string(r.unit)));
            cat.set("muteer", xbase::value(std::string("0")));
            cat.set("jaarmaand", xbase::value(std::string("201507")));
        }
        catalogue = to / "cat2015.dbf";
    }

    // A document of 2015 on the built catalogue: the client's file `xml` read in, or a bestek.
    std::unique_ptr<content_fixture> document(const std::string& xml = {})
    {
        auto f = xml.empty() ? std::make_unique<content_fixture>() : received(xml);
        f->session.close("cat");
        f->session.open(catalogue, "cat");
        f->session.select(f->host.alias);
        f->window_face.default_code = "N";
        return f;
    }

    QTemporaryDir dir;
    std::filesystem::path catalogue;
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
};

TEST_F(built_catalogue, a_provisional_sum_and_a_euro_code)
{
    struct euro_case
    {
        const char* reason;
        const char* item;
        const char* code;
        bool agreement;
        std::string head; // settlement code and unit of the head row; empty: refused
    };
    const euro_case cases[] = {
        {"provisional sum in a bestek", "950010", "610501", false, "V EUR"},
        {"euro code in a bestek", "220010", "722010", false, "N EUR"},
        {"euro code in an agreement", "220010", "722010", true, ""},
    };
    for (const euro_case& c : cases) {
        SCOPED_TRACE(c.reason);
        auto f = c.agreement ? document(framework_agreement_file()) : document();
        const auto before = document_snapshot(*f->doc);
        prompts.questions.clear();
        if (c.head.empty()) prompts.answer(ui::button::ok);
        EXPECT_EQ(f->bestek->insertbestekspost(c.item, c.code, ""), !c.head.empty());
        if (c.head.empty()) {
            EXPECT_EQ(document_snapshot(*f->doc), before);
            ASSERT_EQ(prompts.questions.size(), 1u);
            EXPECT_EQ(prompts.questions[0].text,
                      "Euro-posten zijn niet toegestaan in een raamovereenkomst of deelopdracht");
            continue;
        }
        f->go(std::string("23") + c.item);
        EXPECT_EQ(text::rtrim(f->doc->get("code_hvh").as_string()) + " " +
                      text::rtrim(f->doc->get("eenheid").as_string()),
                  c.head);
        std::vector<std::string> texts;
        for (const std::string& r : f->part23())
            if (r.starts_with(c.item)) texts.push_back(r);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_NE(texts[1].find(c.code == std::string("610501")
                                    ? "Stelpost voor {.....}."
                                    : "Vergoeding voor het verleggen van kabels."),
                  std::string::npos)
            << texts[1];
    }
}

} // namespace

namespace {

// A free code (ending in 99) is no row of the catalogue: the new item takes the user's
// text, and a catalogue deficode given to it afterwards is appended to that text.
TEST_F(built_catalogue, a_free_code_takes_the_users_text_and_catalogue_lines_after_it)
{
    auto f = document();
    const auto before = document_snapshot(*f->doc);
    f->journal->nieuw("Bestekspost 220030 toevoegen");
    f->journal->nieuweactie("NIEUWPOST", "23", "220030");
    EXPECT_TRUE(f->bestek->insertbestekspost("220030", "722099", "Eigen omschrijving"));
    EXPECT_TRUE(f->bestek->addfromcatalogus("610501", "10", "01", "220030"));
    f->journal->nieuwafsluiten();
    std::vector<std::string> item;
    for (const std::string& r : f->part23())
        if (r.starts_with("220030") && !r.starts_with("220030ZZ")) item.push_back(r);
    EXPECT_EQ(item, (std::vector<std::string>{"22003000 0 00 0 Eigen omschrijving",
                                              "22003000 1 00 0 Eigen omschrijving",
                                              "22003000 2 00 0 uit te voeren door derden"}));
    f->go("2322003000");
    EXPECT_EQ(text::rtrim(f->doc->get("hoofdcode").as_string()), "722099");
    f->journal->maakongedaan();
    EXPECT_EQ(document_snapshot(*f->doc), before);
}

} // namespace
