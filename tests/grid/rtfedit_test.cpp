// The rich-text line formatter: loading, the look by kind, fill-in fields, instruction
// text, writing back and the display lines.
#include "../calc/definitive_estimate.h"
#include "../masterdata/element_entry.h"
#include "document/locals.h"
#include "dragged_border.h"
#include "exchange_document.h"
#include "fixed_tariffs.h"
#include "grid/rtfedit.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "recording_window.h"
#include "window/views/view_switch.h"
#include "written_part_rows.h"

#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

using tarnok::rtfedit;
using tarnok::sheet;

constexpr long locked = 0x10, edit = 0x20, instruction = 0x30, package = 0x40;
constexpr long tariff_edit = 0x50, tariff = 0x60, plan = 0x70, background = 0xFFFFFF;
constexpr long grey = 0x808080;

// What writes the row a case loads, left current.
using row_writer = std::function<void(recording_window&, const QTemporaryDir&)>;

// The first text row of item 010010 as typing its number writes it.
void item_text(recording_window& w, const QTemporaryDir&)
{
    write_item_row(w);
}

// The text of clause 01010101, added with its paragraph and article after chapter 01 of
// the provisions.
void provision_text(recording_window& w, const QTemporaryDir&)
{
    write_provision_clause(w);
    go_to_row(w, [](const xbase::table& t) {
        return t.get("bestekdeel").as_string() == "30" &&
               t.get("indicatief").as_string().starts_with("01") &&
               t.get("regelnr").as_number() == 1;
    });
}

class rtfedit_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.background = background;
        sh = std::make_unique<sheet>(window);
        sh->kleurlocked = locked;
        sh->kleuredit = edit;
        sh->kleuraanwijzing = instruction;
        sh->kleurwerkpakket = package;
        sh->kleurtariefedit = tariff_edit;
        sh->kleurtariefgeenedit = tariff;
        sh->kleurkeuringsplan = plan;
        fe = std::make_unique<rtfedit>(*sh);
    }
    // Writes the row, leaves it current and loads `text` into it as the editor does.
    void load(const row_writer& write, const std::string& text, bool layout = true)
    {
        write(window, folder);
        show(window.document_table().recno(), text, layout);
    }
    // Loads `text` into row `record` again, as on a fresh start of the editor.
    void show(long record, const std::string& text, bool layout = true)
    {
        window.document_table().go(record);
        fe->recno = 0;
        fe->opmaak(text, record, layout);
    }
    long colour_at(long pos) const
    {
        const auto& c = fe->control().content().format_at(pos).colour;
        return c ? long(c->colorref()) : 0;
    }
    const rtf::char_format& format_at(long pos) const
    {
        return fe->control().content().format_at(pos);
    }
    std::string text() const { return fe->control().text(); }

    QTemporaryDir folder;
    recording_window window{new_document_of{}};
    tarnok::locals& l = window.getlocals();
    std::unique_ptr<sheet> sh;
    std::unique_ptr<rtfedit> fe;
};

struct look_case
{
    const char* name;
    row_writer write;
    std::string text;
    long kleur;
    long max_length = 0;
    bool bold = false;
    std::string shown = ""; // the loaded text when it differs
    std::function<void(tarnok::locals&, sheet&)> setup = {};
    bool italic = false;
    bool fixed_text = false; // a catalogue text without fields shows fixed
    // The document the row is of, read in from another party's file (`received_bestek`,
    // `received_bid_form`), when not a new document.
    std::filesystem::path (*received)(const QTemporaryDir&) = nullptr;
};

