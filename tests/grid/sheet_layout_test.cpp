// The catalogue of layouts, the choice of the current line's layout and columns, the
// column switch and the column lookup.
#include "../admin/quiet_admi_view.h"
#include "../calc/dropped_tariff.h"
#include "../general_bestek_file.h"
#include "../received_d83.h"
#include "../shipped_tables.h"
#include "admin/admi_object.h"
#include "chosen_settings.h"
#include "columns/column_window.h"
#include "document/document_table.h"
#include "document/normalise.h"
#include "dragged_border.h"
#include "exchange_document.h"
#include "fixed_tariffs.h"
#include "grid/columns/calculation_columns.h"
#include "grid/kolomkeuze.h"
#include "grid/rtfedit.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "grid/tekstcursor.h"
#include "platform/text/strings.h"
#include "recording_window.h"
#include "window/views/view_switch.h"
#include "written_part_rows.h"

#include <cmath>
#include <functional>
#include <set>

namespace {

using tarnok::locals;
using tarnok::sheet;

// The row of `part` on `w` as the writers add it: the item, the provisions' chapter, a claim
// or discount, the tariff list's tariff, or a paragraph (a document in the plans' parts).
void part_row(recording_window& w, const std::string& part)
{
    if (part == "23")
        write_item_row(w);
    else if (part == "30")
        write_provision_row(w);
    else if (part == "27" || part == "29")
        write_claim(w, part == "27");
    else if (part == "80")
        write_tariff_row(w);
    else
        write_paragraph(w, part);
}

class sheet_layout : public ::testing::Test
{
protected:
    // On a new bestek, or on the document `w` is a window on.
    sheet_layout() : sheet_layout(std::make_unique<recording_window>(new_document_of{})) {}
    explicit sheet_layout(std::unique_ptr<recording_window> w)
        : owned(std::move(w)), window(*owned), l(window.getlocals())
    {
    }
    sheet& make()
    {
        sh = std::make_unique<sheet>(window);
        return *sh;
    }
    // A current row of no part: the free text of part 05 made free as the program's cut
    // leaves the rows it takes.
    void blank_part_row()
    {
        go_to_template_row(window, "05");
        tarnok::document::free_row(window.document_table());
    }
    void item_row() { write_item_row(window); }
    void provision_row() { write_provision_row(window); }
    std::string shown() const { return ids(*sh); }
    static std::string ids(const sheet& s)
    {
        std::string out;
        for (int i = 1; i <= s.kolomaantal; ++i)
            out += s.kolom[i]->id + ";";
        return out;
    }
    std::string layout() const { return sh->indeling ? sh->indelingen[sh->indeling].id : ""; }
    const tarnok::kolom& base(const std::string& layout_id, const std::string& id) const
    {
        const int l = sh->indeling_index(layout_id);
        for (int i = 1; i <= sh->indelingen[l].aantalkolommen; ++i)
            if (sh->basiskolommen[l][i]->id == id) return *sh->basiskolommen[l][i];
        throw std::runtime_error("no column " + id);
    }

    std::unique_ptr<recording_window> owned;
    recording_window& window;
    locals& l;
    QTemporaryDir read;
    std::unique_ptr<recording_window> agreement;
    std::unique_ptr<sheet> sh;
};

// The text colours a user chose in the options dialog.
const chosen_settings chosen_colours{{{"fcEditTekst", xbase::value(333.0)},
                                      {"fcLockedText", xbase::value(111.0)},
                                      {"fcEditTarieven", xbase::value(222.0)}}};

TEST_F(sheet_layout, a_new_sheet_and_cursor_start_without_layout_cell_or_selection)
{
    take_chosen_settings(window, chosen_colours);
    sheet& s = make();
    EXPECT_EQ(s.bestekdeel, "xx");
    EXPECT_EQ(s.indeling, 0);
    EXPECT_EQ(s.invoerkolomnr, 0);
    EXPECT_EQ(s.ypixeltorow, 15);
    EXPECT_EQ(s.margelinks, 0);
    EXPECT_EQ(s.kleuredit, 333);
    EXPECT_EQ(s.kleurtariefedit, 222);
    const tarnok::tekstcursor cursor;
    EXPECT_EQ(cursor.xpos, 0);
    EXPECT_EQ(cursor.selstart, -1);
    EXPECT_EQ(cursor.selleft, cursor.selright);
}

// The module switched to `module` and its tariffs fixed, as the user does both.
void fixed_in(recording_window& w, const std::filesystem::path& folder, const char* module)
{
    tarnok::views::switch_module(w.getlocals(), module);
    fix_tariffs(w, folder);
}

// Read-only, definitive or fixed in the calculation, each as the program makes a document
// so: every editable colour is the locked one.
TEST(sheet_colours, a_locked_document_draws_its_editable_cells_locked)
{
    struct lock_case
    {
        const char* reason;
        std::function<void(recording_window&, const std::filesystem::path&)> lock;
        bool locked = true;
    };
    const std::vector<lock_case> cases{
        {"opened from the general bestek file",
         [](recording_window& w, const std::filesystem::path& folder) {
             ASSERT_TRUE(opened_from_folder(w.getlocals(), w.document_table(), folder));
         }},
        {"its administration declared definitive",
         [](recording_window& w, const std::filesystem::path&) {
             quiet_admi_view view;
             tarnok::document_settings sample;
             sample.data_folder = SAMPLE_DATA_DIR;
             tarnok::admi_object administration(w.session(), w.host(), w.getlocals(), view,
                                                sample);
             administration.createadmitable(false);
             administration.setadmidefinitief(true);
         }},
        {"the calculation module, its tariffs fixed",
         [](recording_window& w, const std::filesystem::path& folder) {
             fixed_in(w, folder, "CALC");
         }},
        {"the administration's fixed tariffs are no lock",
         [](recording_window& w, const std::filesystem::path& folder) {
             fixed_in(w, folder, "ADMI");
         },
         false},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        recording_window w{new_document_of{}};
        take_chosen_settings(w, chosen_colours);
        ASSERT_EQ(sheet(w).kleuredit, 333) << c.reason;
        c.lock(w, folder.path().toStdString());
        const sheet s(w);
        EXPECT_EQ(s.kleuredit, c.locked ? 111 : 333) << c.reason;
        EXPECT_EQ(s.kleurtariefedit, c.locked ? 111 : 222) << c.reason;
    }
}

TEST_F(sheet_layout, the_catalogue_has_the_27_layouts_with_widths_in_screen_pixels)
{
    l.breedtetekstkolom = 9.1;
    sheet& s = make();
    EXPECT_NEAR(s.pixelspercm, 37.795, 0.001);
    const std::vector<std::tuple<std::string, bool, int, int>> layouts = {
        {"vrij1", false, 2, 2},
        {"deel1", false, 2, 2},
        {"deel21", false, 2, 2},
        {"verkl", false, 2, 2},
        {"deel22", true, 7, 76},
        {"deel3", false, 2, 2},
        {"vrij2", false, 2, 2},
        {"vrij3", false, 2, 2},
        {"insvbl", false, 1, 2},
        {"insbiljet", false, 1, 2},
        {"bijdrage", false, 1, 1},
        {"vg1", false, 2, 2},
        {"vg2", false, 2, 2},
        {"vg3", false, 2, 2},
        {"vg4", false, 2, 2},
        {"kp", false, 2, 2},
        {"tarief", true, 3, 14}, // the master-price switch is built, never shown
        {"regkop", false, 1, 1},
        {"regtekst", false, 1, 1},
        {"regmeerminderwerk1", true, 3, 5},
        {"regmeerminderwerk2", true, 2, 6},
        {"regmeerminderwerk3", true, 2, 6},
        {"regtekeningen", true, 3, 6},
        {"regoverdracht", true, 1, 4},
        {"reggrondwater", true, 1, 5},
        {"deel27", true, 2, 8},
        {"deel29", true, 2, 3},
    };
    ASSERT_EQ(s.indelingen.size(), 28u);
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const auto& [id, lijnen, tekst, aantal] = layouts[i];
        const tarnok::indeling& lay = s.indelingen[i + 1];
        SCOPED_TRACE(id);
        EXPECT_EQ(lay.id, id);
        EXPECT_EQ(lay.lijnen, lijnen);
        EXPECT_EQ(lay.tekstkolom, tekst);
        ASSERT_EQ(lay.aantalkolommen, aantal);
        ASSERT_EQ(int(s.basiskolommen[i + 1].size()), aantal + 1);
        EXPECT_TRUE(s.basiskolommen[i + 1][tekst]->istekst);
        // No id repeats or ends with another id of its layout.
        for (int a = 1; a <= aantal; ++a)
            for (int b = 1; b <= aantal; ++b)
                if (a != b) {
                    EXPECT_FALSE(
                        s.basiskolommen[i + 1][a]->id.ends_with(s.basiskolommen[i + 1][b]->id))
                        << s.basiskolommen[i + 1][a]->id;
                }
    }
    const double ppcm = 96 / 2.54;
    const std::vector<std::tuple<std::string, std::string, double>> widths = {
        {"vrij1", "parnr", 1.5},         {"vrij1", "partekst", 21},
        {"deel22", "posttekst", 9.1},    {"deel22", "postproductie", 1.8},
        {"deel22", "postcontractnr", 2}, {"tarief", "posttekst", 9.4},
        {"regtekst", "regtekst", 100},   {"deel3", "bepalingnr", 2.5},
        {"deel29", "kortbedrag", 2.1},   {"reggrondwater", "regweek", 1},
    };
    for (const auto& [layout_id, id, cm] : widths)
        EXPECT_NEAR(base(layout_id, id).breedte, cm * ppcm, 1e-9) << layout_id << " " << id;
    EXPECT_NEAR(base("vrij1", "parnr").breedte, 56.69, 0.01);
    EXPECT_EQ(base("deel22", "posttekst").classname, "kolomposttekst");
    EXPECT_EQ(base("deel22", "posttotaalteverwerken").classname, "kolomposttotaalverwerkt");
}

