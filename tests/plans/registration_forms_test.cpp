// The registration forms: the standard forms put in, the entries of the list forms
// added and deleted, and the versions of a form group stored and brought back.
#include "plan_fixture.h"
#include "retyped_row.h"

#include "../calc/typed_item_figures.h"

#include "app/datafolder/index_rebuild.h"
#include "content/bestek_content.h"
#include "content/references.h"
#include "document/document_table.h"
#include "document/form_versions.h"
#include "document/row_editor_text.h"
#include "document/typed_cells.h"
#include "platform/rtf/reader.h"
#include "platform/text/date.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using strings = std::vector<std::string>;
using ui::button;

class registration_forms : public ::testing::Test, public plan_fixture
{
protected:
    // The standard forms the sample data folder ships.
    void standard_forms() { sample_tables({"registratieformulieren"}); }
    // Deel 60 of the shipped master as it comes into a document: the blanks before a
    // label's colon become a tab.
    static strings shipped_forms()
    {
        return {"/0/Registratieformulieren",
                "05/0/Standaardgegevens",
                "05000010/1/Projectomschrijving\t: {Reconstructie Dorpsstraat}",
                "05000020/1/Besteknummer\t: {2026-014}",
                "05000030/1/Opdrachtgever\t: {Gemeente Voorbeeld}",
                "05000040/1/Aannemer\t: {\u2026}",
                "10/0/Registratie meer- en minderwerk",
                "10100010/1/Extra ontgraven bij de kruising",
                "12/0/Toelichting registratie",
                "12000010/1/Geregistreerd door de directie namens [Opdrachtgever].",
                "12000020/1/verw. op registratieformulier {\u2026}",
                "15/0/Prijsvorming meer- en minderwerk",
                "15100010/1/Extra ontgraven bij de kruising",
                "17/0/Toelichting prijsvorming",
                "17000010/1/De prijzen gelden tot de oplevering van het werk.",
                "17000020/1/Akkoord aannemer\t: {\u2026}",
                "20/0/Opdracht meer- en minderwerk",
                "20100010/1/Extra ontgraven bij de kruising",
                "22/0/Toelichting opdracht",
                "22000010/1/Het werk wordt uitgevoerd onder de voorwaarden van het bestek.",
                "22000020/1/Handtekening opdrachtgever\t: {\u2026}",
                "25/0/Verklaring ingebruikname bouwterrein",
                "25000010/1/[Aannemer] neemt het bouwterrein in gebruik op:",
                "25000020/1/Datum\t: {\u2026}",
                "25000030/1/Bijzonderheden\t: {\u2026}",
                "30/0/Startmelding uitvoering",
                "30000010/1/De uitvoering van [Projectomschrijving] begint op:",
                "30000020/1/Datum\t: {\u2026}",
                "30000030/1/Eerste werkzaamheden\t: {\u2026}",
                "35/0/Gereedmelding uitvoering",
                "35000010/1/[Aannemer] meldt het werk gereed op:",
                "35000020/1/Datum\t: {\u2026}",
                "35000030/1/Nog uit te voeren\t: {\u2026}",
                "40/0/Procesverbaal van oplevering",
                "40000010/1/Het werk [Projectomschrijving] is opgenomen op:",
                "40000020/1/Datum\t: {\u2026}",
                "40000030/1/Aanwezig\t: {\u2026}",
                "40000040/1/Het werk is goedgekeurd met de gebreken op de lijst.",
                "45/0/Procesverbaal van overdracht",
                "45000010/1/Overdracht door [Aannemer]",
                "45000020/1/Datum\t: {\u2026}",
                "45000030/1/Beheerder\t: {\u2026}",
                "45000040/1/Het werk omvat:",
                "45000050/1/- wegen en paden",
                "45000060/1/- riolering",
                "45000070/1/- verlichting",
                "45000080/1/- beplanting",
                "45000090/1/- kunstwerken",
                "45000100/1/Stukken bij de overdracht:",
                "45000110/1/- revisietekeningen",
                "45000120/1/- garantiebewijzen",
                "45000130/1/- onderhoudsadvies",
                "45000140/1/Gebreken: zie lijst",
                "47/0/Lijst procesverbaal van overdracht",
                "49/0/Ondertekening overdracht",
                "49000010/1/Voor overdracht\t: {\u2026}",
                "49000020/1/Voor ontvangst\t: {\u2026}",
                "50/0/Procesverbaal van overdracht (zonder lijst)",
                "50000010/1/Het werk [Projectomschrijving] gaat over naar de beheerder op:",
                "50000020/1/Datum\t: {\u2026}",
                "50000030/1/Er zijn geen gebreken vastgelegd.",
                "60/0/Grondwateronttrekking",
                "60000010/1/Melding van onttrekking van grondwater voor [Projectomschrijving].",
                "60000020/1/Plaats van de bron\t: {\u2026}",
                "60000030/1/Verwachte hoeveelheid per week\t: {\u2026}",
                "62/0/Grondwaterbelasting",
                "65/0/Rolbericht",
                "65000010/1/Bericht van [Aannemer] aan de directie.",
                "65000020/1/Onderwerp\t: {\u2026}",
                "65000030/1/Inhoud\t: {\u2026}",
                "70/0/Tekeningenlijst",
                "72/0/Toelichting tekeningenlijst",
                "72000010/1/Wijzigingen van tekeningen worden met een letter aangeduid.",
                "75/0/Schade-aangifteformulier",
                "75000010/1/Melding van schade aan eigendommen van derden door [Aannemer].",
                "75000020/1/Datum van de schade\t: {\u2026}",
                "75000030/1/Plaats\t: {\u2026}",
                "75000040/1/Blad 2: toedracht",
                "75000050/1/Omschrijving van de schade\t: {\u2026}",
                "77/0/Begeleidingsformulier bouwplaatsen",
                "77000010/1/Afvoer van materiaal van de bouwplaats van [Projectomschrijving].",
                "77000020/1/Soort materiaal\t: {\u2026}",
                "77000030/1/Bestemming\t: {\u2026}",
                "79/0/Kennisgeving bouwwerk",
                "79000010/1/Kennisgeving door [Opdrachtgever] van een bouwwerk dat wordt gemaakt.",
                "79000020/1/Begin van het werk\t: {\u2026}",
                "79000030/1/Duur in werkdagen\t: {\u2026}"};
    }
    // Deel 60 in main order as "key/line/text".
    strings part60()
    {
        strings out;
        xbase::table& t = table();
        xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order("zp1");
        for (bool at = tarnok::document::seek_row(t, "60");
             at && !t.eof() && text::rtrim(t.get("bestekdeel").as_string()) == "60"; t.skip())
            out.push_back(text::rtrim(t.get("indicatief").as_string()) + "/" +
                          content_fixture::number(t.get("regelnr").as_number()) + "/" +
                          t.get("tekstrtf").as_string());
        return out;
    }
    // The entry keys of one form in main order.
    strings entries(const std::string& form)
    {
        strings out;
        for (const std::string& r : part60())
            if (r.starts_with(form) && r.find("/0/") == std::string::npos)
                out.push_back(r.substr(2, r.find('/') - 2));
        return out;
    }
    void on(const std::string& key, double line = 0)
    {
        xbase::table& t = table();
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "60" &&
                text::rtrim(t.get("indicatief").as_string()) == key &&
                t.get("regelnr").as_number() == line)
                return;
        FAIL() << "no row " << key;
    }
    // The entry just added given the number `typed` in its number cell, as the user types it.
    void numbered(const std::string& typed)
    {
        EXPECT_EQ(tarnok::document::store_entry_number(table(), typed), "") << typed;
    }
    // An entry deleted as the user does, yes to the question; the question not kept.
    void remove_entry(const std::string& key)
    {
        on(key, 1);
        const auto asked = static_cast<std::ptrdiff_t>(prompts.questions.size());
        prompts.answer(button::yes);
        plan->delregistratieregel();
        const strings left = entries(key.substr(0, 2));
        EXPECT_EQ(std::count(left.begin(), left.end(), key.substr(2)), 0) << key;
        prompts.questions.erase(prompts.questions.begin() + asked, prompts.questions.end());
    }
    void inserted()
    {
        standard_forms();
        ASSERT_TRUE(plan->invoegenregistratieformulieren());
    }
};

