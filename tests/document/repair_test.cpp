#include "document_fixture.h"
#include "properties_engine.h"

#include "../app/program/catalogue_items.h"
#include "../calc/dropped_tariff.h"
#include "../masterdata/calcset_entry.h"
#include "../masterdata/element_entry.h"
#include "../plans/retyped_row.h"
#include "../rich_text_calc_window.h"
#include "../shipped_tables.h"

#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/tabellenopenen.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/repair.h"
#include "document/row_editor_text.h"
#include "document/row_plain_text.h"
#include "masterdata/calcsets.h"
#include "masterdata/data.h"
#include "platform/rtf/rich_edit.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <stdexcept>

namespace document_test {
namespace {

using row_t = std::map<std::string, value>;

// Rows laid down field by field: the damaged rows and older layouts the repair exists to
// mend. Documents in their current shape come from `written`, the content object's rows,
// and their build-up lines from `drop`, the engine's tariff drop.

row_t r23(const std::string& ind, double line, const std::string& main, row_t more = {})
{
    more["bestekdeel"] = "23";
    more["indicatief"] = ind;
    more["regelnr"] = line;
    more["hoofdcode"] = main;
    if (!more.count("defi_inh")) more["defi_inh"] = "00";
    if (!more.count("aard_regel")) more["aard_regel"] = "1";
    if (!more.count("tekstrtf"))
        more["tekstrtf"] = "tekst " + ind + " " + std::to_string(int(line));
    return more;
}

row_t row(const std::string& part, const std::string& ind, double line, row_t more = {})
{
    more["bestekdeel"] = part;
    more["indicatief"] = ind;
    more["regelnr"] = line;
    if (!more.count("tekstrtf")) more["tekstrtf"] = "regel " + part + ind;
    return more;
}

class repair_window : public tarnok::repair_host
{
public:
    bool testforeditobject() override
    {
        calls.push_back("testforeditobject");
        return blocks;
    }
    std::string frmherbouwen(bool multi_layer) override
    {
        calls.push_back(std::string("frmherbouwen") + (multi_layer ? " lagen" : ""));
        return options;
    }
    void removedeficodes() override { calls.push_back("removedeficodes"); }
    void busy(bool) override {}
    void zetpositie_mypaint() override { calls.push_back("mypaint"); }
    void undo_reset() override { calls.push_back("undo.reset"); }
    void frmmemo(const std::string& caption, const std::string& text) override
    {
        calls.push_back("frmmemo " + caption);
        memo = text;
    }
    bool blocks = false;
    std::string options = "logfile", memo = "-";
    std::vector<std::string> calls;
};

// The window's calculation engine, noting the calls the repair makes before it carries
// them out.
class recording_engine : public tarnok::calc
{
public:
    using tarnok::calc::bewaartariefinbestek2;
    using tarnok::calc::calc;
    using tarnok::calc::inschrijfprijzenrefresh;
    using tarnok::calc::setinschrijfbedrag;
    void setinschrijfbedrag(xbase::table& t, double amount, std::optional<double> price) override
    {
        calls.push_back("setinschrijfbedrag " + text::alltrim(t.get("indicatief").as_string()) +
                        " " + text::str(amount, 10, 2));
        tarnok::calc::setinschrijfbedrag(t, amount, price);
    }
    void berekenformule2(const std::string& text, bool no_repaint) override
    {
        calls.push_back("berekenformule2 " + text + (no_repaint ? " true" : " false"));
        tarnok::calc::berekenformule2(text, no_repaint);
    }
    void bewaartariefinbestek2(const std::string& number, const std::string& text,
                               const std::string& unit, double ex, double price, double surcharge,
                               double calcset, const std::string& level, bool change) override
    {
        calls.push_back(
            "bewaartariefinbestek2 " + number + "|" + text + "|" + unit + "|" +
            text::alltrim(text::str(ex, 10, 2)) + "|" + text::alltrim(text::str(price, 10, 2)) +
            "|" + text::alltrim(text::str(surcharge, 10, 2)) + "|" +
            text::alltrim(text::str(calcset, 6)) + "|" + level + (change ? "|true" : "|false"));
        tarnok::calc::bewaartariefinbestek2(number, text, unit, ex, price, surcharge, calcset,
                                            level, change);
    }
    void inschrijfprijzenrefresh(const std::string& first, const std::string& last, bool no_undo,
                                 const std::string& tariff, bool after_delete) override
    {
        calls.push_back("inschrijfprijzenrefresh " + first + " " + last);
        tarnok::calc::inschrijfprijzenrefresh(first, last, no_undo, tariff, after_delete);
    }
    std::vector<std::string> calls;
};

class repair_test : public document_folder
{
protected:
    void SetUp() override
    {
        document_folder::SetUp();
        cfg_.alias = host_.alias;
        cfg_.data_folder = data_;
        // The year is the repair's input: the window hands it its own locals' year.
        cfg_.s_versie = 2010;
    }
    xbase::table& document(const std::vector<row_t>& rows, bool notice = false)
    {
        return indexed_document(tarnok::document::document_fields(notice), rows);
    }
    // A client's 2010 bestek read in, as the window's content object writes on it with the
    // sample catalogue (items dropped from it, headings), then open as the window opens it.
    xbase::table& written(const std::function<void(tarnok::bestek_content&, xbase::table&)>& write)
    {
        sample_catalogue("2010");
        received_2010_document();
        session_.close(host_.alias);
        write_through_content(working_copy(), data_, write);
        open_document();
        return session_.select(host_.alias);
    }
    // The document with items `numbers` dropped from the catalogue's main codes `codes`.
    xbase::table& written_items(const std::vector<catalogue_item>& items)
    {
        return written([&](tarnok::bestek_content& content, xbase::table&) {
            for (const catalogue_item& i : items)
                ASSERT_TRUE(content.insertbestekspost(i.number, i.code, {})) << i.number;
        });
    }
    // A row appended field by field: only for rows no writer of the program makes.
    void append(const row_t& r)
    {
        xbase::table& t = session_.get(host_.alias);
        t.append_blank();
        for (const auto& [name, v] : r)
            t.set(name, v);
    }
    // The sample catalogue of the document's year, open as the window opens it.
    void catalogue()
    {
        sample_catalogue("2010");
        session_.open(data_ / "cat2010.dbf", "cat");
        session_.select(host_.alias);
    }
    struct set_elements
    {
        double set;
        std::string level;
        std::vector<element_entry::element> entered;
    };
    // The sample's master tables with elements added through the element window, each set
    // the sample lacks added active first; then open as the program opens them at its start
    // (`kramel`: in the Kramel customer mode, whose external numbers need their own tag).
    void elements(const std::vector<set_elements>& sets, bool kramel = false)
    {
        copy_shipped_tables(data_, {"_element", "_koppeling", "calcsets", "nivo", "levprijs",
                                    "prijsidx", "ptari"});
        for (const set_elements& s : sets) {
            if (!shipped_set(s.set)) calcset_entry::enter_active_set(data_, int(s.set));
            element_entry::enter_elements(data_, s.set, s.level, s.entered);
        }
        open_master_tables(kramel);
    }
    void open_master_tables(bool kramel = false)
    {
        tarnok::tabellen_context tables;
        tables.data_folder = data_;
        tables.temp_folder = work_;
        tables.issap = kramel;
        tarnok::tabellenopenen(session_, tables);
        session_.select(host_.alias);
    }
    bool shipped_set(double set) const
    {
        xbase::session s;
        xbase::table& sets = s.open(fs::path(SAMPLE_DATA_DIR) / "calcsets.dbf", "calcsets");
        for (sets.go_top(); !sets.eof(); sets.skip())
            if (sets.get("nummer").as_number() == set) return true;
        return false;
    }
    // The engine of the window that opened the document, made afresh.
    recording_engine& engine()
    {
        window_engine_.reset();
        locals_ = std::make_unique<tarnok::locals>(session_, host_, settings_);
        window_engine_ = std::make_unique<properties_engine<recording_engine>>(
            session_, host_.alias, *locals_, settings_, &calc_window_);
        session_.select(host_.alias);
        return window_engine_->engine();
    }
    // Tariff `number` of `set` at `level` dropped on `item` from the tariff list; the
    // line's record, current.
    long drop(double set, const std::string& level, const std::string& number,
              const std::string& item)
    {
        tarnok::calc::tariff_insertion d = tariff_drop(number, item, 1);
        d.calcset = set;
        d.level = level;
        return drop(d);
    }
    long drop(const tarnok::calc::tariff_insertion& d)
    {
        const long line = drop_tariff(engine(), session_, host_.alias, d);
        EXPECT_NE(line, 0) << d.number << " on " << d.item;
        return line;
    }
    // Fields of elements typed over in the element window, the program's tables let go
    // meanwhile and then opened again as at its start.
    void change_elements(double set, const std::string& level,
                         const std::vector<element_entry::element>& changed)
    {
        window_engine_.reset();
        for (const std::string& alias : session_.aliases())
            if (alias != host_.alias) session_.close(alias);
        for (const element_entry::element& e : changed)
            element_entry::change_element(data_, set, level, e.number, e.typed);
        open_master_tables();
    }
    bool repair(const std::string& options)
    {
        window_.options = options;
        report_.clear();
        // The settings the repair reads are the test's own (`cfg_`), so the document's
        // settings rows are not written.
        engine();
        recording_engine& calc = window_engine_->engine();
        const bool done =
            tarnok::herbouwen({session_, window_, calc, window_engine_->master()}, cfg_, &report_);
        calls_.insert(calls_.end(), calc.calls.begin(), calc.calls.end());
        return done;
    }
    void TearDown() override
    {
        window_engine_.reset();
        locals_.reset();
        document_folder::TearDown();
    }
    // The engine's calls during the repairs since the last `calls_.clear()`.
    const std::vector<std::string>& calls() const { return calls_; }
    // The live rows in zp1 order: the fields asked, trimmed, joined by "|".
    std::vector<std::string> rows(std::initializer_list<const char*> fields)
    {
        xbase::table& t = session_.get(host_.alias);
        xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order("zp1");
        std::vector<std::string> out;
        for (t.go_top(); !t.eof(); t.skip()) {
            std::string s;
            for (const char* f : fields) {
                if (!s.empty()) s += "|";
                const value v = t.get(f);
                s += v.kind() == xbase::value_kind::number
                         ? text::alltrim(text::str(v.as_number(), 10, 2))
                         : text::alltrim(v.as_string());
            }
            out.push_back(s);
        }
        return out;
    }
    // The rows of tariff `number` in the document's list:
    // part|number|price|unit|set|level|code_aanw|versie_rb|text.
    std::vector<std::string> list_rows(const std::string& number)
    {
        std::vector<std::string> out;
        for (const std::string& r :
             rows({"bestekdeel", "indicatief", "hoeveelhd", "eenheid", "calcset", "nivo",
                   "code_aanw", "versie_rb", "tekstrtf"}))
            if (r.starts_with("80|" + number + "|")) out.push_back(r);
        return out;
    }
    // The build-up lines and the rows of the tariff list in zp1 order: part|main
    // code|unit|price|text as shown.
    std::vector<std::string> lines_and_list()
    {
        xbase::table& t = session_.get(host_.alias);
        xbase::position_guard keep(t);
        t.set_order("zp1");
        std::vector<std::string> out;
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string part = text::alltrim(t.get("bestekdeel").as_string());
            if (part != "80" && !text::rtrim(t.get("indicatief").as_string()).ends_with("CC"))
                continue;
            out.push_back(part + "|" + text::alltrim(t.get("hoofdcode").as_string()) + "|" +
                          text::alltrim(t.get("eenheid").as_string()) + "|" +
                          text::alltrim(text::str(t.get("prijs").as_number(), 10, 2)) + "|" +
                          tarnok::document::row_plain_text(t));
        }
        return out;
    }
    std::vector<std::string> report_lines() const
    {
        std::vector<std::string> out;
        std::size_t from = 0;
        while (from <= report_.size() && !report_.empty()) {
            const std::size_t end = report_.find("\r\n", from);
            out.push_back(report_.substr(from, end == std::string::npos ? end : end - from));
            if (end == std::string::npos) break;
            from = end + 2;
        }
        return out;
    }