TEST_F(sheet_layout, headers_and_settings_of_the_catalogue)
{
    sheet& s = make();
    const auto& naam = base("deel22", "postnaamleverancier");
    ASSERT_TRUE(naam.caption2.has_value());
    EXPECT_EQ(*naam.caption2, "");
    const auto& tekst = base("deel22", "posttekst");
    EXPECT_FALSE(tekst.caption2.has_value());
    EXPECT_EQ(tekst.captionalignment, 3);
    EXPECT_EQ(base("deel22", "postdeficode").caption2.value_or("-"), "123456");
    EXPECT_EQ(base("deel22", "postdeficode").captionalignment, 3);
    EXPECT_EQ(base("deel22", "postnr").captionalignment, 1);
    EXPECT_EQ(base("deel22", "postprijs").captionadmi, "Prijs per eenh.");
    EXPECT_EQ(base("deel22", "postbedrag").caption2admi, "calculatie");
    EXPECT_EQ(base("deel22", "postinkoopprijs").captionadmi, "");
    EXPECT_EQ(base("deel22", "postverwerkt").achtergrondkleur, 12320767);
    EXPECT_EQ(base("deel22", "postbtw").achtergrondkleur, -1);
    EXPECT_EQ(base("deel22", "kpvolgnummer").editkarakters, ".0123456789");
    EXPECT_EQ(base("deel3", "bepalingnr").editlengte, 10);
    EXPECT_TRUE(base("deel3", "bepalingnr").editbepaling);
    EXPECT_EQ(*base("deel3", "bepalingnr").caption, "Hfd  Par  Art  Lid");
    EXPECT_TRUE(base("regmeerminderwerk2", "posttekst").opslaanmoet);
    EXPECT_FALSE(base("regtekeningen", "posttekst").opslaanmoet);
    EXPECT_EQ(base("regtekeningen", "regtekeningnr").editlengte, 15);
    EXPECT_EQ(base("reggrondwater", "regjaar").editlengte, 4);
    EXPECT_EQ(base("reggrondwater", "regweek").editkarakters, "0123456789");
    EXPECT_EQ(base("deel22", "posthoeveelheid").editextra, "");
    EXPECT_EQ(base("deel22", "postproductie").editdecimalen, 5);
    // Each layout has its own objects.
    EXPECT_NE(&base("deel22", "posttekst"), &base("tarief", "posttekst"));
    EXPECT_NE(&base("vrij1", "parnr"), &base("deel1", "parnr"));
    EXPECT_EQ(base("vrij1", "parnr").parent, &s);
}

TEST_F(sheet_layout, open_items_and_production_decimals_are_taken_when_the_sheet_is_made)
{
    // Only another party's package writes an agreement, a document with open items; the
    // program reads one.
    agreement = std::make_unique<recording_window>(
        read_exchange_document(read, framework_agreement_file(), "rsx"));
    // Six production decimals, as the installer's file sets them.
    take_chosen_settings(*agreement, {.ini = "[calc]\ndecimalenproductie=6\n"});
    sh = std::make_unique<sheet>(*agreement);
    EXPECT_EQ(base("deel22", "posthoeveelheid").editextra, "*");
    EXPECT_EQ(base("deel22", "postinlichting").editextra, "*");
    EXPECT_EQ(base("regmeerminderwerk1", "posthoeveelheid").editextra, "");
    EXPECT_NEAR(base("deel22", "postproductie").breedte, 2.2 * 96 / 2.54, 1e-9);
    EXPECT_EQ(base("deel22", "postproductie").editdecimalen, 6);
}

// The same on a client's bestek of the 2010 catalogue read in, which has a part 0 ("10"): a
// new document is of 2015.
class sheet_layout_2010 : public sheet_layout
{
protected:
    sheet_layout_2010()
        : sheet_layout(std::make_unique<recording_window>(
              read_exchange_document(QTemporaryDir(), bestek_2010_file(), "rsx")))
    {
    }
};

