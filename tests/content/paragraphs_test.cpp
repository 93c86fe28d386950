// New paragraphs of the paragraph parts and new chapters, paragraphs, articles and
// clauses of the provisions, with their numbering rules, titles and refusals.
#include "app/procedures/questions.h"
#include "platform/ui/scripted_prompter.h"
#include "received_content.h"
#include "tests/received_estimate.h"

#include <gtest/gtest.h>

namespace {

using rows = std::vector<std::string>;

class paragraphs : public ::testing::Test
{
protected:
    paragraphs() = default;
    explicit paragraphs(const document_maker& made) : f(made) {}
    // Paragraphs of a part as the user adds them, the undo steps they leave cleared.
    void paragraphs_of(const char* part, int count)
    {
        for (int n = 0; n < count; ++n)
            f.bestek->insertparagraaf(part);
        f.journal->reset();
    }
    // A chapter of the provisions from the menu with `paragraphs` paragraphs added after
    // it, each from the one before, as the user adds them.
    void chapter(const char* number, const char* title, int paragraphs)
    {
        ASSERT_TRUE(f.bestek->insertbepaling(number, title));
        stand_on(std::string(number) + "000000");
        for (int n = 0; n < paragraphs; ++n)
            ASSERT_TRUE(f.bestek->insertbepaling(2));
    }
    // The title row of a provision, where the user stands: its layout row above it is
    // not one the window shows.
    void stand_on(const std::string& key)
    {
        f.go("30" + key);
        if (text::rtrim(f.doc->get("opmaakcode").as_string()) == "L") f.doc->skip(1);
    }
    // Key, line and text of the part's rows in main order.
    rows part(const char* p)
    {
        rows out;
        xbase::position_guard keep(*f.doc);
        f.doc->set_order("zp1");
        for (f.doc->go_top(); !f.doc->eof(); f.doc->skip())
            if (f.doc->get("bestekdeel").as_string() == p)
                out.push_back(
                    text::rtrim(text::rtrim(f.doc->get("indicatief").as_string()) + " " +
                                content_fixture::number(f.doc->get("regelnr").as_number()) + " " +
                                text::rtrim(f.doc->get("tekst").as_string()) +
                                f.doc->get("tekstrtf").as_string()));
        return out;
    }
    void refused(const std::string& text)
    {
        ASSERT_FALSE(prompts.questions.empty());
        EXPECT_EQ(prompts.questions.back().text, text);
        EXPECT_EQ(prompts.questions.back().title, "Toevoegen");
    }
    // The sample's general bestek file as the window finds it on the search path.
    void general_bestek_file()
    {
        for (const char* ext : {".bst", ".fpt", ".cdx"}) {
            const std::string name = std::string("abb-2010-12") + ext;
            std::filesystem::copy_file(std::filesystem::path(SAMPLE_DATA_DIR) / name,
                                       f.dir.filePath(QString::fromStdString(name)).toStdString());
        }
        f.window_face.abb = f.dir.filePath("abb-2010-12.bst").toStdString();
    }
    content_fixture f;
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
};

// A client's 2010 bestek read in, its parts' title rows as its opening wrote them.
class new_document_paragraphs : public paragraphs
{
protected:
    new_document_paragraphs() : paragraphs(received_2010_bestek) {}
};

TEST_F(new_document_paragraphs, the_next_paragraph_of_a_part_with_its_standard_title)
{
    general_bestek_file();
    ASSERT_EQ(f.loc->s_versie, 2010);
    const rows free_title = part("05"), part0_title = part("10");
    ASSERT_FALSE(free_title.empty());
    ASSERT_FALSE(part0_title.empty());
    paragraphs_of("10", 2);
    f.bestek->insertparagraaf("10");
    EXPECT_EQ(f.doc->get("tekstrtf").as_string(), "Gunning"); // the title row
    f.bestek->insertparagraaf("05");
    // After the part's title rows; part 05 has no standard paragraphs.
    rows part0 = part0_title, free = free_title;
    part0.insert(part0.end(), {"01 0", "01000000 0 Aanbesteding", "01000000 1", "02 0",
                               "02000000 0 Inschrijving", "02000000 1", "03 0",
                               "03000000 0 Gunning", "03000000 1"});
    free.insert(free.end(), {"01 0", "01000000 0", "01000000 1"});
    EXPECT_EQ(part("10"), part0);
    EXPECT_EQ(part("05"), free);
    EXPECT_EQ(f.steps(), (rows{"Paragraaf 03 toevoegen: NIEUWPOST", "Paragraaf 01 toevoegen: "
                                                                    "NIEUWPOST"}));
    f.journal->maakongedaan();
    EXPECT_EQ(part("05"), free_title);
}

TEST_F(new_document_paragraphs, only_the_standard_paragraphs_take_a_title)
{
    general_bestek_file();
    struct last_standard
    {
        const char* part;
        int standard; // the paragraphs with a standard title
        const char* last;
    };
    const last_standard cases[] = {
        {"10", 7, "07000000 0 Inlichtingen"},
        {"11", 6, "06000000 0 Kortingen"},
        {"21", 2, "02000000 0 Ligging van het werk"},
    };
    for (const last_standard& c : cases) {
        SCOPED_TRACE(c.part);
        const rows before = part(c.part);
        paragraphs_of(c.part, c.standard + 1);
        const rows after = part(c.part);
        ASSERT_GE(after.size(), before.size());
        const rows added(after.begin() + std::ptrdiff_t(before.size()), after.end());
        ASSERT_EQ(added.size(), std::size_t(3 * (c.standard + 1)));
        EXPECT_EQ(added[std::size_t(3 * c.standard - 2)], c.last);
        // The file has a title for the next one too, which is not a standard paragraph.
        const std::string next = content_fixture::number(c.standard + 1);
        EXPECT_EQ(added.back(), "0" + next + "000000 1");
        EXPECT_EQ(added[added.size() - 2], "0" + next + "000000 0");
    }
}

// A client's bestek of 1995 as the program reads it in.
class old_document_paragraphs : public paragraphs
{
protected:
    old_document_paragraphs() : paragraphs(received_1995_bestek) {}
};

TEST_F(old_document_paragraphs, old_documents_free_parts_and_a_full_part)
{
    ASSERT_EQ(f.loc->s_versie, 95);
    paragraphs_of("21", 99);
    prompts.answer(ui::button::ok);
    f.bestek->insertparagraaf("10");
    refused("Deel 0 bestaat niet in dit bestek.");
    f.bestek->insertparagraaf("11"); // stored in part 10
    f.bestek->insertparagraaf("32");
    // The start titled the read document's parts 10, 32 and 38; the new paragraphs go under
    // those titles, part 38 keeps its title alone.
    const rows paragraph{"01 0", "01000000 0", "01000000 1"};
    const auto titled = [&](const char* title) {
        rows r{" 0", std::string(" 1 ") + title};
        r.insert(r.end(), paragraph.begin(), paragraph.end());
        return r;
    };
    EXPECT_EQ(part("10"), titled("Deel 1. Algemeen"));
    EXPECT_EQ(part("32"), titled("Vrije gedeelte na bestek"));
    EXPECT_EQ(part("38"), (rows{" 0", " 1 Vrije gedeelte voor inschrijvingsdocumenten"}));
    const auto before = document_snapshot(*f.doc);
    prompts.answer(ui::button::ok);
    f.bestek->insertparagraaf("21");
    refused("Er is geen vrije paragraaf meer met 2 cijfer(s).");
    EXPECT_EQ(document_snapshot(*f.doc), before);
    EXPECT_EQ(f.steps().size(), 2u);
}

// A calculation-only document, which the program makes only of another party's file read
// in (here a D83 bill), started as the window starts it: the start titles no free parts in
// one.
class calculation_paragraphs : public paragraphs
{
protected:
    calculation_paragraphs()
        : paragraphs([](const std::filesystem::path& file) { received_estimate(file); })
    {
    }
};

TEST_F(calculation_paragraphs, a_paragraph_after_the_bestek_goes_to_part_38_without_part_32)
{
    ASSERT_TRUE(part("32").empty());
    f.bestek->insertparagraaf("32");
    EXPECT_TRUE(part("32").empty());
    EXPECT_EQ(part("38"), (rows{"01 0", "01000000 0", "01000000 1"}));
}

TEST_F(paragraphs, provisions_follow_the_numbering_rules)
{
    struct provision_case
    {
        const char* reason;
        const char* current; // key of the current row
        int level;
        const char* made; // new key, or the refusal
        bool refused = false;
    };
    chapter("03", "Hoofdstuk 3", 70); // 0301 to 0397: no paragraph ends on 0, 8 or 9
    chapter("01", "Hoofdstuk 1", 7);
    chapter("02", "Hoofdstuk 2", 3);
    chapter("05", "Hoofdstuk 5", 1);
    stand_on("05010000");
    ASSERT_TRUE(f.bestek->insertbepaling(3));
    const provision_case cases[] = {
        {"chapter 01 keeps 0108", "01070000", 2, "01080000"},
        {"chapter 02 ends at 0203", "02030000", 2,
         "In hoofstuk 2 van de bepalingen kunnen\rgeen paragrafen meer worden toegevoegd.", true},
        {"no article in a heading paragraph", "05000000", 3,
         "De 0 op de 4e positie mag alleen worden gebruikt\rvoor tussenkopjes. U moet eerst een "
         "paragraaf invoegen\reindigend op een cijfer tussen de 1 en de 7",
         true},
        {"no clause without an article", "05000000", 4, "U moet eerst een artikel invoegen", true},
        {"a clause of an article", "05010100", 4, "05010101"},
        {"an article of a paragraph", "05010100", 3, "05010200"},
        {"chapter 03 is full after 0397", "03970000", 2,
         "In hoofstuk 03 van de bepalingen kunnen\rgeen paragrafen meer worden toegevoegd.", true},
    };
    for (const auto& c : cases) {
        f.journal->reset();
        stand_on(c.current);
        const auto before = document_snapshot(*f.doc);
        if (c.refused) prompts.answer(ui::button::ok);
        const bool done = f.bestek->insertbepaling(c.level);
        if (c.refused) {
            EXPECT_FALSE(done) << c.reason;
            refused(c.made);
            EXPECT_EQ(document_snapshot(*f.doc), before) << c.reason;
            EXPECT_TRUE(f.steps().empty()) << c.reason;
            continue;
        }
        EXPECT_TRUE(done) << c.reason;
        EXPECT_EQ(text::rtrim(f.doc->get("indicatief").as_string()), c.made) << c.reason;
        EXPECT_EQ(f.steps().size(), 1u) << c.reason;
    }
}

TEST_F(paragraphs, after_0307_comes_0311)
{
    chapter("03", "Hoofdstuk 3", 7);
    ASSERT_EQ(text::rtrim(f.doc->get("indicatief").as_string()), "03070000");
    f.journal->reset();
    ASSERT_TRUE(f.bestek->insertbepaling(2));
    EXPECT_EQ(text::rtrim(f.doc->get("indicatief").as_string()), "03110000");
    EXPECT_EQ(f.steps(), (rows{"Paragraaf 0311 toevoegen: NIEUWPOST"}));
}

TEST_F(paragraphs, a_chapter_from_the_menu_is_added_once)
{
    ASSERT_TRUE(f.bestek->insertbepaling("12", "Verhardingen"));
    // The plain field, and the rich text the screen and the writers show.
    rows both;
    f.doc->set_order("zp1");
    for (f.doc->go_top(); !f.doc->eof(); f.doc->skip())
        if (f.doc->get("bestekdeel").as_string() == "30")
            both.push_back(text::rtrim(f.doc->get("indicatief").as_string()) + " " +
                           text::rtrim(f.doc->get("tekst").as_string()) + "|" +
                           f.doc->get("tekstrtf").as_string());
    // Below the part's title rows.
    EXPECT_EQ(both, (rows{" |", " |Deel 3. Bepalingen", "12000000 Verhardingen|Verhardingen",
                          "12000000 Verhardingen|Verhardingen"}));
    EXPECT_EQ(f.steps(), (rows{"Hoofdstuk 12 toevoegen: NIEUWPOST"}));
    f.journal->reset();
    const auto before = document_snapshot(*f.doc);
    ASSERT_TRUE(f.bestek->insertbepaling("12", "Verhardingen"));
    EXPECT_EQ(document_snapshot(*f.doc), before);
    EXPECT_TRUE(f.steps().empty());
}

TEST(paragraphs_notice, a_notice_chapter_has_the_change_flag)
{
    content_fixture f(received_notice);
    ASSERT_TRUE(f.bestek->insertbepaling("12", ""));
    // Past the part's title row that the client's notice brings.
    ASSERT_TRUE(tarnok::document::seek_row(*f.doc, "3012"));
    EXPECT_EQ(f.doc->get("indicatief").as_string(), "120000000");
}

} // namespace
