// The administration's properties outside the dialog: opening on a document with and
// without its administration table, the positions OK writes, the state list's rules, the
// removal of the last billing period or final account, the risk shares and the framework
// columns, and a value that does not fit.

#include "admin_fixture.h"
#include "tests/quiet_content_window.h"
#include "tests/shipped_tables.h"

#include "admin/properties.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/row_editor_text.h"
#include "document/settings_rows.h"
#include "masterdata/data.h"
#include "platform/rtf/rich_edit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace admin_test {
namespace {

// 100 characters with the values at their positions.
std::string placed(std::initializer_list<std::pair<long, std::string>> at)
{
    // Positions count from 1, so position 53 lands at index 52. Each value overwrites as many
    // characters as it is long, which keeps the length at 100 while the value ends within it: {53,
    // "  3  4"} fills positions 53 to 58. Where two values overlap, the later one wins.
    std::string s(100, ' ');
    for (const auto& [start, v] : at)
        s.replace(std::size_t(start - 1), v.size(), v);
    return s;
}

// Binary mode keeps the bytes as they are on disk, so a comparison before and after a refused save
// covers the whole table. A file that does not open gives an empty string.
std::string file_bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A test types a document, calls props() and open(), changes fields of `info` and saves. What was
// written is then read back from the tables through record(), field() and header(), which move the
// record pointer of the table they read.
class properties : public admin_folder
{
protected:
    // The paragraphs of part 1 naming the client and the engineer as the paragraph command
    // adds them, their text rows holding what the text cell stores when it is typed in
    // (the client's first word made hidden with its blank), the document saved.
    void type_paragraphs(tarnok::locals& l)
    {
        quiet_content_window window;
        tarnok::bestek_content content(session_, host_, l, window);
        // The run starts at 0 and is 10 long: the nine letters of "verborgen" and the blank after
        // it. What stays visible is "Gemeente Delft" without a leading blank, the text the header
        // is expected to hold.
        type_paragraph(content, "01", "verborgen Gemeente Delft", {0, 10});
        type_paragraph(content, "02", "Ingenieursbureau");
        // Cleared so that inserting the paragraphs does not count as a change for tests that check
        // this flag later.
        host_.changed = false;
    }
    // `hidden`: the start and length of the run made hidden (none when empty).
    void type_paragraph(tarnok::bestek_content& content, const std::string& number,
                        const std::string& typed, std::pair<long, long> hidden = {})
    {
        content.insertparagraaf("11");
        xbase::table& t = doc();
        // For number 01 the key is 1101000000, the paragraph's own row; the skip then moves to the
        // row after it, which must have line number 1. A failing ASSERT leaves only this helper,
        // so the caller still goes on to its next statement.
        ASSERT_TRUE(tarnok::document::seek_row(t, "11" + number + "000000")) << number;
        t.skip();
        ASSERT_EQ(t.get("regelnr").as_number(), 1) << "the paragraph's text row";
        rtf::rich_edit cell;
        cell.set_text(typed);
        // The default pair is {0, 0}; a length of 0 selects nothing and leaves the text fully
        // visible.
        if (hidden.second > 0) {
            cell.select(hidden.first, hidden.second);
            cell.set_sel_hidden(true);
        }
        tarnok::document::store_row_text(t, t.recno(), cell.rtf());
    }
    // Those paragraphs, with item 010010 typed as 10 m2 at 50,00 and the tail item 910010
    // as an amount of 750,00, before the settings and the administration.
    tarnok::admi_object& typed_document(const settings_edit& edit = {}, bool with_admi = true)
    {
        // The callback has to be in place before administered() is called below. Its two items
        // give the sum the tests count on: 10 x 50.00 = 500.00, plus the tail amount of 750.00,
        // makes 1250.00.
        typing_ = [this](tarnok::locals& l) {
            type_paragraphs(l);
            type_item(l, "010010", "m2", 10, 50);
            type_item(l, "910010", "", 0, 750);
        };
        return administered(edit, with_admi);
    }
    // Lets a test leave out the administration with typed_document(false), without naming a
    // settings edit; the two arguments passed on select the overload above.
    tarnok::admi_object& typed_document(bool with_admi) { return typed_document({}, with_admi); }

