#include "document_fixture.h"

#include "../calc/typed_item_figures.h"

#include "document/document_table.h"
#include "document/schema_upgrade.h"
#include "platform/text/strings.h"

#include <csignal>
#include <sys/resource.h>

namespace document_test {
namespace {

using tarnok::document::testbestek1;

std::vector<xbase::field_def> without(std::vector<xbase::field_def> fields,
                                      const std::vector<std::string>& names)
{
    std::erase_if(fields, [&](const xbase::field_def& f) {
        return std::find(names.begin(), names.end(), f.name) != names.end();
    });
    return fields;
}

void set_fields(std::vector<xbase::field_def>& fields, const std::string& list)
{
    for (const auto& def : xbase::parse_field_list(list))
        for (auto& f : fields)
            if (f.name == def.name) f = def;
}

std::vector<value> row(const std::vector<xbase::field_def>& fields,
                       const std::map<std::string, value>& values)
{
    return row_values(fields, values);
}

// Positions 36-43 hold the price in cents, 44-51 the production norm in thousandths.
const std::string calc_text = text::padr("Graafmachine", 35) + "750     2500";
// Positions 51-60 the tender amount, 61-65 the percentage in hundredths.
std::string amount_text(const std::string& amount, const std::string& perc = {})
{
    return std::string(50, ' ') + amount + std::string(10 - amount.size(), ' ') + perc;
}

class schema_upgrade : public document_folder
{
protected:
    // A table of the memo-text layout that predates the calculation fields.
    std::vector<xbase::field_def> mid_fields()
    {
        return without(tarnok::document::document_fields(),
                       {"prijs", "calcbedrag", "calcperc", "prod_norm", "btw", "aant_norm",
                        "tsoort", "admibedrag", "admiperc", "defisel"});
    }
    xbase::table& make_mid()
    {
        const auto f = mid_fields();
        return make_document(
            f, {row(f, {{"bestekdeel", "00"},
                        {"indicatief", "10"},
                        {"eenheid", "2010"},
                        {"opmaakcode", "B"}}),
                row(f, {{"bestekdeel", "23"},
                        {"indicatief", "711010CC"},
                        {"regelnr", 1},
                        {"tekst", calc_text}}),
                row(f, {{"bestekdeel", "23"},
                        {"indicatief", "711010CC"},
                        {"regelnr", 2},
                        {"aard_regel", "W"},
                        {"tekst", calc_text}}),
                row(f, {{"bestekdeel", "23"},
                        {"indicatief", "71101000"},
                        {"regelnr", 0},
                        {"tekst", amount_text("1234.5", "1250")}}),
                row(f, {{"bestekdeel", "23"},
                        {"indicatief", "92999000"},
                        {"regelnr", 0},
                        {"tekst", amount_text("500", " 1250")}}),
                row(f, {{"bestekdeel", "23"}, {"indicatief", "96002000"}, {"regelnr", 0}}),
                row(f, {{"bestekdeel", "23"}, {"indicatief", "96002000"}, {"regelnr", 1}}),
                row(f, {{"bestekdeel", "23"}, {"indicatief", "96003000"}, {"regelnr", 0}})});
    }
};

// Per check: the field as it ends and its first values on the eight rows of make_mid.
struct first_values_case
{
    const char* field;
    const char* field_decl;
    std::vector<value> without_companion;
    std::vector<value> with_companion = {}; // empty: the same
};

TEST_F(schema_upgrade, adds_fields_with_the_first_values_of_older_documents)
{
    const std::string blank15(15, ' ');
    const std::string norm = "     2.500     ";
    const std::vector<first_values_case> cases{
        // Price in cents at 36-43 on a calculation line, none on a work-package line.
        {"prijs", "prijs N(16,6)", {0.0, 7.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
        // Tender amount at 51-60 of item head rows only.
        {"calcbedrag", "calcbedrag N(16,3)", {0.0, 0.0, 0.0, 1234.5, 500.0, 0.0, 0.0, 0.0}},
        // Percentage at 61-65 of the percentage groups only (71 is none).
        {"calcperc", "calcperc N(7,2)", {0.0, 0.0, 0.0, 0.0, 12.5, 0.0, 0.0, 0.0}},
        {"prod_norm",
         "prod_norm C(15)",
         {blank15, norm, norm, blank15, blank15, blank15, blank15, blank15}},
        {"aant_norm", "aant_norm N(8,3)", {0.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
        {"tsoort", "tsoort N(6)", {0.0, -1.0, -1.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
        // Zero rate on the head row and first line of 960020, not on 960030.
        {"btw", "btw N(1)", {0.0, 0.0, 0.0, 0.0, 0.0, 3.0, 3.0, 0.0}},
        {"admibedrag",
         "admibedrag N(16,3)",
         {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
         {0.0, 0.0, 0.0, 1234.5, 500.0, 0.0, 0.0, 0.0}},
        {"admiperc",
         "admiperc N(7,2)",
         {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
         {0.0, 0.0, 0.0, 0.0, 12.5, 0.0, 0.0, 0.0}},
        {"defisel", "defisel N(1)", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    };
    for (bool companion : {false, true}) {
        SCOPED_TRACE(companion ? "with admi.bwk" : "without admi.bwk");
        session_.close_all();
        if (companion) std::ofstream(host_.temporary + "admi.bwk") << "";
        make_mid();
        const auto report = testbestek1(session_, host_, settings_);
        EXPECT_TRUE(report.rewritten);
        xbase::table& t = session_.current();
        EXPECT_EQ(session_.selected_alias(), host_.alias);
        EXPECT_EQ(t.order(), "zp1");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.field);
            EXPECT_EQ(field_decl(t, c.field), c.field_decl);
            const auto& expected =
                companion && !c.with_companion.empty() ? c.with_companion : c.without_companion;
            EXPECT_EQ(column(t, c.field), expected);
        }
        EXPECT_FALSE(host_.uitversie7);
    }
}

TEST_F(schema_upgrade, brings_an_old_layout_table_to_the_current_fields)
{
    // No memo text, no calculation fields, `tekst` C(120), narrow codes.
    auto fields =
        without(tarnok::document::document_fields(), {"btw", "tekstrtf", "niet", "maxvrij"});
    fields.resize(20 - 1); // the core fields only (without btw)
    set_fields(fields, "tekst C(120); hoofdcode C(12); wpakket C(6); regelnr N(5,2)");
    fields.push_back(xbase::parse_field_list("werksoort C(6)")[0]);
    fields.push_back(xbase::parse_field_list("prod_kader N(6,2)")[0]);
    auto& t0 = make_document(fields, {row(fields, {{"bestekdeel", "00"},
                                                   {"indicatief", "10"},
                                                   {"eenheid", "2005"},
                                                   {"prod_kader", 1.25},
                                                   {"werksoort", "12"}})});
    (void)t0;
    testbestek1(session_, host_, settings_);
    xbase::table& t = session_.current();

    const std::vector<std::pair<const char*, const char*>> layouts{
        {"tekst", "tekst C(100)"},
        {"hoofdcode", "hoofdcode C(22)"},
        {"wpakket", "wpakket C(12)"},
        {"regelnr", "regelnr N(6,2)"},
        {"werksoort", "werksoort N(6)"},
        {"prod_kader", "prod_kader N(8,2)"},
        {"hoeveelhd", "hoeveelhd N(10,2)"},
        {"btw", "btw N(1)"},
        {"tekstrtf", "tekstrtf M"},
        {"niet", "niet C(2)"},
        {"maxvrij", "maxvrij C(20)"},
        {"formule", "formule M"},
        {"vast", "vast L"},
        {"vgselect", "vgselect L"},
    };
    for (const auto& [field, expected] : layouts)
        EXPECT_EQ(field_decl(t, field), expected) << field;
    // Widened and retyped fields keep their values.
    EXPECT_EQ(column(t, "prod_kader"), std::vector<value>{1.25});
    EXPECT_EQ(column(t, "werksoort"), std::vector<value>{12.0});
    // Fields switched on by settings only.
    for (const char* f : {"sapactiv", "meetstaat", "artikelnr", "kpklaar", "volgnr"})
        EXPECT_EQ(field_decl(t, f), "missing") << f;
    // The additions in the order of the checks, the memo-text fields after them.
    std::vector<std::string> names;
    for (const auto& f : t.fields())
        names.push_back(f.name);
    const std::vector<std::string> appended(names.begin() + 21, names.end());
    const std::vector<std::string> expected{
        "inraam",    "aant_norm",  "hvrtarief",  "eenheidtar", "perc1",     "perc2",
        "perc3",     "prijsindex", "kostentype", "tsoort",     "hiddenid",  "formule",
        "formulea",  "vast",       "prijs",      "calcbedrag", "calcperc",  "levnr",
        "prod_norm", "postext",    "btw",        "nivo",       "postrange", "opslagtype",
        "afgerond",  "verwacht",   "admibedrag", "admiperc",   "defisel",   "excelname",
        "vgmaat",    "vgverantw",  "vgoverleg",  "vgopmerk",   "vgdatum",   "vgduur",
        "vgselect",  "bouwstof",   "vdatum",     "vmutatie",   "tekstrtf",  "niet",
        "maxvrij"};
    EXPECT_EQ(appended, expected);
    // Every field ends as the current layout has it.
    for (const auto& def : tarnok::document::document_fields())
        EXPECT_EQ(field_decl(t, def.name), xbase::to_string(def)) << def.name;
    EXPECT_TRUE(host_.uitversie7);
}

TEST_F(schema_upgrade, settings_switch_on_their_fields)
{
    struct switch_case
    {
        const char* name;
        bool tarnok::document_settings::*flag;
        std::vector<std::pair<const char*, const char*>> layouts;
    };
    const std::vector<switch_case> cases{
        {"three-decimal quantities",
         &tarnok::document_settings::ishoeveelhedenonderbouwing3cijfers,
         {{"hoeveelhd", "hoeveelhd N(11,3)"}}},
        {"erp link",
         &tarnok::document_settings::issap,
         {{"sapactiv", "sapactiv C(4)"}, {"sapbo", "sapbo C(2)"}}},
        {"take-off sheets",
         &tarnok::document_settings::meetstaat,
         {{"meetstaat", "meetstaat M"}, {"meetkolom", "meetkolom N(1)"}}},
        {"customer articles",
         &tarnok::document_settings::isvorda,
         {{"artikelnr", "artikelnr C(22)"}, {"sapartikel", "sapartikel C(15)"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.close_all();
        auto s = settings_;
        s.*c.flag = true;
        // A new document of the template with an item whose quantity was typed in.
        new_document();
        tarnok::typed_item_figures(session_, host_, data_).type_new_item("100010", "m3", 12.25, 4);
        session_.select(host_.alias);
        EXPECT_TRUE(testbestek1(session_, host_, s).rewritten);
        xbase::table& t = session_.current();
        for (const auto& [field, expected] : c.layouts)
            EXPECT_EQ(field_decl(t, field), expected);
        ASSERT_TRUE(tarnok::document::seek_row(t, "2310001000"));
        EXPECT_EQ(t.get("hoeveelhd").as_number(), 12.25);
    }
}

TEST_F(schema_upgrade, a_second_run_rewrites_nothing_but_rebuilds_tags_and_purges)
{
    make_mid();
    testbestek1(session_, host_, settings_);
    const int header = xbase::read_header(working_copy()).header_length;
    const std::string data = bytes_from(working_copy(), header);
    const auto fields = session_.current().fields();

    EXPECT_FALSE(testbestek1(session_, host_, settings_).rewritten);
    EXPECT_EQ(bytes_from(working_copy(), header), data);

    xbase::table& t = session_.current();
    t.go(2);
    t.remove();
    t.drop_tag("zp2");
    const long before = t.reccount();
    EXPECT_FALSE(testbestek1(session_, host_, settings_).rewritten);
    xbase::table& after = session_.current();
    EXPECT_EQ(after.reccount(), before - 1);
    EXPECT_EQ(after.fields(), fields);
    for (const char* tag : {"zp1", "zp2", "zp3", "zp5"})
        EXPECT_TRUE(after.has_tag(tag)) << tag;
}

// Laid by hand: a text field of 120 characters is a layout of older versions.
TEST_F(schema_upgrade, a_table_with_tekstrtf_reports_the_text_cut_at_position_100)
{
    auto f = tarnok::document::document_fields();
    set_fields(f, "tekst C(120)");
    const std::string long_text = std::string(100, 'a') + "tot het einde";
    make_document(f,
                  {row(f, {{"bestekdeel", "03"}, {"indicatief", "000001"}, {"tekst", long_text}}),
                   row(f, {{"bestekdeel", "03"}, {"indicatief", "000002"}, {"tekst", "kort"}})});
    const auto report = testbestek1(session_, host_, settings_);
    EXPECT_EQ(field_decl(session_.current(), "tekst"), "tekst C(100)");
    ASSERT_EQ(report.cut.size(), 1u);
    EXPECT_EQ(report.cut[0].bestekdeel, "03");
    EXPECT_EQ(report.cut[0].indicatief, "000001  ");
    EXPECT_EQ(report.cut[0].text, "tot het einde");
    EXPECT_EQ(column(session_.current(), "tekst")[0], value(std::string(100, 'a')));
}

TEST_F(schema_upgrade, an_old_layout_table_is_converted_before_tekst_is_narrowed)
{
    auto f = tarnok::document::document_fields();
    f.resize(f.size() - 3); // no tekstrtf, niet, maxvrij
    set_fields(f, "tekst C(120)");
    const std::string paragraph = std::string(100, 'p') + " tot het einde";
    const std::string setting = std::string(100, 's') + "XYZ";
    make_document(
        f,
        {row(f,
             {{"bestekdeel", "05"}, {"indicatief", "0101"}, {"regelnr", 1}, {"tekst", paragraph}}),
         row(f, {{"bestekdeel", "03"},
                 {"indicatief", "000001"},
                 {"regelnr", 1},
                 {"tekst", setting}})});
    const auto report = testbestek1(session_, host_, settings_);
    xbase::table& t = session_.current();
    EXPECT_EQ(field_decl(t, "tekst"), "tekst C(100)");
    ASSERT_TRUE(tarnok::document::seek_row(t, "050101"));
    EXPECT_EQ(t.get("tekstrtf").as_string(), paragraph);
    // The settings row keeps its text, and what did not fit is reported.
    ASSERT_EQ(report.cut.size(), 1u);
    EXPECT_EQ(report.cut[0].bestekdeel, "03");
    EXPECT_EQ(report.cut[0].text, "XYZ");
    EXPECT_TRUE(host_.uitversie7);
}

TEST_F(schema_upgrade, a_rewrite_that_fails_part_way_leaves_the_table_as_it_was)
{
    const auto f = mid_fields();
    std::vector<std::vector<value>> rows;
    for (int i = 0; i < 400; ++i)
        rows.push_back(row(f, {{"bestekdeel", "23"},
                               {"indicatief", "711010CC"},
                               {"regelnr", i},
                               {"tekst", calc_text}}));
    make_document(f, rows);
    const auto file_bytes = bytes_from(working_copy(), 0);

    // Writes past the size of the table file fail, so the wider copy breaks off.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = file_bytes.size();
    ::setrlimit(RLIMIT_FSIZE, &limited);
    EXPECT_ANY_THROW(testbestek1(session_, host_, settings_));
    ::setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_EQ(bytes_from(working_copy(), 0), file_bytes);
    ASSERT_TRUE(session_.used(host_.alias));
    xbase::table& t = session_.get(host_.alias);
    EXPECT_EQ(t.fields(), f);
    EXPECT_EQ(column(t, "regelnr").size(), 400u);
    for (const auto& e : fs::directory_iterator(work_))
        EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << e.path();
}

TEST_F(schema_upgrade, the_sample_templates_need_no_rewrite)
{
    for (const char* stem : {"dbstk", "dbstk2010", "dbstk2015", "dnota", "dinschr", "dinschr2010",
                             "dinschr2015", "dcalcraw"}) {
        SCOPED_TRACE(stem);
        session_.close_all();
        const fs::path source = fs::path(SAMPLE_DATA_DIR) / (std::string(stem) + ".dbf");
        ASSERT_TRUE(fs::exists(source));
        fs::copy_file(source, working_copy(), fs::copy_options::overwrite_existing);
        auto memo = source;
        memo.replace_extension(".fpt");
        if (fs::exists(memo))
            fs::copy_file(memo, fs::path(host_.temporary + ".fpt"),
                          fs::copy_options::overwrite_existing);
        fs::remove(fs::path(host_.temporary + ".cdx"));
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        o.ignore_index = true;
        const auto fields = session_.open(working_copy(), host_.alias, o).fields();
        EXPECT_FALSE(testbestek1(session_, host_, settings_).rewritten);
        EXPECT_EQ(session_.current().fields(), fields);
        EXPECT_TRUE(session_.current().has_tag("zp1"));
    }
}

} // namespace
} // namespace document_test