TEST_F(registration_forms, the_standard_forms_come_in_with_their_columns_and_no_undo)
{
    item("100010", "711010");
    standard_forms();
    ASSERT_FALSE(table().has_field("regdatum1"));
    ASSERT_TRUE(plan->invoegenregistratieformulieren());
    EXPECT_TRUE(prompts.questions.empty()) << "no forms yet: nothing asked";
    EXPECT_EQ(part60(), shipped_forms());
    EXPECT_TRUE(table().has_field("regdatum1"));
    EXPECT_TRUE(table().has_field("regdatum2"));
    EXPECT_EQ(table().field(table().require_field("regtekst")).width, 100);
    EXPECT_EQ(plan_face.resets, 1);
    EXPECT_TRUE(host.changed);
    EXPECT_TRUE(loc->isregistratie);
    EXPECT_FALSE(loc->isregistratie2);
    EXPECT_EQ(text::rtrim(table().get("bestekdeel").as_string()), "60") << "on the forms";
    EXPECT_EQ(plan_lines().size(), 0u);

    // Once there are forms, the question comes first; no keeps them as they are.
    on("10", 0);
    plan->addregistratiemeerminder();
    ASSERT_EQ(entries("10"), (strings{"100000", "100010"}));
    const strings kept = part60();
    prompts.answer(button::no);
    EXPECT_FALSE(plan->invoegenregistratieformulieren());
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text,
              "Dit bestek bevat al registratieformulieren.\rMoeten deze formulieren "
              "overschreven worden?");
    EXPECT_EQ(prompts.questions[0].title, "Registratieformulieren");
    EXPECT_EQ(prompts.questions[0].code, 52);
    EXPECT_EQ(part60(), kept);
    prompts.answer(button::yes);
    ASSERT_TRUE(plan->invoegenregistratieformulieren());
    EXPECT_EQ(part60(), shipped_forms()) << "replaced by the master forms";
}

