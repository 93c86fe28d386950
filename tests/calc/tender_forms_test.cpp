// Tender forms and tender prices from outside: the tender-price XML, a tender schedule
// document, the tenderers in the print copy's tender form and the tender form itself.

#include "calc_fixture.h"
#include "definitive_estimate.h"
#include "recording_window.h"

#include "../grid/exchange_document.h"

#include "document/locals.h"
#include "document/print_copies.h"
#include "document/properties_general.h"
#include "document/row_editor_text.h"

#include <fstream>

namespace calc_test {
namespace {

class schedule_window : public recording_window
{
public:
    std::string choose_file(int action) override
    {
        actions.push_back(action);
        return file;
    }
    std::string document_file() const override { return "/werk/Bestek.bst"; }
    void show_calculation() override { ++calculation_shown; }
    std::string file;
    std::vector<int> actions;
    int calculation_shown = 0;
};

class tender_prices : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        make_engine(&window);
    }
    // Hand-made: files of tender prices, which only other parties' packages write.
    std::string write(const std::string& name, const std::string& content)
    {
        const fs::path p = fs::path(dir_.path().toStdString()) / name;
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    std::string post(const std::string& number, const std::string& children)
    {
        return "<bestekpost><nummer>" + number + "</nummer>" + children + "</bestekpost>";
    }
    std::string text_of(long recno, const char* field)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        t.go(recno);
        return text::rtrim(t.get(field).as_string());
    }
    schedule_window window;
};

TEST_F(tender_prices, the_xml_sets_unit_price_and_amount_per_item)
{
    struct item_case
    {
        const char* reason;
        const char* item;
        double quantity;
        const char* children;
        double unit, amount;
    };
    const std::vector<item_case> cases = {
        {"an amount over the quantity", "220100", 3, "<bedrag>1000.00</bedrag>", 333.33, 999.99},
        {"an amount without quantity", "220200", 0, "<bedrag>1000.00</bedrag>", 0, 1000},
        {"a unit price", "220300", 4, "<prijs>12.5</prijs>", 12.5, 50},
        {"both: the amount counts", "220400", 4, "<prijs>99</prijs><bedrag>100</bedrag>", 25, 100},
        {"read up to what is no number", "220500", 2, "<bedrag>40.5 euro</bedrag>", 20.25, 40.5},
        {"no number reads as 0", "220600", 2, "<bedrag>geen</bedrag>", 0, 0},
        {"neither: passed over", "220700", 2, "<tekst>x</tekst>", 7, 14},
    };
    std::string xml = "<?xml version=\"1.0\"?><Begroting>";
    // An earlier element of an item gives way to a later one; an unknown item and an
    // element without a number are passed over; other children of the root too.
    xml += post("220100", "<bedrag>5</bedrag>") + post("229900", "<bedrag>5</bedrag>") +
           "<bestekpost><bedrag>5</bedrag></bestekpost><overig/>";
    std::vector<long> heads;
    for (const item_case& c : cases) {
        heads.push_back(add_item(c.item, c.quantity));
        // The calculator's own price 7 before the tender prices come in.
        if (c.quantity != 0)
            typing().type_unit_price(c.item, 7);
        else
            typing().type_amount(c.item, 14);
        xml += post(c.item, c.children);
    }
    window.file = write("prijzen.XML", xml + "</Begroting>");
    ASSERT_TRUE(calc().invoegeninschrijfstaat());
    EXPECT_EQ(window.actions, std::vector<int>{4});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].reason);
        EXPECT_DOUBLE_EQ(number(heads[i], "prijs"), cases[i].unit);
        EXPECT_DOUBLE_EQ(number(heads[i], "calcbedrag"), cases[i].amount);
    }
    EXPECT_EQ(
        window.journal.log,
        (std::vector<std::string>{"nieuw Invoegen inschrijvingsstaat", "DIVERSE 23 220100",
                                  "DIVERSE 23 220200", "DIVERSE 23 220300", "DIVERSE 23 220400",
                                  "DIVERSE 23 220500", "DIVERSE 23 220600", "afsluiten"}));
    EXPECT_EQ(window.calculation_shown, 1);
    EXPECT_DOUBLE_EQ(locals().s_totaal, 999.99 + 1000 + 50 + 100 + 40.5 + 14)
        << "the totals recomputed";
}