    // Each call replaces the engine and the properties object, so a reference returned by an
    // earlier call is dead afterwards. After make_object() a test calls this again, because the
    // previous properties object was built on the `*object_` and `*locals_` of that moment. The
    // master data is made once and reused.
    tarnok::admin_properties& props()
    {
        // The window's engine works on the settings object the window holds now.
        if (!master_) master_ = std::make_unique<tarnok::data>(session_, data_);
        calc_ = std::make_unique<tarnok::calc>(session_, host_.alias, *locals_, *master_,
                                               tarnok::calc_settings{});
        env_.calc = calc_.get();
        // Answers one key, whatever the section, and gives an empty string for the others. The
        // member is read when the dialog asks, so a test sets it before open().
        env_.ini = [this](std::string_view, std::string_view key) {
            return key == "werkadministratieaan" ? ini_werkadministratie : std::string();
        };
        // Counts the refreshes, so that a test can tell one refresh after a save from none or
        // several.
        env_.refresh_window = [this] { ++refreshed_; };
        props_ = std::make_unique<tarnok::admin_properties>(session_, host_, *locals_, settings_,
                                                            *object_, env_);
        return *props_;
    }

    // The filter is cleared first because it could hide the row. The text is trimmed and padded to
    // 100 characters again, so that it compares directly with placed(); an absent row gives the
    // bare word "missing" instead, which equals no placed() text.
    std::string record(const char* key)
    {
        xbase::table& t = doc();
        t.clear_filter();
        if (!tarnok::document::find_settings_row(t, key)) return "missing";
        return text::padr(text::rtrim(t.get("tekst").as_string()), 100);
    }
    // Gives the field as stored, without trimming, so a caller comparing a wider field trims it
    // first. Unlike record(), this leaves a filter on the table in force.
    std::string field(const char* key, const char* name)
    {
        xbase::table& t = doc();
        return tarnok::document::find_settings_row(t, key) ? t.get(name).as_string() : "missing";
    }
    // The header has no post and comes first in the order "dp", so the top record is the one to
    // read. The total is formatted 12 wide with 2 decimals: 1250 becomes five blanks and
    // "1250.00".
    std::vector<std::string> header()
    {
        xbase::table& a = admi();
        a.set_order("dp");
        a.go_top();
        return {a.get("afspraken").as_string(), a.get("bouwstof").as_string(),
                a.get("materieel").as_string(), a.get("opmerking").as_string(),
                a.get("weer").as_string(),      text::str(a.get("totaal").as_number(), 12, 2)};
    }

    // Members are destroyed in reverse order of declaration. The properties object therefore goes
    // before the environment and the engine it was given, and the engine before the master data.
    std::unique_ptr<tarnok::data> master_;
    std::unique_ptr<tarnok::calc> calc_;
    tarnok::properties_env env_;
    std::unique_ptr<tarnok::admin_properties> props_;
    std::string ini_werkadministratie = "0";
    int refreshed_ = 0;
};

// Covers the path where open() makes the administration itself. The one question is answered in
// advance; with Yes the item amounts are taken over, 500 for 010010 and 750 for 910010, and the
// header total becomes their sum.
TEST_F(properties, opening_without_admi_makes_it_with_header_expected_values_and_defaults)
{
    typed_document(false);
    ini_werkadministratie = "1";
    prompts_.answer(ui::button::yes);
    tarnok::admin_properties& p = props();
    ASSERT_TRUE(p.open(view_));
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "Wilt u de inschrijfprijzen van de calculatie overnemen in de administratie?");
    ASSERT_TRUE(fs::exists(host_.temporary + "admi.bwk"));
    // The hidden run of the client paragraph does not reach the header.
    EXPECT_EQ(header(), (std::vector<std::string>{"Gemeente Delft", "", "Ingenieursbureau", "", "",
                                                  "     1250.00"}));
    at("23", "01001000", 0);
    EXPECT_EQ(doc().get("verwacht").as_number(), 10) << "a quantity item: its quantity";
    EXPECT_EQ(doc().get("admibedrag").as_number(), 500) << "tender prices taken over";
    at("23", "91001000", 1);
    EXPECT_EQ(doc().get("verwacht").as_number(), 750) << "a tail item: its amount";
    // The document was typed without a start of work or a period length. The value 4 is thus the
    // default, and the flag on the next line follows the ini value "1" set at the start of the
    // test.
    EXPECT_EQ(p.info.weken, 4);
    EXPECT_TRUE(p.info.werkadministratie);
    EXPECT_EQ(p.info.aanneemsom, 1250);
    EXPECT_EQ(p.computed_label(), "(berekend: 1.250,00)");
    EXPECT_EQ(p.version_text(), "Versie nummer: 0");
    EXPECT_TRUE(p.periods.empty()) << "no start of work: no list, no message";
    EXPECT_EQ(prompts_.questions.size(), 1u);