    ui::scripted_prompter prompter_;
    ui::scoped_prompter answering_{prompter_};
    tarnok::repair_settings cfg_;
    repair_window window_;
    std::unique_ptr<tarnok::locals> locals_;
    rich_text_calc_window calc_window_{session_, host_,
                                       [this]() -> tarnok::locals& { return *locals_; }};
    std::unique_ptr<properties_engine<recording_engine>> window_engine_;
    std::vector<std::string> calls_;
    std::string report_;
};

TEST_F(repair_test, with_every_box_clear_the_fixed_steps_still_run)
{
    xbase::table& t = written_items({{"711010", "711010"}, {"711020", "711020"}});
    const std::initializer_list<const char*> shown = {"bestekdeel", "indicatief", "regelnr",
                                                      "tekstrtf"};
    // A head text of several lines and a blank row, as older versions left them; the
    // fixed steps mend them whatever is ticked.
    ASSERT_TRUE(tarnok::document::seek_row(t, "2371101000"));
    t.set("tekstrtf", "Romptekst\r\ntweede {regel");
    append({});
    // What the rest must stay: every row but the blank one, the head text cut to its first
    // line (the catalogue's texts keep their braces).
    std::vector<std::string> expected = rows(shown);
    const auto place = [&](const std::string& row) {
        const auto at = std::find(expected.begin(), expected.end(), row);
        if (at == expected.end()) throw std::runtime_error("no row " + row);
        return at;
    };
    expected.erase(place("0.00|")); // the blank row: no part, no line code
    *place("23|71101000|0.00|Romptekst\r\ntweede {regel") = "23|71101000|0.00|Romptekst";
    // A row deleted as the window deletes one: the pack removes it for good.
    ASSERT_TRUE(tarnok::document::seek_row(t, "2371101000"));
    t.skip();
    expected.erase(place("23|71101000|1.00|" + text::alltrim(t.get("tekstrtf").as_string())));
    t.remove();
    t.go_top();

    ASSERT_TRUE(repair("logfile"));
    EXPECT_EQ(rows(shown), expected);
    EXPECT_EQ(t.reccount(), long(expected.size()))
        << "packed: the deleted and the free row are gone";
    EXPECT_EQ(session_.get(host_.alias).order(), "zp1");
    EXPECT_FALSE(session_.get(host_.alias).has_tag("temp"));
    EXPECT_EQ(report_, "");
    EXPECT_EQ(window_.memo, "");
    EXPECT_EQ(window_.calls,
              (std::vector<std::string>{"testforeditobject", "frmherbouwen", "removedeficodes",
                                        "mypaint", "frmmemo Bestek repareren", "undo.reset"}));
}

TEST_F(repair_test, a_blocking_editor_or_a_cancelled_dialog_changes_nothing)
{
    xbase::table& t = written_items({{"711010", "711010"}});
    // Damage the general check would mend: a head text of two lines, a text row without
    // its main code.
    ASSERT_TRUE(tarnok::document::seek_row(t, "2371101000"));
    t.set("tekstrtf", "a\r\nb");
    t.skip();
    t.set("hoofdcode", "");
    const auto before = rows({"indicatief", "regelnr", "hoofdcode", "tekstrtf"});
    window_.blocks = true;
    EXPECT_FALSE(repair("algemeenlogfile"));
    EXPECT_EQ(window_.calls, (std::vector<std::string>{"testforeditobject"}));
    window_.blocks = false;
    window_.calls.clear();
    EXPECT_FALSE(repair(""));
    EXPECT_EQ(window_.calls, (std::vector<std::string>{"testforeditobject", "frmherbouwen"}));
    EXPECT_EQ(rows({"indicatief", "regelnr", "hoofdcode", "tekstrtf"}), before);
    EXPECT_TRUE(calls().empty());
}

TEST_F(repair_test, the_report_goes_to_the_error_log_only_when_it_exists)
{
    written_items({{"711010", "711010"}});
    cfg_.error_log = root_ / "errorlog.dbf";
    ASSERT_TRUE(repair("algemeenlogfile"));
    EXPECT_FALSE(fs::exists(cfg_.error_log)) << "the repair makes no error log";

    fill_table(cfg_.error_log, xbase::parse_field_list("errstamp C(14); listing M; usernotes M"),
               {});
    ASSERT_TRUE(repair("algemeenlogfile"));
    xbase::session log;
    xbase::table& e = log.open(cfg_.error_log);
    ASSERT_EQ(e.reccount(), 1);
    e.go(1);
    EXPECT_EQ(e.get("usernotes").as_string(), report_);
    EXPECT_TRUE(report_.starts_with("Lege hoofdcodes, lege eenheden:\r\n\r\nAlgemene testen:"));
    EXPECT_EQ(text::len(text::alltrim(e.get("errstamp").as_string())), 14u);
}

bool has_line(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(repair_test, the_general_check_repairs_rows_by_their_case)
{
    // Each item damaged in one way the general check mends, in rows as older versions
    // and other packages wrote them (kind "1", where the sample catalogue gives "0").
    document({
        r23("71101000", 0, "711010", {{"tekstrtf", ""}}),
        r23("71101000", 1, "711010", {{"tekstrtf", "Eerste regel"}}),
        r23("71101010", 1, "", {{"defi_inh", ""}}), // takes the group's main code
        // The only row of its item: gone, with a report line.
        r23("71102010", 1, "711020"),
        // Kind "0": kind "9" first, its head-row repairs wait for the next run.
        r23("71103000", 0, "711030", {{"aard_regel", "0"}, {"tekstrtf", ""}}),
        r23("71103000", 1, "711030"),
        // A euro item with quantity 1 and an amount: quantity 0 on both rows.
        r23("71104000", 0, "711040",
            {{"eenheid", "EUR"}, {"hoeveelhd", 1.0}, {"calcbedrag", 500.0}}),
        r23("71104000", 1, "711040", {{"hoeveelhd", 1.0}}),
        // A head row followed by another line code of its item gets a line 1 copy.
        r23("71105000", 0, "711050"),
        r23("71105010", 1, "711050"),
        // A lone part-"30" head row before another key's head row gets a twin.
        row("30", "01010000", 0, {{"opmaakcode", " "}}),
        row("30", "01020000", 0, {{"opmaakcode", "L"}}),
        row("30", "01020000", 0, {{"opmaakcode", " "}}),
        row("30", "01020000", 1, {{"opmaakcode", "L"}}),
    });
    ASSERT_TRUE(repair("algemeenlogfile"));
    EXPECT_EQ(rows({"bestekdeel", "indicatief", "regelnr", "hoofdcode", "aard_regel", "opmaakcode",
                    "hoeveelhd", "tekstrtf"}),
              (std::vector<std::string>{
                  "23|71101000|0.00|711010|1||0.00|Eerste regel",
                  "23|71101000|1.00|711010|1||0.00|Eerste regel",
                  "23|71101010|1.00|711010|1||0.00|tekst 71101010 1",
                  "23|71103000|0.00|711030|9||0.00|",
                  "23|71103000|1.00|711030|1||0.00|tekst 71103000 1",
                  "23|71104000|0.00|711040|1||0.00|tekst 71104000 0",
                  "23|71104000|1.00|711040|1||0.00|tekst 71104000 1",
                  "23|71105000|0.00|711050|1||0.00|tekst 71105000 0",
                  "23|71105000|1.00|711050|1||0.00|tekst 71105000 0",
                  "23|71105010|1.00|711050|1||0.00|tekst 71105010 1",
                  "30|01010000|0.00|||L|0.00|regel 3001010000",
                  "30|01010000|0.00||||0.00|regel 3001010000",
                  "30|01020000|0.00|||L|0.00|regel 3001020000",
                  "30|01020000|0.00||||0.00|regel 3001020000",
                  "30|01020000|1.00||||0.00|regel 3001020000",
              }));
    const auto lines = report_lines();
    EXPECT_TRUE(has_line(lines, "post 711020 10 regelnr: 1 verwijderd, had geen relatie met "
                                "bestekpost"));
    EXPECT_TRUE(has_line(lines, "post 711010 romptekst gevuld"));
    EXPECT_FALSE(has_line(lines, "post 711030 romptekst gevuld"));
    EXPECT_TRUE(has_line(lines, "repareren administratie:711040hoeveelheid europost op 0 gezet"));
}

TEST_F(repair_test, provisional_sums_take_their_amount_or_their_quantity)
{
    // A provisional sum whose quantity and amount disagree, as older versions left it.
    struct row_case
    {
        const char* why;
        double quantity, amount;
        std::string expected_line, expected_call;
        double expected_quantity;
    };
    const row_case cases[] = {
        {"a quantity sets the amount", 250, 100,
         "repareren administratie:951010inschrijfbedrag stelpost aangepast",
         "setinschrijfbedrag 95101000     250.00", 250},
        {"quantity 0 takes the amount", 0, 100,
         "repareren administratie:951010hoeveelheid stelpost aangepast", "", 100},
    };
    for (const row_case& c : cases) {
        calls_.clear();
        document({r23("95101000", 0, "951010",
                      {{"eenheid", "GLD"}, {"hoeveelhd", c.quantity}, {"calcbedrag", c.amount}}),
                  r23("95101000", 1, "951010", {{"hoeveelhd", c.quantity}})});
        ASSERT_TRUE(repair("algemeen"));
        EXPECT_TRUE(has_line(report_lines(), c.expected_line)) << c.why;
        EXPECT_EQ(calls(), c.expected_call.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{c.expected_call})
            << c.why;
        EXPECT_EQ(
            rows({"hoeveelhd"}),
            (std::vector<std::string>(2, text::alltrim(text::str(c.expected_quantity, 10, 2)))))
            << c.why;
        session_.close(host_.alias);
    }
}

TEST_F(repair_test, a_tariff_used_twice_joins_the_list_once)
{
    written_items({{"711010", "711010"}, {"711020", "711020"}});
    elements({{3,
               "1",
               {{"A100", {{"opmerking", "Graven"}, {"eenheid_c", "m2"}, {"bedragex", "12.5"}}},
                {"B200", {{"opmerking", "Sleuf"}, {"eenheid_c", "m"}, {"bedragex", "4"}}},
                // A free tariff number, which the list keeps out.
                {"A199", {{"opmerking", "Vrij"}, {"eenheid_c", "st"}, {"bedragex", "1"}}}}}});
    drop(3, "1", "A100", "711010");
    const long repriced = drop(3, "1", "A100", "711020");
    for (const char* tariff : {"B200", "A199"})
        drop(3, "1", tariff, "711020");
    xbase::table& t = session_.get(host_.alias);
    // Already in the list, with the line's price: nothing to say, the row stays as it is.
    const auto b200 = list_rows("B200");
    ASSERT_EQ(b200.size(), 1u);
    EXPECT_TRUE(list_rows("A199").empty());
    // The damage, laid by hand: A100 gone from the document's list, and its line under
    // 711020 priced otherwise, which no writer leaves behind.
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) == "80" &&
            text::alltrim(t.get("indicatief").as_string()) == "A100")
            t.remove();
    ASSERT_TRUE(list_rows("A100").empty());
    t.go(repriced);
    t.set("prijs", 13.0);
    cfg_.prijs_decimals = 3;
    ASSERT_TRUE(repair("Tarieflijstlogfile"));
    EXPECT_EQ(list_rows("A100"), (std::vector<std::string>{"80|A100|12.50|m2|3.00|1|1|0|Graven"}));
    EXPECT_EQ(list_rows("B200"), b200);
    EXPECT_TRUE(list_rows("A199").empty());
    EXPECT_EQ(report_lines(), (std::vector<std::string>{
                                  "Tarieflijst bijwerken:",
                                  "Tarief A100 Graven toegevoegd. Bedrag: 12.500",
                                  "Post 711020 Tarief A100 heeft een afwijkend bedrag: 13.000",
                              }));
}

