// Typing into the rich text of a line: protected text, placeholders, field limits,
// Enter, paste, pending formats, the font form's answer, tab stops and indents, what is
// drawn again, and copying to the clipboard.
#include "../chosen_settings.h"
#include "../exchange_document.h"
#include "app/procedures/autocorrect.h"
#include "document/properties_general.h"
#include "editing_fixture.h"
#include "grid/forms/frmlettertype2.h"
#include "grid/rtfedit_record.h"
#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/xbase/guard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <map>

namespace {

class line_input : public editing_fixture
{
protected:
    // Item 010030 typed in (the first time) with `text` typed into its text row, laid out
    // with the caret at xpos on its first display line.
    long on_item_text(const std::string& text, int xpos)
    {
        xbase::table& t = w.document_table();
        fe->flush();
        const long r = tarnok::document::seek_row(t, "2301003000") ? head_of_next(t)
                                                                   : typed_item("010030", text, 0);
        return on_typed_text(r, text, xpos);
    }
    // The template's free text (part 05) with `text` typed into it, laid out likewise.
    long on_free_text(const std::string& text, int xpos)
    {
        fe->flush();
        return on_typed_text(free_text, text, xpos);
    }
    // An extra claim as the administration's add command makes it, its text typed in, laid
    // out likewise.
    long on_claim_text(const std::string& text, int xpos)
    {
        fe->flush();
        return on_typed_text(claim(), text, xpos);
    }
    // Item 010050 typed in, laid out in the compact view (which shows the head row's text
    // on the first text row) with `text` typed there, as the text cell editor stores it on
    // the head row; the caret at xpos on the text row.
    long on_compact_item_text(const std::string& text, int xpos)
    {
        fe->flush();
        const long r = typed_item("010050", "", 0);
        tarnok::document::store_row_text(w.document_table(), head_of(r), text);
        return on_row(r, xpos);
    }
    // Deficode 10 of item 010040 (main code 711010 of the sample catalogue) taken as the
    // user's fill-in content "99". Its row.
    long fill_in_deficode()
    {
        if (!tarnok::document::seek_row(w.document_table(), "2301004000"))
            catalogue_row("010040", "711010", "00");
        const std::filesystem::path folder = w.dir.path().toStdString();
        w.take_catalogue(folder / ("cat" + std::to_string(w.getlocals().s_versie) + ".dbf"));
        w.session().select(w.host.alias);
        {
            quiet_content_window view;
            if (!tarnok::bestek_content(w.session(), w.host, w.getlocals(), view)
                     .addfromcatalogus("711010", "10", "99", "010040"))
                throw std::logic_error("no fill-in deficode");
        }
        w.session().close("cat");
        xbase::table& t = w.session().select(w.host.alias);
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("indicatief").as_string() == "01004010" &&
                t.get("defi_inh").as_string() == "99")
                return t.recno();
        throw std::logic_error("no fill-in row 10");
    }
    // The text row of item 010040 once its fill-in deficode is taken (as `fill_in_deficode`):
    // "tekening {.....}", rich text as the 2010 catalogue holds it, so without lengths of its
    // own (only the conversion of an older catalogue's rows writes them).
    long catalogue_field_row()
    {
        xbase::table& t = w.document_table();
        if (!filled_in) fill_in_deficode();
        filled_in = true;
        if (!tarnok::document::seek_row(t, "2301004000")) throw std::logic_error("no 010040");
        t.skip(1);
        return t.recno();
    }
    bool filled_in = false;
    long head_of_next(xbase::table& t)
    {
        t.skip(1);
        return t.recno();
    }
    void type(const std::string& s)
    {
        for (unsigned char ch : s)
            scm->invoer(ch);
    }
};