TEST_F(tender_prices, what_is_no_file_of_tender_prices_changes_nothing)
{
    const long head = add_item("220100", 3);
    typing().type_unit_price("220100", 7);
    ASSERT_DOUBLE_EQ(number(head, "calcbedrag"), 21);
    // Were the entity read, this item would get its price from it.
    const std::string inside = write("post.xml", post("220100", "<bedrag>999</bedrag>"));
    struct refusal
    {
        const char* reason;
        std::string content;
        const char* told;
    };
    const std::vector<refusal> cases = {
        {"another root", "<Calculatie>" + post("220100", "<bedrag>9</bedrag>") + "</Calculatie>",
         "Dit is geen XML met inschrijfprijzen."},
        {"no XML at all", "bedrag 1000", "Dit is geen XML met inschrijfprijzen."},
        {"an empty root", "<Begroting></Begroting>", "Het XML is leeg."},
        {"an external entity naming a local file",
         "<?xml version=\"1.0\"?><!DOCTYPE Begroting [<!ENTITY p SYSTEM \"file://" + inside +
             "\">]><Begroting>&p;</Begroting>",
         "Dit is geen XML met inschrijfprijzen."},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.reason);
        window.told.clear();
        window.file = write("prijzen.xml", c.content);
        EXPECT_FALSE(calc().invoegeninschrijfstaat());
        EXPECT_EQ(window.told,
                  std::vector<std::string>{std::string("Inlezen inschrijvingsstaat: ") + c.told});
        EXPECT_EQ(number(head, "calcbedrag"), 21);
        EXPECT_EQ(number(head, "prijs"), 7);
    }
    EXPECT_TRUE(window.journal.log.empty()) << "no undo step for a refusal";

    window.told.clear();
    for (const std::string& file :
         {std::string("/werk/BESTEK.bst"), std::string(), write("prijzen.txt", "x")}) {
        window.file = file;
        EXPECT_FALSE(calc().invoegeninschrijfstaat()) << file;
    }
    EXPECT_TRUE(window.told.empty()) << "the own file, none or another kind: silently nothing";
    ASSERT_TRUE(made_definitive(s_, host_, locals(), calc(), data_));
    window.file = write("prijzen.xml",
                        "<Begroting>" + post("220100", "<bedrag>9</bedrag>") + "</Begroting>");
    EXPECT_FALSE(calc().invoegeninschrijfstaat());
    EXPECT_EQ(window.told, std::vector<std::string>{"Inlezen inschrijvingsstaat: Administratie is "
                                                    "actief. U kunt dit bestek niet wijzigen."});
    EXPECT_EQ(number(head, "calcbedrag"), 21);
}

