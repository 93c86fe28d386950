/*
 * Checks how the general page of the properties is read from a document and written back: its
 * setting rows, the fields between braces in the tender form, the currency in the locals and the
 * tenderers. Some tests work on documents made from a template or read in, with the form inserted
 * by the engine; others lay rows by hand for texts such documents do not hold. Each test makes a
 * document, which also makes its locals, reads the page, changes it, writes it with one or more of
 * the write functions and looks the rows up by key.
 */
#include "document_fixture.h"
#include "properties_engine.h"

#include "../received_calculation.h"

#include "calc/calc.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/properties_general.h"
#include "document/row_editor_text.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"
#include "tests/shipped_tables.h"

#include <functional>

namespace document_test {
namespace {

using row_t = std::map<std::string, value>;

// Splits the key into part and code: "03000003" becomes "03" and "000003". The value goes into
// `tekst`, where the setting rows keep it, and the four fields set here replace any of the same
// name in `more`.
row_t setting(const std::string& key, const std::string& tekst, row_t more = {})
{
    more["bestekdeel"] = key.substr(0, 2);
    more["indicatief"] = key.substr(2);
    more["regelnr"] = 1.0;
    more["tekst"] = tekst;
    return more;
}

// A form row keeps its text in `tekstrtf`, with the part to fill in between braces. `code` tells
// the kind of field and `aanw` whose it is, "a" for the first tenderer and "b" for the second; a
// blank means no tenderer.
row_t field(const std::string& part, const std::string& ind, const std::string& code,
            const std::string& text, const std::string& aanw = " ")
{
    return {{"bestekdeel", part}, {"indicatief", ind}, {"regelnr", 1.0},
            {"code_hvh", code},   {"code_aanw", aanw}, {"tekstrtf", text}};
}

// Two tenderers as typed on the tenderers page, the second with all five texts.
void two_tenderers(tarnok::general_properties& p)
{
    // The texts are name, town, KvK number, person and function. The second number has 14 digits,
    // more than the 12 its row keeps, so a test can tell which of the two a field was filled from.
    p.inschrijvers[0] = {"Bouw BV", "Gouda", "", "", ""};
    p.inschrijvers[1] = {"Wegen NV", "Delft", "12345678901234", "P. Smit", "directeur"};
}

// Holds one document and its locals. The helpers that make a document also replace l_, so a
// reference to the earlier locals no longer holds.
class properties_test : public document_folder
{
protected:
    xbase::table& document(const std::vector<row_t>& rows, bool calculation_only = false)
    {
        // A width of 3 for defi_inh is what makes a document calculation-only. Init is not called
        // on these locals, so a test sets values such as biljetversie itself.
        auto f = tarnok::document::document_fields();
        if (calculation_only)
            for (auto& d : f)
                if (d.name == "defi_inh") d.width = 3;
        xbase::table& t = indexed_document(f, rows);
        l_ = std::make_unique<tarnok::locals>(session_, host_, settings_);
        return t;
    }
    // A new document of the data folder's 2010 sub-order with the tender form of version 1.5
    // inserted, and the settings a window reads from it.
    xbase::table& new_document()
    {
        // The qualified name reaches the base class's method, which this one hides. The locals
        // come next because the insertion works on them, and they are not read again after it.
        document_folder::new_document("2010 deelopdracht.zps");
        with_settings();
        insert_tender_form();
        return session_.select(host_.alias);
    }
    // A calculation-only document: another party's calculation read in and started.
    xbase::table& calculation_document()
    {
        // The open table is closed before the received calculation is put in the place of the
        // working copy.
        session_.close(host_.alias);
        received_calculation(working_copy());
        xbase::table& t = open_document();
        t.set_order(tarnok::document::tag_zp1);
        EXPECT_EQ(t.field(t.require_field("defi_inh")).width, 3) << "read in as an estimate";
        return with_settings();
    }
    xbase::table& with_settings()
    {
        l_ = std::make_unique<tarnok::locals>(session_, host_, settings_);
        // Reads the settings from the document, among them the version of its tender form.
        l_->Init();
        return session_.select(host_.alias);
    }
    // The tender form inserted over the template's with the calculation's command, its
    // overwrite question answered yes: the form of version 1.5.
    void insert_tender_form()
    {
        // Says yes to each question, so the form already in the document is overwritten.
        struct answering_window : tarnok::calc_window
        {
            bool ask_yes_no(const std::string&, const std::string&) override { return true; }
        } window;
        copy_shipped_tables(
            data_, {"dbstk2010", "insbestek2013", "insbestek2015", "insomop2013", "insomop2015"});
        // The engine is a temporary that lives to the end of this statement, so it is gone before
        // the window it was handed.
        properties_engine<>(session_, host_.alias, *l_, settings_, &window)
            .engine()
            .invoegeninschrijvingsbiljet();
        session_.select(host_.alias);
    }
    // The row of `key` as the grid leaves it once `typed` was typed in its field: the rich
    // text of its edit control.
    void type_row(xbase::table& t, const std::string& key, const std::string& typed)
    {
        ASSERT_TRUE(tarnok::document::seek_row(t, key)) << key;
        rtf::rich_edit cell;
        cell.set_text(typed);
        // Storing the control's RTF instead of the bare text gives the row the form in which a
        // later write has to find the braces.
        tarnok::document::store_row_text(t, t.recno(), cell.rtf());
    }
    // Gives the first row with this key in zp1 order, without trailing blanks. The key is part and
    // code put together, so "4002" and "4000000003" both work. Rich text comes back as raw RTF.
    std::string text_of(const std::string& key, const char* f = "tekstrtf")
    {
        xbase::table& t = session_.get(host_.alias);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) +
                    text::alltrim(t.get("indicatief").as_string()) ==
                key)
                return text::rtrim(t.get(f).as_string());
        // Differs from the empty string, so a test can tell a row that is absent from one that is
        // empty.
        return "(missing)";
    }
    // The text of line `line` of the row of `key`.
    std::string line_of(const std::string& key, double line)
    {
        xbase::table& t = session_.get(host_.alias);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) +
                        text::alltrim(t.get("indicatief").as_string()) ==
                    key &&
                t.get("regelnr").as_number() == line)
                return text::rtrim(t.get("tekstrtf").as_string());
        return "(missing)";
    }
    std::unique_ptr<tarnok::locals> l_;
};