TEST_F(repair_test, tariffs_follow_the_master_data)
{
    written_items({{"711010", "711010"}});
    elements({{3,
               "1",
               {{"A100", {{"opmerking", "Graven oud"}, {"eenheid_c", "m2"}, {"bedragex", "12.5"}}},
                {"B200", {{"opmerking", "Sleuf"}, {"eenheid_c", "m"}, {"bedragex", "3"}}},
                {"C300", {{"opmerking", "Paal"}, {"eenheid_c", "st"}, {"bedragex", "2"}}}}}});
    for (const char* tariff : {"A100", "B200", "C300"})
        drop(3, "1", tariff, "711010");
    // A second line typed in C300's line text: its first line stays the master data's.
    retype_current_row(session_.get(host_.alias), "Paal\r\nlang");
    // The master data changed after the drops: A100's text, unit and price (its net price
    // typed over its gross price gives its surcharge), B200's text only, C300's price only.
    change_elements(3, "1",
                    {{"A100",
                      {{"opmerking", "Graven nieuw"},
                       {"eenheid_c", "m3"},
                       {"bedragex", "18"},
                       {"bedrag", "20"}}},
                     {"B200", {{"opmerking", "Sleuf graven"}}},
                     {"C300", {{"bedragex", "5"}}}});
    ASSERT_EQ(lines_and_list(),
              (std::vector<std::string>{
                  "23|A100|m2|12.50|Graven oud", "23|B200|m|3.00|Sleuf",
                  "23|C300|st|2.00|Paal\r\nlang", "80|||0.00|", "80|||0.00|Tarieven in dit bestek",
                  "80||m2|12.50|Graven oud", "80||m|3.00|Sleuf", "80||st|2.00|Paal"}))
        << "as dropped, before the master data changed";
    ASSERT_TRUE(repair("tarievenlogfile"));
    EXPECT_EQ(calls(),
              (std::vector<std::string>{
                  "bewaartariefinbestek2 A100|Graven nieuw|m3|18.00|20.00|11.11|3|1|false",
                  "bewaartariefinbestek2 B200|Sleuf graven|m|3.00|3.00|0.00|3|1|false",
                  "bewaartariefinbestek2 C300|Paal|st|5.00|5.00|0.00|3|1|false",
              }));
    // A100's and B200's lines take the master data's text, unit and price; C300's, whose
    // text begins with the master data's and whose unit is its, stays as it is. The
    // engine keeps the tariffs in the document's list with the master data's figures.
    EXPECT_EQ(lines_and_list(),
              (std::vector<std::string>{
                  "23|A100|m3|20.00|Graven nieuw\r", "23|B200|m|3.00|Sleuf graven\r",
                  "23|C300|st|2.00|Paal\r\nlang", "80|||0.00|", "80|||0.00|Tarieven in dit bestek",
                  "80||m3|20.00|Graven nieuw", "80||m|3.00|Sleuf graven", "80||st|5.00|Paal"}));
    EXPECT_EQ(report_lines(),
              (std::vector<std::string>{
                  "Tarieven gelijk maken aan tarieven in stambestand:",
                  "post 711010 tarief: Graven oud bedrag:      12.50 eenheid: m2    veranderd in: "
                  "Graven nieuw bedrag:      20.00 eenheid: m3  ",
                  "post 711010 tarief: Sleuf bedrag:       3.00 eenheid: m     veranderd in: "
                  "Sleuf graven bedrag:       3.00 eenheid: m   "}));
}