TEST_F(line_input, protection_by_row_and_caret)
{
    auto item_text = [&](const std::string& text) {
        return [=, this] { return on_item_text(text, 1); };
    };
    // Braces typed at the end of a dropped calculation line ("Hydraulische kraan 20 ton").
    auto calculation_braces = [&] {
        const long r = on_row(dropped_package_line("010020"), 26);
        type(" {diep}");
        fe->flush();
        return r;
    };
    // The risk on item 010010 of the sample's safety plan, as the safety-plan module adds
    // it, chosen or not by a click in its box.
    long risk = 0;
    auto risk_row = [&](bool chosen) {
        return [&risk, chosen, this] {
            xbase::table& t = w.document_table();
            if (!risk) {
                if (!sample_plans(w).plan.invoegenvgplan(1)) throw std::logic_error("no plan");
                w.session().select(w.host.alias);
                if (!tarnok::document::seek_row(t, "2301001000"))
                    throw std::logic_error("no item");
                sample_plans(w).plan.addvgplanregel();
                w.session().select(w.host.alias);
                for (t.go_top(); !t.eof() && !risk; t.skip())
                    if (t.get("indicatief").as_string().starts_with("010010VG") &&
                        text::rtrim(t.get("hoofdcode").as_string()) == "1")
                        risk = t.recno();
                if (!risk) throw std::logic_error("no risk on 010010");
            }
            t.go(risk);
            if (t.get("vgselect").as_logical() != chosen) tarnok::mouserouting::toggle_vgselect(t);
            return risk;
        };
    };
    // A line of the sample's registration forms, inserted as the plan operations insert them.
    auto form_row = [&](const std::string& form, double line) {
        return [=, this] {
            if (!tarnok::document::seek_row(w.document_table(), "60")) insert_forms(w);
            go_to_form_row(w, form, line);
            return w.document_table().recno();
        };
    };
    struct protection
    {
        std::function<long()> make;
        long caret;
        bool fixed;
        const char* why;
        long selected = 0;
    };
    const std::vector<protection> cases = {
        {item_text("vast {vrij} vast"), 7, false, "inside a field"},
        {item_text("vast {vrij} vast"), 2, true, "before the first field"},
        {item_text("vast {vrij} vast"), 14, true, "after a field"},
        {[&] { return dropped_package_line("010020"); }, 2, false, "a calculation line"},
        {item_text("vast {vrij} vast"), 0, true, "a selection over a field's braces", 16},
        {calculation_braces, 0, false, "a selection over a calculation line's braces", 32},
        {risk_row(false), 1, false, "a safety row not chosen"},
        {risk_row(true), 1, true, "a chosen safety row"},
        {[&] { return catalogue_instruction_row("010040", "711010"); }, 2, true,
         "an instruction row"},
        {[&] { return fill_in_deficode(); }, 0, false, "a fill-in deficode"}, // "{....."
        {form_row("", 0), 1, true, "the forms' title row"},
        {form_row("05", 0), 1, true, "a form's head row"},
        {form_row("05000020", 1), 17, false, "a form's field"}, // "Besteknummer\t: {2026-014}"
        {form_row("05000020", 1), 3, true, "before a form's field"},
        {[&] { return template_row("40", "06", 1); }, 1, true, "a tender row kind"},
        // "Inschrijving op bestek nummer {.....}", a row of kind b
        {[&] { return template_row("40", "02", 1); }, 32, true,
         "a field of a tender row of kind b"},
        // "Toelichting: {.....}", a row of kind t
        {[&] { return template_row("40", "07", 1); }, 16, false, "a tender field"},
        {[&] { return template_row("40", "07", 1); }, 3, true, "before a tender field"},
        {[&] { return on_free_text("vrije tekst", 1); }, 2, false, "free text of part 05"},
    };
    for (const protection& c : cases) {
        const long r = c.make();
        fe->recno = 0;
        fe->zetrtf(r);
        go(r);
        fe->control().select(c.caret, c.selected);
        ASSERT_EQ(fe->control().sel_length(), c.selected) << c.why;
        EXPECT_EQ(scm->isvast(), c.fixed) << c.why;
    }
}

// The window on the client's bestek of the 2010 catalogue with the declaration of part 22,
// read in: only another party's RAW bestek brings part 22.
struct received_bestek_window : caret_window
{
    received_bestek_window() : caret_window(read_client_bestek(QTemporaryDir(), declaration_only))
    {
    }
};
using received_bestek_input = editing_fixture_base<received_bestek_window>;

TEST_F(received_bestek_input, the_declaration_of_part_22_is_fixed_text)
{
    xbase::table& t = w.document_table();
    ASSERT_TRUE(tarnok::document::seek_row(t, "2201000000"));
    t.skip(1);
    const long r = on_typed_text(t.recno(), "Verklaring {x}", 12);
    fe->recno = 0;
    fe->zetrtf(r);
    go(r);
    fe->control().select(12, 0);
    EXPECT_TRUE(scm->isvast()) << "inside a field too";
}

// The window on a client's bestek of the 2010 catalogue whose deel 0 (part 10) has
// paragraphs 07 and 08, read in: only another party's RAW bestek brings part 10's standard
// paragraphs, which no command of this program inserts.
struct received_deel_0_window : caret_window
{
    // Version 1.5 of the exchange format: 1.71 has no deel 0.
    received_deel_0_window()
        : caret_window(
              read_exchange_document(QTemporaryDir(),
                                     exchange_file("raw.bestek", "raw.contractinfo",
                                                   "<dl0.compleet>" + paragraph("07") +
                                                       paragraph("08") + "</dl0.compleet>",
                                                   "2010-01", "1.5"),
                                     "rsx"))
    {
    }
    static std::string paragraph(const std::string& number)
    {
        return "<dlx.paragraaf><dlx.paragraafnummer>" + number +
               "</dlx.paragraafnummer><dlx.paragraafnaam>Paragraaf " + number +
               "</dlx.paragraafnaam><dlx.paragraaftekst>Tekst</dlx.paragraaftekst>"
               "</dlx.paragraaf>";
    }
};
using received_deel_0_input = editing_fixture_base<received_deel_0_window>;

TEST_F(received_deel_0_input, a_standard_paragraphs_heading_of_part_10_is_fixed_text)
{
    // From the 2005 catalogue on, part 10's standard paragraphs run to 07.
    const struct
    {
        const char* paragraph;
        bool fixed;
    } cases[] = {{"07", true}, {"08", false}};
    for (const auto& c : cases) {
        xbase::table& t = w.document_table();
        long head = 0;
        for (t.go_top(); !t.eof() && !head; t.skip())
            if (t.get("bestekdeel").as_string() == "10" && t.get("regelnr").as_number() == 0 &&
                t.get("indicatief").as_string().starts_with(c.paragraph))
                head = t.recno();
        ASSERT_NE(head, 0) << "no heading of paragraph " << c.paragraph;
        fe->recno = 0;
        fe->zetrtf(head);
        go(head);
        fe->control().select(1, 0);
        EXPECT_EQ(scm->isvast(), c.fixed) << "paragraph " << c.paragraph;
    }
}