// The client's bestek of the 2010 catalogue, read in: part 21 with paragraph 05 that may
// be neither removed nor renamed, the declaration of part 22, and the contribution form.
// Only a RAW bestek file another party wrote brings such a mark or these parts.
std::filesystem::path received_bestek(const QTemporaryDir& dir)
{
    return read_client_bestek(
        dir, "<dl2.compleet><dl21.compleet><dlx.paragraaf verwijderen=\"nee\">"
             "<dlx.paragraafnummer muteren=\"nee\">05</dlx.paragraafnummer>"
             "<dlx.paragraafnaam muteren=\"nee\">Kop</dlx.paragraafnaam><dlx.paragraaftekst>"
             "Vast</dlx.paragraaftekst></dlx.paragraaf></dl21.compleet><dl22.compleet>"
             "<dl22.verkl.compleet><dlx.paragraaf><dlx.paragraafnummer>01</dlx.paragraafnummer>"
             "<dlx.paragraafnaam>Verklaring</dlx.paragraafnaam><dlx.paragraaftekst>Tekst"
             "</dlx.paragraaftekst></dlx.paragraaf></dl22.verkl.compleet></dl22.compleet>"
             "</dl2.compleet><raw.bijdrageformulier>Bijdrage</raw.bijdrageformulier>");
}

// The client's bid form of the 2015 catalogue, read into the empty bid-form template: a
// tender document as only another party's file makes one.
std::filesystem::path received_bid_form(const QTemporaryDir& dir)
{
    return read_exchange_document(
        dir, exchange_file("raw.inschrijvingsstaat", "raw.contractinfo.orig", ""), "rsx");
}

// A case on a row of the client's bestek read in.
look_case received_case(const char* name, row_writer write, std::string text, long kleur,
                        long max_length = 0, bool bold = false)
{
    look_case c{name, std::move(write), std::move(text), kleur, max_length, bold};
    c.received = received_bestek;
    return c;
}

// The row of part, key and line of the document read in.
row_writer read_row(const std::string& part, const std::string& key, int line)
{
    return [=](recording_window& w, const QTemporaryDir&) {
        go_to_row(w, [&](const xbase::table& r) {
            return text::rtrim(r.get("bestekdeel").as_string()) == part &&
                   text::rtrim(r.get("indicatief").as_string()) == key &&
                   r.get("regelnr").as_number() == line;
        });
    };
}

row_writer item_row(const std::string& number, int line = 1)
{
    return [number, line](recording_window& w, const QTemporaryDir&) {
        write_item_row(w, number, line);
    };
}

row_writer heading(const std::string& number)
{
    return [number](recording_window& w, const QTemporaryDir&) { write_heading(w, number); };
}

// Paragraph `number` of `part` (its title row, line 0; or its text row), the paragraphs
// before it added first where the command numbers them itself.
row_writer paragraph(const std::string& part, int number, bool text_row = false)
{
    return [=](recording_window& w, const QTemporaryDir&) {
        const bool numbered_by_command =
            part == "05" || part == "10" || part == "11" || part == "21" || part == "38";
        for (int n = numbered_by_command ? 1 : number; n <= number; ++n) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02d", n);
            write_paragraph(w, part, digits);
        }
        if (text_row) w.document_table().skip(1);
    };
}

// The text row of item 010010 inserted with main code `code` from the sample catalogue (a
// code of its own, ending in 99, when the catalogue lacks it).
row_writer catalogue_text(const std::string& code)
{
    return [code](recording_window& w, const QTemporaryDir& dir) {
        insert_catalogue_item(w, dir, "010010", code);
        w.document_table().skip(1);
    };
}

// A calculation line of T100 under 010010 (or the element as a work package).
row_writer calculation_line(bool package = false)
{
    return [package](recording_window& w, const QTemporaryDir& dir) {
        write_item_row(w);
        write_calculation_line(w, dir, "010010", 1, package);
    };
}