TEST_F(repair_test, catalogue_versions_are_taken_over_unless_a_deficode_differs)
{
    // Items inserted from the sample catalogue (release 201007), whose stamps are then set
    // back as an older release of the catalogue left them: only that is laid by hand.
    const auto stamp = [this](const std::string& key, double line, const std::string& version) {
        xbase::table& t = session_.get(host_.alias);
        ASSERT_TRUE(tarnok::document::seek_row(t, key)) << key;
        while (!t.eof() && t.get("regelnr").as_number() != line)
            t.skip();
        t.set("jaarmaand", version);
    };
    const auto head_stamps = [this] {
        std::vector<std::string> out;
        xbase::table& t = session_.get(host_.alias);
        for (const char* key : {"2371101000", "2371102000", "2372101000"}) {
            EXPECT_TRUE(tarnok::document::seek_row(t, key)) << key;
            out.push_back(t.get("jaarmaand").as_string());
        }
        return out;
    };
    written_items({{"711010", "711010"}, {"711020", "711020"}, {"721010", "721010"}});
    catalogue();
    stamp("2371101000", 0, "200801");
    stamp("2371102000", 0, "200801");
    stamp("2371102010", 1, "200801"); // its deficode row as well
    ASSERT_TRUE(repair("oudehoofdcodeslogfile"));
    EXPECT_EQ(head_stamps(), (std::vector<std::string>{"201007", "200801", "201007"}));
    EXPECT_EQ(
        report_lines(),
        (std::vector<std::string>{
            "Versie van hoofdcodes:", "post 711010 hoofdcode 711010 versienummer aangepast",
            "post 711020 hoofdcode 711020 heeft een ander versienummer dan in de catalogus"}));

    struct skipped
    {
        const char* why;
        int year;
        bool with_catalogue;
    };
    for (const skipped& c : {skipped{"a catalogue before 2005", 2000, true},
                             skipped{"no catalogue open", 2010, false}}) {
        session_.close_all();
        written_items({{"711010", "711010"}});
        if (c.with_catalogue) catalogue();
        stamp("2371101000", 0, "200801");
        cfg_.s_versie = c.year; // the repair's input, as the window hands it over
        ASSERT_TRUE(repair("oudehoofdcodes"));
        xbase::table& t = session_.get(host_.alias);
        ASSERT_TRUE(tarnok::document::seek_row(t, "2371101000"));
        EXPECT_EQ(t.get("jaarmaand").as_string(), "200801") << c.why;
        EXPECT_EQ(report_, "") << c.why;
    }
}