TEST_F(properties_test, the_tender_rules_choice_comes_from_the_stored_text)
{
    // Chosen on the general page of a new document and OK pressed, the properties opened
    // again.
    struct chosen_case
    {
        std::string choice, free;
    };
    const chosen_case chosen[] = {{"UAR 2001", ""},
                                  {"UAR EG 1991", ""},
                                  {"ARW 2012", ""},
                                  {"ARW 2005", ""},
                                  {"Ander", "Eigen regels"}};
    for (const chosen_case& c : chosen) {
        SCOPED_TRACE(c.choice);
        session_.close(host_.alias);
        xbase::table& t = new_document();
        auto p = tarnok::read_general_properties(t, *l_, false);
        p.aanbesteding = c.choice;
        p.aanbestedingtekst = c.free;
        ASSERT_TRUE(tarnok::write_tender_form(t, p));
        const auto again = tarnok::read_general_properties(t, *l_, false);
        EXPECT_EQ(again.aanbesteding, c.choice);
        // Reading puts the same choice in both fields, which lets a later write see whether the
        // user changed it.
        EXPECT_EQ(again.oldsoortaanbesteding, c.choice);
        EXPECT_EQ(again.aanbestedingtekst, c.free);
    }

    // Laid by hand: texts the page never stores, as documents of older versions hold them.
    struct rules_case
    {
        std::string stored, choice;
    };
    // Unknown and empty texts fall back on ARW 2016, while a text with "EG" in it reads as UAR EG
    // 1991 even though it begins with ARW.
    const rules_case cases[] = {
        {"Iets anders", "ARW 2016"}, {"", "ARW 2016"}, {"ARW 2004 EG", "UAR EG 1991"}};
    for (const rules_case& c : cases) {
        session_.close(host_.alias);
        // The form's own rules field is filled here, so the empty aanbestedingtekst below shows
        // that its text is not taken over when the choice is not "Ander".
        xbase::table& t =
            document({setting("03000003", c.stored),
                      field("40", "00000010", "r", "Reglement {Eigen regels  } slot")});
        const auto p = tarnok::read_general_properties(t, *l_, false);
        EXPECT_EQ(p.aanbesteding, c.choice) << c.stored;
        EXPECT_EQ(p.oldsoortaanbesteding, c.choice);
        EXPECT_EQ(p.aanbestedingtekst, "") << c.stored;
    }
}