    // A second opening asks nothing and makes no second header.
    make_object();
    // This destroys the object behind `p`, so from here on only `again` may be used. The question
    // count must stay at 1 and the table must still hold one record, which shows that the existing
    // administration was found.
    tarnok::admin_properties& again = props();
    ASSERT_TRUE(again.open(view_));
    EXPECT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(admi_rows().size(), 1u);
}

// The refusal shows in the return value: open() gives false while the view reports an open cell
// editor, so a caller must check it before using `info`.
TEST_F(properties, a_cell_editor_left_open_keeps_the_dialog_shut)
{
    typed_document();
    view_.editing = true;
    EXPECT_FALSE(props().open(view_));
}

TEST_F(properties, ok_writes_the_seven_records_at_their_positions_and_the_header_fields)
{
    // The second version number comes with the document: the program only reads it.
    typed_document();
    {
        xbase::table& t = doc();
        t.clear_filter();
        tarnok::document::ensure_settings_row(t, "03000002");
        // Six characters from position 53 hold two numbers of three positions each: "  3" is the
        // version and "  4" the second version number. They are written straight into the record,
        // so make_object() below has to read the settings again before the dialog is opened.
        tarnok::document::put_settings_text(t, 53, 6, "  3  4");
    }
    make_object();
    tarnok::admin_properties& p = props();
    ASSERT_TRUE(p.open(view_));
    EXPECT_EQ(p.info.versie, 3);
    // The version is put between brackets because 3 is lower than 4. With both numbers 0, as in
    // the first test, it appears without them.
    EXPECT_EQ(p.version_text(), "Versie nummer: (3)") << "below the second version number";
    tarnok::admin_info& i = p.info;
    i.omschrijving = "Onderhoud wegen";
    i.besteknummer = "B-17";
    i.aanbesteding = day(1, 12, 2023);
    i.aanvang = day(8, 1, 2024);
    i.opdrachtgever = "Gemeente";
    i.aannemer = "Wegenbouw BV";
    i.directie = "Toezicht";
    i.opmerking = "Let op";
    i.reden = "Eerste versie";
    i.aanneemsom = 1250;
    i.risico = true;
    i.weken = 2;
    i.inhouding = true;
    i.zekerperc = 5;
    i.zekerbedrag = 1234.5;
    i.client_signs = true;
    i.project = "PRJ1";
    i.prijs_decimalen = 3;
    // The chosen signers are stored as a row of digits in the `hoofdcode` field of record
    // 03020016, so {1, 2, 3, 7} is read back below as "1237".
    i.signers = {1, 2, 3, 7};
    i.werkadministratie = true;
    i.overschrijdingen = true;
    i.korting = 0;
    ASSERT_TRUE(p.save());

    EXPECT_EQ(record("03000001"), placed({{1, "Onderhoud wegen"}}));
    EXPECT_EQ(record("03000002"), placed({{1, "B-17"}, {53, "  3  4"}}))
        << "the state digit stays: the state did not change";
    // Positions 1 to 12 keep the date and time the new document was made on.
    const std::string dates = record("03020005");
    EXPECT_FALSE(text::date::from_dmy(dates.substr(0, 10)).empty()) << dates;
    // Index 12 is position 13, so the comparison skips the part that depends on the clock. The
    // date left empty at position 33 is stored as blanks with its dashes, ten characters like a
    // filled one, and the discount digit follows at position 43.
    EXPECT_EQ(dates.substr(12),
              placed({{13, "01-12-2023"}, {23, "08-01-2024"}, {33, "  -  -    "}, {43, "0"}})
                  .substr(12));
    EXPECT_EQ(field("03020005", "code_aanw"), "1");
    // Numbers are stored right-aligned with two decimals: the percentage 5 takes six positions as
    // "  5.00", and the amount 1234.5 takes ten positions from position 30 as "   1234.50".
    EXPECT_EQ(record("03020007"),
              placed({{1, "  5.00"}, {27, "2"}, {29, "0"}, {30, "   1234.50"}}));
    EXPECT_EQ(field("03020007", "code_aanw"), "1");
    EXPECT_EQ(record("03020009"), placed({{1, "  5.00"}}));
    EXPECT_EQ(record("03020015"), placed({{1, "1"}, {11, "PRJ1"}}));
    EXPECT_EQ(text::left(record("03020016"), 3), "3 2");
    EXPECT_EQ(text::rtrim(field("03020016", "hoofdcode")), "1237");
    EXPECT_EQ(field("03020016", "code_aanw"), "1");
    // The five records of group 0302 must also carry line number 1; comparing their text alone
    // would not show this.
    for (const char* key : {"03020005", "03020007", "03020009", "03020015", "03020016"}) {
        xbase::table& t = doc();
        ASSERT_TRUE(tarnok::document::find_settings_row(t, key)) << key;
        EXPECT_EQ(t.get("regelnr").as_number(), 1) << key;
    }
    EXPECT_EQ(header(), (std::vector<std::string>{"Gemeente", "Wegenbouw BV", "Toezicht", "Let op",
                                                  "Eerste versie", "     1250.00"}));
    EXPECT_EQ(admi_rows().size(), 1u) << "the header written over, not appended";
    EXPECT_EQ(locals_->admi_aanneemsom, 1250);
    // The settings object holds the project code padded to ten characters, so a comparison with
    // the bare "PRJ1" would fail.
    EXPECT_EQ(locals_->ukrs_project, "PRJ1      ");
    EXPECT_EQ(locals_->admi_korting, 0);
    EXPECT_TRUE(host_.changed);
    EXPECT_EQ(refreshed_, 1);
}