TEST_F(repair_test, duplicate_lines_go_and_introduction_parts_are_numbered_again)
{
    // Duplicate line numbers and gaps in the introduction parts: damage the repair mends.
    document({
        row("05", "", 1, {{"tekst", "Deel 5"}}), row("10", "01000000", 0),
        row("10", "01000000", 4),
        row("10", "01000000", 4), // identical to the one before: one of them goes
        row("10", "01000000", 9, {{"tekstrtf", "anders"}}),
        row("10", "02000000", 0, {{"hoeveelhd", 3.0}}), // a head row with a quantity
        row("10", "02000000", 7), row("30", "01010000", 0, {{"opmaakcode", "L"}}),
        row("30", "01010000", 0, {{"opmaakcode", " "}}),
        row("30", "01010000", 1, {{"tekst", "eerste"}}),
        row("30", "01010000", 1, {{"tekst", "tweede"}}), // the same line number: gone
    });
    catalogue();
    // A tariff dropped twice on an item, with other quantities: two build-up lines of one
    // line number, which are left alone.
    elements({{3, "1", {{"A100", {{"opmerking", "Graven"}, {"eenheid_c", "m3"}}}}}});
    for (double quantity : {1.0, 2.0}) {
        tarnok::calc::tariff_insertion d = tariff_drop("A100", "711010", quantity);
        d.calcset = 3;
        d.level = "1";
        drop(d);
    }
    ASSERT_TRUE(repair("catdubbellogfile"));
    EXPECT_EQ(rows({"bestekdeel", "indicatief", "regelnr", "hoeveelhd", "opmaakcode", "tekstrtf"}),
              (std::vector<std::string>{
                  "05||1.00|0.00||regel 05",
                  "10|01000000|0.00|0.00||regel 1001000000",
                  "10|01000000|1.00|0.00||regel 1001000000",
                  "10|01000000|2.00|0.00||anders",
                  "10|02000000|0.00|3.00||regel 1002000000",
                  "10|02000000|1.00|0.00||regel 1002000000",
                  "23|711010CC|1.00|1.00||Graven",
                  "23|711010CC|1.00|2.00||Graven",
                  "30|01010000|0.00|0.00|L|regel 3001010000",
                  "30|01010000|0.00|0.00||regel 3001010000",
                  "30|01010000|1.00|0.00||regel 3001010000",
                  "80||0.00|0.00||",
                  "80||1.00|0.00||Tarieven in dit bestek",
                  "80|A100|1.00|0.00||Graven",
              }));
    EXPECT_EQ(report_lines(),
              (std::vector<std::string>{"Dubbele regelnummers:",
                                        "30 01010000  1 regel was dubbel en is verwijderd"}));
}