// Writes the page twice over the same form, so the second OK has to replace fields that are
// already filled, one of them by hand.
TEST_F(properties_test, ok_writes_the_general_rows_and_the_tender_form_fields)
{
    xbase::table& t = new_document();
    // An earlier OK filled the form's number, description and rules; the user then typed
    // in the field of the tender form's explanation, which the grid keeps as rich text.
    auto earlier = tarnok::read_general_properties(t, *l_, false);
    earlier.omschrijving = "Oude omschrijving";
    earlier.besteknummer = "123";
    earlier.aanbesteding = "ARW 2005";
    tarnok::write_general(t, *l_, earlier, false);
    ASSERT_TRUE(tarnok::write_tender_form(t, earlier));
    ASSERT_EQ(text_of("4002"), "Inschrijving op bestek nummer {123}");
    ASSERT_EQ(text_of("4007"), "Toelichting: {Oude omschrijving}");
    type_row(t, "4007", "Toelichting: {eigen toelichting}");

    auto p = tarnok::read_general_properties(t, *l_, false);
    EXPECT_EQ(p.omschrijving, "Oude omschrijving");
    EXPECT_EQ(p.aanbesteding, "ARW 2005");
    p.omschrijving = "Nieuwe weg";
    // An emptied number does not leave an empty field: the form gets the dots back, "{.....}",
    // while the setting row itself becomes empty.
    p.besteknummer = "";
    p.projectplaats = "Utrecht";
    p.contactpersoon = "J. de Vries";
    p.netwerk = "N-1";
    p.aanbesteding = "Ander";
    // "Ander" without a text of its own is stored as the choice; the form's rules field then shows
    // the dots.
    p.aanbestedingtekst = "";
    tarnok::write_general(t, *l_, p, false);
    EXPECT_TRUE(tarnok::write_tender_form(t, p));
    EXPECT_EQ(text_of("03000001", "tekst"), "Nieuwe weg");
    EXPECT_EQ(text_of("03000002", "tekst"), "");
    EXPECT_EQ(text_of("03000030", "tekst"), "Utrecht");
    EXPECT_EQ(text_of("03000031", "tekst"), "J. de Vries");
    // The last argument of write_general decides on this row: with false it is not even made, with
    // true it gets the text of `netwerk`.
    EXPECT_EQ(text_of("03000026", "tekst"), "(missing)") << "outside the two customer modes";
    EXPECT_EQ(text_of("03000003", "tekst"), "Ander");
    ASSERT_TRUE(tarnok::document::seek_row(t, "03000003"));
    EXPECT_EQ(t.get("hoeveelhd").as_number(), 2000);
    EXPECT_EQ(text_of("03000004", "tekst"), "");
    // The number goes into part 39 as well as part 40, and so does the description just below.
    EXPECT_EQ(text_of("3902"), "Bestek nummer: {.....}");
    EXPECT_EQ(text_of("4002"), "Inschrijving op bestek nummer {.....}");
    EXPECT_EQ(text_of("3906"), "Toelichting: {Nieuwe weg}");
    EXPECT_EQ(text_of("4007"), "Toelichting: {Nieuwe weg}") << "plain text from then on";
    EXPECT_EQ(text_of("4003"), "voor het werk {.....}") << "a field of its own kind";
    EXPECT_EQ(text_of("4005"), "onder toepassing van {.....}");
    EXPECT_EQ(text_of("4006"), "Ondergetekende verklaart het werk uit te voeren voor het bedrag "
                               "van de inschrijvingsstaat.");

    tarnok::write_general(t, *l_, p, true);
    EXPECT_EQ(text_of("03000026", "tekst"), "N-1");
    // The locals follow the write too: the earlier OK had given them "123".
    EXPECT_EQ(l_->besteknummer, "");
}

// Laid by hand: a field row without its braces comes only with a tender form read in; the
// shipped forms' rows of these kinds all hold their field.
TEST_F(properties_test, a_field_row_without_braces_keeps_its_text)
{
    // With no braces there is no place to fill in, so both texts have to come through unchanged,
    // although the write still reports that it found a form.
    xbase::table& t = document({setting("03000003", "ARW 2005"),
                                field("39", "00000001", "b", "Bestek nr. zonder veld"),
                                field("40", "00000003", "t", "zonder veld")});
    auto p = tarnok::read_general_properties(t, *l_, false);
    p.omschrijving = "Nieuwe weg";
    p.besteknummer = "B-1";
    EXPECT_TRUE(tarnok::write_tender_form(t, p));
    EXPECT_EQ(text_of("3900000001"), "Bestek nr. zonder veld");
    EXPECT_EQ(text_of("4000000003"), "zonder veld");
}