// Saves both flags, then reads the settings object again and opens a new dialog. The flags are
// checked at both levels, in `locals_` and in `info`, so a value that lived on only in the first
// dialog would be noticed.
TEST_F(properties, the_framework_flag_and_the_discount_flag_both_survive_a_save_and_reopen)
{
    typed_document();
    {
        tarnok::admin_properties& p = props();
        ASSERT_TRUE(p.open(view_));
        p.info.aanvang = day(8, 1, 2024);
        p.info.risico = true;
        p.info.raam = true;
        p.info.korting = 0; // Handmatig afboeken
        ASSERT_TRUE(p.save());
    }
    // Saving with the framework flag on changes the structure of the document table itself. The
    // tag "zp1" must exist afterwards, because the rows are sought through that order.
    EXPECT_TRUE(doc().has_field("rrdatum")) << "framework columns added";
    EXPECT_TRUE(doc().has_field("rrproduct"));
    EXPECT_TRUE(doc().has_field("rrbedrag"));
    EXPECT_TRUE(doc().has_tag("zp1")) << "fresh indexes";
    session_.select(host_.alias);
    locals_->save();
    make_object();
    EXPECT_TRUE(locals_->admi_isrisicoraam);
    EXPECT_EQ(locals_->admi_korting, 0);
    tarnok::admin_properties& p = props();
    ASSERT_TRUE(p.open(view_));
    EXPECT_TRUE(p.info.raam);
    EXPECT_EQ(p.info.korting, 0);

    // An older document kept the framework flag in `aard_regel`.
    xbase::table& t = doc();
    // Finding the row also makes it the current record, and the two writes after it go to that
    // record. With position 43 blank the discount flag reads as 1, not 0, while the "1" in
    // `aard_regel` still turns the framework flag on.
    ASSERT_TRUE(tarnok::document::find_settings_row(t, "03020005"));
    tarnok::document::put_settings_text(t, 43, 1, " ");
    t.set("aard_regel", std::string("1"));
    make_object();
    EXPECT_TRUE(locals_->admi_isrisicoraam);
    EXPECT_EQ(locals_->admi_korting, 1);
}