// Stands for a master whose rows carry the columns the insertion adds (one the forms were
// once inserted into): the entries keep theirs, the heading gets none. Laid by hand: the
// insertion adds them only to a document's own table, and the master opened as a document
// cannot take its own forms (it is held), so no program path gives the master these columns.
TEST_F(registration_forms, a_master_with_the_added_columns_gives_them_to_its_entries)
{
    make_table("registratieformulieren",
               "bestekdeel C(2); indicatief C(8); regelnr N(6,2); inspring N(1); "
               "aard_regel C(1); tekst C(100); regdatum1 C(10); regdatum2 C(10); "
               "regtekst C(100)",
               {
                   {"60", "", 0.0, 0.0, "", "Registratieformulieren", "", "", "onthouden"},
                   {"60", "05", 1.0, 1.0, "T", "Naam        :{Naam}", "", "", "x"},
               });
    ASSERT_TRUE(plan->invoegenregistratieformulieren());
    EXPECT_EQ(part60(), (strings{"/0/Registratieformulieren", "05/1/Naam\t:{Naam}"}));
    on("05", 1);
    EXPECT_EQ(text::rtrim(table().get("regtekst").as_string()), "x");
    EXPECT_EQ(table().get("inspring").as_number(), 1.0);
    EXPECT_EQ(text::rtrim(table().get("aard_regel").as_string()), "T");
    on("", 0);
    EXPECT_EQ(text::rtrim(table().get("regtekst").as_string()), "") << "the heading's is blank";
}

TEST_F(registration_forms, a_master_missing_or_unreadable_changes_nothing_and_leaves_no_copy)
{
    const own_temp_folder temp(std::filesystem::path(dir.path().toStdString()) / "cache");
    inserted();
    const std::filesystem::path master = data / "registratieformulieren.dbf";
    const strings kept = part60();
    const std::size_t fields = table().fields().size();
    const int resets = plan_face.resets;
    struct master_case
    {
        const char* why;
        std::function<void()> make;
        std::string said;
    };
    const std::string unreadable = "Het bestand registratieformulieren kan niet worden geopend.";
    const std::vector<master_case> cases = {
        {"a text file", [&] { std::ofstream(master) << "Geen tabel.\n"; }, unreadable},
        {"a container whose table is a text file", [&] { text_container(master); }, unreadable},
        {"none", [] {},
         "Het bestand " + master.string() +
             " ontbreekt. De registratieformulieren zijn niet ingevoegd."},
    };
    for (const master_case& c : cases) {
        SCOPED_TRACE(c.why);
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            std::filesystem::remove(std::filesystem::path(master).replace_extension(ext));
        c.make();
        const strings listed = temp_listing();
        prompts.questions.clear();
        prompts.answer(button::yes); // the forms present are to be replaced
        prompts.answer(button::ok);
        EXPECT_FALSE(plan->invoegenregistratieformulieren());
        ASSERT_EQ(prompts.questions.size(), 2u);
        EXPECT_EQ(prompts.questions[1].text, c.said);
        EXPECT_EQ(prompts.questions[1].title, "Registratieformulieren");
        EXPECT_EQ(part60(), kept);
        EXPECT_EQ(table().fields().size(), fields);
        EXPECT_EQ(plan_face.resets, resets) << "the journal is as it was";
        EXPECT_EQ(temp_listing(), listed) << "an unpacked copy is left behind";
    }
}