// The print copy "zp" of a document with a tender form whose rows carry their markers in
// `tekst`, made as a print run in the calculation module makes it, with the tenderers the
// properties dialog's OK wrote into the document, which the copy carries. The current
// templates keep the form's text in `tekstrtf`; such a form comes from a client's older RAW
// text bestek read in line by line.
class tenderers : public tender_prices
{
public:
    // The client's 2005 bestek with a tender form of the lines `form` read in and opened.
    void received_with_form(const std::vector<std::string>& form)
    {
        std::vector<std::string> records = bestek_2005_records();
        const std::string end = records.back();
        records.pop_back();
        int line = 0;
        for (const std::string& text : form)
            records.push_back(raw_text_record({{1, "4000000000"},
                                               {11, text::padl(std::to_string(++line), 2, U'0')},
                                               {14, text},
                                               {79, "1"}}));
        records.push_back(end);
        QTemporaryDir read;
        open_document(
            read_raw_text_document(read, records, "rsu", tarnok::raw::rsu_layout::printed_lines),
            &window);
    }
    // The tenderers' names and places as the properties dialog's OK writes them; its
    // tenderers page always holds three, empty where none is typed.
    void save_tenderers(const std::vector<std::pair<std::string, std::string>>& typed)
    {
        tarnok::general_properties p;
        for (std::size_t n = 0; n < typed.size(); ++n) {
            p.inschrijvers.at(n).naam = typed[n].first;
            p.inschrijvers.at(n).gevestigd = typed[n].second;
        }
        xbase::table& t = doc();
        t.set_order("zp1");
        tarnok::write_tenderers(t, locals(), p);
    }
    // The print copy made; it stays selected, as the run selects it for the tenderers.
    void make_copy()
    {
        tarnok::document::make_print_copies(s_,
                                            {.alias = host_.alias, .temporary = host_.temporary},
                                            tarnok::index_folders{data_, {}});
    }
    // The rows of part 40 of the print copy (or of `alias`) that hold a text in `tekst`, in
    // the table's order.
    std::vector<long> form_rows(const std::string& alias = "zp")
    {
        xbase::table& zp = s_.get(alias);
        xbase::position_guard keep(zp);
        zp.set_order("zp1");
        std::vector<long> rows;
        for (zp.go_top(); !zp.eof(); zp.skip(1))
            if (text::rtrim(zp.get("bestekdeel").as_string()) == "40" &&
                !text::rtrim(zp.get("tekst").as_string()).empty())
                rows.push_back(zp.recno());
        return rows;
    }
    // The text of the row `recno` of the print copy (or of `alias`), without the line end the
    // reader gives a printed line.
    std::string zp_text(long recno, const std::string& alias = "zp")
    {
        xbase::table& zp = s_.get(alias);
        xbase::position_guard keep(zp);
        zp.go(recno);
        std::string text = text::rtrim(zp.get("tekst").as_string());
        while (text.ends_with('\r') || text.ends_with('\n'))
            text.pop_back();
        return text;
    }
};

TEST_F(tenderers, names_and_places_go_into_the_print_copy_s_form)
{
    received_with_form(
        {"A) .....", "gevestigd te .....", "B) .....", "gevestigd te .....", "C) ....."});
    save_tenderers({{"Bouwbedrijf De Vries", "Utrecht"}, {"Wegenbouw Noord", "Groningen"}});
    const long document_rows = doc().reccount();
    make_copy();
    const std::vector<long> form = form_rows();
    ASSERT_EQ(form.size(), 5u);
    const long start = s_.get("zp").recno();
    ASSERT_TRUE(calc().plaatsinschrijvers());
    EXPECT_EQ(s_.get("zp").recno(), start);
    EXPECT_EQ(doc().reccount(), document_rows) << "the document itself is not touched";
    for (const long row : form_rows(host_.alias))
        EXPECT_TRUE(zp_text(row, host_.alias).ends_with(".....")) << "the document's own form";
    EXPECT_EQ(zp_text(form[0]), "A) " + text::padr("Bouwbedrijf De Vries", 59) + " 1)");
    EXPECT_EQ(zp_text(form[1]), "gevestigd te " + text::padr("Utrecht", 49) + " 2)");
    EXPECT_EQ(zp_text(form[2]), "B) " + text::padr("Wegenbouw Noord", 59) + " 1)");
    EXPECT_EQ(zp_text(form[3]), "gevestigd te " + text::padr("Groningen", 49) + " 2)");
    EXPECT_EQ(zp_text(form[4]), "C) .....") << "no third tenderer";
    EXPECT_TRUE(window.statuses.empty());
}