TEST_F(line_input, auto_correct_replaces_the_users_pairs_while_the_options_say_so)
{
    // The pairs as the options' auto-correct page writes them, read as the program reads
    // them at its start.
    const std::filesystem::path program = w.dir.path().toStdString();
    ASSERT_TRUE(tarnok::write_autocorrect_file(program / "Tarnok.acl", {{"vb", "bijvoorbeeld"}}));
    const auto pairs = tarnok::autocorrectie(program, program / "geen documenten");
    const struct
    {
        const char* why;
        chosen_settings chosen;
        std::string typed;
    } cases[] = {
        {"the program's default corrects", {}, "een bijvoorbeeld "},
        {"auto-correct switched off", {{{"AutoCorrectie", false}}}, "een vb "},
    };
    for (const auto& c : cases) {
        take_chosen_settings(w, c.chosen, pairs);
        on_free_text("een", 4);
        type(" vb ");
        EXPECT_EQ(typed_text(), c.typed) << c.why;
    }
}

TEST_F(line_input, typing_goes_into_fields_only)
{
    on_item_text("vast {vrij} vast", 7);
    scm->invoer('a');
    EXPECT_EQ(typed_text(), "vast {avrij} vast");
    EXPECT_EQ(w.cursor.xpos, 8);
    w.cursor.xpos = 2;
    scm->invoer('b');
    EXPECT_EQ(typed_text(), "vast {avrij} vast") << "fixed text refuses the key";
}

TEST_F(line_input, placeholders_go_when_typed_at)
{
    struct placeholder
    {
        std::string text;
        int xpos;
        std::string after;
    };
    const placeholder cases[] = {
        {"a {.....} b", 4, "a {x} b"},
        {"a {***} b", 4, "a {x} b"},
        {"a {p...q} b", 5, "a {pxq} b"},
        {"a {p..q} b", 5, "a {px..q} b"}, // two dots are no placeholder
    };
    for (const placeholder& c : cases) {
        on_item_text(c.text, c.xpos);
        scm->invoer('x');
        EXPECT_EQ(typed_text(), c.after) << c.text;
    }
}

TEST_F(line_input, a_field_keeps_its_limit)
{
    using laying = std::function<void(const std::string&)>;
    // An item typed in, its text typed into it: no limit of its own.
    const laying item = [this](const std::string& text) { on_item_text(text, 4); };
    // The template's tender row of kind t ("Toelichting"), limit 60, its text typed over.
    const laying tender = [this](const std::string& text) {
        fe->flush();
        on_typed_text(template_row("40", "07", 1), text, 4);
    };
    // An item of the sample's 2010 catalogue, its text typed over: the general limit, as its
    // field has no length of its own.
    const laying catalogue = [this](const std::string& text) {
        fe->flush();
        on_typed_text(catalogue_field_row(), text, 4);
    };
    struct limit
    {
        laying lay;
        long inside;
        bool accepted;
        const char* what;
    };
    const limit cases[] = {
        {item, 19, true, "an item's field"},
        {item, 20, false, "an item's field"},
        {catalogue, 19, true, "a 2010 catalogue item's field"},
        {catalogue, 20, false, "a 2010 catalogue item's field"},
        {tender, 59, true, "the template's tender field"},
        {tender, 60, false, "the template's tender field"},
    };
    for (const limit& c : cases) {
        const std::string text = "a {" + std::string(std::size_t(c.inside), 'q') + "}";
        c.lay(text);
        ASSERT_EQ(typed_text(), text) << c.what;
        scm->invoer('x');
        EXPECT_EQ(typed_text() != text, c.accepted) << c.what << " " << c.inside;
    }
    // A field without its closing brace holds 500.
    const std::string open = "a {" + std::string(500, 'q');
    on_item_text(open, 4);
    scm->invoer('x');
    EXPECT_EQ(typed_text(), open);
}

TEST_F(line_input, enter_is_refused_before_a_closing_brace_and_in_a_title)
{
    on_item_text("a {veld} b", 5);
    scm->invoer(13);
    EXPECT_EQ(typed_text(), "a {veld} b");
    // A tariff of the document's list, as the engine takes a tariff into it.
    w.engine.bewaartariefinbestek2("T100", "Graafmachine", "uur", 60, 60, 0, 0, "00", false);
    w.session().select(w.host.alias);
    xbase::table& t = w.document_table();
    if (!tarnok::document::seek_row(t, "80T100")) FAIL() << "no tariff T100";
    while (!t.eof() && t.get("regelnr").as_number() != 1)
        t.skip();
    on_row(t.recno(), 3);
    const std::string tariff = typed_text();
    ASSERT_NE(tariff.find("Graafmachine"), std::string::npos) << tariff;
    scm->invoer(13);
    EXPECT_EQ(typed_text(), tariff);
    // Free text takes the break, and the row gets its second display line on screen.
    const long r = on_free_text("een twee", 4);
    scm->invoer(13);
    EXPECT_EQ(typed_text(), "een\r\n twee");
    EXPECT_GT(line_of(r, 1), 0);
    EXPECT_EQ(scm->regels[std::size_t(scm->regelnummer())].regelnr, 1);
}

