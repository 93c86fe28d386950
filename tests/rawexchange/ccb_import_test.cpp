// CCB estimates opened as the opening does it: the RAW part saved and read by the RAW XML
// reader, then the tariffs and the links of the estimate read into calculation lines.

#include "rsx_fixture.h"

#include "rawexchange/ccb_import.h"

#include "calc/calc.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "masterdata/data.h"
#include "platform/text/number.h"

namespace {

using namespace rawexchange_test;

// The calculation engine, noting what the import asks of it before it does it.
class tariff_calc : public tarnok::calc
{
public:
    using tarnok::calc::calc;
    // Each override notes its arguments first and then calls the real engine, so the working copy
    // is changed as usual and the order of the calls can still be checked.
    void bewaartariefinbestek(const std::string& code, const std::string& description,
                              const std::string& unit, double price) override
    {
        // The price is written 8 wide with 2 decimals, so 12.5 is noted as "   12.50" with three
        // leading blanks; the expected strings need those blanks.
        events.push_back("tarief " + code + "|" + description + "|" + unit + "|" +
                         text::str(price, 8, 2));
        tarnok::calc::bewaartariefinbestek(code, description, unit, price);
    }
    void inschrijfprijzenrefresh(const std::string& first, const std::string& last, bool no_undo,
                                 const std::string& typed, bool no_paint) override
    {
        // Only the range and the undo flag are noted. The typed text and the paint flag are passed
        // on but do not show in the events.
        events.push_back("prijzen " + first + "-" + last + (no_undo ? " zonder undo" : ""));
        tarnok::calc::inschrijfprijzenrefresh(first, last, no_undo, typed, no_paint);
    }
    void recalcall() override
    {
        events.push_back("recalcall");
        tarnok::calc::recalcall();
    }

    // Filled in the order of the calls. A new engine starts with an empty list, so the events
    // belong to one import.
    std::vector<std::string> events;
};

// An item of the RAW part. The main code is the same for all items made here, so they differ only
// in number, unit and quantity, with a head text that follows the number.
std::string item(const std::string& number, const std::string& unit, const std::string& qty)
{
    return "<dl22.bpost.6cijfer.0><dl22.bpost.nr6.0>" + number +
           "</dl22.bpost.nr6.0><dl22.hoofdcode><werkcategorie.nr>22</werkcategorie.nr>"
           "<subwerkcategorie.nr>01</subwerkcategorie.nr><hoofdcode.volgnr>01"
           "</hoofdcode.volgnr></dl22.hoofdcode><romptekst>Post " +
           number + "</romptekst><dl22.eenheid.res.verpl>" + unit +
           "</dl22.eenheid.res.verpl><dl22.hoev.res.verpl kenmerk=\"V\">" + qty +
           "</dl22.hoev.res.verpl></dl22.bpost.6cijfer.0>";
}

// Three items: 100010 and 100030 with quantity 10 in m3, and 100020 in EUR. There is no item
// 100040, so a link to that number has nothing to attach to. The version goes into the contract
// information, where a test can give one that the reader refuses.
std::string raw_part(const std::string& version = "1.71")
{
    return "<raw.bestek>" + contract_info("raw.contractinfo", version) +
           "<dl2.compleet><dl22.compleet><dl22.vsub.compleet><dl22.resultaatsverpl>" +
           item("100010", "m3", "10") + item("100020", "EUR", "1") + item("100030", "m3", "10") +
           "</dl22.resultaatsverpl></dl22.vsub.compleet></dl22.compleet></dl2.compleet>"
           "</raw.bestek>";
}

// The price is taken as text, so that a test can write it with a decimal comma or with a point.
// The unit is "uur" for each tariff.
std::string tariff(const std::string& code, const std::string& text, const std::string& price)
{
    return "<Tarief Tariefcode=\"" + code + "\"><TariefOmschrijving>" + text +
           "</TariefOmschrijving><TariefEenheid>uur</TariefEenheid><Tariefprijs>" + price +
           "</Tariefprijs></Tarief>";
}

// Ties a tariff to an item. With type "vast" the quantity is aantal times inzet: "2,5" and "2"
// give 5, "3" and "1,5" give 4.5. With type "norm" aantal is the norm that the item's quantity is
// divided by: 10 over "0,5" gives 20.
std::string link(const std::string& item, const std::string& code, const std::string& type,
                 const std::string& aantal, const std::string& inzet)
{
    return "<Post nummer=\"" + item + "\"><Tariefcode>" + code + "</Tariefcode><Type>" + type +
           "</Type><Aantal>" + aantal + "</Aantal><Inzet>" + inzet + "</Inzet></Post>";
}

// A calculation line as the working copy holds it. The key is the item number followed by "CC",
// the code is the tariff's, and the norm is kept as text because it can be "L" or empty as well as
// a number.
struct calc_line
{
    std::string key, code, norm, text;
    // The deployment is read from aant_norm and is expected to equal the inzet of the link.
    double line, quantity, price, deployment;
    bool operator==(const calc_line&) const = default;
};

void PrintTo(const calc_line& l, std::ostream* os)
{
    *os << l.key << "|" << l.code << "|" << l.norm << "|" << l.text << "|" << l.line << "|"
        << l.quantity << "|" << l.price << "|" << l.deployment;
}

class ccb_import : public rsx_test
{
protected:
    // The opening's steps: the RAW part saved, the working copy made from the template of
    // its root, the RAW XML reader, then the estimate.
    bool open(const std::string& ccb_xml, bool* read = nullptr)
    {
        const fs::path ccb = path("begroting.ccb");
        write_bytes(ccb, ccb_xml);
        fs::create_directories(root_ / "temp");
        // The part owns the file it saved and lives until this method returns, which the reader
        // below relies on. Afterwards the path kept for the checks points at a file that is gone.
        auto part = tarnok::raw::ccb_raw_part::save(ccb, root_ / "temp");
        if (!part) return false;
        saved_ = part->file();
        EXPECT_EQ(saved_.filename(), "begroting.ccb");
        // The template follows from the root element of the saved part, so the part has to be
        // saved before the working copy can be made.
        working_copy(tarnok::raw::ccb_template(part->root()), "werk");
        window_ = std::make_unique<xml_window>(session_, "werk", data_);
        // The flag carries the outcome through both steps: the reader's result replaces it, and
        // the import of the estimate gets it by reference and may clear it.
        bool llsucces = true;
        const auto r = tarnok::raw::imp_rsx(context(), *window_,
                                            {.file = part->file(),
                                             .working = root_ / "werk",
                                             .program_folder = program_,
                                             .general_bestek = general_bestek()});
        llsucces = r.llsucces;
        if (read) *read = r.result;
        tariff_calc& calc = engine();
        // Expected to be true even when the RAW part was refused. That refusal shows only in the
        // flag, which is what this method returns.
        const bool estimate = tarnok::raw::imp_ccb(context(), *window_, calc, ccb, llsucces);
        EXPECT_TRUE(estimate);
        return llsucces;
    }

