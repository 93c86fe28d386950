// Taking over another administration: the weeks of a site-hut copy, and the merge of
// other documents' administrations. The chosen files are built here, packed as
// containers or left plain, and must stay as they were.

#include "admin_fixture.h"

#include "app/datafolder/index_rebuild.h"

#include "document/container.h"
#include "document/typed_cells.h"
#include "platform/xbase/guard.h"
#include "tests/calc/typed_item_figures.h"

#include <fstream>
#include <iterator>
#include <set>

namespace admin_test {
namespace {

// Tests that bring another document's administration into an open one, either week by week from a
// site-hut copy or by merging whole sources. A test types and administers this document first,
// usually books quantities into it, and then builds the other document on disk under its own
// alias. The administration object is then remade on a scripted view, because the queued file
// names, week answer and button answers must be in place before the take-over asks for them. The
// results are read back through records(), the document rows, the logs the view kept and the bytes
// of the chosen files.
std::string file_bytes(const fs::path& p)
{
    // Binary mode keeps line-end translation out of the comparison. A file that can't be opened
    // yields an empty string instead of an error.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// An item typed into a document: its number (a contract variation's with `mark` "*"),
// text, unit, quantity, and a unit price of 10 in the tender and in the administration.
struct item_t
{
    // The members stand in the order of the braced list in item(). That list stops at mark, so
    // field keeps its default until rich() changes it.
    std::string number, text;
    double quantity;
    std::string unit, mark;
    // The column that type_items writes the text into.
    std::string field = "tekst";
};
item_t item(const std::string& number, const std::string& text, double quantity,
            const std::string& unit = "m2", const std::string& mark = "")
{
    return {number, text, quantity, unit, mark};
}
// From catalogue 2010 on the text column keeps an item's text as rich text alone.
item_t rich(item_t i)
{
    i.field = "tekstrtf";
    return i;
}

// The rows of `items` written as their columns write them, on the document `alias`
// whose settings are `l`, with the data folder `data`.
void type_items(xbase::session& s, const std::string& alias, tarnok::locals& l,
                const fs::path& data, const std::vector<item_t>& items)
{
    namespace dc = tarnok::document;
    tarnok::typed_item_figures figures(s, alias, l, data);
    for (const item_t& i : items) {
        xbase::table& t = s.select(alias);
        if (i.mark == "*")
            dc::write_variation_item(t, i.number, "");
        else
            dc::write_new_item(t, i.number, "");
        // Hand-set: the text cell's editor lives in the window's sheet alone; its plain
        // text is what the take-over compares.
        for (double line : {0.0, 1.0}) {
            // The key is the number between "23" and "00", so item 010010 is sought as
            // "2301001000". The rows of an item share that key and are told apart by regelnr,
            // hence the skipping; both row 0 and row 1 get the text.
            EXPECT_TRUE(dc::seek_row(t, "23" + i.number + "00"));
            while (!t.eof() && t.get("regelnr").as_number() != line)
                t.skip();
            t.set(i.field, xbase::value(i.text));
        }
        // The table still stands on the row with regelnr 1 that the loop above ended on, and
        // typed_unit reads indicatief from that same row.
        dc::store_unit(t, dc::typed_unit(i.unit, t.get("indicatief").as_string()));
        figures.type_quantity(i.number, i.quantity);
        figures.type_unit_price(i.number, 10);
        // The amount has to agree with the price of 10 set just above: a quantity of 4 gives 40.
        figures.type_admi_amount(i.number, 10 * i.quantity);
    }
    s.select(alias);
}

// The quantity goes into totaal as well. That field counts only for posts starting with "D", which
// build() writes field by field; for other posts it passes on just the post, mark, date and
// quantity.
row_t day_record(const std::string& post, text::date d, double q, const std::string& mark = "")
{
    return {
        {"post", post}, {"datum", value(d)}, {"hoeveelhd", q}, {"wijziging", mark}, {"totaal", q}};
}

// Monday of administration week n (start of work Monday 8 January 2024).
text::date week(int n)
{
    // Week 1 is the start day itself, so week(6) is 8 January plus 35 days, 12 February, and
    // week(7) is 19 February. The expected records spell these dates out.
    return day(8, 1, 2024) + 7 * (n - 1);
}

class takeover : public admin_folder
{
protected:
    // A view that answers the file choices and the week dialog from a script and keeps
    // the logs it was shown.
    class scripted_view : public recording_view
    {
    public:
        // Each choice uses up one queued name. With the queue empty the answer is an empty name,
        // so a take-over that asks again after a refusal or after its last source gets no further
        // file.
        std::string choose_administration(bool merge) override
        {
            // Noted before the queue is looked at, so a choice that gets no file is still
            // recorded. An empty calls list therefore proves that no file was asked for.
            calls.push_back(merge ? "choose merge" : "choose site hut");
            if (files.empty()) return {};
            const std::string f = files.front();
            files.pop_front();
            return f;
        }
        // The offered range is recorded and the scripted week returned as it is, without checking
        // that it lies between first and last.
        int frmInvoegenKeet(int first, int last) override
        {
            calls.push_back("frmInvoegenKeet " + std::to_string(first) + " " +
                            std::to_string(last));
            return week_answer;
        }
        void frmmemo(const std::string& text, const std::string& caption) override
        {
            // Caption and text are joined by "|", which is why the expected logs begin with
            // "Invoegen weekrapport|" or "Samenvoegen administraties|".
            logs.push_back(caption + "|" + text);
        }
        std::deque<std::string> files;
        int week_answer = 0;
        std::vector<std::string> logs;
    };

    void SetUp() override
    {
        admin_folder::SetUp();
        // The document's own path, which the first test also offers as the file to take over in
        // order to be refused.
        host_.original = (root_ / "project.bst").string();
        // Taken after the base set-up, so whatever that put in the temp folder belongs to the
        // starting state and is not reported as left behind.
        temp_before_ = temp_names();
    }
    // The private copies, their index files and an unpacked container are gone with the
    // take-over, whatever its end.
    void TearDown() override
    {
        // Compared before the base class tears down, so its cleaning up can't hide a file that the
        // take-over left.
        EXPECT_EQ(temp_names(), temp_before_) << "left in the temp folder";
        admin_folder::TearDown();
    }
    static std::set<std::string> temp_names()
    {
        std::set<std::string> out;
        // Looks at the names directly in the folder only: contents are not compared and subfolders
        // are not entered.
        for (const auto& e : fs::directory_iterator(files::temp_folder()))
            out.insert(e.path().filename().string());
        return out;
    }

    // This document: 010010 and 010020 typed, work begun on 8 January 2024 in periods of
    // a week.
    void own_document()
    {
        administered_typed(
            [this](tarnok::locals& l) {
                // The texts matter as much as the numbers: 010010 reads the same in the sources
                // built below, while "Kolken" differs from their "Kolken reinigen" and "Kolken
                // anders", which makes 010020 the item that is passed over.
                type_items(session_, host_.alias, l, data_,
                           {item("010010", "Asfalt leggen", 10), item("010020", "Kolken", 4)});
            },
            work_from("08-01-2024", 1));
    }

    // The administration object made again on the scripted view.
    tarnok::admi_object& with_view()
    {
        // Needs locals_ to be set, so the document is administered first. The assignment destroys
        // the previous object, and references to it, including one returned by an earlier call,
        // must not be used afterwards.
        object_ =
            std::make_unique<tarnok::admi_object>(session_, host_, *locals_, script_, settings_);
        return *object_;
    }

    // A document file with its administration beside it, its items typed, administered as
    // the document opener and the day columns make it; packed into a container at `target`
    // when asked, else plain files of that stem: a new bestek as "Nieuw bestek" makes and the
    // window starts it. Claim records keep the earlier layout that nothing writes any more.
    fs::path build(const std::string& name, const std::vector<item_t>& items,
                   const std::vector<row_t>& records, bool container)
    {
        // The document is made under a stem of its own and gets its final name at the end: "deel1"
        // is worked on as _wdeel1.bst with _wdeel1admi.bwk beside it, and the caller receives the
        // path of deel1.bst.
        const fs::path work = root_ / ("_w" + name);
        tarnok::fixed_document_host other;
        // An alias of its own, such as "_WDEEL1", lets this document be open in the same session
        // as the one under test.
        other.alias = "_W" + text::upper(name);
        other.original = (root_ / (name + ".bst")).string();
        other.temporary = work.string();
        {
            // The inner block limits the lock to the copying of the template.
            const sample_data_lock copying;
            started_document::new_of_template("2015 bestek.zps", SAMPLE_DATA_DIR,
                                              work.string() + ".bst", &settings_);
        }
        {
            // The selected alias is remembered and selected again at the end, so building a source
            // doesn't shift the work area under the test. When nothing was selected there is
            // nothing to restore.
            const std::string before = session_.selected_alias();
            xbase::open_options o;
            o.mode = xbase::open_mode::exclusive;
            session_.open(work.string() + ".bst", other.alias, o);
            tarnok::indexbst(session_, tarnok::index_folders{data_, {}});
            session_.select(other.alias).set_order(tarnok::document::tag_zp1);
            {
                // Used for typing the items only, and gone before the administration table is
                // made. The locals further down are a second object, whose Init needs that table
                // to exist to put the header record in it.
                tarnok::locals typing(session_, other, settings_);
                typing.Init();
                type_items(session_, other.alias, typing, data_, items);
            }
            tarnok::createadmitable(session_, other, settings_);
            tarnok::locals settings(session_, other, settings_);
            settings.Init(); // the header record
            xbase::table& a = session_.get(other.alias + "admi");
            for (const auto& r : records) {
                const std::string post = r.at("post").as_string();
                const text::date d = r.at("datum").as_date();
                const double q = r.at("hoeveelhd").as_number();
                const std::string mark = r.at("wijziging").as_string();
                // Posts with a "D", such as D01001, are appended as bare records with every field
                // of the row. The others go through store_day_quantity, keyed by post and mark, so
                // 010030 with "*" is booked as the contract variation and not as a plain item.
                if (post.starts_with("D")) {
                    a.append_blank();
                    for (const auto& [f, v] : r)
                        a.set(f, v);
                } else {
                    tarnok::document::store_day_quantity(a, {post, mark}, d, q);
                }
            }
            // Both tables are closed before their files are packed or renamed, so that what was
            // written is in the files and the session no longer holds them.
            session_.close(other.alias + "admi");
            session_.close(other.alias);
            if (!before.empty()) session_.select(before);
        }
        const fs::path target = root_ / (name + ".bst");
        if (container) {
            tarnok::zipfll zip;
            EXPECT_TRUE(zip.inpakken(work.string(), (root_ / name).string()));
        } else {
            // fs::rename throws when its source is missing, so the document and its administration
            // table must exist here. The .fpt files are optional and are moved only when present.
            fs::rename(work.string() + ".bst", target);
            fs::rename(work.string() + "admi.bwk", root_ / (name + "admi.bwk"));
            if (fs::exists(work.string() + "admi.fpt"))
                fs::rename(work.string() + "admi.fpt", root_ / (name + "admi.fpt"));
            if (fs::exists(work.string() + ".fpt"))
                fs::rename(work.string() + ".fpt", root_ / (name + ".fpt"));
        }
        return target;
    }

    std::vector<item_t> copy_items()
    {
        // One item for each case: 010010 matches this document, 010020 has another text, and
        // 010030 is a contract variation this document lacks.
        return {item("010010", "Asfalt leggen", 10), item("010020", "Kolken reinigen", 4),
                item("010030", "Extra drempel", 1, "st", "*")};
    }
    std::vector<row_t> copy_records()
    {
        // Weeks 5 to 8 lie around the chosen week 7: week 5 is already booked here, 6 and 7 are to
        // be taken, and 8 must stay out. Differing quantities show in the result which record came
        // over.
        return {day_record("010010", week(5), 1), day_record("010010", week(6), 2),
                day_record("010010", week(7), 3), day_record("010010", week(8), 4),
                day_record("010020", week(6), 7), day_record("010030", week(7), 9, "*")};
    }

    // "post date quantity" of the dated records, and the item records' totals.
    std::vector<std::string> records()
    {
        std::vector<std::string> out;
        xbase::table& a = admi();
        // Walks the table in this order and leaves it set, with the table at its end; the expected
        // lists follow the same order.
        a.set_order("dp");
        for (a.go_top(); !a.eof(); a.skip()) {
            const std::string post = text::rtrim(a.get("post").as_string());
            // Records without a post, or with a post of four characters, are left out, so an
            // administration without bookings gives an empty list.
            if (post.empty() || post.size() == 4) continue;
            const text::date d = a.get("datum").as_date();
            // An undated record shows its totaal and a dated one its hoeveelhd, with the mark
            // directly behind the post: "010010 item 10.00" against "010030* 19-02-2024 9.00".
            out.push_back(
                post + text::rtrim(a.get("wijziging").as_string()) + " " +
                (d.empty() ? "item " + text::alltrim(text::str(a.get("totaal").as_number(), 10, 2))
                           : d.dmy() + " " +
                                 text::alltrim(text::str(a.get("hoeveelhd").as_number(), 10, 2))));
        }
        return out;
    }

    void own_records(int fixed_weeks)
    {
        // Five bookings of 1, in weeks 1 to 5, whatever the number of fixed periods. They give
        // five day records and one item record.
        for (int w = 1; w <= 5; ++w)
            booked("010010", week(w), 1);
        // Each period runs from Monday to Sunday and is dated the Monday after: period 1 covers 8
        // to 14 January and is dated 15 January. With 0 nothing is fixed, as the merge requires;
        // with 6 the periods reach one week past the last booking.
        for (int n = 1; n <= fixed_weeks; ++n)
            fix_period(n, week(n) + 7, week(n), week(n) + 6);
    }

    scripted_view script_;
    std::set<std::string> temp_before_;
};

TEST_F(takeover, week_7_of_a_site_hut_container_takes_weeks_6_and_7_and_logs_the_rest)
{
    own_document();
    own_records(5);
    const fs::path copy = build("projectkeet", copy_items(), copy_records(), true);
    const std::string before = file_bytes(copy);
    tarnok::admi_object& a = with_view();
    // The first choice is the document itself, which is refused with a message; the choice is then
    // asked again and gets the copy.
    script_.files = {host_.original, copy.string()};
    script_.week_answer = 7;
    prompts_.answer(ui::button::ok); // the own document chosen
    a.invoegenkeetadministratie();

    EXPECT_EQ(prompts_.questions.at(0).text,
              "U kunt het basisbestek niet opnieuw inlezen. Kies een ander bestek.");
    // Week 6 follows the last week booked and fixed here, and week 8 is the last one with a record
    // in the copy.
    EXPECT_NE(std::find(script_.calls.begin(), script_.calls.end(), "frmInvoegenKeet 6 8"),
              script_.calls.end());
    ASSERT_EQ(script_.logs.size(), 1u);
    // The text difference of 010020 is reported twice, once for the document's item and once for
    // its administration record. With the added 010030 that makes the 3 of the last line.
    EXPECT_EQ(script_.logs[0],
              "Invoegen weekrapport|\r\n\r\nAdministratie: " + copy.string() +
                  "\r\n"
                  "postnr: 010020 rompteksten wijken af, niet ingelezen!\r\n"
                  "administratie postnr: 010020 rompteksten wijken af, niet ingelezen!\r\n"
                  "administratie postnr: 010030 (bestekswijziging) niet gevonden in dit "
                  "bestek, post is toegevoegd!\r\n"
                  "Aantal geconstateerde afwijkingen: 3\r\n");
    // The item record of 010010 is five own bookings of 1 plus the copy's 2 and 3, so 10. The
    // copy's week 5 doesn't add to the 1 already there, and its 4 of week 8 is absent.
    EXPECT_EQ(records(),
              (std::vector<std::string>{"010010 item 10.00", "010030* item 9.00",
                                        "010010 08-01-2024 1.00", "010010 15-01-2024 1.00",
                                        "010010 22-01-2024 1.00", "010010 29-01-2024 1.00",
                                        "010010 05-02-2024 1.00", "010010 12-02-2024 2.00",
                                        "010010 19-02-2024 3.00", "010030* 19-02-2024 9.00"}))
        << "weeks 6 and 7 only; the edited item passed over";
    // The variation must have become an item of the document too, not just a record in the
    // administration.
    at("23", "01003000", 1);
    EXPECT_EQ(doc().get("versie_rb").as_string(), "*");
    // The chosen week is kept as the date of its Monday, here 19 February 2024.
    EXPECT_EQ(locals_->fold_datum, week(7));
    EXPECT_EQ(file_bytes(copy), before) << "the copy is never written";
    EXPECT_TRUE(host_.changed);
}

TEST_F(takeover, a_record_in_a_fixed_period_is_not_taken_over)
{
    own_document();
    // Six fixed periods close the week of 12 February, although nothing is booked here in that
    // week.
    own_records(6);
    const fs::path copy = build("projectkeet", copy_items(), copy_records(), false);
    // A plain copy keeps its administration in a separate table file, so both files are compared;
    // in a container one comparison covers them.
    const std::string before = file_bytes(copy),
                      admi_before = file_bytes(root_ / "projectkeetadmi.bwk");
    tarnok::admi_object& a = with_view();
    script_.files = {copy.string()};
    script_.week_answer = 7;
    a.invoegenkeetadministratie();
    ASSERT_EQ(script_.logs.size(), 1u);
    EXPECT_NE(script_.logs[0].find("administratie postnr: 010010 ligt in een afgesloten termijn, "
                                   "overgeslagen met inlezen!\r\n"),
              std::string::npos);
    const auto r = records();
    // The skipping works per record: the 2 in closed week 6 stays out while the 3 in open week 7
    // still comes over, in the same run.
    EXPECT_EQ(std::count(r.begin(), r.end(), "010010 12-02-2024 2.00"), 0);
    EXPECT_EQ(std::count(r.begin(), r.end(), "010010 19-02-2024 3.00"), 1);
    EXPECT_EQ(file_bytes(copy), before);
    EXPECT_EQ(file_bytes(root_ / "projectkeetadmi.bwk"), admi_before);
}

TEST_F(takeover, weeks_of_the_copy_before_this_administrations_weeks_stop_the_take_over)
{
    own_document();
    for (int w = 1; w <= 6; ++w)
        booked("010010", week(w), 1);
    const fs::path copy =
        build("projectkeet", copy_items(), {day_record("010010", week(4), 1)}, false);
    tarnok::admi_object& a = with_view();
    script_.files = {copy.string()};
    prompts_.answer(ui::button::ok);
    a.invoegenkeetadministratie();
    EXPECT_EQ(prompts_.questions.at(0).text,
              "De laatste week van de in te lezen administratie ligt\r\n"
              "voor de laatste week van de huidige actieve adminstratie.\r\n"
              "Het invoegen wordt afgebroken!");
    ASSERT_EQ(script_.logs.size(), 1u);
    // Bookings up to week 6 give 7 as this administration's end week, and the copy's single record
    // in week 4 gives 4. As 4 lies before 7, the take-over stops.
    EXPECT_NE(script_.logs[0].find("eindweek huidige administratie: 7\r\n"
                                   "eindweek in te voegen administratie: 4\r\n"
                                   "invoegen afgebroken!\r\n"),
              std::string::npos);
}

TEST_F(takeover, a_file_that_is_no_administration_is_refused_and_asked_again)
{
    own_document();
    build("bouwkeet", copy_items(), {}, false);
    // The document itself stays whole; without the administration table beside it, it no longer
    // counts as an administration.
    fs::remove(root_ / "bouwkeetadmi.bwk");
    // Begins with the signature of a zip file but has no archive behind it, so looking at the
    // first bytes alone would accept it. The temporary stream closes at the end of the statement,
    // which puts the bytes on disk before the file is chosen.
    std::ofstream(root_ / "kapot.bst") << "PK\x03\x04 niet heel";
    tarnok::admi_object& a = with_view();
    script_.files = {(root_ / "bouwkeet.bst").string(), (root_ / "kapot.bst").string()};
    prompts_.answer(ui::button::ok);
    prompts_.answer(ui::button::ok);
    a.invoegenkeetadministratie();
    // Stops the test here when the number differs, since the next lines index both questions.
    ASSERT_EQ(prompts_.questions.size(), 2u);
    EXPECT_EQ(prompts_.questions[0].text, "Dit is geen geldige administratie");
    EXPECT_EQ(prompts_.questions[1].text, "Dit is geen geldige administratie");
    EXPECT_EQ(records(), (std::vector<std::string>{})) << "nothing taken over";
}

// Adds nothing to the fixture; it gives the merge tests a suite name of their own.
class merge : public takeover
{
};

TEST_F(merge, two_sources_add_up_and_the_administration_is_rebuilt_from_them)
{
    own_document();
    // Leaves five day records with no period fixed. Their dates other than 15 January must be
    // missing from the result, which shows that the old bookings were dropped.
    own_records(0);
    const fs::path one =
        build("deel1",
              {item("010010", "Asfalt leggen", 4), item("010030", "Extra drempel", 1, "st", "*")},
              {day_record("010010", week(2), 4), day_record("010030", week(2), 1, "*"),
               day_record("D01001", week(2), 2)},
              true);
    const fs::path two =
        build("deel2", {item("010010", "Asfalt leggen", 6), item("010020", "Kolken anders", 3)},
              {day_record("010010", week(2), 6), day_record("010020", week(2), 3)}, false);
    const std::string one_before = file_bytes(one), two_before = file_bytes(two);
    tarnok::admi_object& a = with_view();
    script_.files = {one.string(), two.string()};
    prompts_.answer(ui::button::yes);
    a.samenvoegenadministratie();

    // deel2's 6 of 010010 joins deel1's day record of the same date, and the item record
    // grows with it too: it stays the sum of the item's day records, as typed entries keep it.
    EXPECT_EQ(records(), (std::vector<std::string>{
                             "010010 item 10.00", "010030* item 1.00", "010010 15-01-2024 10.00",
                             "010030* 15-01-2024 1.00", "D01001 15-01-2024 2.00"}))
        << "only the header survives from before; same item and date summed";
    at("23", "01001000", 0);
    // 4 from deel1 plus 6 from deel2. The own quantity, also 10, is kept in oldhvh, and the second
    // merge below tells the two apart.
    EXPECT_EQ(doc().get("hoeveelhd").as_number(), 10);
    EXPECT_EQ(doc().get("oldhvh").as_number(), 10);
    EXPECT_EQ(doc().get("ehprijs").as_number(), 10);
    // The amount, 10 times the price of 10, stands right-aligned in ten characters of the text
    // line.
    EXPECT_EQ(text::substr(doc().get("tekst").as_string(), 51, 10), "    100.00");
    at("23", "01002000", 0);
    // Neither deel2's 3 nor the 4 typed in this document remains.
    EXPECT_EQ(doc().get("hoeveelhd").as_number(), 0) << "its text differs: left out";
    at("23", "01003000", 1);
    EXPECT_EQ(doc().get("versie_rb").as_string(), "*");
    ASSERT_EQ(script_.logs.size(), 1u);
    // Each source has its own heading, while the count at the end covers them together: one added
    // variation from deel1 and one differing text from deel2.
    EXPECT_EQ(script_.logs[0],
              "Samenvoegen administraties|\r\nAdministratie: " + one.string() +
                  "\r\n"
                  "administratie deel1 postnr: 010030 (bestekswijziging) niet gevonden in dit "
                  "bestek, post is toegevoegd!\r\n"
                  "\r\nAdministratie: " +
                  two.string() +
                  "\r\n"
                  "deel2 postnr: 010020 rompteksten wijken af, niet ingelezen!\r\n"
                  "Aantal geconstateerde afwijkingen: 2\r\n");
    EXPECT_EQ(file_bytes(one), one_before);
    EXPECT_EQ(file_bytes(two), two_before);

    // A second merge keeps the quantities from before the first.
    script_.logs.clear();
    script_.files = {two.string()};
    prompts_.answer(ui::button::yes);
    a.samenvoegenadministratie();
    at("23", "01001000", 0);
    // Only deel2's 6, not 16: a second merge starts afresh from its own sources and doesn't add to
    // the result of the first.
    EXPECT_EQ(doc().get("hoeveelhd").as_number(), 6);
    EXPECT_EQ(doc().get("oldhvh").as_number(), 10);
}

TEST_F(merge, item_texts_kept_as_rich_text_alone_are_compared_too)
{
    administered_typed(
        [this](tarnok::locals& l) {
            // The texts go into tekstrtf on both sides and tekst is not set, so a comparison that
            // read tekst alone would miss that "Kolken" and "Kolken anders" differ.
            type_items(
                session_, host_.alias, l, data_,
                {rich(item("010010", "Asfalt leggen", 10)), rich(item("010020", "Kolken", 4))});
        },
        work_from("08-01-2024", 1));
    const fs::path other =
        build("deel2",
              {rich(item("010010", "Asfalt leggen", 6)), rich(item("010020", "Kolken anders", 3))},
              {day_record("010010", week(2), 6), day_record("010020", week(2), 3)}, false);
    tarnok::admi_object& a = with_view();
    script_.files = {other.string()};
    prompts_.answer(ui::button::yes);
    a.samenvoegenadministratie();
    at("23", "01001000", 0);
    // The matching item must still come through, so the check covers both outcomes: equal texts
    // are accepted here and different ones refused below.
    EXPECT_EQ(doc().get("hoeveelhd").as_number(), 6);
    at("23", "01002000", 0);
    EXPECT_EQ(doc().get("hoeveelhd").as_number(), 0) << "its text differs: left out";
    ASSERT_EQ(script_.logs.size(), 1u);
    EXPECT_NE(script_.logs[0].find("deel2 postnr: 010020 rompteksten wijken af, niet ingelezen!"),
              std::string::npos)
        << script_.logs[0];
}

TEST_F(merge, refused_while_a_period_is_fixed_and_cancelled_by_the_question)
{
    own_document();
    own_records(1);
    tarnok::admi_object& a = with_view();
    const auto before = records();
    prompts_.answer(ui::button::ok);
    a.samenvoegenadministratie();
    EXPECT_EQ(prompts_.questions.at(0).text,
              "Administraties kunnen niet worden samengevoegd: er zijn al termijnen "
              "vastgelegd.");
    EXPECT_EQ(records(), before);
    // The merge adds this field to the document to keep the earlier quantities, so its absence
    // shows that the refusal came before any change to the table.
    EXPECT_FALSE(doc().has_field("oldhvh"));

    fresh();
    own_document();
    own_records(0);
    // The object behind the first reference is replaced here, so from now on only this one is
    // used.
    tarnok::admi_object& b = with_view();
    prompts_.answer(ui::button::cancel);
    b.samenvoegenadministratie();
    EXPECT_FALSE(doc().has_field("oldhvh")) << "nothing changed";
    // The five day records and the item record of own_records, all still there.
    EXPECT_EQ(records().size(), 6u);
    // The view served both halves of the test, so neither the refusal nor the cancelled question
    // got as far as asking for a file.
    EXPECT_TRUE(script_.calls.empty());
}

} // namespace
} // namespace admin_test