TEST_F(registration_forms, workbook_mode_keeps_the_heading_and_the_standard_data)
{
    settings.isregistratie2 = true;
    make_plans();
    inserted();
    const strings all = shipped_forms();
    EXPECT_EQ(part60(), strings(all.begin(), all.begin() + 6));
    EXPECT_TRUE(loc->isregistratie2);
}

TEST_F(registration_forms, a_rich_text_master_gives_its_plain_text)
{
    // The shipped master opened as a document ("Basis registratieformulieren") and an
    // entry retyped in its text cell; the plain column stays as shipped.
    standard_forms();
    {
        xbase::table& master = session.open(data / "registratieformulieren.dbf", "master");
        master.set_order("");
        long entry = 0;
        for (master.go_top(); !master.eof() && !entry; master.skip())
            if (text::rtrim(master.get("indicatief").as_string()) == "05000020" &&
                master.get("regelnr").as_number() == 1)
                entry = master.recno();
        ASSERT_NE(entry, 0);
        tarnok::document::store_row_text(master, entry,
                                         "{\\rtf1\\ansi Adres        :\\{Adres\\}\\par}");
        session.close("master");
        session.select(host.alias);
    }
    ASSERT_TRUE(plan->invoegenregistratieformulieren());
    strings expected = shipped_forms();
    expected[3] = "05000020/1/Adres\t:{Adres}";
    EXPECT_EQ(part60(), expected);
}

TEST_F(registration_forms, another_holder_of_a_shared_table_stops_the_new_columns)
{
    const std::filesystem::path file = table().path();
    session.select(host.alias);
    tarnok::indexbst(session, {data, {}});
    session.close(host.alias);
    session.open(file, host.alias).set_order("zp1");
    make_plans(true);
    standard_forms();
    const strings files = table_files(file);
    while_held_elsewhere(file, [&] {
        prompts.answer(button::ok);
        EXPECT_FALSE(plan->invoegenregistratieformulieren());
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text,
                  "De tabel kan nu niet worden aangepast: het bestek is ook door een ander "
                  "geopend.");
    });
    EXPECT_EQ(table_files(file), files);
    EXPECT_FALSE(loc->isregistratie);
    EXPECT_FALSE(host.changed);
    ASSERT_TRUE(plan->invoegenregistratieformulieren());
    EXPECT_EQ(table().mode(), xbase::open_mode::shared);
    EXPECT_EQ(part60(), shipped_forms());
}

TEST_F(registration_forms, variation_entries_take_the_first_free_number_in_steps_of_ten)
{
    inserted();
    on("10", 0);
    plan->addregistratiemeerminder();
    EXPECT_EQ(entries("10"), (strings{"100000", "100010"})) << "below the shipped entry";
    ASSERT_EQ(plan_face.edited.size(), 1u);
    EXPECT_EQ(plan_face.edited[0], "100000") << "the number offered as a new entry";
    EXPECT_TRUE(host.changed);
    on("10", 0);
    plan->addregistratiemeerminder();
    EXPECT_EQ(entries("10"), (strings{"100000", "100010", "100020"})) << "past the shipped entry";
    on("10100010", 1);
    plan->addregistratiemeerminder();
    EXPECT_EQ(entries("10"), (strings{"100000", "100010", "100020", "100030"}));
    EXPECT_EQ(entries("15"), strings{"100010"})
        << "the other forms follow when the number is stored";
    // The groundwater form's year and week, typed in their cells, come with the new entry.
    on("62", 0);
    plan->addregistratiemeerminder();
    on("62100000", 1);
    tarnok::document::store_registration_date(table(), "regjaar", "2026");
    tarnok::document::store_registration_date(table(), "regweek", "07");
    plan->addregistratiemeerminder();
    EXPECT_EQ(entries("62"), (strings{"100000", "100010"}));
    on("62100010", 1);
    EXPECT_EQ(text::rtrim(table().get("jaarmaand").as_string()), "202607")
        << "copied from the row";
    on("10100030", 1);

    // Past the last six-digit number nothing is added and it says so; a number typed in
    // the grid over one in use is refused.
    plan->addregistratiemeerminder();
    EXPECT_EQ(tarnok::document::store_entry_number(table(), "100010"),
              "Dit nummer komt in dit formulier al voor. Kies een ander nummer.");
    numbered("999990");
    on("10999990", 1);
    prompts.answer(button::ok);
    plan->addregistratiemeerminder();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Er kan geen volgnummer meer worden toegevoegd.");
    EXPECT_EQ(entries("10").size(), 5u);

    // A locked row adds nothing and says nothing. Set by hand: no path of ours writes "1"
    // in a part-60 row's version column (the RSU reader gives such a line its key and line
    // number only, the XML readers write the column on no row, the other packages' readers
    // mark variations on part 23, the insertion does not take the column from the master,
    // and a stored version brings back only what the document held).
    on("10", 0);
    table().set("versie_rb", xbase::value("1"));
    plan->addregistratiemeerminder();
    EXPECT_EQ(entries("10").size(), 5u);
    EXPECT_EQ(prompts.questions.size(), 1u);
}