TEST_F(sheet_layout_2010, the_part_key_chooses_the_layout)
{
    ASSERT_EQ(l.s_versie, 2010);
    make();
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"05", "", "vrij1"},
        {"10", "", "deel1"},
        {"11", "", "deel1"},
        {"21", "", "deel21"},
        {"23", "01001000", "deel22"},
        {"27", "", "deel27"},
        {"29", "", "deel29"},
        {"30", "", "deel3"},
        {"38", "", "vrij3"},
        {"39", "", "insvbl"},
        {"40", "", "insbiljet"},
        {"42", "", "vg1"},
        {"44", "", "vg2"},
        {"46", "", "vg3"},
        {"48", "", "vg4"},
        {"68", "", "kp"},
        {"80", "", "tarief"},
        {"60", "", "regkop"},
        {"60", "10000001", "regmeerminderwerk1"},
        {"60", "15", "regmeerminderwerk2"},
        {"60", "20", "regmeerminderwerk3"},
        {"60", "47", "regoverdracht"},
        {"60", "62", "reggrondwater"},
        {"60", "70", "regtekeningen"},
        {"60", "05", "regtekst"},
        {"60", "05000010", "regtekst"},
        {"00", "", ""},
        {"03", "", ""},
        {"  ", "", ""},
    };
    // The parts a new document has rows of, as its template gives them.
    const std::set<std::string> in_new_document = {"00", "03", "05", "21", "30", "39", "40"};
    // The forms as the forms insertion writes them: a form's head (line 0) or an entry of it.
    insert_forms(window);
    for (const auto& [part, indicatief, expected] : cases) {
        const std::string form = text::left(indicatief, 2);
        if (in_new_document.contains(part))
            go_to_template_row(window, part);
        else if (part == "60")
            go_to_form_row(window, form.empty() ? "  " : form, indicatief.size() > 2 ? 1 : 0);
        else if (part == "  ")
            blank_part_row();
        else
            part_row(window, part);
        sh->bestekdeel = "xx";
        EXPECT_TRUE(sh->zethuidigeindeling()) << part << indicatief;
        EXPECT_EQ(layout(), expected) << part << "/" << indicatief;
        if (expected.empty()) {
            EXPECT_EQ(sh->kolomaantal, 0);
        } else {
            EXPECT_GT(sh->kolomaantal, 0);
        }
    }
}

TEST_F(sheet_layout, the_parts_of_a_received_bestek_choose_their_layouts)
{
    // Only a RAW bestek another party wrote brings the declaration, the free part after the
    // bestek and the contribution form.
    recording_window received(read_client_bestek(
        read, "<dl2.compleet><dl22.compleet><dl22.verkl.compleet><dlx.paragraaf>"
              "<dlx.paragraafnummer>01</dlx.paragraafnummer><dlx.paragraafnaam>Verklaring"
              "</dlx.paragraafnaam><dlx.paragraaftekst>Tekst</dlx.paragraaftekst>"
              "</dlx.paragraaf></dl22.verkl.compleet></dl22.compleet></dl2.compleet>"
              "<dlx.na.compleet><dlx.paragraaf><dlx.paragraafnummer>09</dlx.paragraafnummer>"
              "<dlx.paragraafnaam>Na</dlx.paragraafnaam><dlx.paragraaftekst>Tekst"
              "</dlx.paragraaftekst></dlx.paragraaf></dlx.na.compleet>"
              "<raw.bijdrageformulier>Bijdrage</raw.bijdrageformulier>"));
    sheet s(received);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"22", "verkl"}, {"32", "vrij2"}, {"50", "bijdrage"}};
    for (const auto& [part, expected] : cases) {
        go_to_template_row(received, part, 1);
        s.bestekdeel = "xx";
        EXPECT_TRUE(s.zethuidigeindeling()) << part;
        EXPECT_EQ(s.indeling ? s.indelingen[s.indeling].id : "", expected) << part;
        EXPECT_GT(s.kolomaantal, 0) << part;
    }
}

TEST_F(sheet_layout, the_free_part_before_the_estimate_takes_the_free_parts_layout)
{
    // A new bestek opened under the estimate module's setting for a free part of its own:
    // the opening's normalising adds part 06 with its title.
    QTemporaryDir folder;
    tarnok::normalise_context context =
        tarnok::normalise_context_of(nullptr, tarnok::document_settings{});
    context.iscalcvrijdeel = true;
    recording_window opened{new_document_of{}, context};
    go_to_template_row(opened, "06", 1);
    ASSERT_EQ(opened.document_table().get("tekstrtf").as_string(),
              "Vrije gedeelte voor begroting");
    sheet s(opened);
    s.bestekdeel = "xx";
    EXPECT_TRUE(s.zethuidigeindeling());
    EXPECT_EQ(s.indeling ? s.indelingen[s.indeling].id : "", "vrij1");
    EXPECT_GT(s.kolomaantal, 0);
}

TEST_F(sheet_layout, lines_of_one_part_or_form_make_no_new_choice)
{
    make();
    insert_forms(window);
    go_to_form_row(window, "10", 0);
    EXPECT_TRUE(sh->zethuidigeindeling());
    EXPECT_EQ(sh->bestekdeel, "6010");
    go_to_form_row(window, "10", 1);
    EXPECT_FALSE(sh->zethuidigeindeling());
    go_to_form_row(window, "15", 1);
    EXPECT_TRUE(sh->zethuidigeindeling());
    EXPECT_EQ(layout(), "regmeerminderwerk2");
    provision_row();
    EXPECT_TRUE(sh->zethuidigeindeling());
    provision_row();
    EXPECT_FALSE(sh->zethuidigeindeling());
}

// A new bestek in the calculation: tariff T100 dropped on item 010020 from the tariff
// list, a tariff quantity of 3 typed in the line's calculation column (switched on in the
// chooser for it, then off again with only the number and text left) and the settings
// stored; answers a copy of its working table, for the next opening to read.
std::filesystem::path typed_tariff_quantity(const QTemporaryDir& folder)
{
    namespace fs = std::filesystem;
    const fs::path saved = folder.filePath("saved.bst").toStdString();
    cell_fixture<column_window> f;
    const fs::path own = f.w.dir.path().toStdString();
    tarnok::views::switch_module(f.w.getlocals(), "CALC");
    write_item_row(f.w, "010020");
    copy_shipped_tables(own, {"_element"});
    f.w.session().open(own / "_element.dbf", "tari").set_order("tari_n");
    const long line = drop_tariff(f.w.engine, f.w.session(), f.w.host.alias, "T100", "010020", 5);
    f.w.session().close("tari");
    f.w.session().select(f.w.host.alias);
    if (!line) throw std::logic_error("T100 not dropped");
    // The calculation columns' classes, as the program registers them at its start.
    tarnok::register_calculation_columns();
    f.make_sheet();
    f.at("23010020CC", 1, "T100");
    f.chooser_add("posthvrtarief");
    if (!f.store("deel22", "posthvrtarief", "23010020CC", 1, "3", "T100") ||
        f.t().get("hvrtarief").as_number() != 3)
        throw std::logic_error("no tariff quantity typed");
    f.chooser_ok({"postnr", "posttekst"});
    f.w.getlocals().save();
    f.t().flush();
    for (const char* ext : {".bst", ".fpt", ".cdx"}) {
        fs::path from = f.t().path(), to = saved;
        if (fs::exists(from.replace_extension(ext)))
            fs::copy_file(from, to.replace_extension(ext));
    }
    return saved;
}