// States are numbered 1 "voorlopig", 2 "definitief" and 3 "afgesloten". The first save only stores
// version 5, with the second number still 0, so that the step to "definitief" has a version to
// lower.
TEST_F(properties, the_state_list_follows_its_rules)
{
    typed_document();
    {
        tarnok::admin_properties& before = props();
        ASSERT_TRUE(before.open(view_));
        before.info.versie = 5;
        ASSERT_TRUE(before.save());
    }
    tarnok::admin_properties& p = props();
    ASSERT_TRUE(p.open(view_));
    ASSERT_EQ(p.info.versie, 5);
    ASSERT_EQ(p.info.versie2, 0);

    // "definitief" with a sum that differs: refused, still "voorlopig".
    p.info.aanneemsom = 1000;
    prompts_.answer(ui::button::ok);
    // The entered 1000 differs from the computed 1250, so choose_state() reports the refusal with
    // false and leaves the state at 1.
    EXPECT_FALSE(p.choose_state(2));
    EXPECT_EQ(p.info.state, 1);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "De ingevoerde aannemingssom klopt niet met de berekende aannemingssom.");
    EXPECT_EQ(prompts_.questions[0].title, "Aannemingssom");

    // The right sum: definitive, the version at most the second one + 1.
    p.info.aanneemsom = 1250;
    // The version is limited to the second number plus one: the lower of 5 and 0 + 1 is 1.
    EXPECT_TRUE(p.choose_state(2));
    EXPECT_EQ(p.info.state, 2);
    EXPECT_EQ(p.info.versie, 1) << "second version number 0 gives 1";

    // "voorlopig" then Cancel: "definitief" stays.
    prompts_.answer(ui::button::cancel);
    // Cancelling still returns true. The result therefore does not tell whether the state changed;
    // `info.state` has to be read for that.
    EXPECT_TRUE(p.choose_state(1));
    EXPECT_EQ(p.info.state, 2);

    // "afgesloten": no test; OK closes the administration.
    EXPECT_TRUE(p.choose_state(3));
    ASSERT_TRUE(p.save());
    EXPECT_TRUE(locals_->isreadonly);
    EXPECT_TRUE(locals_->s_admin);
    // Position 60 holds the state digit and positions 53 to 55 the version. The version lowered to
    // 1 by the step to "definitief" is what gets stored.
    EXPECT_EQ(text::substr(record("03000002"), 60, 1), "3");
    EXPECT_EQ(text::substr(record("03000002"), 53, 3), "  1");
}

TEST_F(properties, a_definitive_administration_with_state_digit_1_opens_definitive)
{
    // As an older version left it: the header's flag set (here by the administration's own
    // writer), the state digit still 1; the settings object read again as an opening does.
    typed_document().setadmidefinitief(true);
    make_object();
    ASSERT_TRUE(locals_->s_admin);
    // Checks the starting point: were the digit already 2, the test could not show that the
    // header's flag decides the state.
    ASSERT_NE(text::substr(record("03000002"), 60, 1), "2");
    tarnok::admin_properties& p = props();
    ASSERT_TRUE(p.open(view_));
    EXPECT_EQ(p.info.state, 2);
    // The state at opening is the corrected one as well, so `state` and `state_at_opening` start
    // equal although the stored digit differs.
    EXPECT_EQ(p.state_at_opening, 2);
    xbase::table& a = admi();
    a.set_order("dp");
    a.go_top();
    EXPECT_TRUE(a.get("gereed").as_logical());
}