TEST_F(registration_forms, serials_follow_the_highest_in_use_within_their_width)
{
    inserted();
    on("47", 0);
    plan->addregistratieoverdracht();
    EXPECT_EQ(entries("47"), strings{"000001"});
    EXPECT_EQ(plan_face.edited, strings{""}) << "the first cell opened, no number";
    // Seven entries, of which all but 1, 3 and 7 deleted again.
    for (int i = 0; i < 6; ++i) {
        on("47", 0);
        plan->addregistratieoverdracht();
    }
    for (const char* key : {"47000002", "47000004", "47000005", "47000006"})
        remove_entry(key);
    on("47", 0);
    plan->addregistratieoverdracht();
    EXPECT_EQ(entries("47"), (strings{"000001", "000003", "000007", "000008"}));

    for (int i = 0; i < 3; ++i) {
        on("62", 0);
        plan->addregistratieoverdracht();
    }
    EXPECT_EQ(entries("62"), (strings{"000001", "000002", "000003"}));
    on("62000003", 1);
    for (const char* f : {"regdatum1", "regdatum2", "regtekst"})
        EXPECT_EQ(text::rtrim(table().get(f).as_string()), "0.00") << f;

    on("70", 0);
    plan->addregistratietekening();
    EXPECT_EQ(entries("70"), strings{" 001"});
    for (int i = 0; i < 8; ++i) {
        on("70", 0);
        plan->addregistratietekening();
    }
    for (int n = 2; n <= 8; ++n)
        remove_entry("70 00" + std::to_string(n));
    on("70", 0);
    plan->addregistratietekening();
    EXPECT_EQ(entries("70"), (strings{" 001", " 009", " 010"}));
    // " 1000" would sort before " 999": past drawing 999 the list is full.
    on("70", 0);
    for (int drawing = 11; drawing <= 999; ++drawing)
        plan->addregistratietekening();
    const std::size_t drawings = entries("70").size();
    on("70", 0);
    prompts.answer(button::ok);
    plan->addregistratietekening();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Er kan geen volgnummer meer worden toegevoegd.");
    EXPECT_EQ(entries("70").size(), drawings);
    EXPECT_EQ(entries("70").back(), " 999");
    on("47", 0);
    plan->addregistratieoverdracht();
    numbered("999999");
    on("47", 0);
    prompts.answer(button::ok);
    plan->addregistratieoverdracht();
    EXPECT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(entries("47").size(), 5u);
}