TEST_F(tenderers, a_missing_marker_stops_the_later_tenderers)
{
    received_with_form({"A) .....", "C) ....."});
    save_tenderers({{std::string(70, 'N'), ""}, {"Tweede", ""}, {"Derde", ""}});
    make_copy();
    const std::vector<long> form = form_rows();
    ASSERT_EQ(form.size(), 2u);
    ASSERT_TRUE(calc().plaatsinschrijvers());
    EXPECT_EQ(zp_text(form[0]), "A) " + std::string(59, 'N') + " 1)") << "cut to 59";
    EXPECT_EQ(zp_text(form[1]), "C) .....") << "after the missing B) nothing more";
    EXPECT_EQ(window.statuses, std::vector<std::string>{"De inschrijfgegevens kunnen niet "
                                                        "geplaatst worden in het "
                                                        "inschrijvingsbiljet"});
}

TEST_F(tenderers, no_first_tenderer_or_no_form_writes_nothing)
{
    // A document whose properties were never saved holds no tenderers.
    received_with_form({"B) ....."});
    make_copy();
    const std::vector<long> form = form_rows();
    ASSERT_EQ(form.size(), 1u);
    EXPECT_FALSE(calc().plaatsinschrijvers()) << "no first tenderer";
    EXPECT_EQ(zp_text(form[0]), "B) .....");
    // A client's notice of information, which loses its tender parts when it is opened.
    open_document(read_exchange_document(dir_, closed_notice_file(), "nsx"), &window);
    save_tenderers({{"Eerste", ""}});
    make_copy();
    ASSERT_TRUE(form_rows().empty());
    EXPECT_FALSE(calc().plaatsinschrijvers()) << "no tender form";
    EXPECT_TRUE(window.statuses.empty());
}

// The tender form from its template: the version decides which; a form there already is
// replaced only after yes.
class tender_form : public tender_prices
{
public:
    // The rows of parts 39 and 40 of a table file, as part, key and text.
    static std::vector<std::string> form_rows(xbase::table& t)
    {
        std::vector<std::string> out;
        xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order("");
        for (t.go_top(); !t.eof(); t.skip(1)) {
            const std::string p = text::rtrim(t.get("bestekdeel").as_string());
            if (p == "39" || p == "40")
                out.push_back(p + text::rtrim(t.get("indicatief").as_string()) + " " +
                              text::rtrim(t.get("tekstrtf").as_string()));
        }
        return out;
    }
    std::vector<std::string> template_rows(const std::string& name)
    {
        xbase::open_options ro;
        ro.read_only = true;
        const auto t = xbase::table::open(data_ / (name + ".dbf"), ro);
        return form_rows(*t);
    }
    std::string version_record()
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        t.set_order("zp1");
        return t.seek(value("0130")) ? text::rtrim(t.get("wpakket").as_string()) : "(none)";
    }
};

