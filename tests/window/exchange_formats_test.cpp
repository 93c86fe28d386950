// RAW XML and CCB files opened as the start of a document window opens them: through the
// opening by extension into the readers the exchange entered, with our schemas in the
// program folder.

#include "window_fixture.h"

#include "platform/text/strings.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace window_test;

// The element name is a parameter because the roots in these tests carry their contract data under
// different names: raw.contractinfo in a bestek, raw.contractinfo.orig in a bid form or notice.
// Year and version are what the template choice is tested on.
std::string contract_info(const std::string& element, const std::string& year = "2010-12",
                          const std::string& version = "1.71")
{
    return "<" + element + " tabposities=\"\"><versie.jaarversie>" + year +
           "</versie.jaarversie><raw.xml.versie>" + version +
           "</raw.xml.versie><raw.bestek.nr>B-1</"
           "raw.bestek.nr><raw.bestek.omschrijving>Kade</raw.bestek.omschrijving></" +
           element + ">";
}

// Puts the contract data first, then the heading, then the body. The body may be empty, which is
// enough for tests that look only at the template or the settings.
std::string raw_root(const std::string& root, const std::string& info, const std::string& body)
{
    return "<" + root + ">" + info + "<dlx.koptekst>Kop</dlx.koptekst>" + body + "</" + root + ">";
}

// The number goes in as it stands, so a test can pass one of a wrong length. ">10<" and
// "<romptekst>" each occur once in the result for item 100010; the refusal test replaces them to
// spoil exactly one place, so keep them unique.
std::string item(const std::string& number)
{
    return "<dl2.compleet><dl22.compleet><dl22.vsub.compleet><dl22.resultaatsverpl>"
           "<dl22.bpost.6cijfer.0><dl22.bpost.nr6.0>" +
           number +
           "</dl22.bpost.nr6.0><dl22.hoofdcode><werkcategorie.nr>22</werkcategorie.nr>"
           "<subwerkcategorie.nr>01</subwerkcategorie.nr><hoofdcode.volgnr>01"
           "</hoofdcode.volgnr></dl22.hoofdcode><romptekst>Ontgraven</romptekst>"
           "<dl22.eenheid.res.verpl>m3</dl22.eenheid.res.verpl><dl22.hoev.res.verpl "
           "kenmerk=\"V\">10</dl22.hoev.res.verpl></dl22.bpost.6cijfer.0>"
           "</dl22.resultaatsverpl></dl22.vsub.compleet></dl22.compleet></dl2.compleet>";
}

// One tariff and one link to item 100010. The amounts use a decimal comma: 2,5 times 2 makes a
// line quantity of 5, and 5 at 12,50 makes the total of 62.50 that the first CCB case expects.
// Without item 100010 in the RAW part there is no line and the total stays 0.
const std::string estimate =
    "<Begroting><Tarieven><Tarief Tariefcode=\"T1\"><TariefOmschrijving>Graafmachine"
    "</TariefOmschrijving><TariefEenheid>uur</TariefEenheid><Tariefprijs>12,50</Tariefprijs>"
    "</Tarief></Tarieven><RelatieElementen><Post nummer=\"100010\"><Tariefcode>T1</Tariefcode>"
    "<Type>vast</Type><Aantal>2,5</Aantal><Inzet>2</Inzet></Post></RelatieElementen>"
    "</Begroting>";

class exchange_formats_test : public window_fixture
{
protected:
    // The schemas are copied after the base set-up, into the root folder of this test, so that the
    // readers find them there.
    void SetUp() override
    {
        window_fixture::SetUp();
        fs::copy(RSX_SOURCE_DIR, root_ / "RSX", fs::copy_options::recursive);
    }

    // Binary mode keeps the line ends exactly as given. The stream is a temporary, so the file is
    // flushed and closed at the end of that statement, before the program opens it. An existing
    // file of the same name is overwritten, which the loops over cases rely on.
    fs::path write(const std::string& name, const std::string& content)
    {
        const fs::path p = docs_ / name;
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }

    // The sample's general bestek file placed in `folder`, its type record marked by hand
    // as a publisher's file of its own would have it (the sample's has the templates' mark).
    void general_bestek_file_in(const fs::path& folder)
    {
        const fs::path abb = folder / "abb-2010-12.bst";
        // Table, memo and index files belong together and are copied as a set; the table could not
        // be opened properly without its companions.
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("abb-2010-12") + ext),
                          fs::path(abb).replace_extension(ext),
                          fs::copy_options::overwrite_existing);
        // A session of its own, separate from the program's, opens the copy exclusively to change
        // it.
        xbase::session s;
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        xbase::table& t = s.open(abb, "abb", ex);
        // Puts a mark in the type record that the templates do not have. A test that later finds
        // "ABB101" in a document thereby knows that the record came from this file.
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("bestekdeel").as_string() == "00" &&
                text::rtrim(t.get("indicatief").as_string()) == "10")
                t.set("hoofdcode", xbase::value(std::string("ABB101")));
    }

    // What `get` takes of the rows of the active window's table with `part` and a key
    // beginning with `key`.
    template <class Get> auto rows(const std::string& part, const std::string& key, Get get)
    {
        // The element type follows from what `get` returns: strings with text_of, doubles with a
        // lambda that reads a number.
        std::vector<decltype(get(std::declval<xbase::table&>()))> out;
        xbase::table& t = app_->session().select(active()->name());
        // Walks by record number, so the result is in table order. The key is a prefix test, so
        // "T1" would also take a key "T10". The walk moves the record pointer of the program's own
        // table.
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted() && text::rtrim(t.get("bestekdeel").as_string()) == part &&
                t.get("indicatief").as_string().rfind(key, 0) == 0)
                out.push_back(get(t));
        }
        return out;
    }
    // The returned lambda keeps the bare pointer, so `field` must outlive it; the string literals
    // passed here do.
    static auto text_of(const char* field)
    {
        return [field](xbase::table& t) { return text::rtrim(t.get(field).as_string()); };
    }
};

// The working copy is made from the template that fits the RAW part's root, read by the
// RAW XML reader; the estimate's tariffs go into the document's tariff list and its links
// become calculation lines of their items, priced by them.
TEST_F(exchange_formats_test, a_ccb_opens_on_the_template_of_its_raw_part)
{
    struct ccb_case
    {
        const char* why;
        std::string raw;
        std::string template_kind; // the beginning of record "0130"
        std::vector<double> lines;
        double total = 0;
        // The notice reader brings the tender parts, which the opening of a notice drops
        // and says so.
        bool dropped_parts_said = false;
    };
    // All three cases carry the same estimate and differ in the RAW part. Only the first holds
    // item 100010, so only there can the link become a line; the tariff is expected in all of
    // them.
    const ccb_case cases[] = {
        {"a bestek, its link a line of the item",
         raw_root("raw.bestek", contract_info("raw.contractinfo"), item("100010")),
         "dbstk2010",
         {5.0},
         62.50},
        {"a bid form",
         raw_root("raw.inschrijvingsstaat", contract_info("raw.contractinfo.orig"), ""),
         "dinschr",
         {},
         0},
        {"a notice",
         raw_root("raw.nvi", contract_info("raw.contractinfo.orig"), "<dl2.compleet.nvi/>"),
         "dnota",
         {},
         0,
         true},
    };
    for (const ccb_case& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path ccb =
            write("begroting.ccb", "<CalcMatic>" + c.raw + estimate + "</CalcMatic>");
        // The answer is set before the opening, because the question comes up while doform is
        // still running.
        if (c.dropped_parts_said) prompts_.answer(ui::button::ok);
        app_->doform("bestek1", {ccb.string()});
        // An assertion that ends the test is needed here, since the checks below dereference the
        // active window.
        ASSERT_NE(active(), nullptr);
        if (c.dropped_parts_said) {
            ASSERT_EQ(prompts_.questions.size(), 1u);
            EXPECT_NE(prompts_.questions[0].text.find("\r\n39 01   1: "), std::string::npos);
        } else {
            // The text after << is evaluated only when the check fails, that is when there is a
            // question, so front() is not called on an empty list.
            EXPECT_TRUE(prompts_.questions.empty()) << prompts_.questions.front().text;
        }
        EXPECT_EQ(active()->originalfilename(), "NIEUW: begroting");
        EXPECT_FALSE(active()->ischanged());
        // Part "01" and key "30" together form record "0130". Exactly one row must match before
        // its text is read.
        const auto kind = rows("01", "30", text_of("tekst"));
        ASSERT_EQ(kind.size(), 1u);
        EXPECT_EQ(kind[0].rfind(c.template_kind, 0), 0u) << kind[0];
        // The item number followed by "CC" selects the calculation lines of the item, leaving out
        // its other rows.
        EXPECT_EQ(
            rows("23", "100010CC", [](xbase::table& t) { return t.get("hoeveelhd").as_number(); }),
            c.lines);
        EXPECT_EQ(rows("80", "T1", text_of("eenheid")), std::vector<std::string>{"uur"});
        EXPECT_EQ(rows("80", "T1", [](xbase::table& t) { return t.get("prijs").as_number(); }),
                  std::vector<double>{12.50});
        EXPECT_DOUBLE_EQ(active()->window_locals().s_totaal, c.total);
        // Closing the window and clearing the questions gives the next case a fresh start: its
        // active window and its count of questions are then its own.
        EXPECT_TRUE(active()->close());
        prompts_.questions.clear();
    }
}