// A layered master entered through the element window: profile P1 of work package W100
// (the sample's, of T100 and T200), each further profile of the one before, up to P8, all
// at level 03, so that a line's depth differs from its master level. The document put into
// layers as its calculation properties do, then P8 dropped on item 010010: its build-up
// lies ten layers deep. The first line at `depth` left current.
row_writer layered_line(int depth)
{
    return [depth](recording_window& w, const QTemporaryDir& dir) {
        namespace fs = std::filesystem;
        using page = tarnok::onderbouwing_page;
        const fs::path folder = dir.path().toStdString();
        // The index definitions with them: putting a document into layers indexes it anew.
        copy_shipped_tables(folder, {"_element", "_koppeling", "nivo", "calcsets", "index"});
        std::vector<element_entry::element> profiles;
        std::string below = "W100", level = "01";
        for (int n = 1; n <= 8; ++n) {
            const std::string number = "P" + std::to_string(n);
            profiles.push_back({number,
                                {{"opmerking", "Profiel " + number}, {"eenheid_c", "m"}},
                                {{0, level, below, {{page::col_hoeveelheid, "1"}}}}});
            below = number;
            level = "03";
        }
        element_entry::enter_elements(folder, 0, "03", profiles);
        write_item_row(w);
        tarnok::data master{w.session(), folder};
        tarnok::calc_settings settings;
        settings.data_folder = folder;
        tarnok::calc engine{w.session(), w.host().name(), w.getlocals(), master, settings};
        w.session().open(folder / "_element.dbf", "tari").set_order("tari_n");
        w.session().open(folder / "_koppeling.dbf", "pm").set_order("pmn");
        w.session().select(w.host().name());
        engine.converteernaarlagen(false);
        if (!w.getlocals().level) throw std::logic_error("the document not in layers");
        engine.addfromelement(0, "03", "P8", "010010", 1, {});
        w.session().close("tari");
        w.session().close("pm");
        go_to_row(w, [depth](const xbase::table& t) {
            return t.get("indicatief").as_string().starts_with("010010CC") &&
                   t.get("level").as_number() == depth;
        });
    };
}

// The row written, then the administration made definitive through its properties; the
// row current again.
row_writer in_definitive_administration(const row_writer& write)
{
    return [write](recording_window& w, const QTemporaryDir& dir) {
        write(w, dir);
        const long row = w.document_table().recno();
        tarnok::data master{w.session(), SAMPLE_DATA_DIR};
        tarnok::calc engine{w.session(), w.host().name(), w.getlocals(), master,
                            tarnok::calc_settings{}};
        if (!made_definitive(w.session(), w.host(), w.getlocals(), engine, SAMPLE_DATA_DIR))
            throw std::logic_error("the administration not made definitive");
        w.document_table().go(row);
    };
}