struct choice_case
{
    const char* name;
    // The module switched to and the View menu's choices after it, as the user makes them;
    // the switch to the module a document opens in changes nothing.
    const char* module = "BSTK";
    std::vector<const char*> views{};
    // The columns ticked in the column chooser and OK on the row; none: never opened.
    std::vector<std::string> chosen{};
    // A document the program made and stored, opened as the window opens it.
    std::function<std::filesystem::path(const QTemporaryDir&)> made{};
    // A saved selection in a shape no writer of this program makes (see the test's comment).
    std::function<void(locals&)> stored_shape{};
    chosen_settings settings{};
    std::string expected{};
    // The saved list written back, and where.
    std::string locals::*written = nullptr;
    std::string stored{};
    std::string part = "23";
    bool calculation_only = false;
    // The client's file the document is read from (its kind and catalogue year come from
    // it); none: a new bestek.
    std::function<std::string()> received{};
};

// The saved selections are the layout's inputs. The chooser writes its ticked columns in
// the module's order, the number and text always among them (it greys them; the tariff
// list greys the text only). Reading the settings appends a class-name entry
// ("kolomposthvrtarief") for a calculation line with typed tariff figures, after the
// stored list. The other shapes stand here as stored: a list out of order or without
// number or text, an id this version does not know and the deficode in a
// calculation-only document (not offered there) come only in a document of another
// version, whose settings the program reads as stored.
TEST_F(sheet_layout, the_columns_by_module_view_and_saved_selection)
{
    const std::string bstk =
        "postnr;posthoofdcode;postdeficode;posttekst;posteenheid;"
        "posthoeveelheid;postcodehoeveelheid;postinlichting;postcodebouwstof;";
    // Completion reports on, as the options dialog's check box stores them.
    const chosen_settings ready_reports{{{"gereedmelden", xbase::value(true)}}};
    const std::vector<choice_case> cases = {
        {.name = "calculation default",
         .module = "CALC",
         .views = {"hoofd- en deficodes"},
         .expected = "postnr;posthoofdcode;postdeficode;posttekst;posteenheid;postproductie;"
                     "posthoeveelheid;postprijs;postbedrag;postbtw;",
         .written = &locals::kolommencalc,
         .stored = "postnr;posthoofdcode;postdeficode;posttekst;posteenheid;postproductie;"
                   "posthoeveelheid;postprijs;postbedrag;postbtw;"},
        {.name = "calculation tender view",
         .module = "CALC",
         .expected = "postnr;posttekst;posteenheid;postproductie;posthoeveelheid;postprijs;"
                     "postbedrag;postbtw;"},
        {.name = "calculation with the ERP and Vorda columns",
         .module = "CALC",
         .views = {"hoofd- en deficodes"},
         .settings = {.ini = "[klant]\nkramel=1\n[module]\nvorda=1\n"},
         .expected = "postnr;posthoofdcode;postdeficode;posttekst;postsapbo;postsapactiv;"
                     "postsaptekst;postsapdisp;posteenheid;postproductie;posthoeveelheid;"
                     "postprijs;postbedrag;postbtw;"},
        {.name = "calculation selection in module order, number and text forced",
         .module = "CALC",
         .stored_shape = [](locals& l) { l.kolommencalc = "postbedrag;postprijs"; },
         .expected = "posttekst;postnr;postprijs;postbedrag;",
         .written = &locals::kolommencalc,
         .stored = "posttekst;postnr;postprijs;postbedrag;"},
        {.name = "a typed tariff quantity adds its class-name entry, which ends with the id",
         .module = "CALC",
         .made = typed_tariff_quantity,
         .expected = "postnr;posttekst;posthvrtarief;",
         .written = &locals::kolommencalc,
         .stored = "postnr;posttekst;posthvrtarief;"},
        {.name = "an id this version does not know",
         .module = "CALC",
         .stored_shape = [](locals& l) { l.kolommencalc = "postnr;posttekst;onbekend;"; },
         .expected = "postnr;posttekst;"},
        {.name = "the chosen calculation columns",
         .module = "CALC",
         .chosen = {"postnr", "posttekst", "posteenheid", "postprijs", "postbedrag"},
         .expected = "postnr;posttekst;posteenheid;postprijs;postbedrag;",
         .written = &locals::kolommencalc,
         .stored = "postnr;posttekst;posteenheid;postprijs;postbedrag;"},
        {.name = "agreement of 2015 shows the agreement column",
         .module = "CALC",
         .views = {"hoofd- en deficodes"},
         .expected = "postnr;posthoofdcode;postdeficode;posttekst;posteenheid;postproductie;"
                     "posthoeveelheid;postprijs;postbedrag;postbtw;postuitraam;",
         .received = framework_agreement_file},
        {.name = "a selection without the agreement column hides it",
         .module = "CALC",
         .chosen = {"postnr", "posttekst", "postprijs"},
         .expected = "postnr;posttekst;postprijs;",
         .received = call_off_order_file},
        {.name = "bestek", .expected = bstk, .written = &locals::kolommenbstk, .stored = bstk},
        {.name = "bestek with safety measures",
         .views = {"maatregelen"},
         .expected = "postnr;posthoofdcode;postdeficode;vgselect;posttekst;posteenheid;"
                     "posthoeveelheid;postcodehoeveelheid;postinlichting;postcodebouwstof;"},
        {.name = "bestek tender schedule",
         .views = {"inschrijfstaat", "maatregelen"},
         .expected = "postnr;posttekst;posteenheid;posthoeveelheid;postcodehoeveelheid;"},
        {.name = "administration plain",
         .module = "ADMI",
         // No view of the administration leaves view 1: only a document of another version
         // stores the administration so.
         .stored_shape = [](locals& l) { l.fold_romp = 1; },
         .expected = "postnr;posttekst;posteenheid;posthoeveelheid;postcodehoeveelheid;"},
        {.name = "administration tender prices",
         .module = "ADMI",
         .views = {"inschrijfprijzen"},
         .expected = "postnr;posttekst;posteenheid;posthoeveelheid;postcodehoeveelheid;"
                     "postadmiprijs;postadmibedrag;postprijs;postbedrag;postbtw;",
         .written = &locals::kolommenadmi2,
         .stored = "postnr;posttekst;posteenheid;posthoeveelheid;postcodehoeveelheid;"
                   "postadmiprijs;postadmibedrag;postprijs;postbedrag;postbtw;"},
        {.name = "weekly report without ready reports keeps the code in the selection",
         .module = "ADMI",
         .expected = "postnr;posttekst;posteenheid;posthoeveelheid;postcodehoeveelheid;"
                     "posttotaalverwerkt;postpercverwerkt;postverwerkt;postpercdagverwerkt;",
         .written = &locals::kolommenadmi3,
         .stored = "postnr;posttekst;posteenheid;posthoeveelheid;postcodehoeveelheid;"
                   "postcodegereed;posttotaalverwerkt;postpercverwerkt;postverwerkt;"
                   "postpercdagverwerkt;"},
        {.name = "weekly report with ready reports",
         .module = "ADMI",
         .settings = ready_reports,
         .expected = "postnr;posttekst;posteenheid;posthoeveelheid;postcodehoeveelheid;"
                     "postcodegereed;posttotaalverwerkt;postpercverwerkt;postverwerkt;"
                     "postpercdagverwerkt;"},
        {.name = "changed prices with a chosen selection",
         .module = "ADMI",
         .views = {"gewijzigde inschrijfprijzen"},
         .chosen = {"postnr", "postext", "posttekst", "postgewijzigdeprijs"},
         .expected = "postnr;postext;posttekst;postgewijzigdeprijs;",
         .written = &locals::kolommenadmi4,
         .stored = "postnr;postext;posttekst;postgewijzigdeprijs;"},
        {.name = "plain risk settlement",
         .module = "ADMI",
         .views = {"risicoregeling"},
         .expected = "postnr;posttekst;posteenheid;posthoeveelheid;postcodehoeveelheid;"
                     "postadmibedrag;rrproduct;rrproductbedrag;"},
        {.name = "risk settlement of a framework contract",
         .module = "ADMI",
         .views = {"risicoregeling raambestek"},
         .expected = "postnr;posttekst;posteenheid;posthoeveelheid;postcodehoeveelheid;"
                     "postadmibedrag;rrdatum;rrproduct;rrproductbedrag;"},
        {.name = "cost allocation",
         .module = "ADMI",
         .views = {"budgetten administratie"},
         .expected = "postnr;posttekst;posteenheid;posthoeveelheid;postcodehoeveelheid;"
                     "postadmikostensoort;postadmiprijs;postadmibedrag;postadmikostenperc;"},
        {.name = "administration work descriptions",
         .module = "ADMI",
         .views = {"admiwerkbeschrijvingen"},
         .expected = "postnr;posthoofdcode;postdeficode;posttekst;posteenheid;posthoeveelheid;"
                     "postcodehoeveelheid;postinlichting;postcodebouwstof;"},
        {.name = "inspection plan",
         .module = "KEUR",
         .expected = "postnr;kpklaar;kpvolgnummer;posttekst;kpactie;kptijdstip;kpfrequentie;"
                     "kpverslaglegging;kpartikel;kpafwijking;kpcontroleerbaar;"
                     "kpcontrolehandeling;kpopmerking;"},
        {.name = "inspection plan reduced",
         .module = "KEUR",
         .chosen = {"postnr", "posttekst", "kpactie"},
         .expected = "postnr;posttekst;kpactie;",
         .written = &locals::kolommenkeur,
         .stored = "postnr;posttekst;kpactie;"},
        {.name = "safety plan",
         .module = "VGPL",
         .expected = "postnr;posthoofdcode;vgselect;vgfase;vgtype;vgtekst;vgdatum;vgduur;",
         .written = &locals::kolommenvgpl,
         .stored = "postnr;posthoofdcode;vgselect;vgfase;vgtype;vgtekst;vgdatum;vgduur;"},
        {.name = "post-calculation", .module = "PROJ", .expected = bstk},
        {.name = "claims",
         .expected =
             "decldatum;decltekst;decleenheid;declhoeveelheid;declprijs;declbedrag;declbtw;",
         .part = "27"},
        {.name = "claims cost allocation",
         .module = "ADMI",
         .views = {"budgetten administratie"},
         .expected = "decldatum;decltekst;decleenheid;declhoeveelheid;decladmikostensoort;"
                     "declprijs;declbedrag;",
         .part = "27"},
        {.name = "tariff list default",
         .expected = "tariefcalcset;tariefnr;posttekst;posteenheid;tariefprijs;tariefperc;"
                     "tariefprijs2;tariefhoeveelheid;tarieftotaal;",
         .written = &locals::kolommen80,
         .stored = "tariefcalcset;tariefnr;posttekst;posteenheid;tariefprijs;tariefperc;"
                   "tariefprijs2;tariefhoeveelheid;tarieftotaal;",
         .part = "80"},
        {.name = "tariff list chosen, the number not forced",
         .chosen = {"posttekst", "tariefperc3", "tariefdatum"},
         .settings = {.ini = "[module]\nvorda=1\n"},
         .expected = "posttekst;tariefperc3;tariefdatum;",
         .written = &locals::kolommen80,
         .stored = "posttekst;tariefperc3;tariefdatum;",
         .part = "80"},
        {.name = "tariff list saved, number and text not forced",
         .stored_shape = [](locals& l) { l.kolommen80 = "tariefdatum;tariefperc3"; },
         .settings = {.ini = "[module]\nvorda=1\n"},
         .expected = "tariefperc3;tariefdatum;",
         .written = &locals::kolommen80,
         .stored = "tariefperc3;tariefdatum;",
         .part = "80"},
        {.name = "calculation-only document",
         .module = "CALC",
         .expected = "postnr;posttekst;posteenheid;postproductie;posthoeveelheid;postprijs;"
                     "postbedrag;postbtw;",
         .written = &locals::kolommencalc,
         .stored = "postnr;posttekst;posteenheid;postproductie;posthoeveelheid;postprijs;"
                   "postbedrag;postbtw;",
         .calculation_only = true},
        {.name = "calculation-only document stores its selection without the deficode",
         .module = "CALC",
         .stored_shape = [](locals& l) { l.kolommencalc = "postnr;postdeficode;posttekst;"; },
         .expected = "postnr;postdeficode;posttekst;",
         .written = &locals::kolommencalc,
         .stored = "postnr;posttekst;",
         .calculation_only = true},
        {.name = "paragraphs take all their columns",
         .module = "CALC",
         .expected = "parnr;partekst;",
         .part = "10"},
    };
    for (const choice_case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        // A calculation-only document is a bill read in; else the case's own or a new bestek.
        const auto own =
            c.received ? std::make_unique<cell_fixture<column_window>>(
                             read_exchange_document(folder, c.received(), "rsx"))
            : c.made ? std::make_unique<cell_fixture<column_window>>(c.made(folder))
            : c.calculation_only
                ? std::make_unique<cell_fixture<column_window>>(d83_test::received_d83(
                      folder.path().toStdString(), SAMPLE_DATA_DIR, "rekening", ".bst"))
                : std::make_unique<cell_fixture<column_window>>();
        cell_fixture<column_window>& f = *own;
        take_chosen_settings(f.w, c.settings);
        f.make_sheet();
        locals& lw = f.w.getlocals();
        tarnok::views::switch_module(lw, c.module);
        for (const char* view : c.views)
            ASSERT_TRUE(tarnok::views::set_view_flags(lw, view)) << view;
        part_row(f.w, c.part);
        if (!c.chosen.empty()) f.chooser_ok(c.chosen);
        if (c.stored_shape) c.stored_shape(lw);
        sheet& s = *f.sh;
        s.bestekdeel = "xx";
        ASSERT_TRUE(s.zethuidigeindeling());
        EXPECT_EQ(ids(s), c.expected);
        if (c.written) {
            EXPECT_EQ(lw.*c.written, c.stored);
        }
        // Positions from 20 on, widths added up.
        double x = 20;
        for (int i = 1; i <= s.kolomaantal; ++i) {
            EXPECT_EQ(s.kolom[i]->kolomnr, i);
            EXPECT_DOUBLE_EQ(s.kolom[i]->x, x);
            x += s.kolom[i]->width;
        }
    }
}