// A RAW XML file opens on the template of its root and its format version, whatever its
// extension: the template's kind record shows which.
TEST_F(exchange_formats_test, a_raw_xml_file_opens_on_the_template_of_its_root_and_version)
{
    struct xml_case
    {
        const char* why;
        std::string file, root, info, year, version;
        std::string template_kind; // the beginning of record "0130"
    };
    // The first two cases differ in year and format version and land on different templates. The
    // bid form has year 2010-12 and extension .rsx like the first case, so there the root makes
    // the difference. The .dsx and .zsx cases show that other extensions lead to the same 2015
    // template.
    const xml_case cases[] = {
        {"a bestek of 2010", "bestek.rsx", "raw.bestek", "raw.contractinfo", "2010-12", "1.5",
         "dbstk2010"},
        {"a bestek of 2015", "bestek.rsx", "raw.bestek", "raw.contractinfo", "2015-01", "1.71",
         "dbstk2015"},
        {"a bestek of format 1.6", "bestek.dsx", "raw.bestek", "raw.contractinfo", "2015-01",
         "1.6", "dbstk2015"},
        {"a bid form saved as RSX", "biljet.rsx", "raw.inschrijvingsstaat",
         "raw.contractinfo.orig", "2010-12", "1.5", "dinschr"},
        {"a bestek saved as ZSX", "bestek.zsx", "raw.bestek", "raw.contractinfo", "2015-01",
         "1.71", "dbstk2015"},
    };
    for (const xml_case& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path file =
            write(c.file, raw_root(c.root, contract_info(c.info, c.year, c.version), ""));
        app_->doform("bestek1", {file.string()});
        ASSERT_NE(active(), nullptr);
        EXPECT_TRUE(prompts_.questions.empty()) << prompts_.questions.front().text;
        const auto kind = rows("01", "30", text_of("tekst"));
        ASSERT_EQ(kind.size(), 1u);
        EXPECT_EQ(kind[0].rfind(c.template_kind, 0), 0u) << kind[0];
        EXPECT_TRUE(active()->close());
        prompts_.questions.clear();
    }
}

// Each refusal must give one message with the right title, open no window and leave no working
// copy behind.
TEST_F(exchange_formats_test, a_ccb_that_cannot_be_read_opens_nothing)
{
    struct refused
    {
        const char* why;
        std::string xml, message, title;
    };
    const std::string not_correct =
        "Dit CCB-bestand is niet correct en kan niet worden ingelezen.";
    // Messages are compared by their beginning. The first two cases check the common sentence
    // only; the third also requires "Positie" after a blank line, so the schema's refusal has to
    // point to a place in the file.
    const refused cases[] = {
        {"not well-formed", "<CalcMatic><raw.bestek>", not_correct, "Inlezen CCB-bestand"},
        {"no RAW part", "<CalcMatic/>", not_correct, "Inlezen CCB-bestand"},
        {"a RAW part its schema refuses",
         "<CalcMatic>" + raw_root("raw.bestek", contract_info("raw.contractinfo"), "<onbekend/>") +
             estimate + "</CalcMatic>",
         not_correct + "\n\nPositie", "Inlezen CCB-bestand"},
    };
    for (const refused& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path ccb = write("fout.ccb", c.xml);
        prompts_.answer(ui::button::ok);
        app_->doform("bestek1", {ccb.string()});
        EXPECT_EQ(active(), nullptr);
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions[0].text.rfind(c.message, 0), 0u)
            << prompts_.questions[0].text;
        EXPECT_EQ(prompts_.questions[0].title, c.title);
        EXPECT_TRUE(temp_files().empty()) << temp_files().front();
        prompts_.questions.clear();
    }
}