TEST_F(rtfedit_test, the_look_by_kind_of_row)
{
    const row_writer part_title = [](recording_window& w, const QTemporaryDir&) {
        go_to_template_row(w, "23", 0);
    };
    // With the instructions shown the insertion brings the catalogue's instruction rows.
    const row_writer instruction_row = [](recording_window& w, const QTemporaryDir& dir) {
        if (!tarnok::views::toggle_instructions(w.getlocals(), false))
            throw std::logic_error("the instructions not shown");
        insert_catalogue_item(w, dir, "010010", "711010");
        go_to_row(w, [](const xbase::table& t) { return t.get("code_aanw").as_string() == "A"; });
    };
    const row_writer note = [](recording_window& w, const QTemporaryDir&) {
        write_item_row(w);
        write_note(w);
    };
    const row_writer cost_split = [](recording_window& w, const QTemporaryDir&) {
        write_item_row(w);
        write_cost_split_row(w);
    };
    // The heading of the general points, bold.
    const row_writer inspection_point = [](recording_window& w, const QTemporaryDir&) {
        write_inspection_plan(w);
        go_to_row(w, [](const xbase::table& t) {
            return t.get("indicatief").as_string() == "000000KP" &&
                   text::rtrim(t.get("hoofdcode").as_string()) == "1";
        });
    };
    // Chapter 01's text row (the row before it holds its number).
    const row_writer provision_head = [](recording_window& w, const QTemporaryDir&) {
        write_provision_row(w);
        go_to_row(w, [](const xbase::table& t) {
            return t.get("bestekdeel").as_string() == "30" &&
                   t.get("indicatief").as_string().starts_with("01") &&
                   t.get("regelnr").as_number() == 0 &&
                   text::rtrim(t.get("opmaakcode").as_string()) != "L";
        });
    };
    const row_writer tariff_row = [](recording_window& w, const QTemporaryDir&) {
        write_tariff_row(w);
    };
    const row_writer claim = [](recording_window& w, const QTemporaryDir&) { write_claim(w); };
    // Deficode 10 of item 010010 (main code 711010) taken with the user's own content "99".
    const row_writer own_deficode_text = [](recording_window& w, const QTemporaryDir& dir) {
        insert_catalogue_item(w, dir, "010010", "711010");
        const std::filesystem::path folder = dir.path().toStdString();
        w.take_catalogue(folder / ("cat" + std::to_string(w.getlocals().s_versie) + ".dbf"));
        w.session().select(w.host().name());
        {
            quiet_content_window view;
            if (!tarnok::bestek_content(w.session(), w.host(), w.getlocals(), view)
                     .addfromcatalogus("711010", "10", "99", "010010"))
                throw std::logic_error("no own deficode content");
        }
        w.session().close("cat");
        w.session().select(w.host().name());
        go_to_row(w, [](const xbase::table& t) {
            return t.get("indicatief").as_string() == "01001010" &&
                   t.get("defi_inh").as_string() == "99";
        });
    };
    const std::vector<look_case> cases = {
        {"part title", part_title, "Deel", locked, 0, true},
        {"instruction row", instruction_row, "aanwijzing", instruction},
        {"note", note, "noot", instruction, 0, false, "",
         [](tarnok::locals& l, auto&) { tarnok::views::switch_module(l, "ADMI"); }, true},
        {"work package", calculation_line(true), "pakket", package},
        {"tariff line that may not change", calculation_line(), "tarief", tariff, 50},
        {"tariff line that may change", calculation_line(), "tarief", tariff_edit, 50, false, "",
         [](auto&, sheet& s) { s.tariefedittekst = true; }},
        {"calculation level 2 is red", layered_line(2), "niveau", 0x0000FF},
        {"calculation level 9 is pink", layered_line(9), "niveau", 255 + 128 * 256 + 200 * 65536},
        {"safety row chosen is grey",
         [](recording_window& w, const QTemporaryDir&) { write_risk(w, true); }, "risico", grey},
        {"safety head in the safety module is bold",
         [](recording_window& w, const QTemporaryDir&) { write_risk(w); }, "risico", plan, 0, true,
         "", [](tarnok::locals& l, auto&) { tarnok::views::switch_module(l, "VGPL"); }},
        {"cost split", cost_split, "kosten", plan},
        {"inspection point", inspection_point, "punt", plan, 0, true},
        {"item head row", item_row("010010", 0), "kop", plan, 50},
        {"heading of three characters in capitals", heading("010"), "grondwerk", edit, 0, true,
         "GRONDWERK"},
        {"tail heading 99 of a bestek is locked", heading("99"), "budget", locked, 0, true,
         "BUDGET"},
        {"heading of five characters is underlined", heading("01001"), "ontgraven", edit},
        {"own item drops its opening brace", catalogue_text("711099"), "{eigen tekst", edit, 0,
         false, "eigen tekst"},
        {"deficode with a 9 is the user's text throughout", own_deficode_text, "eigen tekst",
         edit},
        {"fixed tail item in a bestek", item_row("918870"), "korting", locked},
        {"contribution item", item_row("960010"), "bijdrage", edit},
        // The compact view as the view menu's "inschrijfstaat" gives it.
        {"item text in the compact view", item_row("010010", 2), "tekst", edit, 50, false, "",
         [](tarnok::locals& l, auto&) { tarnok::views::set_view_flags(l, "inschrijfstaat"); }},
        // A tender form's item of its own (main code 000000), as a variation item is typed,
        // in the view of main codes and deficodes (a bid form opens in the compact view,
        // which shows the head row's text here).
        {"tender form text",
         [](recording_window& w, const QTemporaryDir&) {
             xbase::table& t = w.document_table();
             tarnok::document::write_variation_item(t, "010010", "");
             if (!tarnok::document::seek_row(t, "2301001000")) throw std::logic_error("no item");
             t.skip(1);
         },
         "bedrag", edit, 50, false, "",
         [](tarnok::locals& l, auto&) { tarnok::views::set_view_flags(l, "hoofd- en deficodes"); },
         false, false, received_bid_form},
        {"catalogue text", catalogue_text("711020"), "vast", edit, 0, false, "", {}, false, true},
        {"tariff list row", tariff_row, "regel een\r\ntwee  ", tariff_edit, 50, false,
         "regel eentwee"},
        {"tariff list row that cannot be priced", tariff_row, "regel", tariff, 50, false, "",
         [](auto&, sheet& s) { s.tariefafprijzen = false; }},
        {"provision head row", provision_head, "algemeen", edit, 80, true, "ALGEMEEN"},
        {"provision text", provision_text, "bepaling", edit},
        {"protected paragraph head", paragraph("10", 2), "kop\r\nrest", locked, 61, true, "kop"},
        {"free paragraph head", paragraph("10", 12), "kop", edit, 61, true},
        // A heading the standard marks as not to be changed: only a RAW bestek file another
        // party wrote brings that mark ("niet"), the program's own paragraphs never have it.
        received_case("locked heading of 2010", read_row("21", "05", 0), "kop", locked, 61, true),
        {"safety document head", paragraph("44", 1), "kop", edit, 85, true},
        // Parts only a RAW bestek read in from another party's file brings.
        received_case("declaration", read_row("22", "01000000", 1), "tekst", locked),
        {"without the bestek function", paragraph("10", 12, true), "tekst", locked, 0, false, "",
         [](auto&, sheet& s) { s.window().global.v_isbestek = false; }},
        {"free part without the bestek function", paragraph("05", 12, true), "tekst", edit, 0,
         false, "", [](auto&, sheet& s) { s.window().global.v_isbestek = false; }},
        // Read in with a RAW bestek too.
        received_case("contribution form", read_row("50", "00000000", 1), "tekst", locked),
        {"extra claim", claim, "meerwerk", edit},
        {"definitive administration", in_definitive_administration(item_row("010010")),
         "tekst {a}", locked},
        {"definitive administration leaves claims", in_definitive_administration(claim), "tekst",
         edit},
        // Fixed with "Fixeren", the calculation's text in the view of main codes and
        // deficodes.
        {"fixed estimate",
         [](recording_window& w, const QTemporaryDir& dir) {
             fix_tariffs(w, dir.path().toStdString());
             item_row("010010")(w, dir);
         },
         "tekst", locked, 0, false, "",
         [](tarnok::locals& l, auto&) {
             tarnok::views::switch_module(l, "CALC");
             tarnok::views::set_view_flags(l, "hoofd- en deficodes");
         }},
    };
    for (const look_case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const auto own = c.received ? std::make_unique<recording_window>(c.received(folder))
                                    : std::make_unique<recording_window>(new_document_of{});
        recording_window& w = *own;
        w.background = background;
        sheet s(w);
        s.kleurlocked = locked;
        s.kleuredit = edit;
        s.kleuraanwijzing = instruction;
        s.kleurwerkpakket = package;
        s.kleurtariefedit = tariff_edit;
        s.kleurtariefgeenedit = tariff;
        s.kleurkeuringsplan = plan;
        if (c.setup) c.setup(w.getlocals(), s);
        rtfedit f(s);
        c.write(w, folder);
        f.opmaak(c.text, w.document_table().recno());
        EXPECT_EQ(f.kleur, c.kleur);
        EXPECT_EQ(f.control().max_length(), c.max_length);
        const std::string shown = c.shown.empty() ? c.text : c.shown;
        EXPECT_EQ(f.control().text(), shown);
        const auto& first = f.control().content().format_at(0);
        EXPECT_EQ(first.bold, c.bold);
        EXPECT_EQ(first.italic, c.italic);
        const auto& last = f.control().content().format_at(f.control().length() - 1);
        if (shown.find('{') == std::string::npos) {
            EXPECT_EQ(last.colour.value_or(rtf::rgb{}).colorref(),
                      std::uint32_t(c.fixed_text ? locked : c.kleur));
        }
        EXPECT_EQ(f.recno, w.document_table().recno());
    }
}