// Three fixed periods of four weeks follow each other without a gap: 8 January to 4 February, 5
// February to 3 March and 4 to 31 March 2024. Tests start from a definitive administration and can
// remove the last period or add a final account.
class periods_page : public properties
{
protected:
    void SetUp() override
    {
        properties::SetUp();
        typed_document(work_from("08-01-2024", 4));
        // An item whose number begins like the period's record, booked in period 3.
        booked("000301", day(12, 3, 2024), 1);
        // The dates are, in order, the statement date and the first and last day of the period.
        // Each first day is the day after the previous last day.
        fix_period(1, day(6, 2, 2024), day(8, 1, 2024), day(4, 2, 2024));
        fix_period(2, day(5, 3, 2024), day(5, 2, 2024), day(3, 3, 2024));
        fix_period(3, day(2, 4, 2024), day(4, 3, 2024), day(31, 3, 2024));
        object_->setadmidefinitief(true);
    }
};

TEST_F(periods_page, removing_the_last_period_deletes_only_its_record_and_marks_the_change)
{
    tarnok::admin_properties& p = props();
    ASSERT_TRUE(p.open(view_));
    ASSERT_EQ(p.periods.size(), 3u);
    EXPECT_EQ(p.periods[2],
              "Termijn 3 - Termijndatum: 02-04-2024 - Van 04-03-2024 t/m 31-03-2024");
    EXPECT_EQ(p.remove_caption, "Laatste termijnstaat verwijderen...");
    EXPECT_TRUE(p.remove_enabled);
    const std::size_t before = admi_rows().size();

    prompts_.answer(ui::button::no);
    p.remove_last();
    EXPECT_EQ(admi_rows().size(), before) << "No changes nothing";
    EXPECT_FALSE(host_.changed);

    prompts_.answer(ui::button::yes);
    p.remove_last();
    // The count includes the question answered with No, so the text of the second removal is at
    // index 1.
    ASSERT_EQ(prompts_.questions.size(), 2u);
    EXPECT_EQ(prompts_.questions[1].text,
              "Moet termijnstaat 3 verwijderd worden?\r"
              "Let op: De ingevoerde verwerkte hoeveelheden in de weken in deze termijn\r"
              "worden niet verwijderd.");
    EXPECT_EQ(prompts_.questions[1].title, "Termijnstaat verwijderen");
    std::vector<std::string> posts;
    for (const auto& r : admi_rows())
        posts.push_back(r.post);
    // The period record has post "0003", the first four characters of item "000301". Both records
    // of that item must survive, so the removal has to match the whole post and not its beginning.
    EXPECT_EQ(posts, (std::vector<std::string>{"", "000301", "000301", "0001", "0002"}));
    EXPECT_EQ(p.periods.size(), 2u);
    EXPECT_TRUE(host_.changed) << "the removal is saved with the document";
    // A new administration object looks at the tables afresh, so these checks do not lean on the
    // dialog's own list. 10 March lies in the removed period and is open; 3 March is the last day
    // of period 2 and stays locked.
    tarnok::admi_object window_admi(session_, host_, *locals_, view_, settings_);
    EXPECT_EQ(window_admi.getlaatstetermijn(host_.alias + "admi"), 2);
    EXPECT_FALSE(window_admi.istermijnlocked("20240310", "notalk")) << "period 3 open again";
    EXPECT_TRUE(window_admi.istermijnlocked("20240303", "notalk"));
}

// With a final account present, the list has one line more than the three periods, and the remove
// button applies to that account first. Removing it takes the state back from 3 to 2, not to 1,
// and leaves the periods in place.
TEST_F(periods_page, removing_the_final_account_reopens_the_administration)
{
    object_->setadmiafgesloten(true);
    locals_->a_afrekenstaat = "15-04-2024";
    tarnok::admin_properties& p = props();
    ASSERT_TRUE(p.open(view_));
    ASSERT_EQ(p.periods.size(), 4u);
    EXPECT_EQ(p.periods.back(), "Afrekenstaat - Datum: 15-04-2024");
    EXPECT_EQ(p.remove_caption, "Staat van afrekening verwijderen...");
    prompts_.answer(ui::button::yes);
    p.remove_last();
    EXPECT_EQ(prompts_.questions.at(0).text, "Moet de afrekenstaat verwijderd worden?");
    EXPECT_TRUE(locals_->a_afrekenstaat.empty());
    EXPECT_FALSE(locals_->isreadonly);
    EXPECT_EQ(text::substr(record("03000002"), 60, 1), "2");
    EXPECT_EQ(p.periods.size(), 3u);
    EXPECT_TRUE(host_.changed);
}