// Record "0010" is made by the reader from the general bestek file, with the kind of the
// file read, which the window's settings then take.
TEST_F(exchange_formats_test, an_rsx_takes_its_type_record_from_the_general_bestek_file)
{
    const fs::path data = own_data_folder("stam");
    // Removes the general bestek file from the data folder, so that later only the copy placed by
    // the loop can be found. Removing a file that is not there is no error.
    for (const char* ext : {".bst", ".fpt", ".cdx"})
        fs::remove(fs::path(data / "abb-2010-12").replace_extension(ext));
    struct kind_case
    {
        const char* why;
        std::string file, xml;
        int s_versie;
        bool framework_bid;
    };
    // The two cases differ in both expected settings: the first gives its year as 2015-01, the
    // second takes the default 2010-12 and has a root for framework agreements.
    const kind_case cases[] = {
        {"a bestek of catalogue 2015", "werk.rsx",
         raw_root("raw.bestek", contract_info("raw.contractinfo", "2015-01"), ""), 2015, false},
        {"a framework bid form", "werk.zsx",
         raw_root("raw.inschrijvingsstaat.raamovereenkomst",
                  contract_info("raw.contractinfo.orig"), "<ins.stt.staart.ro/>"),
         2010, true},
    };
    // Each folder of the search path holds the file alone in turn.
    for (const fs::path& folder : {docs_, data}) {
        general_bestek_file_in(folder);
        for (const kind_case& c : cases) {
            // The parentheses matter: they make a std::string first, while c.why + " in " would
            // add two pointers and not compile.
            SCOPED_TRACE(c.why + (" in " + folder.filename().string()));
            app_->doform("bestek1", {write(c.file, c.xml).string()});
            ASSERT_NE(active(), nullptr);
            EXPECT_EQ(rows("00", "10", text_of("hoofdcode")), std::vector<std::string>{"ABB101"});
            EXPECT_EQ(active()->window_locals().s_versie, c.s_versie);
            EXPECT_EQ(active()->window_locals().s_inschr_raamovereenkomst, c.framework_bid);
            EXPECT_TRUE(active()->close());
        }
        // Clears this folder before the next one gets its copy; otherwise the second round could
        // pass on the file left by the first.
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            fs::remove(fs::path(folder / "abb-2010-12").replace_extension(ext));
    }
}

} // namespace

namespace {

// A file refused for what only the reader or the schema sees opens no window and leaves no
// working copy in the temp folder; the message is the reader's, in Dutch.
TEST_F(exchange_formats_test, oversized_values_invented_elements_and_cut_records_open_nothing)
{
    // Ends just before the position itself, so the tests require that a position is announced
    // without fixing its value.
    const std::string rsx = "Dit RSX-bestand is niet correct en kan niet worden ingelezen.\n\n"
                            "Positie ";
    const std::string header =
        "0010010313002005070N0BBESTEK-12" + std::string(30, ' ') + "20050720261227" + "0012EUR";
    const struct
    {
        const char* why;
        std::string file, content, message;
    } cases[] = {
        {"a quantity of 20 digits", "groot.rsx",
         raw_root("raw.bestek", contract_info("raw.contractinfo"),
                  text::strtran(item("100010"), ">10<", ">12345678901234567890<")),
         rsx},
        {"an invented element", "verzonnen.rsx",
         raw_root("raw.bestek", contract_info("raw.contractinfo"),
                  text::strtran(item("100010"), "<romptekst>", "<verzonnen/><romptekst>")),
         rsx},
        {"an item number of 12 digits", "lang.rsx",
         raw_root("raw.bestek", contract_info("raw.contractinfo"), item("123456789012")), rsx},
        {"a record cut in half", "half.rsu",
         header + "\r\n2322001000000Ontgraven\r\n500000000000B\r\n",
         "Dit RSU-bestand is niet correct en kan niet worden ingelezen.\nRegel 2"},
    };
    // Questions are cleared at the start of a round, so the count of one below belongs to this
    // case alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        prompts_.questions.clear();
        prompts_.answer(ui::button::ok);
        app_->doform("bestek1", {write(c.file, c.content).string()});
        EXPECT_EQ(active(), nullptr);
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions[0].text.rfind(c.message, 0), 0u)
            << prompts_.questions[0].text;
        // Checked as well as the missing window, because a refusal could come after a working copy
        // was already made.
        EXPECT_TRUE(temp_files().empty()) << temp_files().front();
    }
}

} // namespace