// The window on a new bestek of the 2015 template, whose tender form has rows of kind "g".
using tender_form_input = editing_fixture;

// The calculation module's window, answering Yes to "Inschrijvingsbiljet overschrijven?".
struct overwriting_window : tarnok::calc_window
{
    bool ask_yes_no(const std::string&, const std::string&) override { return true; }
};

// A tender-form row whose kind is "g", "n" or "i" takes neither Enter nor Tab; the other
// kinds take both inside a field.
TEST_F(tender_form_input, enter_and_tab_are_refused_in_a_tender_form_row_of_kind_g_n_or_i)
{
    // The tender form of bid-form version 1.6 inserted over the template's, as the
    // calculation module's insert does: it brings the contact person's row of kind n.
    {
        w.getlocals().biljetversie = "1.6";
        tarnok::calc_settings settings;
        settings.data_folder = SAMPLE_DATA_DIR;
        overwriting_window asked;
        tarnok::calc engine{w.session(), w.host.alias, w.getlocals(), w.master, settings, &asked};
        w.session().select(w.host.alias);
        engine.invoegeninschrijvingsbiljet();
        w.session().select(w.host.alias);
    }
    struct step
    {
        const char* code_hvh;
        int key;
        bool taken;
    };
    const step steps[] = {{"g", 13, false}, {"g", 9, false}, {"n", 13, false}, {"n", 9, false},
                          {"t", 13, true},  {"o", 13, true}, {"t", 9, true}};
    // The form's rows of kinds t, o, g and n ("Toelichting", "voor het werk", "Gedaan op",
    // "Contactpersoon"), their text typed over.
    const std::map<std::string, std::string> of_form = {
        {"t", "07"}, {"o", "03"}, {"g", "30"}, {"n", "09"}};
    for (const step& st : steps) {
        const std::string text = "Naam: {Jansen}";
        fe->flush();
        const long r = template_row("40", of_form.at(st.code_hvh), 1);
        w.document_table().go(r);
        ASSERT_EQ(text::alltrim(w.document_table().get("code_hvh").as_string()), st.code_hvh);
        const std::string expected =
            st.key == 13 ? "Naam: {Ja\r\nnsen}" : std::string("Naam: {Ja\tnsen}");
        EXPECT_EQ(typed_with_key(r, text, 10, st.key), st.taken ? expected : text)
            << st.code_hvh << " " << st.key;
    }
}

// The window on a bestek read in from a tender template of the standards body, whose
// tender form has a closing remark ("t"), the first tenderer's name ("n") and function
// ("i"), prices with the margin note 9) (twice) and 9, and a remark whose field's length
// the file leaves empty.
struct received_tender_window : caret_window
{
    received_tender_window()
        : caret_window(read_tender_template(
              QTemporaryDir(), remark("Toelichting: ", "") +
                                   "<tabel.eenvoudig><col width=\"264\"/><col width=\"528\"/>" +
                                   tenderer("Naam", "inschrijvernaama") +
                                   tenderer("Functie", "inschrijverfunctiea") +
                                   "</tabel.eenvoudig>" + remark("Prijs ", "9)") +
                                   remark("Prijs ", "9)") + remark("Prijs ", "9") +
                                   remark("Opmerking: ", "", "")))
    {
    }
    static std::string remark(const std::string& fixed, const std::string& note,
                              const std::string& length = "40")
    {
        return "<alinea.inschrijvingsdocument><hoofdcode.vastetekst>" + fixed +
               "</hoofdcode.vastetekst><hoofdcode.invultekst lengte=\"" + length +
               "\" invultype=\"toelichting\"/>" + note + "</alinea.inschrijvingsdocument>";
    }
    static std::string tenderer(const std::string& label, const std::string& field)
    {
        return "<tr.eenvoudig><td.eenvoudig>" + label +
               "</td.eenvoudig><td.eenvoudig><hoofdcode.invultekst lengte=\"40\" invultype=\"" +
               field + "\"/></td.eenvoudig></tr.eenvoudig>";
    }
};

class received_tender_input : public editing_fixture_base<received_tender_window>
{
protected:
    // The tender form's `nth` row (from 0) of kind `code` and margin note `note`.
    long tender_row(const std::string& code, const std::string& note, int nth = 0)
    {
        xbase::table& t = w.document_table();
        for (t.go_top(); !t.eof(); t.skip()) {
            const tarnok::record_view r(t);
            if (r.part() == "40" && text::alltrim(r.raw("code_hvh")) == code &&
                text::alltrim(r.raw("eenheid")) == note && nth-- == 0)
                return t.recno();
        }
        throw std::logic_error("no tender row of kind " + code + " " + note);
    }
};