    // Walks the working copy in the order of tag zp1 and keeps the rows with "CC" in their key.
    // That order, not the order of the links in the file, decides how the expected lines are
    // listed.
    std::vector<calc_line> calculation_lines()
    {
        std::vector<calc_line> out;
        xbase::table& t = session_.select("werk");
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            if (key.find("CC") == std::string::npos) continue;
            out.push_back({key, text::rtrim(t.get("hoofdcode").as_string()),
                           text::rtrim(t.get("prod_norm").as_string()),
                           t.get("tekstrtf").as_string(), t.get("regelnr").as_number(),
                           t.get("hoeveelhd").as_number(), t.get("prijs").as_number(),
                           t.get("aant_norm").as_number()});
        }
        return out;
    }

    // The window's engine on the working copy, over the data folder.
    tariff_calc& engine()
    {
        // The old engine was built on the locals and the lookup that are replaced below, so it
        // goes first.
        calc_.reset();
        host_.alias = "werk";
        locals_ = std::make_unique<tarnok::locals>(session_, host_, tarnok::document_settings{});
        lookup_ = std::make_unique<tarnok::data>(session_, data_);
        calc_ = std::make_unique<tariff_calc>(session_, "werk", *locals_, *lookup_, settings_);
        return *calc_;
    }
    // Takes the objects down in the reverse order of their making, the engine before what it was
    // built on, and all of them before the base fixture ends.
    void TearDown() override
    {
        calc_.reset();
        lookup_.reset();
        locals_.reset();
        rsx_test::TearDown();
    }

    fs::path saved_;
    tarnok::fixed_document_host host_;
    std::unique_ptr<tarnok::locals> locals_;
    std::unique_ptr<tarnok::data> lookup_;
    tarnok::calc_settings settings_;
    std::unique_ptr<tariff_calc> calc_;
};