TEST_F(rtfedit_test, fill_in_fields_colour_their_text_and_hide_their_braces)
{
    struct fill_case
    {
        std::string text;
        std::string colours;  // per character: f fixed, e editable, b background
        bool offered = false; // a content the catalogue offers, not chosen
    };
    const std::vector<fill_case> cases = {
        {"ab{cd}e", "ffbeebf"},
        {"{}x", "bbf"},
        {"a{bc", "fbee"},
        {"a{b}c{d", "fbebfbe"},
        {"}a{b}", "ffbff"}, // a "}" before its "{": the text after the "{"
                            // stays fixed
        {"a{b}c", "gbgbg", true},
    };
    item_text(window, folder);
    const long typed = window.document_table().recno();
    // Item 020010 from the catalogue with the contents it offers shown, as the explorer
    // shows them.
    insert_catalogue_item(window, folder, "020010", "711010");
    {
        const std::filesystem::path catalogue =
            folder.filePath("cat" + QString::number(l.s_versie) + ".dbf").toStdString();
        window.take_catalogue(catalogue);
        window.session().select(window.host().name());
        quiet_content_window view;
        tarnok::bestek_content content(window.session(), window.host(), l, view);
        content.adddeficodes(true);
        window.session().close("cat");
    }
    go_to_row(window, [](const xbase::table& t) {
        return t.get("defisel").as_number() == 2 && t.get("regelnr").as_number() >= 1 &&
               t.get("code_aanw").as_string() != "A" &&
               t.get("defi_inh").as_string().find('9') == std::string::npos;
    });
    const long offered = window.document_table().recno();
    for (const fill_case& c : cases) {
        SCOPED_TRACE(c.text);
        show(c.offered ? offered : typed, c.text);
        std::string got;
        for (long i = 0; i < fe->control().length(); ++i) {
            const long colour = colour_at(i);
            got += colour == locked       ? 'f'
                   : colour == edit       ? 'e'
                   : colour == background ? 'b'
                   : colour == grey       ? 'g'
                                          : '?';
        }
        EXPECT_EQ(got, c.colours);
        EXPECT_EQ(fe->kleur, c.offered ? grey : edit);
    }
}