TEST_F(repair_test, missing_tail_items_come_from_the_template_outside_a_notice)
{
    // A data folder template cut down to one tail item, and documents that lost it. Laid
    // by hand: the maker's templates carry tail items, the sample's stand-ins none.
    const auto f = tarnok::document::document_fields();
    fill_table(data_ / "dbstk.dbf", f,
               {row_values(f, r23("91101000", 0, "911010", {{"tekstrtf", "Staart"}})),
                row_values(f, r23("91101000", 1, "911010")),
                row_values(f, row("30", "01010000", 0))});
    for (bool notice : {false, true}) {
        session_.close(host_.alias);
        const std::string head = notice ? "711010000" : "71101000";
        document({r23(head, 0, "711010"), r23(head, 1, "711010"),
                  r23(notice ? "911010000" : "91101000", 1, "911010", {{"tekstrtf", "eigen"}})},
                 notice);
        ASSERT_TRUE(repair("staart"));
        const std::vector<std::string> expected =
            notice ? std::vector<std::string>{"711010000|0.00|tekst 711010000 0",
                                              "711010000|1.00|tekst 711010000 1",
                                              "911010000|1.00|eigen"}
                   : std::vector<std::string>{"71101000|0.00|tekst 71101000 0",
                                              "71101000|1.00|tekst 71101000 1",
                                              "91101000|0.00|Staart", "91101000|1.00|eigen"};
        EXPECT_EQ(rows({"indicatief", "regelnr", "tekstrtf"}), expected) << notice;
    }
}

TEST_F(repair_test, follow_items_point_their_formulas_at_the_zero_item)
{
    // Follow items whose formulas name identifiers older versions gave.
    document({
        r23("71101000", 0, "711010"),
        r23("71101000", 1, "711010"),
        r23("71101100", 0, "711010", {{"formule", "{oud1}*2+{oud2"}}),
        r23("71101100", 1, "711010"),
        r23("71102000", 0, "711020", {{"hiddenid", "VAST0000000000000000000000000001"}}),
        r23("71102000", 1, "711020"),
        r23("71102100", 0, "711020", {{"formule", "{VAST0000000000000000000000000001}"}}),
        r23("71102100", 1, "711020"),
        // No zero item 711030: the formula stays and the report says so.
        r23("71103100", 0, "711030", {{"formule", "{x}+1"}}),
        r23("71103100", 1, "711030"),
        // A formula without a reference: the zero item gets no identifier.
        r23("71104000", 0, "711040"),
        r23("71104000", 1, "711040"),
        r23("71104100", 0, "711040", {{"formule", "3*2"}}),
        r23("71104100", 1, "711040"),
    });
    ASSERT_TRUE(repair("formules"));
    const auto ids = rows({"indicatief", "regelnr", "hiddenid", "formule"});
    const std::string id = text::substr(ids[0], text::at("|", ids[0], 2) + 1, 32);
    ASSERT_EQ(text::len(id), 32u) << ids[0];
    EXPECT_EQ(ids[2], "71101100|0.00||{" + id + "}*2+{oud2") << "an open brace ends the scan";
    EXPECT_EQ(ids[6], "71102100|0.00||{VAST0000000000000000000000000001}");
    EXPECT_EQ(ids[8], "71103100|0.00||{x}+1");
    EXPECT_EQ(ids[10], "71104000|0.00||");
    EXPECT_EQ(ids[12], "71104100|0.00||3*2");
    EXPECT_EQ(report_lines(),
              (std::vector<std::string>{"Formules in volgposten verwijzen naar de nulpost:",
                                        "Formule in 711011 aangepast.",
                                        "Formule in 711031 niet aangepast: nulpost ontbreekt."}));
    EXPECT_EQ(calls(), (std::vector<std::string>{"berekenformule2 " + id + " true"}));
}