TEST_F(received_tender_input, enter_and_tab_are_refused_in_a_tenderers_function_row)
{
    struct step
    {
        const char* code_hvh;
        int key;
        bool taken;
    };
    const step steps[] = {{"i", 13, false}, {"i", 9, false}, {"n", 13, false},
                          {"n", 9, false},  {"t", 13, true}, {"t", 9, true}};
    for (const step& st : steps) {
        const std::string text = "Naam: {Jansen}";
        const std::string expected =
            st.key == 13 ? "Naam: {Ja\r\nnsen}" : std::string("Naam: {Ja\tnsen}");
        EXPECT_EQ(typed_with_key(tender_row(st.code_hvh, ""), text, 10, st.key),
                  st.taken ? expected : text)
            << st.code_hvh << " " << st.key;
    }
}

TEST_F(received_tender_input, a_tender_field_holds_the_files_length_or_a_hundred)
{
    xbase::table& t = w.document_table();
    auto row_of = [&](const std::string& start) {
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("bestekdeel").as_string() == "40" &&
                tarnok::field_memo(t, "tekstrtf").starts_with(start))
                return t.recno();
        throw std::logic_error("no tender row " + start);
    };
    // Found before their texts are typed over.
    const long with_length = row_of("Toelichting"), without = row_of("Opmerking");
    ASSERT_EQ(text::alltrim(t.get("maxvrij").as_string()), "");
    struct limit
    {
        long row;
        long inside;
        bool accepted;
        const char* what;
    };
    const limit cases[] = {
        {with_length, 39, true, "the file's length"},
        {with_length, 40, false, "the file's length"},
        {without, 99, true, "an empty length in the file"},
        {without, 100, false, "an empty length in the file"},
    };
    for (const limit& c : cases) {
        const std::string text = "a {" + std::string(std::size_t(c.inside), 'q') + "}";
        fe->flush();
        on_typed_text(c.row, text, 4);
        ASSERT_EQ(typed_text(), text) << c.what;
        scm->invoer('x');
        EXPECT_EQ(typed_text() != text, c.accepted) << c.what << " " << c.inside;
    }
}

// A key typed in a heading's text row gives the text the heading's look, and its first
// display line, in that look, goes to the heading's head row at once: the title the folded
// view and the writers show.
TEST_F(line_input, a_key_in_a_heading_s_text_puts_its_first_line_on_the_head_row)
{
    {
        quiet_content_window view;
        ASSERT_TRUE(
            tarnok::bestek_content(w.session(), w.host, w.getlocals(), view).addtussenhoofd("02"));
    }
    xbase::table& t = w.session().select(w.host.alias);
    ASSERT_TRUE(tarnok::document::seek_row(t, "2302    00"));
    const long head = t.recno();
    t.skip(1);
    const long typed_row = t.recno();
    ASSERT_EQ(t.get("regelnr").as_number(), 1);
    on_typed_text(typed_row, "Grondwerk\r\ntweede regel", 10);
    scm->invoer('x');
    ASSERT_EQ(typed_text(), "GRONDWERKX\r\ntweede regel");
    t.go(head);
    EXPECT_EQ(tarnok::field_memo(t, "tekstrtf"), "GRONDWERKX");
}

// The head row of a free item and an empty tariff follow the typed text when the
// formatter writes it back, not while it is pending.
TEST_F(line_input, the_head_row_and_tariff_rules_run_when_the_typed_text_is_written_back)
{
    xbase::table& t = w.document_table();
    // A free item (main code ending in 99) as the content makes one from the user's empty
    // text, "Vrij" then typed into its first line.
    const std::filesystem::path folder = w.dir.path().toStdString();
    copy_shipped_tables(folder, {"cat2010"});
    w.take_catalogue(folder / "cat2010.dbf");
    w.session().select(w.host.alias);
    {
        quiet_content_window view;
        ASSERT_TRUE(tarnok::bestek_content(w.session(), w.host, w.getlocals(), view)
                        .addfromcatalogus("000099", "00", "00", "021000"));
    }
    w.session().close("cat");
    xbase::table& d = w.session().select(w.host.alias);
    ASSERT_TRUE(tarnok::document::seek_row(d, "2302100000"));
    const long head = d.recno();
    d.skip(1);
    const long first = d.recno();
    ASSERT_EQ(d.get("regelnr").as_number(), 1);
    tarnok::document::store_row_text(t, first, "Vrij");
    // A calculation line of the sample's package, its tariff's text emptied in the editor.
    const long calculation = dropped_package_line("010020");
    ASSERT_TRUE(tarnok::document::seek_row(t, "80T200"));
    while (!t.eof() && t.get("regelnr").as_number() != 1)
        t.skip();
    const long tariff = t.recno();
    tarnok::document::store_row_text(t, tariff, "");
    auto text_of = [&](long record) {
        const xbase::position_guard keep(t);
        t.go(record);
        rtf::rich_edit e;
        const std::string stored = tarnok::field_memo(t, "tekstrtf");
        if (stored.starts_with("{\\rtf"))
            e.set_rtf(stored);
        else
            e.set_text(stored);
        std::string plain = e.text();
        while (plain.ends_with("\r\n"))
            plain.resize(plain.size() - 2);
        return plain;
    };
    struct step
    {
        long row, partner;
        const char* was;
        const char* typed;
        const char* why;
    };
    const step steps[] = {
        {first, head, "Vrij", "Vrijx", "a free item's first line goes to its empty head row"},
        {calculation, tariff, "Hydraulische kraan 20 ton", "Hydraulische kraan 20 tonx",
         "a calculation line's goes to its empty tariff"},
    };
    for (const step& st : steps) {
        go(st.row);
        scm->startpagina();
        stand_on(st.row);
        w.cursor.xpos = 99;
        w.cursor.zetcursor();
        scm->invoer('x');
        ASSERT_EQ(typed_text(), st.typed) << st.why;
        EXPECT_EQ(text_of(st.partner), "") << st.why << ": nothing while the text is pending";
        EXPECT_EQ(text_of(st.row), st.was) << st.why;
        // Another row into the formatter writes the text back.
        fe->zetrtf(free_text);
        EXPECT_EQ(text_of(st.row), st.typed) << st.why;
        EXPECT_EQ(text_of(st.partner), st.typed) << st.why;
    }
}