// Six links give five lines, since the one to 100040 finds no item. The links are out of item
// order on purpose of the check: the lines must come back sorted by item and then by tariff code,
// so ONBEKEND stands before T1.
TEST_F(ccb_import, LinksBecomeCalculationLinesOfTheirItems)
{
    const std::string begroting =
        "<Begroting><Tarieven>" + tariff("T1", "Graafmachine", "12,50") +
        tariff("TARIEF0001", "Vrachtwagen", "80.00") + "</Tarieven><RelatieElementen>" +
        link("100010", "T1", "vast", "2,5", "2") +
        link("100020", "TARIEF0001", "norm", "100", "1") +
        link("100010", "TARIEF0001", "norm", "0,5", "1") + link("100030", "T1", "norm", "0", "1") +
        link("100040", "T1", "vast", "1", "1") + link("100030", "ONBEKEND", "vast", "3", "1,5") +
        "</RelatieElementen></Begroting>";
    ASSERT_TRUE(open("<CalcMatic>" + raw_part() + begroting + "</CalcMatic>"));

    const std::vector<calc_line> want = {
        // fixed: quantity Aantal × Inzet, a decimal comma read as a point
        {"100010CC", "T1", "L", "Graafmachine", 1, 5, 12.5, 2},
        // item quantity 10 over the norm 0.5; two lines of one item, ordered by tariff
        {"100010CC", "TARIEF0001", "0.5", "Vrachtwagen", 1, 20, 80, 1},
        // an item in EUR: the amount itself, no norm; a 10-character code found under
        // its first 8 characters with the rest as work package
        {"100020CC", "TARIEF0001", "", "Vrachtwagen", 1, 100, 80, 1},
        // a tariff the list lacks: no text, price 0
        {"100030CC", "ONBEKEND", "L", "", 1, 4.5, 0, 1.5},
        // a norm of 0: no division, quantity 0
        {"100030CC", "T1", "0", "Graafmachine", 1, 0, 12.5, 1},
    };
    EXPECT_EQ(calculation_lines(), want);
    // The tariffs are stored first, in the order of the list, then the prices are refreshed over
    // the full range of numbers, and the recalculation comes last. ONBEKEND is linked but not in
    // the list, so no tariff is stored for it.
    EXPECT_EQ(calc_->events,
              (std::vector<std::string>{"tarief T1|Graafmachine|uur|   12.50",
                                        "tarief TARIEF0001|Vrachtwagen|uur|   80.00",
                                        "prijzen 000000-999999 zonder undo", "recalcall"}));
    // Both the saved part and the folder made for it are removed once the opening is done.
    EXPECT_FALSE(fs::exists(saved_));
    EXPECT_FALSE(fs::exists(saved_.parent_path()));
}

// A file with a RAW part but no estimate still opens; the refresh of the prices and the
// recalculation run without any tariff before them.
TEST_F(ccb_import, WithoutEstimateOnlyTheRecalculation)
{
    ASSERT_TRUE(open("<CalcMatic>" + raw_part() + "</CalcMatic>"));
    EXPECT_TRUE(calculation_lines().empty());
    EXPECT_EQ(calc_->events,
              (std::vector<std::string>{"prijzen 000000-999999 zonder undo", "recalcall"}));
}

// For these files saving the RAW part gives nothing, so no root names a template and the working
// copy is made here from a fixed one. The import must then return false, clear the flag and ask
// nothing of the engine.
TEST_F(ccb_import, FilesThatAreNoEstimate)
{
    struct refused
    {
        std::string why, xml;
    };
    for (const auto& c :
         std::vector<refused>{{"not well-formed", "<CalcMatic><raw.bestek>"},
                              {"a document element without child", "<CalcMatic/>"},
                              {"a DOCTYPE", "<!DOCTYPE x []><CalcMatic><a/></CalcMatic>"}}) {
        SCOPED_TRACE(c.why);
        const fs::path ccb = path("fout.ccb");
        write_bytes(ccb, c.xml);
        EXPECT_FALSE(tarnok::raw::ccb_raw_part::save(ccb, root_));
        working_copy("dbstk2010", "werk");
        xml_window window(session_, "werk", data_);
        tariff_calc& calc = engine();
        // Starts as true, so that a false afterwards can only come from the import.
        bool llsucces = true;
        EXPECT_FALSE(tarnok::raw::imp_ccb(context(), window, calc, ccb, llsucces));
        EXPECT_FALSE(llsucces);
        EXPECT_TRUE(calc.events.empty());
        // The next round makes a working copy under the same alias, so the tables of this one are
        // closed first.
        session_.close_all();
    }
}

// The RAW part refused: its message names the CCB file, the links find no items and the
// opening is abandoned on the cleared flag.
TEST_F(ccb_import, RefusedRawPartAbandonsTheOpening)
{
    prompter_.answer(ui::button::ok);
    // Starts as true so that the false checked below has to come from the reader.
    bool read = true;
    EXPECT_FALSE(open("<CalcMatic>" + raw_part("../x") + "<Begroting><RelatieElementen>" +
                          link("100010", "T1", "vast", "1", "1") +
                          "</RelatieElementen></Begroting></CalcMatic>",
                      &read));
    EXPECT_FALSE(read);
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].title, "Inlezen CCB-bestand");
    EXPECT_TRUE(calculation_lines().empty());
}

// The root name has to match as a whole: "raw.nvi" and "raw.nvi.mop" give the notice template, but
// "raw.nvi.ro", which begins the same way, gets dbstk2010. A comparison of the first characters
// alone would fail here.
TEST(ccb_template, ChosenByTheRootOfTheRawPart)
{
    struct root_case
    {
        std::string why, root, stem;
    };
    for (const auto& c : std::vector<root_case>{
             {"a bid form", "raw.inschrijvingsstaat", "dinschr2010"},
             {"a notice", "raw.nvi", "dnota"},
             {"an open notice", "raw.nvi.mop", "dnota"},
             {"a framework notice is none of the two", "raw.nvi.ro", "dbstk2010"},
             {"a framework bid form neither", "raw.inschrijvingsstaat.raamovereenkomst",
              "dbstk2010"},
             {"a bestek", "raw.bestek", "dbstk2010"},
             {"an agreement", "raw.overeenkomst", "dbstk2010"}}) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(tarnok::raw::ccb_template(c.root), c.stem);
    }
}

} // namespace