TEST_F(rtfedit_test, fixed_stretches_lose_bold_unless_the_item_is_own)
{
    const std::string bold =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\b vast \\{vrij\\}\\b0}";
    load(item_text, bold);
    EXPECT_FALSE(format_at(0).bold);
    EXPECT_TRUE(format_at(6).bold);
    // Item 020010 of a main code of its own (ending in 99) from the catalogue.
    load(
        [](recording_window& w, const QTemporaryDir& dir) {
            insert_catalogue_item(w, dir, "020010", "711099");
            w.document_table().skip(1);
        },
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\b vast\\b0}");
    EXPECT_TRUE(format_at(0).bold);
}

TEST_F(rtfedit_test, loading_the_loaded_record_again_changes_nothing)
{
    load(provision_text, "eerste");
    const long record = fe->recno;
    fe->opmaak("tweede", record);
    EXPECT_EQ(text(), "eerste");
    fe->recno = 0;
    fe->opmaak("tweede", record);
    EXPECT_EQ(text(), "tweede");
    // Only "{\rtf" starts an RTF text; blanks only give one empty display line.
    fe->recno = 0;
    fe->opmaak("{\\b niet}", record);
    EXPECT_EQ(text(), "{\\b niet}");
    fe->recno = 0;
    fe->opmaak("    ", record);
    EXPECT_EQ(fe->aantalregels(), 1);
    EXPECT_EQ(fe->regellengte(0), 0);
    EXPECT_EQ(fe->regel(0), "");
    EXPECT_EQ(fe->regelindex(5), 0);
    EXPECT_EQ(fe->regel(5), "");
}