TEST_F(repair_test, the_tender_form_is_rebuilt_with_the_fill_ins)
{
    // A data folder template cut down to the tender form's fill-ins, fields left open as
    // the sample's form has none, and an older form: laid by hand.
    const auto f = tarnok::document::document_fields();
    fill_table(
        data_ / "dbstk2010.dbf", f,
        {row_values(f, row("39", "00000001", 1,
                           {{"code_hvh", "b"}, {"tekstrtf", "Behoort bij bestek {.....}"}})),
         row_values(f, row("40", "00000001", 1, {{"code_hvh", "o"}, {"tekstrtf", "{"}})),
         row_values(f, row("40", "00000002", 1, {{"code_hvh", "t"}, {"tekstrtf", "{}"}})),
         row_values(f, row("40", "00000003", 1,
                           {{"code_hvh", "r"}, {"tekstrtf", "Volgens het reglement {ARW 2010"}})),
         row_values(f, row("40", "00000004", 1,
                           {{"code_hvh", "b"}, {"tekstrtf", "Namens ondertekening {.....}"}}))});
    document({
        row("03", "00000300", 0, {{"tekst", "UAR EG 1991"}}),
        row("39", "00000009", 1, {{"tekstrtf", "oud"}}),
        row("40", "00000001", 1, {{"maxvrij", "37"}, {"tekstrtf", "Behoort bij {B-17}"}}),
        row("40", "00000002", 1, {{"maxvrij", "500"}, {"tekstrtf", "{Aanleg weg}"}}),
        row("40", "00000003", 1, {{"maxvrij", "200"}, {"tekstrtf", "{Vrije tekst}"}}),
        row("40", "00000004", 1,
            {{"maxvrij", "37"}, {"tekstrtf", "na ondertekening dezes {J. Jansen}"}}),
    });
    cfg_.s_versie = 2005; // the repair's input, as the window hands it over
    ASSERT_TRUE(repair("inschrijvingsbiljet"));
    EXPECT_EQ(rows({"bestekdeel", "indicatief", "code_hvh", "tekstrtf"}),
              (std::vector<std::string>{
                  "03|00000300||regel 0300000300",
                  "39|00000001|b|Behoort bij bestek { B-17}",
                  "40|00000001|o|{Aanleg weg",
                  "40|00000002|t|{Vrije tekst}",
                  "40|00000003|r|Volgens het reglement {Uniform Aanbestedingsreglement EG 1991",
                  "40|00000004|b|Namens ondertekening {J. Jansen}",
              }));
}

TEST_F(repair_test, the_window_ends_on_its_row_or_the_one_after_it)
{
    struct start
    {
        const char* why;
        std::string key, expected;
    };
    for (const start& c : {start{"the row stays", "2371103000", "71103000"},
                           start{"the row is gone", "2371102010", "71103000"},
                           start{"the first item", "2371101000", "71101000"}}) {
        session_.close(host_.alias);
        xbase::table& d = written_items({{"711010", "711010"}, {"711030", "711020"}});
        // A line whose item has no head row: a damaged row the general check removes.
        append(r23("71102010", 1, "711020"));
        d.set_order("zp1");
        ASSERT_TRUE(tarnok::document::seek_row(d, c.key)) << c.why;
        ASSERT_TRUE(repair("algemeen"));
        xbase::table& after = session_.get(host_.alias);
        EXPECT_EQ(text::alltrim(after.get("indicatief").as_string()), c.expected) << c.why;
        EXPECT_EQ(after.get("regelnr").as_number(), 0) << c.why;
    }
}

// The visible rows in the table's order and filter: part|indicatief|line.
std::vector<std::string> visible(xbase::table& t)
{
    std::vector<std::string> out;
    for (t.go_top(); !t.eof(); t.skip())
        out.push_back(text::alltrim(t.get("bestekdeel").as_string()) + "|" +
                      text::alltrim(t.get("indicatief").as_string()) + "|" +
                      std::to_string(int(t.get("regelnr").as_number())));
    return out;
}

TEST_F(repair_test, a_shared_document_keeps_its_view_filter_on_the_reopened_table)
{
    written_items({{"711010", "711010"}, {"711020", "711020"}});
    // The folded view of the window: items by their head rows.
    const std::string fold = "NOT bestekdeel==\"23\" OR regelnr==0";
    share_with_view_filter(fold);
    cfg_.view_filter = fold;
    ASSERT_TRUE(repair("algemeen"));
    xbase::table& t = session_.get(host_.alias);
    EXPECT_EQ(t.mode(), xbase::open_mode::exclusive);
    // Of the items' part only the head rows show; the other parts show whole.
    const std::vector<std::string> shown = visible(t);
    std::vector<std::string> items_part;
    std::copy_if(shown.begin(), shown.end(), std::back_inserter(items_part),
                 [](const std::string& row) { return row.starts_with("23|"); });
    EXPECT_EQ(items_part, (std::vector<std::string>{"23||0", "23|71101000|0", "23|71102000|0",
                                                    "23|9     00|0", "23|91    00|0"}));
    EXPECT_NE(std::find(shown.begin(), shown.end(), "05||1"), shown.end());
}