TEST_F(registration_forms, a_deleted_entry_leaves_all_three_variation_forms)
{
    inserted();
    on("10", 0);
    plan->addregistratiemeerminder();
    on("10100000", 1);
    tarnok::gelijk60(table(), *journal);
    for (const char* form : {"10", "15", "20"})
        ASSERT_EQ(entries(form), (strings{"100000", "100010"})) << form;
    on("15100010", 1);
    prompts.answer(button::no);
    plan->delregistratieregel();
    EXPECT_EQ(prompts.questions.back().text, "Post 100010 verwijderen?");
    EXPECT_EQ(prompts.questions.back().title, "Verwijderen");
    EXPECT_EQ(prompts.questions.back().code, 36);
    EXPECT_EQ(entries("10").size(), 2u);
    prompts.answer(button::yes);
    plan->delregistratieregel();
    for (const char* form : {"10", "15", "20"})
        EXPECT_EQ(entries(form), strings{"100000"}) << form;
    EXPECT_EQ(text::rtrim(table().get("indicatief").as_string()), "15100000")
        << "the row before the deleted one";

    // The drawing's question names its key and main code; the lists ask plainly.
    on("70", 0);
    plan->addregistratietekening();
    on("70 001", 1);
    prompts.answer(button::yes);
    plan->delregistratieregel();
    EXPECT_EQ(prompts.questions.back().text, "Tekening  001 verwijderen?");
    EXPECT_TRUE(entries("70").empty());
    on("62", 0);
    plan->addregistratieoverdracht();
    on("62000001", 1);
    prompts.answer(button::yes);
    plan->delregistratieregel();
    EXPECT_EQ(prompts.questions.back().text, "Deze regel verwijderen?");
    EXPECT_TRUE(entries("62").empty());
}

// The three variation forms as the plans put them in, one of them typed over as the
// window's editor writes a row; the copy to the other two and its undo.
class variation_forms : public registration_forms
{
protected:
    void SetUp() override { inserted(); }
    // The rows of forms 10, 15, 20 and 47 in main order as "key/line/plain text".
    strings forms()
    {
        strings out;
        for (const std::string& r : part60()) {
            const std::string key = r.substr(0, r.find('/'));
            if (key.size() < 2 ||
                !std::set<std::string>{"10", "15", "20", "47"}.contains(key.substr(0, 2)))
                continue;
            const std::size_t text_at = r.find('/', key.size() + 1) + 1;
            out.push_back(r.substr(0, text_at) + rtf::rtf2tekst(r.substr(text_at)));
        }
        return out;
    }
    std::string rtf_at(const std::string& key)
    {
        on(key, 1);
        return table().get("tekstrtf").as_string();
    }
};

TEST_F(variation_forms, an_edit_of_form_15_is_copied_to_10_and_20)
{
    ASSERT_TRUE(retype_row(table(), "6015100010", "nieuw 15", 1));
    on("15100010", 1);
    plan->addregistratiemeerminder();
    ASSERT_TRUE(retype_row(table(), "6015100020", "tweede", 1));
    const auto before = forms();
    on("15100010", 1);
    const long stand = table().recno();
    journal->reset();
    journal->nieuw("Intypen");
    tarnok::gelijk60(table(), *journal);
    EXPECT_EQ(table().recno(), stand);
    EXPECT_EQ(forms(), (strings{"10/0/Registratie meer- en minderwerk", "10100010/1/nieuw 15",
                                "10100020/1/tweede", "15/0/Prijsvorming meer- en minderwerk",
                                "15100010/1/nieuw 15", "15100020/1/tweede",
                                "20/0/Opdracht meer- en minderwerk", "20100010/1/nieuw 15",
                                "20100020/1/tweede", "47/0/Lijst procesverbaal van overdracht"}));
    EXPECT_EQ(rtf_at("20100010"), rtf_at("15100010"));
    // Both rewritten forms are imaged before they change, head rows included; each gained
    // a line under a new key, so each is also new to the journal.
    EXPECT_EQ(steps(), (strings{"Intypen: DIVERSE DIVERSE NIEUWPOST NIEUWPOST"}));
    EXPECT_NE(inhoud(1, 1).find("Extra ontgraven bij de kruising"), std::string::npos);
    EXPECT_NE(inhoud(1, 1).find("Registratie meer- en minderwerk"), std::string::npos);
    EXPECT_NE(inhoud(1, 2).find("Opdracht meer- en minderwerk"), std::string::npos);
    // Undone, the copied line under the new key goes too.
    journal->nieuwafsluiten();
    journal->maakongedaan();
    EXPECT_EQ(forms(), before);
}

TEST_F(variation_forms, another_form_changes_nothing)
{
    on("47", 0);
    plan->addregistratieoverdracht();
    ASSERT_TRUE(retype_row(table(), "6047000001", "overdracht", 1));
    const auto before = forms();
    journal->reset();
    journal->nieuw("Intypen");
    tarnok::gelijk60(table(), *journal);
    EXPECT_EQ(forms(), before);
    EXPECT_EQ(steps(), (strings{"Intypen:"}));
}