TEST_F(rtfedit_test, the_compact_view_shows_and_stores_the_head_rows_text)
{
    tarnok::views::set_view_flags(l, "inschrijfstaat");
    // Item 010010 inserted from the catalogue: its head row carries the catalogue's title,
    // its text row the description.
    QTemporaryDir dir;
    insert_catalogue_item(window, dir, "010010", "711020");
    xbase::table& t = window.document_table();
    const long head = t.recno();
    const std::string title = t.get("tekstrtf").as_string();
    t.skip(1);
    const long row = t.recno();
    ASSERT_EQ(t.get("regelnr").as_number(), 1);
    ASSERT_NE(title, "");
    ASSERT_NE(t.get("tekstrtf").as_string(), title);
    fe->zetrtf(row);
    EXPECT_EQ(text(), title);
    EXPECT_EQ(window.document_table().recno(), row);

    // The window's screen manager runs its rules on each write-back: a catalogue item's
    // text row keeps its description, a contribution item's empty one takes the head's.
    const tarnok::schermmanager scm(window, *sh, *fe);
    const std::string description = t.get("tekstrtf").as_string();
    write_item_row(window, "960010");
    const long typed_row = t.recno();
    t.skip(-1);
    const long typed_head = t.recno();
    ASSERT_EQ(t.get("regelnr").as_number(), 0);
    struct
    {
        long head, row;
        std::string row_after;
    } cases[] = {{head, row, description}, {typed_head, typed_row, "gewijzigd"}};
    for (const auto& c : cases) {
        fe->zetrtf(c.row);
        fe->changerecno = c.head;
        fe->editrtf = "gewijzigd";
        fe->zetrtf(c.row); // loaded already: nothing, not even the write-back
        EXPECT_EQ(fe->changerecno, c.head);
        t.go(c.row);
        EXPECT_NE(t.get("tekstrtf").as_string(), "gewijzigd");
        fe->recno = 0;
        fe->zetrtf(c.row);
        EXPECT_EQ(fe->changerecno, 0);
        t.go(c.head);
        EXPECT_EQ(t.get("tekstrtf").as_string(), "gewijzigd");
        t.go(c.row);
        EXPECT_EQ(t.get("tekstrtf").as_string(), c.row_after) << c.row;
    }
}