// A drag leaves at least 25 pixels, stored in whole pixels in the module's list, one
// entry per column; on a row outside part 23 it widens the layout's base column instead.
TEST_F(sheet_layout, a_border_drag_stores_the_width_in_the_modules_list_on_an_item_row)
{
    struct module_case
    {
        const char* module;
        const char* column;
        std::string locals::*list;
    };
    for (const module_case& c : {module_case{"CALC", "postprijs", &locals::kolommencalcbreedte},
                                 module_case{"BSTK", "posteenheid", &locals::kolommenbstkbreedte},
                                 module_case{"VGPL", "vgtekst", &locals::kolommenvgplbreedte},
                                 module_case{"KEUR", "kpactie", &locals::kolommenkeurbreedte}}) {
        recording_window w{new_document_of{}};
        locals& lw = w.getlocals();
        tarnok::views::switch_module(lw, c.module);
        sheet s(w);
        write_item_row(w);
        s.zethuidigeindeling();
        const std::string before = lw.*c.list;
        ASSERT_TRUE(drag_border(s, "postnr", 40)) << c.module;
        ASSERT_TRUE(drag_border(s, c.column, 80)) << c.module;
        // Released 10 pixels right of the left edge: 25.3 pixels, stored as 25.
        ASSERT_TRUE(drag_border(s, c.column, 10)) << c.module;
        EXPECT_EQ(lw.*c.list, before + "|postnr=40|" + c.column + "=25") << c.module;
        EXPECT_DOUBLE_EQ(s.getkolom(c.column)->width, 25) << c.module;
        EXPECT_DOUBLE_EQ(s.getkolom("postnr")->width, 40) << c.module;
    }

    tarnok::views::switch_module(l, "CALC");
    make();
    write_tariff_row(window);
    sh->zethuidigeindeling();
    const std::string stored = l.kolommencalcbreedte;
    ASSERT_TRUE(drag_border(*sh, "posttekst", 300));
    EXPECT_EQ(l.kolommencalcbreedte, stored);
    EXPECT_DOUBLE_EQ(base("tarief", "posttekst").breedte, 300.3);
    EXPECT_DOUBLE_EQ(sh->getkolom("posttekst")->width, 300.3);
    EXPECT_FALSE(tarnok::store_dragged_width(*sh, sh->kolomaantal + 1, 500));
}