TEST_F(tender_form, the_version_chooses_the_template_and_a_form_is_replaced_after_yes)
{
    // A framework agreement read from a file of format `version`, an item added and the
    // form inserted.
    const auto inserted_into_agreement_of_version = [this](const std::string& version) {
        open_document(
            read_exchange_document(dir_,
                                   exchange_file("raw.raamovereenkomst", "raw.contractinfo",
                                                 "<dl2.compleet.ro/>", "2015-01", version),
                                   "rsx"),
            &window);
        ASSERT_EQ(locals().biljetversie, version);
        add_item("220100", 1);
        window.answers = {true};
        calc().invoegeninschrijvingsbiljet();
    };
    // A new document of the dialog's one 2010 template, which holds no form yet.
    start_new_document(&window, "2010 deelopdracht.zps");
    add_item("220100", 1);
    ASSERT_FALSE(template_rows("insbestek2013").empty());
    ASSERT_NE(template_rows("insbestek2013"), template_rows("insomop2015"));

    // A 2010 document gets the form of version 1.5 without a question; a second insertion
    // asks before it replaces the form.
    calc().invoegeninschrijvingsbiljet();
    EXPECT_TRUE(window.asked.empty()) << "no form to overwrite";
    EXPECT_EQ(form_rows(doc()), template_rows("insbestek2013")) << "a 2010 document's: 1.5";
    EXPECT_EQ(locals().biljetversie, "1.5");
    EXPECT_EQ(version_record(), "1.5");
    window.answers = {true};
    calc().invoegeninschrijvingsbiljet();
    EXPECT_EQ(form_rows(doc()), template_rows("insbestek2013")) << "replaced, not doubled";
    EXPECT_EQ(text::rtrim(doc().get("bestekdeel").as_string()), "40") << "on the form";
    EXPECT_EQ(window.asked, std::vector<std::string>{"Inschrijvingsbiljet: Inschrijvingsbiljet "
                                                     "overschrijven?"});
    window.asked.clear();

    // Only another party's package writes an agreement; the program reads one. Without the
    // agreement's own form file, version 1.5 gives it the bestek's form too.
    open_document(read_exchange_document(dir_,
                                         exchange_file("raw.overeenkomst", "raw.contractinfo",
                                                       "<dl2.compleet.mop/>", "2010-01", "1.5"),
                                         "rsx"),
                  &window);
    ASSERT_TRUE(locals().s_overeenkomst);
    add_item("220100", 1);
    window.answers = {true};
    calc().invoegeninschrijvingsbiljet();
    ASSERT_EQ(form_rows(doc()), template_rows("insbestek2013"));
    window.asked.clear();

    // An agreement read from a file of version 1.6 gets the agreement's own form; a word
    // typed into it stays after "no" and goes after yes.
    inserted_into_agreement_of_version("1.6");
    EXPECT_EQ(form_rows(doc()), template_rows("insomop2015")) << "an agreement's";
    EXPECT_EQ(version_record(), "1.6");
    window.asked.clear();
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        t.set_order("");
        for (t.go_top(); !t.eof() && text::rtrim(t.get("bestekdeel").as_string()) != "40";)
            t.skip(1);
        ASSERT_FALSE(t.eof());
        tarnok::document::store_row_text(t, t.recno(), "getypt");
    }
    const std::vector<std::string> typed = form_rows(doc());
    ASSERT_NE(typed, template_rows("insomop2015"));

    window.answers = {false};
    calc().invoegeninschrijvingsbiljet();
    EXPECT_EQ(window.asked, std::vector<std::string>{"Inschrijvingsbiljet: Inschrijvingsbiljet "
                                                     "overschrijven?"});
    EXPECT_EQ(form_rows(doc()), typed) << "no keeps the form";

    window.answers = {true};
    calc().invoegeninschrijvingsbiljet();
    EXPECT_EQ(form_rows(doc()), template_rows("insomop2015")) << "replaced after yes";
    EXPECT_EQ(version_record(), "1.6");

    // Version 1.71, the later format, gets the same form and keeps its version.
    inserted_into_agreement_of_version("1.71");
    EXPECT_EQ(form_rows(doc()), template_rows("insomop2015")) << "a 1.71 agreement's";
    EXPECT_EQ(locals().biljetversie, "1.71");
    EXPECT_EQ(version_record(), "1.71");
}

TEST_F(tender_form, a_notice_with_open_items_has_no_tender_form)
{
    // Only another party's package writes a notice with open items; the program reads one.
    open_document(read_exchange_document(dir_,
                                         exchange_file("raw.nvi.ro", "raw.contractinfo.orig",
                                                       "<dl2.compleet.nvi.ro/>"),
                                         "nsx"),
                  &window);
    // The notice's template brings rows of the form's parts; they stay as they are.
    const std::vector<std::string> read_rows = form_rows(doc());
    calc().invoegeninschrijvingsbiljet();
    EXPECT_EQ(window.told, std::vector<std::string>{"Inschrijvingsbiljet: In een nota mag geen "
                                                    "inschrijvingsbiljet voorkomen."});
    EXPECT_EQ(form_rows(doc()), read_rows);
    // Without the empty document template of the installation nothing happens at all.
    window.told.clear();
    fs::remove(data_ / "dbstk2010.dbf");
    calc().invoegeninschrijvingsbiljet();
    EXPECT_TRUE(window.told.empty());
}

} // namespace
} // namespace calc_test