class risk_page : public properties
{
protected:
    void SetUp() override
    {
        properties::SetUp();
        // The publisher's codes 01 to 04 and 10, and their working table.
        copy_shipped_tables(data_, {"stanpl40", "stanpl50"});
    }
};

// Leaving a percentage field computes the amount from the sum: 12.5% of 100000 is 12500. Saving
// does not compute it again, so `ris_01` keeps 12500.00 although the sum is 1250 by then.
TEST_F(risk_page, shares_read_in_any_width_and_stored_fifteen_wide_for_every_code)
{
    typed_document();
    // As the administration import of the other package writes them: 6 and 13 wide (the
    // program's own writers write 15).
    admi_record({{"post", std::string("ris_01")},
                 {"afspraken", std::string(" 12.50")},
                 {"bouwstof", std::string("     15625.00")}});
    tarnok::admin_properties& p = props();
    ASSERT_TRUE(p.open(view_));
    ASSERT_EQ(p.info.risks.size(), 4u) << "codes below 10 only";
    EXPECT_EQ(p.info.risks[0].lang, "Loonkosten grond-, water- en wegenbouw");
    EXPECT_EQ(p.info.risks[0].percentage, 12.5);
    EXPECT_EQ(p.info.risks[0].bedrag, 15625);

    p.info.aanneemsom = 100000;
    p.percentage_left(0);
    EXPECT_EQ(p.info.risks[0].bedrag, 12500);
    p.info.risks[1].percentage = 3;
    p.info.risks[1].bedrag = 77;
    p.info.aanneemsom = 0;
    p.percentage_left(1);
    EXPECT_EQ(p.info.risks[1].bedrag, 77) << "a sum of 0 leaves the amount";
    p.info.aanneemsom = 1250;
    ASSERT_TRUE(p.save()) << "the risk scheme is off: the shares are stored all the same";

    std::map<std::string, std::pair<std::string, std::string>> stored;
    // The prefix test picks out the risk records among the header and the others. `admi_row`
    // supplies the first value; for the amount the table is moved to the same record. The map
    // sorts by post, so the order of the records does not matter.
    for (const auto& r : admi_rows())
        if (r.post.rfind("ris_", 0) == 0) {
            admi().go(r.recno);
            stored[r.post] = {r.afspraken, admi().get("bouwstof").as_string()};
        }
    EXPECT_EQ(stored, (std::map<std::string, std::pair<std::string, std::string>>{
                          {"ris_01", {"          12.50", "       12500.00"}},
                          {"ris_02", {"           3.00", "          77.00"}},
                          {"ris_03", {"           0.00", "           0.00"}},
                          {"ris_04", {"           0.00", "           0.00"}}}));
}

// The document window names no data folder of its own: the program's serves.
TEST_F(risk_page, the_programs_data_folder_serves_a_document_naming_none)
{
    typed_document();
    // Emptied after the document is made and before props() hands the settings to the dialog. The
    // same four risk codes must still be found.
    settings_.data_folder.clear();
    tarnok::admin_properties& p = props();
    ASSERT_TRUE(p.open(view_));
    ASSERT_EQ(p.info.risks.size(), 4u);
    EXPECT_EQ(p.info.risks[1].lang, "Gasolie voor materieel");
}