TEST_F(sheet_layout, saved_widths_of_the_module_replace_the_default)
{
    // A new bestek opens in the bestek module, its text column saved as wide as the page
    // allows, in whole pixels.
    ASSERT_EQ(l.fold_mode, "BSTK");
    make();
    item_row();
    sh->zethuidigeindeling();
    EXPECT_DOUBLE_EQ(sh->getkolom("posttekst")->width,
                     std::floor(l.breedtetekstkolom * sh->pixelspercm + 0.5));
    ASSERT_TRUE(drag_border(*sh, "posttekst", 420));
    sh->bestekdeel = "xx";
    sh->zethuidigeindeling();
    EXPECT_DOUBLE_EQ(sh->getkolom("postnr")->width, base("deel22", "postnr").breedte);
    EXPECT_DOUBLE_EQ(sh->getkolom("posttekst")->width, 420);
    EXPECT_DOUBLE_EQ(sh->getkolom("posteenheid")->width, base("deel22", "posteenheid").breedte);
    EXPECT_DOUBLE_EQ(sh->getkolom("posthoofdcode")->x, 20 + sh->getkolom("postnr")->width);
    // No drag writes an entry under 25 pixels, in another case or not a number: only a
    // damaged settings row does. Under 10 pixels or unreadable, the default holds.
    l.kolommenbstkbreedte = "|postnr=5|POSTTEKST=420x|posteenheid=abc";
    sh->bestekdeel = "xx";
    sh->zethuidigeindeling();
    EXPECT_DOUBLE_EQ(sh->getkolom("postnr")->width, base("deel22", "postnr").breedte);
    EXPECT_DOUBLE_EQ(sh->getkolom("posttekst")->width, 420);
    EXPECT_DOUBLE_EQ(sh->getkolom("posteenheid")->width, base("deel22", "posteenheid").breedte);

    // The chooser's standard widths: a new bestek then keeps its text column as wide as
    // the page allows.
    ASSERT_TRUE(l.neembreedtetekstkolom);
    {
        tarnok::rtfedit formatter(*sh);
        tarnok::schermmanager screen(window, *sh, formatter);
        tarnok::kolommen_standaard(*sh, screen);
    }
    const double text_width = l.breedtetekstkolom * sh->pixelspercm;
    EXPECT_EQ(l.kolommenbstkbreedte, "");
    EXPECT_NEAR(sh->getkolom("posttekst")->width, text_width, 1e-9);
    // Other parts take no saved widths: a drag on a tariff row widens the tariff layout's
    // own text column, which the bestek's text width overrides there too.
    write_tariff_row(window);
    sh->zethuidigeindeling();
    ASSERT_TRUE(drag_border(*sh, "posttekst", 300));
    EXPECT_EQ(l.kolommenbstkbreedte, "");
    EXPECT_NEAR(sh->getkolom("posttekst")->width, text_width, 1e-9);
    tarnok::views::switch_module(l, "CALC");
    sh->bestekdeel = "xx";
    sh->zethuidigeindeling();
    EXPECT_DOUBLE_EQ(sh->getkolom("posttekst")->width, 300.3);
}