TEST_F(repair_test, the_bid_form_question_decides_and_quantities_lead_to_tender_prices)
{
    struct answer_case
    {
        const char* why;
        ui::button answer;
        std::string head;
    };
    // The catalogue's head text differs from the item's first line, whose fill-in field
    // loses its opening brace as the head's text.
    for (const answer_case& c :
         {answer_case{"yes", ui::button::yes, "Ontgraven volgens tekening  .....}."},
          answer_case{"no", ui::button::no, "Ontgraven van proefgrond"}}) {
        session_.close_all();
        calls_.clear();
        written_items({{"711010", "711010"}});
        elements({{3, "1", {{"A100", {{"opmerking", "Grondwerker"}, {"eenheid_c", "uur"}}}}}});
        xbase::table& t = session_.get(host_.alias);
        // Words of the first line selected and deleted in the text editor, which brings
        // the fill-in field within the head's 50 characters.
        ASSERT_TRUE(tarnok::document::seek_row(t, "2371101000"));
        t.skip();
        {
            rtf::rich_edit edit;
            tarnok::document::load_row_text(edit, t.get("tekstrtf").as_string(), "Arial", 10);
            const std::string words = " van grond in den droge,";
            const auto at = edit.text().find(words);
            ASSERT_NE(at, std::string::npos) << edit.text();
            edit.select(long(at), long(words.size()));
            edit.replace_selection("");
            tarnok::document::store_row_text(t, t.recno(), edit.rtf());
        }
        // The item's quantity typed on its text row.
        ASSERT_TRUE(tarnok::document::seek_row(t, "2371101000"));
        t.skip();
        engine().sethoeveelheid(t, 0, 6, {});
        // Two of the item's units an hour typed in the line's production column: its
        // quantity follows as 6 / 2 hours.
        ASSERT_NE(drop(3, "1", "A100", "711010"), 0);
        recording_engine& typing = engine();
        typing.setproductie("2");
        typing.sethvhtarief();
        ASSERT_TRUE(tarnok::document::seek_row(t, "23711010CC"));
        ASSERT_EQ(t.get("hoeveelhd").as_number(), 3);
        // The quantity it had before it followed the rate, as older versions left it.
        t.set("hoeveelhd", 1.5);
        cfg_.multi_layer = true;
        prompter_.questions.clear();
        prompter_.answer(c.answer);
        ASSERT_TRUE(repair("RomptekstGelijkAanEersteRegelBestekspostlogfiletariefhoeveelheden"));
        ASSERT_EQ(prompter_.questions.size(), 1u) << c.why;
        EXPECT_EQ(prompter_.questions[0].title, "Repareren");
        EXPECT_EQ(prompter_.questions[0].code, 68);
        xbase::table& after = session_.get(host_.alias);
        ASSERT_TRUE(tarnok::document::seek_row(after, "2371101000"));
        EXPECT_EQ(after.get("tekstrtf").as_string(), c.head) << c.why;
        ASSERT_TRUE(tarnok::document::seek_row(after, "23711010CC"));
        EXPECT_EQ(after.get("hoeveelhd").as_number(), 3) << c.why;
        EXPECT_EQ(calls(), (std::vector<std::string>{"inschrijfprijzenrefresh 000000 999999"}))
            << c.why;
    }
}

TEST_F(repair_test, the_general_check_mends_tariff_texts_underlining_and_spacing)
{
    // RTF spacing and underlining older versions wrote, and list rows without texts.
    document({
        row("05", "", 1, {{"tekstrtf", "{\\rtf1\\ansi\\sb240\\sa60 Kop\\par}"}}),
        r23("71101000", 0, "711010",
            {{"tekstrtf", "{\\rtf1\\ansi {\\ul Onderstreept} kop\\par}"}}),
        r23("71101000", 1, "711010"),
        r23("711010CC", 1, "B200", {{"tekstrtf", "Tekst uit de post"}}),
        row("80", "A100", 1, {{"tekstrtf", ""}, {"calcset", 3.0}, {"nivo", "1"}}),
        row("80", "B200", 1, {{"tekstrtf", ""}}),
        row("80", "C300", 1, {{"tekstrtf", ""}}), // found nowhere: stays empty
    });
    elements({{3, "1", {{"A100", {{"opmerking", "Uit stam"}}}}}});
    ASSERT_TRUE(repair("algemeen"));
    const auto texts = rows({"bestekdeel", "indicatief", "tekstrtf"});
    EXPECT_EQ(texts[0].find("\\sb240"), std::string::npos) << texts[0];
    EXPECT_EQ(texts[0].find("\\sa60"), std::string::npos) << texts[0];
    EXPECT_EQ(texts[1].find("\\ul "), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find("Onderstreept"), std::string::npos) << texts[1];
    EXPECT_TRUE(has_line(texts, "80|A100|Uit stam"));
    EXPECT_TRUE(has_line(texts, "80|B200|Tekst uit de post"));
    EXPECT_TRUE(has_line(texts, "80|C300|"));
    EXPECT_TRUE(has_line(report_lines(), "tarieftekst toegevoegd van:B200"));
    EXPECT_FALSE(has_line(report_lines(), "tarieftekst toegevoegd van:A100"));
}

TEST_F(repair_test, the_tariff_structure_takes_the_renumbered_elements_of_the_sets)
{
    // Build-up lines and a list row on Kramel numbers (the article number after a prefix of
    // five characters) of a set before it was split and its elements renumbered.
    document({
        r23("71101000", 0, "711010"),
        r23("711010CC", 1, "00003A10", {{"calcset", 3.0}, {"nivo", "1"}}),
        // Only in sets that are no part of the document's set: stays.
        r23("711010CC", 1, "00003D40", {{"calcset", 3.0}, {"nivo", "1"}}),
        row("80", "00003A10", 1, {{"calcset", 3.0}, {"nivo", "1"}}),
    });
    elements(
        {{5, "1", {{"00005A10", {}}}}, {6, "1", {{"00006D40", {}}}}, {0, "1", {{"00000D40", {}}}}},
        true);
    // Set 5 and a document made parts of set 3, as its "Subsets" page writes them; sets 6
    // and 0 are none of its parts (a document's path reads as set 0).
    {
        xbase::session s;
        ASSERT_TRUE(tarnok::schrijfsubsets(tarnok::open_subsets(s, data_), 3,
                                           {{"5", true}, {(work_ / "oud.bst").string(), false}})
                        .done);
    }
    cfg_.calcset = 3;
    ASSERT_TRUE(repair("kramel"));
    EXPECT_EQ(rows({"bestekdeel", "indicatief", "hoofdcode", "calcset"}),
              (std::vector<std::string>{"23|71101000|711010|0.00", "23|711010CC|00003D40|3.00",
                                        "23|711010CC|00005A10|5.00", "80|00005A10||5.00"}));
}

} // namespace
} // namespace document_test