TEST_F(rtfedit_test, instruction_text_shows_shadowed_or_hides)
{
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 zie....{\\v "
                            "verborgen}\\\\v}";
    // "Aanwijzingen CROW" on and off again.
    ASSERT_TRUE(tarnok::views::toggle_instructions(l, false));
    load(provision_text, rtf);
    EXPECT_EQ(text(), "zie....verborgen\\v");
    EXPECT_FALSE(format_at(8).hidden);
    EXPECT_TRUE(format_at(8).shadow);
    EXPECT_EQ(colour_at(8), instruction);
    EXPECT_EQ(colour_at(0), edit);
    EXPECT_EQ(colour_at(17), edit); // the typed "\v" stays text

    ASSERT_FALSE(tarnok::views::toggle_instructions(l, false));
    fe->recno = 0;
    fe->opmaak(fe->control().rtf(), fe->recno + window.document_table().recno());
    EXPECT_EQ(text(), "zie.... verborgen\\v");
    EXPECT_TRUE(format_at(9).hidden);
    EXPECT_FALSE(format_at(7).hidden);
}

TEST_F(rtfedit_test, sub_and_superscript_switch_and_exclude_each_other)
{
    load(provision_text, "m2 en m3");
    fe->control().select(1, 1);
    fe->zetsubsuperscript(128);
    EXPECT_TRUE(fe->issubsuperscript(128));
    fe->zetsubsuperscript(128);
    EXPECT_FALSE(fe->issubsuperscript(128));
    fe->zetsubsuperscript(128);
    fe->zetsubsuperscript(129);
    EXPECT_TRUE(fe->issubsuperscript(129));
    EXPECT_FALSE(fe->issubsuperscript(128));
    fe->zethidden(true);
    EXPECT_TRUE(fe->ishidden());
    fe->zetopsomming(2);
    EXPECT_TRUE(fe->isopsomming());
    fe->zetopsomming(0);
    EXPECT_FALSE(fe->isopsomming());
    fe->zetachtergrond(0xFF);
    EXPECT_EQ(format_at(1).background.value_or(rtf::rgb{}).colorref(), 0xFFu);
    fe->zetachtergrond(-1);
    EXPECT_FALSE(format_at(1).background.has_value());
}

// The display lines are the rich-edit layout's lines at the width the text column gets:
// the next column's x less the text column's x less 2.
TEST_F(rtfedit_test, items_wrap_at_the_text_columns_width)
{
    ASSERT_EQ(l.fold_mode, "BSTK") << "a new document opens in the bestek";
    sh = std::make_unique<sheet>(window);
    fe = std::make_unique<rtfedit>(*sh);
    const std::string long_text = "Het leveren en aanbrengen van zand, in lagen verdicht tot "
                                  "de vereiste dichtheid, volgens de tekening.\r\nTweede alinea";
    load(item_text, long_text);
    // A narrow text column, as a border drag in the header leaves it.
    ASSERT_TRUE(drag_border(*sh, "posttekst", 150));
    show(window.document_table().recno(), long_text);
    const tarnok::kolom* tekst = sh->getkolom("posttekst");
    const tarnok::kolom* next = sh->kolom[tekst->kolomnr + 1];
    const double wrap = next->x - tekst->x - 2;
    EXPECT_DOUBLE_EQ(fe->control().wrap_width(), wrap);

    rtf::rich_edit reference;
    reference.set_default_font("Arial", l.fontsizeoverig);
    reference.set_text(long_text);
    reference.select(0, reference.length());
    reference.set_sel_font("Arial");
    reference.set_sel_points(l.fontsizeoverig);
    reference.set_wrap_width(wrap);
    ASSERT_GT(reference.line_count(), 3);
    ASSERT_EQ(fe->aantalregels(), reference.line_count());
    for (int n = 0; n < reference.line_count(); ++n) {
        EXPECT_EQ(fe->regel(n), reference.line_text(n)) << n;
        EXPECT_EQ(fe->regelindex(n), reference.line_index(n));
        EXPECT_EQ(fe->regellengte(n), reference.line_length(n));
    }
    int line = -1;
    long offset = -1;
    fe->positiebepalen(fe->regelindex(1), line, offset);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(offset, 0);
    EXPECT_DOUBLE_EQ(fe->regelbreedte(1, 0), reference.x_from_char(reference.line_index(1)));

    // Without layout, and for the provisions: 1000 and the page width less column 2.
    fe->recno = 0;
    fe->opmaak(long_text, window.document_table().recno(), false);
    EXPECT_EQ(fe->control().wrap_width(), 1000);
    fe->paginabreedte = 18;
    load(provision_text, long_text);
    EXPECT_EQ(fe->control().wrap_width(), std::trunc(18 * sh->pixelspercm - sh->kolom[2]->x));
}

} // namespace

namespace {

TEST_F(rtfedit_test, zettekst_paints_the_display_line_into_the_cell_only)
{
    load(provision_text, "WWWW WWWW");
    sh->kantlijn = 10;
    sh->margelinks = 5;
    const QImage before = window.control().hdc()->image().copy();
    fe->zettekst(40, 30, 140, 45, 0);
    const QImage& after = window.control().hdc()->image();
    int inside = 0, outside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y))
                ++(QRect(QPoint(45, 30), QPoint(144, 44)).contains(x, y) ? inside : outside);
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    // The grid's own font is selected again.
    EXPECT_EQ(window.hdc->selected_font(), sh->grid_font());
}

} // namespace