TEST_F(line_input, pasted_braces_become_blanks)
{
    on_free_text("ab", 2);
    scm->invoer(-2, "x{y}z");
    EXPECT_EQ(typed_text(), "ax y zb");
    on_free_text("ab", 2);
    scm->invoer(-2, "{\\rtf1\\ansi {\\b p\\{q\\}r}}");
    EXPECT_EQ(typed_text(), "ap q rb");
}

TEST_F(line_input, a_pending_bold_is_spent_on_the_next_key)
{
    on_free_text("ab", 2);
    scm->invoeropmaak(1);
    EXPECT_EQ(scm->forceopmaak, 1);
    scm->invoer('x');
    EXPECT_EQ(scm->forceopmaak, 0);
    scm->invoer('y');
    ASSERT_EQ(typed_text(), "axyb") << "each key lands at the caret";
    // The second key is not toggled again: it goes on in the bold it stands behind.
    rtf::rich_edit& c = fe->control();
    const bool bold[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i) {
        c.select(i, 1);
        EXPECT_EQ(c.sel_format().bold.value_or(false), bold[i]) << "character " << i;
    }
}

TEST_F(line_input, the_font_forms_answer_is_pending_as_font_and_size)
{
    on_free_text("ab", 2);
    scm->kieslettertype(" 9Times New Roman");
    EXPECT_EQ(scm->forceopmaak, 32 | 64);
    EXPECT_EQ(scm->forceopmaakfontname, "Times New Roman");
    EXPECT_EQ(scm->forceopmaakfontsize, "9");
    scm->invoer('x');
    rtf::rich_edit& c = fe->control();
    c.select(1, 1);
    EXPECT_EQ(c.sel_format().font, "Times New Roman");
    EXPECT_EQ(c.sel_format().points, 9.0);
}

TEST_F(line_input, ruler_codes_set_tab_stops_and_indents)
{
    on_free_text("een\ttwee", 1);
    auto at = [&](double p) { return ruler_x(p, 3); };
    rtf::rich_edit& c = fe->control();
    // Whole pixels: the ruler's x is a window pixel.
    auto tabs = [&] {
        c.select(0, c.length());
        std::vector<double> out;
        for (double t : c.sel_tabs().value_or(std::vector<double>{}))
            out.push_back(std::round(t));
        return out;
    };
    scm->invoer(-3, at(100), 0);
    scm->invoer(-3, at(40), 0);
    EXPECT_EQ(tabs(), (std::vector<double>{40, 100}));
    scm->invoer(-3, at(60), 2); // the second stop moves
    EXPECT_EQ(tabs(), (std::vector<double>{40, 60}));
    scm->invoer(-3, "-1", 1);
    EXPECT_EQ(tabs(), (std::vector<double>{60}));
    // A hanging indent within 4 pixels is none, and the stops go with it.
    scm->invoer(-4, ruler_x(3, 5), 0);
    c.select(0, c.length());
    EXPECT_EQ(c.sel_hanging_indent(), 0.0);
    EXPECT_TRUE(tabs().empty());
    // The left indent never goes below 0.
    scm->invoer(-5, "0", 0);
    c.select(0, c.length());
    EXPECT_EQ(c.sel_indent(), 0.0);
}

