// The registration forms through the builders of action 6: the stored version or the
// document's own rows in the form's frame, table and text.

#include "tests/reports/bestek/plan_fixture.h"

#include "../../plans/retyped_row.h"
#include "../../quiet_content_window.h"
#include "document/bestek.h"
#include "document/document_settings.h"
#include "document/form_versions.h"
#include "document/typed_cells.h"
#include "plans/plan_window.h"
#include "plans/plans.h"
#include "platform/text/strings.h"

namespace tarnok {
namespace {

std::string field(const std::string& name, const std::string& value)
{
    return std::string(1, '\0') + name + "=" + value;
}

class registration_print : public plan_fixture
{
public:
    void SetUp() override
    {
        plan_fixture::SetUp();
        builders.forms.temporyfilename = [this](const print_job&) { return doc_host_.temporary; };
        options.rf_onderdelen = "10";
        options.rf_volgnummer = "2";
    }
    // The standard forms of the sample folder put in by the forms command, whose plan
    // operations stay for the entries.
    void forms_put_in()
    {
        document_settings settings;
        settings.data_folder = data_;
        plan_ = std::make_unique<plans>(s_, doc_host_, *locals_, view_, face_, settings);
        ASSERT_TRUE(plan_->invoegenregistratieformulieren());
        // The window's content object: the print stores the form as it stands first.
        builders.forms.content = [this](const print_job&) { return plan_.get(); };
        builders.forms.temporyfilename = [this](const print_job&) { return doc_host_.temporary; };
    }
    // The entry `key` of a form put in typed over: its text, its unit "m3", its quantity
    // and (when not 0) its amount in their cells; the sister forms made equal, as each of
    // those cells does.
    void typed_entry(const std::string& key, const std::string& typed, double quantity,
                     double amount = 0)
    {
        ASSERT_TRUE(retype_row(doc(), "60" + key, typed, 1)) << key;
        document::store_unit(doc(), document::typed_unit("m3", key));
        typed_item_figures typing(s_, doc_host_.alias, *locals_, data_);
        document::store_row_quantity(doc(), typing.engine(), doc().get("hoeveelhd").as_number(),
                                     quantity);
        if (amount != 0) {
            ASSERT_TRUE(document::store_form_amount(doc(), amount)) << key;
        }
        doc().flush();
        plan_->gelijk60();
        s_.select(doc_host_.alias);
    }
    // The rows of form group `group` in key order, as the plan's store takes them.
    std::vector<long> group_rows(const std::string& group)
    {
        std::vector<long> rows;
        xbase::table& t = ordered();
        for (bool at = document::seek_row(t, "60");
             at && !t.eof() && t.get("bestekdeel").as_string() == "60"; t.skip())
            if (document::form_version_group(::text::left(t.get("indicatief").as_string(), 2)) ==
                group)
                rows.push_back(t.recno());
        return rows;
    }
    // A new entry after `key`, added by the forms' new-entry command; its key.
    std::string added_entry(const std::string& key)
    {
        doc().set_order("zp1");
        if (!document::seek_row(doc(), "60" + key)) return {};
        plan_->addregistratiemeerminder();
        return ::text::rtrim(doc().get("indicatief").as_string());
    }
    // The rows of form `code` after its first text row deleted by the forms' delete
    // command, each question answered yes; how many went.
    int removed_after_first(const std::string& code)
    {
        struct yes_prompter : recording_prompter
        {
            ui::button ask(const std::string& text, const std::string&, int) override
            {
                asked.push_back(text);
                return ui::button::yes;
            }
        } yes;
        const ui::scoped_prompter answer(yes);
        int removed = 0;
        for (int n = 2;; ++n) {
            doc().set_order("zp1");
            const std::string key = code + ::text::padl(std::to_string(n * 10), 6, U'0');
            if (!document::seek_row(doc(), "60" + key)) break;
            plan_->delregistratieregel();
            doc().set_order("zp1");
            if (document::seek_row(doc(), "60" + key)) return -1;
            ++removed;
        }
        return removed;
    }
    // The document made again as the new one "Nieuw bestek" makes of the data folder's
    // template `stem` (".zps"), started as the window starts it.
    void made_from(const std::string& stem)
    {
        plan_.reset();
        content_.reset();
        s_.close_all();
        const fs::path file = doc_host_.temporary + ".bst";
        started_document::new_of_template(stem + ".zps", data_, file);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        s_.open(file, doc_host_.alias, o).set_order(document::tag_zp1);
        document_settings settings;
        settings.data_folder = data_;
        locals_ = std::make_unique<locals>(s_, doc_host_, settings);
        locals_->Init();
        reopened_after_save();
        host.l = locals_.get();
        table_made();
    }
    void TearDown() override
    {
        plan_.reset();
        plan_fixture::TearDown();
    }
    quiet_content_window view_;
    plan_window face_;
    std::unique_ptr<plans> plan_;
};

TEST_F(registration_print, a_stored_version_prints_with_todays_standard_data_once_stored)
{
    // A schedule of extra and less work, where a form entry may be less work; the forms
    // put in by the forms command.
    made_from("2015 staat van meer- en minderwerk");
    forms_put_in();
    ASSERT_EQ(document::quantity_refusal(*locals_, -12.5), "");
    // The entry of form 10 typed over for each version: its text, its date, its unit and
    // its quantity in their cells; the first stored by the plan's command, the later ones by
    // its store under their numbers.
    const struct
    {
        const char* text;
        double quantity;
    } versions[] = {{"Eerste versie", 1}, {"Tweede versie", -12.5}, {"Derde versie", 1}};
    for (int n = 1; n <= 3; ++n) {
        typed_entry("10100010", versions[n - 1].text, versions[n - 1].quantity);
        ASSERT_TRUE(document::seek_row(doc(), "6010100010"));
        document::store_registration_date(doc(), "regdatum", "01-02-24");
        doc().flush();
        if (n == 1) {
            plan_->formuliervastleggen("10", false);
            continue;
        }
        ASSERT_TRUE(s_.used(doc_host_.alias + "versie")) << "the command opened the store";
        const std::vector<long> rows = group_rows("10");
        document::store_form_version(doc(), rows, s_.get(doc_host_.alias + "versie"), "10", n);
    }
    typed_entry("10100010", "Huidige regel", 3);
    // Today's standard data: typed after the versions were stored.
    ASSERT_TRUE(retype_row(doc(), "6005000010", "Projectomschrijving\t: {Dijkverzwaring}", 1));
    s_.select(doc_host_.alias);
    run(6, "registratieformulieren");
    ASSERT_EQ(pages(), 1);
    EXPECT_TRUE(has("REGISTRATIE MEER- EN MINDERWERK (RMM)")) << text();
    EXPECT_TRUE(has("Formuliernr.: D.01")) << text();
    EXPECT_TRUE(has("Volgnummer 2")) << text();
    EXPECT_TRUE(has("Projectomschrijving Dijkverzwaring")) << text();
    EXPECT_TRUE(has("Tweede versie")) << text();
    EXPECT_FALSE(has("Huidige regel") || has("Eerste versie") || has("Derde versie")) << text();
    // The negative quantity: its sign in the sign column and its amount with the minus.
    EXPECT_TRUE(has("01-02-2024 100010 Tweede versie m3 - -12,50")) << text();
    EXPECT_TRUE(has("Versie 1.0/13-08-2003")) << text();
    EXPECT_FALSE(has("Bladnr.")) << text();
    // The form as it stood stored under its shown number, the last one stored.
    const std::vector<document::stored_form_version> stored = document::read_form_versions(
        doc_host_.temporary + "versie.bwk", &s_, doc_host_.alias + "versie");
    const auto third = document::stored_form_content(stored, "10", 3);
    ASSERT_TRUE(third.has_value());
    EXPECT_NE(third->find("Huidige regel"), std::string::npos);
    EXPECT_EQ(third->find("Derde versie"), std::string::npos);
    EXPECT_EQ(stored.size(), 3u);
}

TEST_F(registration_print, a_damaged_or_missing_version_prints_what_it_can)
{
    make_from_template("2015 bestek.zps");
    forms_put_in();
    typed_entry("10100010", "Eerste rij", 2);
    const std::string second = added_entry("10100010");
    ASSERT_EQ(second, "10100020");
    typed_entry(second, "Tweede rij", 4);
    ASSERT_TRUE(document::seek_row(doc(), "6010100010"));
    plan_->formuliervastleggen("10", false);
    ASSERT_TRUE(s_.used(doc_host_.alias + "versie"));
    xbase::table& store = s_.get(doc_host_.alias + "versie");
    ASSERT_FALSE(store.eof());
    const std::string whole = store.get("inhoud").as_string();
    const auto second_row = whole.find("INDICATIEF=" + second);
    ASSERT_NE(second_row, std::string::npos) << "the store's own field names";
    const auto quantity = whole.find("HOEVEELHD=", second_row) + 10;
    const auto text_end = whole.find(std::string(1, '\0') + "NIET=", second_row);
    ASSERT_LT(quantity, text_end) << "the quantity stored before the text";
    // Damage no writer makes: the second row's quantity broken off inside its number,
    // then a field without "=" and an unknown one, and the content cut after its text,
    // its end mark lost.
    const std::string cut = whole.substr(0, quantity + 4) + std::string(1, '\0') + "KAPOT" +
                            field("ONBEKEND", "x") +
                            whole.substr(quantity + 15, text_end - (quantity + 15));
    store.set("inhoud", xbase::value(cut));
    store.flush();
    // Version 2 the form's own now: the print stores it, not the damaged one.
    document::store_form_version(doc(), group_rows("10"), store, "10", 2);
    typed_entry("10100010", "Huidige regel", 3);
    typed_entry(second, "Huidige tweede", 3);
    options.rf_volgnummer = "1";
    for (const auto& [volgnummer, expect, absent] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"1", "Tweede rij", "4,00"}, {"7", "Huidige regel", "Eerste rij"}}) {
        options.rf_volgnummer = volgnummer;
        run(6, "registratieformulieren");
        EXPECT_TRUE(has(expect)) << text();
        EXPECT_FALSE(has(absent)) << text();
        EXPECT_TRUE(has("Versie 1.0/13-08-2003")) << text();
    }
}