// Through the content object, as the window's column calls it after an edit: the other
// two forms take the edit, and one undo gives all three back.
TEST_F(variation_forms, the_content_object_makes_them_equal_and_undo_restores_all_three)
{
    ASSERT_TRUE(retype_row(table(), "6010100010", "eigen 10", 1));
    const auto before = document_snapshot(table());
    tarnok::bestek_content content(session, host, *loc, window_face);
    on("10100010", 1);
    journal->reset();
    journal->nieuw("Intypen");
    content.gelijk60();
    journal->nieuwafsluiten();
    EXPECT_EQ(rtf::rtf2tekst(rtf_at("20100010")), "eigen 10");
    EXPECT_EQ(steps(), (strings{"Intypen: DIVERSE DIVERSE"}));
    journal->maakongedaan();
    EXPECT_EQ(document_snapshot(table()), before);
}

class registration_versions : public registration_forms
{
protected:
    void SetUp() override
    {
        standard_forms();
        ASSERT_TRUE(plan->invoegenregistratieformulieren());
    }
    std::string head_version(const std::string& form)
    {
        on(form, 0);
        return text::rtrim(table().get("jaarmaand").as_string());
    }
    std::vector<tarnok::document::stored_form_version> stored()
    {
        return tarnok::document::read_form_versions(host.temporary + "versie.bwk", &session,
                                                    host.alias + "versie");
    }
    // The group's rows with every field that a version keeps.
    strings group10()
    {
        strings out;
        xbase::table& t = table();
        xbase::position_guard keep(t);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip()) {
            if (text::rtrim(t.get("bestekdeel").as_string()) != "60") continue;
            const std::string form = text::left(t.get("indicatief").as_string(), 2);
            if (tarnok::document::form_version_group(form) != "10") continue;
            out.push_back(text::rtrim(t.get("indicatief").as_string()) + "/" +
                          content_fixture::number(t.get("regelnr").as_number()) + "/" +
                          text::rtrim(t.get("tekst").as_string()) + "/" +
                          text::rtrim(t.get("jaarmaand").as_string()) + "/" +
                          content_fixture::number(t.get("hoeveelhd").as_number()) + "/" +
                          text::rtrim(t.get("regdatum1").as_string()));
        }
        return out;
    }
    // Entry 100010 typed over, each cell stored as its column stores it and the sister
    // forms made equal after it: the description in form 10's text cell, then in form
    // 15's cells the unit, quantity and amount and the date in form 10's date cell (none of
    // these when `quantity` is 0).
    void typed_entry(const std::string& description, double amount, double quantity = 0)
    {
        on("10100010", 1);
        tarnok::document::store_row_text(table(), table().recno(), description);
        plan->gelijk60();
        on("15100010", 1);
        if (quantity != 0) {
            tarnok::document::store_unit(table(), tarnok::document::typed_unit("m3", "15100010"));
            plan->gelijk60();
            tarnok::typed_item_figures typing(session, host.alias, *loc, data);
            tarnok::document::store_row_quantity(table(), typing.engine(),
                                                 table().get("hoeveelhd").as_number(), quantity);
            plan->gelijk60();
        }
        ASSERT_TRUE(tarnok::document::store_form_amount(table(), amount));
        plan->gelijk60();
        if (quantity != 0) {
            on("10100010", 1);
            tarnok::document::store_registration_date(table(), "regdatum", "01-02-26");
            plan->gelijk60();
        }
    }
    // The amount of form 15's amount cell, as the row's text holds it.
    std::string amount_of_entry()
    {
        on("10100010", 1);
        return text::substr(table().get("tekst").as_string(), 51, 10);
    }
};