TEST_F(line_input, only_changed_display_lines_are_drawn_again)
{
    const long r = on_claim_text("regel een\r\nregel twee", 3);
    scm->afdrukken();
    // A marker pixel in the first line's text cell: drawing that line again would take it
    // away, where drawing it the same would not show.
    const tarnok::kolom& k = *sh->kolom[std::size_t(sh->tekstkolom)];
    const int mx = sh->kantlijn + int(k.x) - sh->margelinks + int(k.width) - 10;
    view().hdc()->fill_rect(QRect(mx, scm->regels[std::size_t(line_of(r, 0))].y + 7, 1, 1),
                            QColor(0x12, 0x34, 0x56));
    const QImage before = view().hdc()->image().copy();
    stand_on(r, 1);
    w.cursor.xpos = 3;
    scm->invoer('x');
    ASSERT_EQ(typed_text(), "regel een\r\nrexgel twee");
    const QImage after = view().hdc()->image();
    const int changed = scm->regels[std::size_t(line_of(r, 1))].y;
    int outside = 0, inside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const bool differs = before.pixel(x, y) != after.pixel(x, y);
            if (y >= changed && y < changed + 15)
                inside += differs;
            else
                outside += differs;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

// A row that gains or loses one display line moves the lines below it by a row: each
// screen line carries a marker pixel in its text cell before the key, which a line drawn
// again loses and a scrolled line takes along. The picture then equals a full redraw.
TEST_F(line_input, a_row_that_gains_or_loses_one_line_scrolls_the_lines_below_it)
{
    // Extra claims: on screen each claim's head row, then its text ("bravo" on two lines).
    const std::vector<std::string> texts = {
        "alfa", "bravo een\r\nbravo twee", "charlie", "delta", "echo", "foxtrot", "golf"};
    struct step
    {
        std::size_t row;
        int display_line, xpos, key;
        std::string value;
        std::vector<int> markers; // per screen line afterwards: whose marker, 0 drawn anew
        const char* why;
    };
    const step steps[] = {
        {1, 0, 6, 13, "", {1, 2, 0, 0, 4, 5, 6, 7, 8, 9}, "Enter inside a line: those below move"},
        {1, 1, 1, 127, "", {1, 2, 0, 5, 6, 7, 8, 9, 10, 0}, "Backspace joins two lines"},
        {4, 0, 5, 13, "", {2, 3, 4, 5, 6, 7, 8, 9, 10, 0}, "Enter on the last screen line"},
        {1, 0, 6, -2, "\r\nx\r\ny", std::vector<int>(10, 0), "two lines more: drawn anew"},
    };
    for (const step& st : steps) {
        SCOPED_TRACE(st.why);
        // Each step has extra claims of its own, added after those of the steps before.
        std::vector<long> rows;
        for (const std::string& text : texts)
            rows.push_back(claim(text));
        w.document_table().flush();
        go(rows.front());
        scm->startpagina();
        scm->wissen();
        scm->afdrukken();
        ASSERT_EQ(scm->regelaantal(), 10);
        const tarnok::kolom& k = *sh->kolom[std::size_t(sh->tekstkolom)];
        const int mx = sh->kantlijn + int(k.x) - sh->margelinks + int(k.width) - 10;
        auto marker_y = [&](int i) { return w.bestektop + (i - 1) * 15 + 7; };
        for (int i = 1; i <= 10; ++i)
            view().hdc()->fill_rect(QRect(mx, marker_y(i), 1, 1), QColor(0x12, 0x34, i));
        stand_on(rows[st.row], st.display_line);
        w.cursor.xpos = st.xpos;
        scm->invoer(st.key, st.value);
        ASSERT_EQ(scm->regelaantal(), 10);
        QImage after = view().hdc()->image().copy();
        std::vector<int> markers;
        for (int i = 1; i <= 10; ++i) {
            const QRgb p = after.pixel(mx, marker_y(i)) & 0xFFFFFF;
            markers.push_back((p >> 8) == 0x1234 ? int(p & 0xFF) : 0);
        }
        EXPECT_EQ(markers, st.markers);
        // The same lines laid out and drawn whole give the same picture.
        scm->startpagina(true);
        scm->wissen();
        scm->afdrukken();
        const QImage whole = view().hdc()->image();
        int differing = 0;
        QPoint first;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (!(x == mx && (y - w.bestektop) % 15 == 7) &&
                    after.pixel(x, y) != whole.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
    }
}

TEST_F(line_input, cutting_puts_three_formats_on_the_clipboard_and_removes_the_text)
{
    const long r = on_free_text("een twee drie", 1);
    w.cursor.selrecno = r;
    w.cursor.selstart = 4;
    w.cursor.sellength = 4;
    scm->tekstkopieren(true);
    EXPECT_EQ(ui::clipboard::plain_text(), "twee");
    EXPECT_TRUE(ui::clipboard::rich_text().starts_with("{\\rtf"));
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->formats().contains("Text"));
    EXPECT_EQ(w.global.cliptext, ui::clipboard::rich_text());
    EXPECT_EQ(typed_text(), "een  drie");
}

} // namespace

namespace {

TEST_F(line_input, the_font_form_answers_size_and_name_or_nothing)
{
    int closes = 0;
    struct choice
    {
        const char* name;
        std::function<void(tarnok::frmlettertype2&)> act;
        std::string answer;
    };
    const choice cases[] = {
        {"OK on Times New Roman",
         [](tarnok::frmlettertype2& f) {
             f.names()->setCurrentItem(
                 f.names()->findItems("Times New Roman", Qt::MatchExactly).value(0));
             f.ok_button()->click();
         },
         " 9Times New Roman"},
        {"a double click on Arial",
         [](tarnok::frmlettertype2& f) {
             emit f.names()->itemDoubleClicked(f.names()->currentItem());
         },
         " 9Arial"},
        {"Annuleren", [](tarnok::frmlettertype2& f) { f.cancel_button()->click(); }, ""},
        {"Escape", [](tarnok::frmlettertype2& f) { f.reject(); }, ""},
    };
    for (const choice& c : cases) {
        tarnok::frmlettertype2 form([&] { ++closes; });
        EXPECT_EQ(form.windowTitle(), "Lettertype");
        EXPECT_EQ(form.names()->currentItem()->text(), "Arial") << c.name;
        EXPECT_FALSE(form.sizes()->isVisibleTo(&form));
        QTimer::singleShot(0, &form, [&] { c.act(form); });
        EXPECT_EQ(form.answer(), c.answer) << c.name;
    }
    EXPECT_EQ(closes, 4);
    // The first names are the mapped document fonts.
    tarnok::frmlettertype2 form;
    EXPECT_EQ(form.names()->item(2)->text(), "Times New Roman");
}

TEST_F(line_input, a_c_with_cedilla_is_typed_as_itself)
{
    on_claim_text("ab", 3);
    scm->invoer(199);
    scm->invoer(128);
    EXPECT_EQ(typed_text(), "ab\xC3\x87\xE2\x82\xAC");
}

} // namespace