TEST_F(registration_print, lone_rows_and_quantities_by_form)
{
    struct entry
    {
        std::string text;
        double quantity, amount;
    };
    struct
    {
        std::string form;
        std::vector<entry> entries; // typed on the form's entry and new ones after it
        bool lone;                  // form 30 cut to its first row by the forms' delete command
        int pages;
        std::vector<std::string> shown, hidden;
    } cases[] = {
        {"10",
         {{"Enkele regel", 0, 0}},
         false,
         1,
         {"Enkele regel", "HOEVEELHEID"},
         {"m3 +", "m3 -"}},
        {"30", {}, true, 0, {}, {"De uitvoering", "STARTMELDING"}},
        {"30",
         {},
         false,
         1,
         {"De uitvoering van Reconstructie Dorpsstraat begint op:",
          "STARTMELDING UITVOERING (SMU)"},
         {"["}},
        {"15",
         {{"Grond", 5, 125}, {"Zonder hoeveelheid", 0, 0}},
         false,
         1,
         {"100010 Grond m3 5,00 25,00 125,00", "Zonder hoeveelheid"},
         {"0,00"}},
        {"20",
         {{"Grond", 5, 125}, {"Zonder hoeveelheid", 0, 0}},
         false,
         1,
         {"OPDRACHT MEER- EN MINDERWERK (OMM)", "100010 Grond m3 5,00 25,00 125,00",
          "Zonder hoeveelheid"},
         {"0,00"}},
    };
    for (const auto& c : cases) {
        make_from_template("2015 bestek.zps");
        // The versions the last case's print stored go with its document.
        for (const char* ext : {"versie.bwk", "versie.cdx"})
            fs::remove(doc_host_.temporary + ext);
        forms_put_in();
        std::string key = c.form + "100010";
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            if (i > 0) key = added_entry(key);
            ASSERT_FALSE(key.empty()) << c.form;
            typed_entry(key, c.entries[i].text, c.entries[i].quantity, c.entries[i].amount);
        }
        if (c.lone) {
            ASSERT_GT(removed_after_first("30"), 0) << c.form;
        }
        options.rf_onderdelen = c.form;
        options.rf_volgnummer = "1";
        run(6, "registratieformulieren");
        // A form left out leaves the empty page of the document.
        EXPECT_EQ(pages(), 1) << c.form << ": " << text();
        EXPECT_EQ(text().empty(), c.pages == 0) << c.form << ": " << text();
        for (const std::string& s : c.shown)
            EXPECT_TRUE(has(s)) << c.form << " " << s << ": " << text();
        for (const std::string& s : c.hidden)
            EXPECT_FALSE(has(s)) << c.form << " " << s << ": " << text();
    }
}