TEST_F(properties, a_number_that_does_not_fit_its_positions_is_refused_with_nothing_written)
{
    typed_document();
    tarnok::admin_properties& p = props();
    ASSERT_TRUE(p.open(view_));
    // The width includes the decimal point and the decimals: 9999999.99 takes exactly 10
    // positions, 99999999.99 takes 11, and 1000 becomes "1000.00", 7 positions where 6 are
    // allowed.
    EXPECT_TRUE(tarnok::number_fits(9999999.99, 10, 2));
    EXPECT_FALSE(tarnok::number_fits(99999999.99, 10, 2));
    EXPECT_FALSE(tarnok::number_fits(1000, 6, 2));
    const std::string before = record("03000001");
    // The amount would need 12 positions in a field of 10. The description is changed too and
    // would fit, so its unchanged record shows that the numbers are tested before anything is
    // written.
    p.info.zekerbedrag = 123456789;
    p.info.omschrijving = "nieuw";
    prompts_.answer(ui::button::ok);
    EXPECT_FALSE(p.save());
    EXPECT_EQ(prompts_.questions.at(0).text, "Dit getal past niet in het veld.");
    EXPECT_EQ(record("03000001"), before);
    EXPECT_FALSE(host_.changed);
}

TEST(hidden_runs, hidden_and_shadowed_runs_are_cut_as_the_rules_say)
{
    // A run from \v to \v0, or from \shad to \shad0, is cut with its control words. Without an end
    // the text stays and only the control word goes, for \v with the blank after it, for \shad
    // without. In the third case the first \v0 counts as a \v with no end after it, so its 0
    // remains: "a0 bc".
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\\v b\\v0 c", "a c"},       {"a\\v b", "ab"},     {"a\\v0 b\\v c", "a0 bc"},
        {"a\\shad b\\shad0 c", "a c"}, {"a\\shad b", "a b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarnok::without_hidden_runs(c.in), c.out) << c.in;
}

TEST_F(properties, while_another_user_holds_the_document_the_framework_columns_are_refused)
{
    settings_.isdirectaccess = true;
    typed_document();
    const fs::path file = host_.temporary + ".bst";
    // Closed before the fork, so that the child does not inherit open tables and both processes
    // open the document anew in shared mode.
    session_.close_all();
    // `ready` carries one byte from the child, telling whether its open succeeded; `done` carries
    // one byte back that lets the child finish. No sleeping is needed to keep the two in step.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The other user: the same document opened shared until told to stop.
        char c = 0;
        try {
            xbase::open_options o;
            o.mode = xbase::open_mode::shared;
            auto t = xbase::table::open(file, o);
            c = 1;
            (void)!write(ready[1], &c, 1);
            (void)!read(done[0], &c, 1);
        } catch (...) {
            (void)!write(ready[1], &c, 1);
        }
        // Ends the child at once, without running the rest of the test or the exit handlers copied
        // from the parent. The table was already closed when the try block ended.
        _exit(0);
    }
    // With the parent's copy of the write end closed, the read below returns 0 instead of waiting
    // forever if the child dies before it reports.
    close(ready[1]);
    close(done[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 1) << "the other user could not open the document";
    xbase::open_options shared;
    shared.mode = xbase::open_mode::shared;
    session_.open(file, host_.alias, shared).set_order("zp1");
    session_.open(host_.temporary + "admi.bwk", host_.alias + "admi", shared);
    make_object();
    const std::string before = file_bytes(file);
    tarnok::admin_properties& p = props();
    ASSERT_TRUE(p.open(view_));
    p.info.risico = true;
    p.info.raam = true;
    prompts_.answer(ui::button::ok);
    // The framework flag needs new columns, and the table cannot be rebuilt while the child has it
    // open. The save as a whole is refused, not just the columns.
    EXPECT_FALSE(p.save());
    EXPECT_EQ(prompts_.questions.at(0).text,
              "De tabel kan nu niet worden aangepast: het bestek is ook door een ander "
              "geopend.");
    // Flushed first, so that a change still held in memory would reach the file and show in the
    // comparison.
    doc().flush();
    EXPECT_EQ(file_bytes(file), before);
    EXPECT_FALSE(doc().has_field("rrdatum"));
    (void)!write(done[1], &c, 1);
    int status = 0;
    // Collects the child, so that none is left behind; status 0 means that it reached its own
    // _exit(0).
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace admin_test