namespace {

TEST_F(line_input, an_edited_title_retitles_its_node_in_the_structure_pane)
{
    struct edit
    {
        std::function<long()> make;
        int fold_all;
        bool retitled;
        const char* why;
    };
    const edit cases[] = {
        {[&] { return on_claim_text("{titel}", 2); }, 1, true, "a row that is no text row"},
        {[&] { return on_typed_text(paragraph_text("10"), "{titel}", 2); }, 1, false,
         "a text row of part 10"},
        {[&] { return on_item_text("{titel}", 2); }, 1, false, "an item's text"},
        {[&] { return on_compact_item_text("{titel}", 2); }, 3, true,
         "an item's first text in the compact view"},
    };
    w.getlocals().bestektree = true;
    for (const edit& c : cases) {
        w.getlocals().fold_all = c.fold_all;
        const long r = c.make();
        ASSERT_EQ(w.document_table().recno(), r) << c.why;
        w.forms.clear();
        scm->invoer(-2, "x");
        const bool retitled = !w.forms.empty() && w.forms.back().starts_with("bijwerken 1 ");
        EXPECT_EQ(retitled, c.retitled) << c.why;
    }
}

} // namespace

namespace {

TEST_F(received_tender_input, a_tender_form_row_of_unit_9_sets_the_other_tender_settings_row)
{
    struct tender_case
    {
        const char* reason;
        const char* unit;
        int nth;    // the file's rows of that note, each typed into once
        bool older; // a document of an older version, without the settings row
        const char* text;
    };
    const std::vector<tender_case> cases{
        {"an existing row changed", "9)", 0, false, "Ander"},
        {"another note leaves it", "9", 0, false, "ARW 2016"},
        {"added when missing", "9)", 1, true, "Ander"},
    };
    xbase::table& t = w.document_table();
    auto settings_rows = [&] {
        std::vector<long> out;
        for (t.go_top(); !t.eof(); t.skip()) {
            const tarnok::record_view r(t);
            if (r.part() == "03" && text::alltrim(r.indicatief()) == "000003")
                out.push_back(t.recno());
        }
        return out;
    };
    for (const auto& c : cases) {
        // The tender rules ARW 2016 chosen in the document's properties, as their OK
        // stores them.
        tarnok::general_properties chosen =
            tarnok::read_general_properties(t, w.getlocals(), false);
        chosen.aanbesteding = "ARW 2016";
        ASSERT_TRUE(tarnok::write_tender_form(t, chosen));
        // Taken out by hand: only a document of an older version lacks the row (opening
        // one adds it); the key's own addition is checked here.
        for (long n : c.older ? settings_rows() : std::vector<long>{}) {
            t.go(n);
            t.remove();
        }
        ASSERT_EQ(settings_rows().empty(), c.older) << c.reason;
        fe->flush();
        const long form_row = on_typed_text(tender_row("t", c.unit, c.nth), "Prijs {vrij}", 8);
        scm->invoer('x');
        ASSERT_NE(typed_text().find("{xvrij}"), std::string::npos) << c.reason;
        fe->flush();
        t.go(form_row);
        EXPECT_NE(t.get("tekstrtf").as_string().find("xvrij"), std::string::npos) << c.reason;
        const std::vector<long> rows = settings_rows();
        ASSERT_EQ(rows.size(), 1u) << c.reason;
        t.go(rows[0]);
        const tarnok::record_view r(t);
        EXPECT_EQ(r.number("hoeveelhd"), 2000) << c.reason;
        EXPECT_EQ(r.text("tekst"), c.text) << c.reason;
    }
}

} // namespace

namespace {

TEST_F(line_input, backspace_behind_hidden_text_deletes_by_position_and_keeps_it_hidden)
{
    struct backspace_case
    {
        int xpos;
        const char* after;
        std::string hidden; // per character of the text after: 'h' hidden, '.' shown
    };
    // "ab" shown, "cd" hidden, "ef" shown.
    const std::vector<backspace_case> cases{
        {5, "abcef", "..h.."},
        {4, "abdef", "..h.."},
        {7, "abcde", "..hh."},
        {3, "acdef", ".hh.."},
    };
    for (const auto& c : cases) {
        on_free_text("{\\rtf1\\ansi ab{\\v cd}ef}", c.xpos);
        scm->invoer(127);
        rtf::rich_edit& e = fe->control();
        EXPECT_EQ(typed_text(), c.after) << c.xpos;
        std::string hidden;
        for (long i = 0; i < e.length(); ++i) {
            const rtf::char_format& f = e.content().format_at(i);
            hidden += f.hidden ? 'h' : '.';
            EXPECT_FALSE(f.shadow) << c.xpos << " at " << i;
        }
        EXPECT_EQ(hidden, c.hidden) << c.xpos;
    }
}

} // namespace