// The rules field is rewritten only when the choice differs from the one read. A choice left at
// ARW 2016 therefore keeps the dots, although the document has rules.
TEST_F(properties_test, the_rules_field_is_rewritten_only_on_a_change_and_only_with_part_40)
{
    struct rules_case
    {
        const char* why;
        // The choice is a short name, the field gets the full title, and for "Ander" it gets the
        // free text.
        std::string choice, free, expected;
    };
    // On the new document: its rules "ARW 2016", its form's rules field still empty.
    const rules_case cases[] = {
        {"unchanged", "ARW 2016", "", "onder toepassing van {.....}"},
        {"ARW", "ARW 2012", "", "onder toepassing van {Aanbestedingsreglement Werken 2012}"},
        {"EG", "UAR EG 1991", "", "onder toepassing van {Uniform Aanbestedingsreglement EG 1991}"},
        {"UAR 2001", "UAR 2001", "", "onder toepassing van {Uniform Aanbestedingsreglement 2001}"},
        {"Ander", "Ander", "Eigen", "onder toepassing van {Eigen}"},
    };
    for (const rules_case& c : cases) {
        session_.close_all();
        xbase::table& t = new_document();
        auto p = tarnok::read_general_properties(t, *l_, false);
        ASSERT_EQ(p.aanbesteding, "ARW 2016");
        p.aanbesteding = c.choice;
        p.aanbestedingtekst = c.free;
        tarnok::write_tender_form(t, p);
        EXPECT_EQ(text_of("4005"), c.expected) << c.why;
    }
    // A document without a tender form.
    session_.close_all();
    // Without rows of part 40 the write returns false and stores nothing: even the setting row
    // keeps "ARW 2005" after UAR 2001 was chosen.
    xbase::table& t = document({setting("03000003", "ARW 2005")});
    auto p = tarnok::read_general_properties(t, *l_, false);
    p.aanbesteding = "UAR 2001";
    EXPECT_FALSE(tarnok::write_tender_form(t, p));
    EXPECT_EQ(text_of("03000003", "tekst"), "ARW 2005");
}

// The choice is turned into a short name, a long name, a rate and calcineuro in the locals. The
// result is true only when the euro or guilder values were put there, not when the currency page's
// own values are taken or the choice stands.
TEST_F(properties_test, the_currency_choice_sets_the_currency_of_the_document)
{
    struct currency_case
    {
        const char* why;
        std::string start, choice;
        // The print tick counts only when the euro is newly chosen: it then sets the rate to
        // 2.20371 and calcineuro to 1. For CHF, where "Euro" already stood, it changes nothing.
        bool tick;
        std::string short_, long_;
        double koers;
        int calcineuro;
        bool stored;
    };
    const currency_case cases[] = {
        {"guilders", "EUR", "Gulden", false, "gld", "gulden", 1.0, 0, true},
        {"euros with the print conversion", "gld", "Euro", true, "EUR", "euro", 2.20371, 1, true},
        {"euros without it", "gld", "Euro", false, "EUR", "euro", 1.0, 0, true},
        {"the currency page's values", "gld", "Zie tabblad", false, "USD", "dollar", 1.5, 0,
         false},
        {"an own currency left when the choice stands", "CHF", "Euro", true, "CHF", "frank", 1.0,
         0, false},
    };
    for (const currency_case& c : cases) {
        session_.close(host_.alias);
        xbase::table& t = document({});
        l_->valuta_short = c.start;
        // The "x" is no real name, so a long name that the write failed to set would show.
        l_->valuta_long = c.start == "CHF" ? "frank" : "x";
        l_->valuta_koers = 1.0;
        // Read before the choice is changed, so the page knows what it showed at first. For CHF
        // that was "Euro", because the currency mode is off here, and choosing "Euro" is then no
        // change.
        auto p = tarnok::read_general_properties(t, *l_, false);
        p.munteenheid = c.choice;
        p.euro_in_print = c.tick;
        p.valuta_short = "USD";
        p.valuta_long = "dollar";
        p.valuta_koers = 1.5;
        EXPECT_EQ(tarnok::write_currency(*l_, p), c.stored) << c.why;
        EXPECT_EQ(l_->valuta_short, c.short_) << c.why;
        EXPECT_EQ(l_->valuta_long, c.long_) << c.why;
        EXPECT_DOUBLE_EQ(l_->valuta_koers, c.koers) << c.why;
        EXPECT_EQ(l_->calcineuro, c.calcineuro) << c.why;
    }
    struct shown_case
    {
        std::string currency;
        bool isvaluta;
        std::string shown;
    };
    // Upper and lower case do not matter for the two known currencies. Another one refers to the
    // currency page only when that mode is on; otherwise the page shows "Euro".
    for (const shown_case& c :
         {shown_case{"GLD", false, "Gulden"}, shown_case{"eur", true, "Euro"},
          shown_case{"CHF", true, "Zie tabblad"}, shown_case{"CHF", false, "Euro"}}) {
        l_->valuta_short = c.currency;
        EXPECT_EQ(tarnok::read_general_properties(session_.get(host_.alias), *l_, c.isvaluta)
                      .munteenheid,
                  c.shown)
            << c.currency;
    }
}