TEST_F(registration_versions, a_new_group_is_version_one_and_storing_marks_its_heads)
{
    EXPECT_EQ(plan->formulierversie("10", false), 1);
    EXPECT_EQ(plan->formulierversie("10", true), 1);
    on("15100010", 1);
    plan->formuliervastleggen("xx", true);
    for (const char* form : {"10", "15", "20"})
        EXPECT_EQ(head_version(form), "1") << form;
    EXPECT_EQ(head_version("47"), "") << "another group";
    const auto versions = stored();
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].indicatief, "10");
    EXPECT_EQ(versions[0].versie, 1);
    EXPECT_EQ(versions[0].datum, text::date::today());
    for (const char* code : {"10", "12", "15", "17", "20", "22"})
        EXPECT_EQ(plan->formulierversie(code, false), 1) << code;
    // Stored again under the same number, the group keeps one record of it.
    on("10", 0);
    plan->formuliervastleggen("10", true);
    EXPECT_EQ(stored().size(), 1u);
    // Outside part 60 nothing is stored, not even for the form group the item's number
    // begins with.
    item("450010", "711010");
    plan->formuliervastleggen("xx", true);
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(registration_versions,
       picking_a_stored_version_brings_back_every_field_and_the_text_as_typed)
{
    // Versions 1 to 3 stored, each after the forms were put in again, which empties the
    // heads: the next store takes the number after the highest stored.
    for (int v = 1; v <= 3; ++v) {
        if (v > 1) {
            prompts.answer(button::yes);
            ASSERT_TRUE(plan->invoegenregistratieformulieren());
        }
        // A description and an amount typed for each version.
        typed_entry("Omschrijving " + std::to_string(v), 100.0 * v);
        on("10100010", 1);
        plan->formuliervastleggen("xx", true);
        ASSERT_EQ(head_version("10"), std::to_string(v));
    }
    prompts.answer(button::yes);
    ASSERT_TRUE(plan->invoegenregistratieformulieren());
    EXPECT_EQ(plan->formulierversie("10", false), 4);
    EXPECT_EQ(plan->formulierversie("10", true), 4);

    typed_entry("Op scherm", 31.25, 12.5);
    item("100010", "711010");
    const strings outside = plan_lines();
    on("10", 0);
    plan->formuliervastleggen("xx", true);
    const strings four = group10();
    EXPECT_EQ(head_version("10"), "4");
    // The number is stored as a 15-character figure with five decimals.
    const auto content = tarnok::document::stored_form_content(stored(), "10", 4);
    ASSERT_TRUE(content);
    EXPECT_NE(content->find(std::string("\0HOEVEELHD=       12.50000", 26)), std::string::npos);

    on("10", 0);
    plan->formulierophalen("xx", 2);
    EXPECT_EQ(plan_face.forms_shown, 1);
    EXPECT_EQ(head_version("10"), "2");
    EXPECT_EQ(head_version("15"), "2");
    EXPECT_EQ(amount_of_entry(), "    200.00");
    EXPECT_EQ(table().get("tekstrtf").as_string(), "Omschrijving 2") << "the text as typed";

    on("10", 0);
    plan->formulierophalen("xx", 4);
    EXPECT_EQ(group10(), four);
    EXPECT_EQ(amount_of_entry(), "     31.25");
    EXPECT_EQ(table().get("hoeveelhd").as_number(), 12.5);
    EXPECT_EQ(text::rtrim(table().get("eenheid").as_string()), "m3");
    EXPECT_EQ(table().get("tekstrtf").as_string(), "Op scherm");
    EXPECT_EQ(plan_lines(), outside) << "nothing outside part 60 changes";
    EXPECT_EQ(head_version("47"), "");

    // A version that was never stored changes nothing.
    plan->formulierophalen("10", 9);
    EXPECT_EQ(group10(), four);
}

TEST_F(registration_versions, the_content_row_keeps_logicals_numbers_clean_texts_and_memos)
{
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "r.dbf";
    make_free_table(file, "klaar L; bedrag N(12,5); groot N(15,0); tekst C(20); tekstrtf M",
                    {{true, 12.5, 123456789012345.0,
                      std::string("a\x01"
                                  "b  "),
                      std::string("{\\rtf1 c\x01 }\r\n")}});
    auto t = xbase::table::open(file);
    t->go_top();
    const std::string row = tarnok::document::form_content_row(*t);
    EXPECT_EQ(row, std::string("\0KLAAR=-1\0BEDRAG=       12.50000\0GROOT=123456789012345"
                               "\0TEKST=ab\0TEKSTRTF={\\rtf1 c }\r\n\x01",
                               86));
    const auto back = tarnok::document::form_content_rows(row);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].at("KLAAR"), "-1");
    EXPECT_EQ(tarnok::document::stored_number(back[0].at("BEDRAG")), 12.5);
    EXPECT_EQ(back[0].at("TEKST"), "ab");
    EXPECT_EQ(back[0].at("TEKSTRTF"), "{\\rtf1 c }\r\n") << "the text as typed, whole";
}

} // namespace