TEST_F(registration_print, placeholders_and_page_marks_in_the_text)
{
    make_from_template("2015 bestek.zps");
    forms_put_in();
    ASSERT_TRUE(retype_row(doc(), "6005000040", "Aannemer\t: { Bouw BV}", 1));
    // The damage report's second page begins at the page mark of its master row.
    ASSERT_TRUE(retype_row(doc(), "6075000010", "Aan ]x[Aannemer] en [Onbekend] en [open", 1));
    options.rf_onderdelen = "75";
    run(6, "registratieformulieren");
    ASSERT_EQ(pages(), 2) << text();
    EXPECT_TRUE(has("Aan ]xBouw BV en en [open", 1)) << text(1);
    EXPECT_TRUE(has("Versie 1.0/13-08-2003", 1)) << text(1);
    EXPECT_FALSE(has("Blad 2", 1)) << text(1);
    EXPECT_TRUE(has("Blad 2: toedracht", 2)) << text(2);
    EXPECT_TRUE(has("SCHADE-AANGIFTEFORMULIER (SAF)", 2)) << text(2);
    EXPECT_TRUE(has("Versie 1.0/13-08-2003", 2)) << text(2);
}

TEST_F(registration_print, handover_table_only_with_four_lines_left)
{
    make_from_template("2015 bestek.zps");
    forms_put_in();
    ASSERT_TRUE(retype_row(doc(), "6005000040", "Aannemer\t: { Bouw BV}", 1));
    // A defect entered in the handover list: its text and its realisation date typed.
    doc().set_order("zp1");
    ASSERT_TRUE(document::seek_row(doc(), "6047"));
    plan_->addregistratieoverdracht();
    ASSERT_TRUE(retype_row(doc(), "6047", "Gebrek", 1));
    document::store_registration_date(doc(), "regdatum", "01-05-24");
    doc().flush();
    options.rf_onderdelen = "45";
    options.rf_volgnummer = "1";
    bool moved = false, stayed = false;
    // The master's lines of text reach the page's end in a large type and margin.
    for (int size : {9, 16, 24})
        for (double bottom = 1.0; bottom < 9.0 && !(moved && stayed); bottom += 0.5) {
            options.fontgrootte = size;
            options.margeonder = bottom;
            run(6, "registratieformulieren");
            ASSERT_TRUE(has("Gebrek")) << text();
            EXPECT_TRUE(has("01-05-2024")) << text();
            // In the form-45 text the value keeps its leading blank.
            EXPECT_TRUE(has("Overdracht door Bouw BV", 1)) << text(1);
            const int table = page_of("Gebrek"), last = page_of("lijst");
            EXPECT_TRUE(has("GEBREK/ACTIVITEIT", table)) << text(table);
            (table > last ? moved : stayed) = true;
        }
    EXPECT_TRUE(moved && stayed);
}

TEST(form_versions, groups_and_numbers)
{
    for (const auto& [code, group] : std::vector<std::pair<std::string, std::string>>{
             {"10", "10"}, {"17", "10"}, {"22", "10"}, {"47", "45"}, {"72", "70"}, {"30", "30"}})
        EXPECT_EQ(document::form_version_group(code), group) << code;
    EXPECT_EQ(document::stored_number("      -12.50000"), -12.5);
    for (const char* bad : {"", "  ", "1,5", "12a", "-", "1.2.3"})
        EXPECT_FALSE(document::stored_number(bad)) << bad;
    const auto rows = document::form_content_rows(field("TEKST", "a=b") + field("kapot", "") +
                                                  std::string(1, '\0') + "GEEN" + "\x01" +
                                                  field("tekst", "tweede"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("TEKST"), "a=b");
    EXPECT_EQ(rows[0].at("KAPOT"), "");
    EXPECT_EQ(rows[0].count("GEEN"), 0u);
    EXPECT_EQ(rows[1].at("TEKST"), "tweede");
    EXPECT_TRUE(document::read_form_versions("/nonexistent/versie.bwk").empty());
}

} // namespace
} // namespace tarnok