TEST_F(properties_test, tenderers_reach_the_fields_of_the_forms_the_program_brings)
{
    struct form_case
    {
        const char* why;
        // A function and not a ready document, because each document may be made only after the
        // tables of the case before it are closed.
        std::function<xbase::table&()> made;
        const char* version;
    };
    const form_case cases[] = {
        {"a new 2015 bestek's own form, of version 1.6",
         [&]() -> xbase::table& {
             // The return type is written out because a lambda would otherwise deduce a table by
             // value instead of a reference. This document keeps the form of its template, so no
             // insertion follows.
             document_folder::new_document();
             return with_settings();
         },
         "1.6"},
        {"the form of version 1.5 inserted in a new 2010 sub-order",
         [&]() -> xbase::table& { return new_document(); }, "1.5"},
        {"the same form inserted again over it",
         [&]() -> xbase::table& {
             new_document();
             // new_document() has already inserted this form once, so the second insertion runs
             // over its own result.
             insert_tender_form();
             return session_.select(host_.alias);
         },
         "1.5"},
        {"a calculation-only document's form, of version 1.6",
         [&]() -> xbase::table& { return calculation_document(); }, "1.6"},
    };
    for (const form_case& c : cases) {
        SCOPED_TRACE(c.why);
        session_.close_all();
        xbase::table& t = c.made();
        // The version decides below whether the tenderers' fields are filled, so it is checked
        // before anything is written.
        EXPECT_EQ(l_->biljetversie, c.version);
        auto p = tarnok::read_general_properties(t, *l_, false);
        two_tenderers(p);
        tarnok::write_tenderers(t, *l_, p);
        // The key is part 02, the tenderer's number and then the row: 0001 holds the name, 0005
        // the town.
        EXPECT_EQ(text_of("02010001", "tekst"), "Bouw BV");
        EXPECT_EQ(text_of("02020005", "tekst"), "Delft");
        EXPECT_EQ(line_of("3903", 1), "Naam van de inschrijver: {Bouw BV}");
        EXPECT_EQ(line_of("3903", 2), "Gevestigd te: {Gouda}");
        EXPECT_EQ(line_of("3904", 1), "Naam van de tweede inschrijver: {Wegen NV}");
        EXPECT_EQ(line_of("3904", 2), "Gevestigd te: {Delft}");
        // Only two tenderers were typed, so the third one's field shows the dots.
        EXPECT_EQ(line_of("3905", 1), "Naam van de derde inschrijver: {.....}");
    }
}