TEST_F(sheet_layout, the_full_form_sets_text_column_current_column_and_header)
{
    tarnok::views::switch_module(l, "VGPL");
    make();
    item_row();
    sh->zethuidigeindeling();
    EXPECT_EQ(sh->tekstkolom, 6);
    EXPECT_EQ(sh->kolomnr, 6);
    ASSERT_GE(sh->kolomaantal, 6);
    EXPECT_EQ(sh->kolom[6]->id, "vgtekst");
    EXPECT_NE(std::find(window.calls.begin(), window.calls.end(), "menubewerk"),
              window.calls.end());
    // The no-header form switches the columns only.
    provision_row();
    window.calls.clear();
    EXPECT_TRUE(sh->zethuidigeindeling(true));
    EXPECT_EQ(shown(), "bepalingnr;bepalingtekst;");
    EXPECT_EQ(sh->tekstkolom, 6);
    EXPECT_EQ(window.calls, std::vector<std::string>{"select_table"});
    // The part table keeps each part's columns.
    EXPECT_EQ(sh->bestekdeelkolommen[30][2]->id, "bepalingtekst");
    EXPECT_EQ(sh->bestekdeelkolommen[23][6]->id, "vgtekst");
    EXPECT_EQ(sh->bestekdeelkolommen[23][9], nullptr);
    // A layout without a text column closes the open cell.
    sh->invoerkolomnr = 3;
    go_to_template_row(window, "39");
    sh->zethuidigeindeling();
    EXPECT_EQ(sh->tekstkolom, 1);
    go_to_template_row(window, "00");
    sh->zethuidigeindeling();
    EXPECT_EQ(sh->indeling, 0);
    EXPECT_EQ(sh->tekstkolom, 1);
    EXPECT_EQ(sh->bestekdeelkolommen[39][1]->id, "instekst");
}

// The horizontal bar shows whenever the columns do not fit, at any window width; hidden,
// its value and the offset are 0.
TEST_F(sheet_layout, the_horizontal_scroll_bar_follows_the_columns_at_any_width)
{
    QTemporaryDir folder;
    cell_fixture<column_window> f;
    recording_window& w = f.w;
    locals& lw = w.getlocals();
    // The suppliers' prices switched on in the installer's file, wide columns chosen in the
    // calculation.
    take_chosen_settings(w, {.ini = "[calc]\nleveranciersprijzen=1\n"});
    f.make_sheet();
    tarnok::views::switch_module(lw, "CALC");
    write_item_row(w);
    f.chooser_ok({"postnr", "posttekst", "postnaamleverancier"});
    lw.breedtetekstkolom = 40;
    struct width_case
    {
        int window_width;
        bool visible;
    };
    for (auto [width, visible] :
         {width_case{1200, true}, width_case{1600, true}, width_case{2400, false}}) {
        w.width = width;
        f.make_sheet();
        sheet& s = *f.sh;
        w.hscroll.value = 300;
        write_item_row(w);
        s.zethuidigeindeling();
        EXPECT_EQ(ids(s), "postnr;posttekst;postnaamleverancier;");
        const double right = s.rechterrand();
        EXPECT_EQ(w.hscroll.visible, visible) << width;
        if (visible) {
            const int m = int(std::lround(right - (width - w.vscroll.width) + 1000));
            EXPECT_EQ(w.hscroll.max, m);
            EXPECT_EQ(w.hscroll.largechange, m / 2);
            EXPECT_EQ(w.hscroll.smallchange, m / 4);
            EXPECT_EQ(s.margelinks, 300);
            EXPECT_EQ(w.vscroll.height, w.height - w.hscroll.height);
        } else {
            EXPECT_EQ(w.hscroll.value, 0);
            EXPECT_EQ(s.margelinks, 0);
            EXPECT_EQ(w.vscroll.height, w.height);
        }
    }
}

struct switch_case
{
    const char* name;
    std::string mode;
    // The View menu's choice after the module switch; none: the module's own view.
    const char* view;
    std::string part;
    std::string locals::*list;
    std::string before;
    std::vector<std::pair<std::string, bool>> switches;
    std::string after;
};

// The list operations themselves, on a line of the provisions, whose choice does not
// write the items' lists back: each starting list is the operation's input, set as such.
TEST_F(sheet_layout, switching_columns_in_the_saved_lists)
{
    const std::vector<switch_case> cases = {
        {"calculation on twice",
         "CALC",
         nullptr,
         "30",
         &locals::kolommencalc,
         "postnr;posttekst",
         {{"postprijs", false}, {"postprijs", false}},
         "postnr;posttekst;postprijs;"},
        {"calculation on moves it to the end",
         "CALC",
         nullptr,
         "30",
         &locals::kolommencalc,
         "postprijs;postnr;",
         {{"postprijs", false}},
         "postnr;postprijs;"},
        {"calculation off",
         "CALC",
         nullptr,
         "30",
         &locals::kolommencalc,
         "postnr;postprijs;posttekst;",
         {{"postprijs", true}, {"postprijs", true}},
         "postnr;posttekst;"},
        {"bestek toggled twice",
         "BSTK",
         nullptr,
         "30",
         &locals::kolommenbstk,
         "postnr;posteenheid;posttekst;",
         {{"posteenheid", false}, {"posteenheid", true}},
         "postnr;posttekst;posteenheid;"},
        {"bestek toggle of an absent column",
         "BSTK",
         nullptr,
         "30",
         &locals::kolommenbstk,
         "postnr",
         {{"posteenheid", false}},
         "postnr;posteenheid;"},
        {"administration 2",
         "ADMI",
         "inschrijfprijzen",
         "30",
         &locals::kolommenadmi2,
         "postnr;postbtw;",
         {{"postbtw", false}},
         "postnr;"},
        {"administration view 7 uses the list of 3",
         "ADMI",
         "admiwerkbeschrijvingen",
         "30",
         &locals::kolommenadmi3,
         "postnr;",
         {{"postverwerkt", false}},
         "postnr;postverwerkt;"},
        {"administration 4",
         "ADMI",
         "gewijzigde inschrijfprijzen",
         "30",
         &locals::kolommenadmi4,
         "",
         {{"postgewijzigdeprijs", true}},
         "postgewijzigdeprijs;"},
        {"administration 5 keeps its lists",
         "ADMI",
         "risicoregeling",
         "30",
         &locals::kolommenadmi2,
         "postnr;",
         {{"postnr", false}},
         "postnr;"},
        {"safety plan keeps its list",
         "VGPL",
         nullptr,
         "30",
         &locals::kolommenvgpl,
         "postnr;",
         {{"postnr", false}},
         "postnr;"},
        {"inspection plan off, case-blind",
         "KEUR",
         nullptr,
         "30",
         &locals::kolommenkeur,
         "postnr;kpactie;",
         {{"KPACTIE", true}},
         "postnr;"},
        {"tariff list before the module",
         "CALC",
         nullptr,
         "80",
         &locals::kolommen80,
         "tariefnr;posttekst;",
         {{"tariefperc2", false}},
         "tariefnr;posttekst;tariefperc2;"},
    };
    for (const switch_case& c : cases) {
        SCOPED_TRACE(c.name);
        recording_window w{new_document_of{}};
        locals& lw = w.getlocals();
        tarnok::views::switch_module(lw, c.mode);
        if (c.view) {
            ASSERT_TRUE(tarnok::views::set_view_flags(lw, c.view));
        }
        sheet s(w);
        part_row(w, c.part);
        lw.*c.list = c.before;
        for (const auto& [id, off] : c.switches)
            s.zetkolomaanuit(id, off);
        EXPECT_EQ(lw.*c.list, c.after);
        // Each switch ends with a fresh choice and a repaint.
        EXPECT_EQ(s.bestekdeel, c.part);
        EXPECT_EQ(w.calls.back(), "mypaint");
    }
}