// Laid by hand: rows with fields of their own making (a KvK row kept as rich text, a row
// without a field, one without a tenderer letter) as older documents and RAW files read in
// hold them, under each form version, also 1.4, 1.6 and 1.71 that only such files bring.
TEST_F(properties_test, tenderers_reach_their_rows_and_the_fields_of_newer_tender_forms)
{
    // Each row tests one thing: text after the field, braces escaped in rich text, a tenderer
    // letter without a field, and a field without a tenderer letter.
    const std::vector<row_t> rows = {
        field("40", "00000001", "c", "Naam: {oud} (aannemer)", "a"),
        field("40", "00000002", "k", "{\\rtf1\\ansi KvK \\{\\}}", "b"),
        field("40", "00000003", "w", "geen veld", "a"),
        field("40", "00000004", "c", "Naam: {oud}", " "),
    };
    struct version_case
    {
        std::string version;
        // True for the form versions from 1.5 on, and for a calculation-only document even with
        // version 1.0. An empty version counts as too old.
        bool calculation_only, filled;
    };
    const version_case cases[] = {{"1.4", false, false}, {"", false, false},
                                  {"1.5", false, true},  {"1.6", false, true},
                                  {"1.71", false, true}, {"1.0", true, true}};
    for (const version_case& c : cases) {
        session_.close(host_.alias);
        xbase::table& t = document(rows, c.calculation_only);
        // Set by hand, as the rows laid here carry no version of their own.
        l_->biljetversie = c.version;
        auto p = tarnok::read_general_properties(t, *l_, false);
        two_tenderers(p);
        tarnok::write_tenderers(t, *l_, p);
        // The tenderers' own rows are written whatever the version; only the fields of the form
        // depend on it.
        EXPECT_EQ(text_of("02010001", "tekst"), "Bouw BV");
        EXPECT_EQ(text_of("02020005", "tekst"), "Delft");
        // One row holds four texts of the tenderer: the town in `tekst`, the KvK number in
        // `wpakket`, the person in `formule` and the function in `tekstrtf`.
        EXPECT_EQ(text_of("02020005", "wpakket"), "123456789012") << "the row keeps 12";
        EXPECT_EQ(text_of("02020005", "formule"), "P. Smit");
        EXPECT_EQ(text_of("02020005"), "directeur");
        // The third tenderer is empty and still gets his rows, two for each of the three.
        EXPECT_EQ(text_of("02030001", "tekst"), "") << "all six rows exist";
        // When the field is filled, the blank after its closing brace goes with the old text:
        // "{oud} (aannemer)" becomes "{Bouw BV}(aannemer)".
        EXPECT_EQ(text_of("4000000001"),
                  c.filled ? "Naam: {Bouw BV}(aannemer)" : "Naam: {oud} (aannemer)")
            << c.version;
        // The field takes all 14 digits from the page, between the escaped braces, and the RTF
        // around it stays as it was.
        EXPECT_EQ(text_of("4000000002"), c.filled ? "{\\rtf1\\ansi KvK \\{12345678901234\\}}"
                                                  : "{\\rtf1\\ansi KvK \\{\\}}")
            << c.version;
        EXPECT_EQ(text_of("4000000003"), "geen veld");
        EXPECT_EQ(text_of("4000000004"), "Naam: {oud}") << "no tenderer letter";
    }
    // Read back as the dialog shows them.
    const auto p = tarnok::read_general_properties(session_.get(host_.alias), *l_, false);
    // What comes back is the number as its row keeps it, 12 digits, not the 14 that were typed.
    EXPECT_EQ(p.inschrijvers[1].kvk, "123456789012");
    EXPECT_EQ(p.inschrijvers[1].functie, "directeur");
}

// A name typed with braces keeps its field whole, also when the dialog's OK fills it again,
// in a plain row and in one the grid keeps as rich text; the tenderer's own row keeps the
// name as typed.
TEST_F(properties_test, a_tenderer_named_with_braces_stays_inside_the_field)
{
    xbase::table& t = new_document();
    // The fields are filled only from this version on; with an older form the test would compare
    // untouched text.
    ASSERT_EQ(l_->biljetversie, "1.5");
    // The second tenderer's name typed in its field first.
    type_row(t, "3904", "Naam van de tweede inschrijver: {Jansen}");
    auto p = tarnok::read_general_properties(t, *l_, false);
    p.inschrijvers[0] = {"Bouw {Noord} \\ Zn", "", "", "", ""};
    // The same name for both, so the plain row 3903 and the rich text row 3904 have to end up
    // reading alike.
    p.inschrijvers[1] = p.inschrijvers[0];
    // The second round has to find the end of the field it filled itself. With the inner braces
    // kept, the first closing brace would be the one after "Noord" and the rest of the name would
    // stay behind; as parentheses they leave one pair.
    for (int ok = 1; ok <= 2; ++ok) {
        SCOPED_TRACE(ok);
        tarnok::write_tenderers(t, *l_, p);
        EXPECT_EQ(text_of("3903"), "Naam van de inschrijver: {Bouw (Noord) \\ Zn}");
        // The raw text is tested first, to see that the row is still rich text, and only its
        // converted form is compared with the sentence.
        const std::string rich = text_of("3904");
        EXPECT_TRUE(rtf::is_rtf(rich));
        EXPECT_EQ(text::rtrim(rtf::rtf2tekst(rich)),
                  "Naam van de tweede inschrijver: {Bouw (Noord) \\ Zn}");
        EXPECT_EQ(text_of("02010001", "tekst"), "Bouw {Noord} \\ Zn");
    }
}

} // namespace
} // namespace document_test