TEST_F(sheet_layout, switch_keeps_the_order_given_and_reset_restores_the_default)
{
    tarnok::views::switch_module(l, "CALC");
    tarnok::views::set_view_flags(l, "hoofd- en deficodes");
    make();
    item_row();
    l.kolommencalc = "postnr;posttekst;";
    sh->zetkolomaanuit("postprijs");
    EXPECT_EQ(l.kolommencalc, "postnr;posttekst;postprijs;");
    sh->zetkolomaanuit("postprijs");
    EXPECT_EQ(l.kolommencalc, "postnr;posttekst;postprijs;");
    sh->zetkolomaanuit("postprijs", true);
    EXPECT_EQ(l.kolommencalc, "postnr;posttekst;");
    ASSERT_TRUE(drag_border(*sh, "postnr", 80));
    ASSERT_EQ(l.kolommencalcbreedte, "|postnr=80");
    sh->zetkolomaanuit("");
    EXPECT_EQ(l.kolommencalcbreedte, "");
    EXPECT_EQ(shown(), "postnr;posthoofdcode;postdeficode;posttekst;posteenheid;postproductie;"
                       "posthoeveelheid;postprijs;postbedrag;postbtw;");
}

TEST_F(sheet_layout, reset_in_the_bestek_sets_the_text_width_only)
{
    ASSERT_EQ(l.fold_mode, "BSTK");
    make();
    item_row();
    sh->zethuidigeindeling();
    ASSERT_TRUE(drag_border(*sh, "postnr", 80));
    ASSERT_NE(l.kolommenbstkbreedte.find("|postnr=80"), std::string::npos);
    sh->zetkolomaanuit("");
    // The text width the screen takes from an A4 page with margins of 1 cm: 9.12 cm.
    EXPECT_EQ(l.kolommenbstkbreedte, "|posttekst=345");
    EXPECT_DOUBLE_EQ(sh->getkolom("posttekst")->width, 345);

    tarnok::views::switch_module(l, "KEUR");
    l.kolommenkeur = "kpactie;";
    sh->bestekdeel = "xx";
    sh->zethuidigeindeling();
    ASSERT_TRUE(drag_border(*sh, "kpactie", 50));
    ASSERT_EQ(l.kolommenkeurbreedte, "|kpactie=50");
    sh->zetkolomaanuit("");
    EXPECT_EQ(l.kolommenkeurbreedte, "");
    // The fresh choice writes the default (all columns) back.
    EXPECT_EQ(l.kolommenkeur.substr(0, 22), "postnr;kpklaar;kpvolgn");
}

TEST_F(sheet_layout, getkolom_by_name_and_alias)
{
    struct lookup_case
    {
        std::string mode, part, name, expected; // expected empty: no column
    };
    const std::vector<lookup_case> cases = {
        {"BSTK", "23", "posttekst", "posttekst"},
        {"BSTK", "23", "POSTTEKST", "posttekst"},
        {"BSTK", "23", "post", "postnr"},
        {"BSTK", "23", "postcode", "postcodehoeveelheid"},
        // "posthoofdcode" does not begin with it: the column after postnr.
        {"BSTK", "23", "hoofdcode", "posthoofdcode"},
        {"CALC", "23", "hoofdcode", "posttekst"}, // tender view: no main-code column
        {"BSTK", "23", "wpakket", "postnr"},
        {"BSTK", "23", "code", "posthoofdcode"},
        {"BSTK", "23", "werkbeschrijving", ""},
        {"BSTK", "23", "onbekend", ""},
        {"BSTK", "80", "hoofdcode", ""}, // no postnr in the tariff list
        {"BSTK", "30", "bepalingtekst", "bepalingtekst"},
        {"BSTK", "30", "tekst bepalingen", ""},
    };
    for (const lookup_case& c : cases) {
        SCOPED_TRACE(c.mode + " " + c.part + " " + c.name);
        recording_window w{new_document_of{}};
        tarnok::views::switch_module(w.getlocals(), c.mode);
        sheet s(w);
        part_row(w, c.part);
        s.zethuidigeindeling();
        tarnok::kolom* k = s.getkolom(c.name);
        EXPECT_EQ(k ? k->id : "", c.expected);
    }
}

} // namespace

namespace {

// The band between the top and the document bottom moves by a row; paints are passed
// over meanwhile.
TEST_F(sheet_layout, scrolling_moves_the_band_between_top_and_bottom)
{
    for (bool zpedit : {true, false}) {
        SCOPED_TRACE(zpedit);
        // The band's pixels alone: no row of a document is read.
        recording_window w;
        w.global.zpedit = zpedit;
        w.width = 600;
        w.vscroll.width = 17;
        w.bestekbottom = 200;
        sheet s(w);
        s.kantlijn = 10;
        gdi::device_context& dc = *w.control().hdc();
        dc.fill_rect(QRect(0, 0, 600, 300), Qt::white);
        dc.fill_rect(QRect(10, 60, 50, 15), Qt::red);  // a line at 60
        dc.fill_rect(QRect(10, 205, 50, 5), Qt::blue); // below the document bottom
        s.scrollen(45, 400, 1);                        // up by a row
        const QImage& img = dc.image();
        EXPECT_EQ(img.pixel(20, 50) & 0xFFFFFF, 0xFF0000u);
        EXPECT_NE(img.pixel(20, 70) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(img.pixel(20, 207) & 0xFFFFFF, 0x0000FFu); // outside the band
        EXPECT_EQ(img.pixel(5, 62) & 0xFFFFFF, 0xFFFFFFu);   // left of the grid
        EXPECT_FALSE(w.ignoreonpaint);

        dc.fill_rect(QRect(0, 0, 600, 300), Qt::white);
        // Down, the band runs to the document bottom + 10.
        dc.fill_rect(QRect(10, 190, 50, 5), Qt::blue);
        s.scrollen(45, 400, -1);
        EXPECT_EQ(img.pixel(20, 207) & 0xFFFFFF, 0x0000FFu);
        EXPECT_NE(img.pixel(20, 192) & 0xFFFFFF, 0x0000FFu);
    }
}

} // namespace
