// A document with every part its kind carries, written and read back into a fresh
// template copy, gives the same rows on what the records carry.

#include "fixture.h"

#include "rawexchange/document_rows.h"

#include "document/conversion.h"

#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace {

using namespace rawexchange_test;
using tarnok::raw::doc_row;
using tarnok::raw::rsu_write_args;
using tarnok::raw::rsu_write_target;

std::string rich(std::string_view plain)
{
    return rtf::write(rtf::read_plain(plain));
}

// The plain text of a key's rows: line-form rows joined (a line feed goes on with a
// blank, a carriage return ends a paragraph), rich-text rows by their plain text.
std::string plain_of(const std::vector<doc_row>& rows)
{
    std::string out;
    for (const auto& r : rows) {
        if (r.opmaakcode == "L") continue; // layout rows carry no text
        std::string t = r.tekstrtf.empty() ? text::rtrim(r.tekst) : rtf::rtf2tekst(r.tekstrtf);
        t = text::strtran(t, "\r\n", "\r");
        for (char c : t)
            out += c == '\n' ? ' ' : c;
        if (!r.tekstrtf.empty() && (out.empty() || out.back() != '\r')) out += '\r';
    }
    out = text::rtrim(out);
    while (!out.empty() && out.back() == '\r')
        out.pop_back();
    return out;
}

struct kind_case
{
    const char* name;
    const char* templ;
    const char* extension;
    int zsu_answer; // 1 with amounts, 2 without
    bool clipboard;
    // Read into a copy of the older text layout and joined into memo texts afterwards, as
    // the opening road does.
    bool convert = false;
};

class roundtrip : public exchange_test, public ::testing::WithParamInterface<kind_case>
{
protected:
    bool nsu() const { return std::string(GetParam().templ) == "dnota"; }
    bool zsu() const { return std::string(GetParam().templ) == "dinschr"; }
    std::string key(std::string k) const
    {
        // A notice's keys are one wider: the seventh character "0" before the position.
        return nsu() ? k.substr(0, 6) + "0" + k.substr(6) : k;
    }
    std::string text_key(std::string k) const { return nsu() ? k + " " : k; }

    void build(xbase::table& t)
    {
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string part = t.get("bestekdeel").as_string();
            if (part == "39" || part == "40") t.remove();
        }
        const std::string long_text =
            "Deze alinea is langer dan een regel van het veld, zodat de schrijver haar bij "
            "een woordgrens moet breken.\r\nEen tweede alinea volgt.";
        add(t, {{"bestekdeel", "00"},
                {"indicatief", nsu() ? "208100000" : "20810000"},
                {"tekst", "Opdrachtgever"}});
        // Part 22 holds one line a row; the other text parts whole paragraphs.
        add_line(t, "22", text_key("01      "), 0, "");
        add_line(t, "22", text_key("01000100"), 1, "",
                 {{"tekstrtf", rich("Deel 22 in een regel.")}});
        for (const char* part : {"05", "10", "21", "32", "38"}) {
            add_line(t, part, text_key("01      "), 0, "");
            add_line(t, part, text_key("01000100"), 1, "",
                     {{"tekstrtf", rich(std::string("Deel ") + part + ". " + long_text)},
                      {"aard_regel", "0"},
                      {"jaarmaand", "200507"}});
        }
        // A heading, a catalogue item with a deficode line and a free item.
        add_item(t, key("22    00"), "GRONDWERK", "000000", "", 0, "",
                 {{"aard_regel", "9"}, {"defi_inh", "00"}},
                 {{"tekst", ""}, {"tekstrtf", rich("GRONDWERK")}});
        // A fixed catalogue row ends a paragraph on every line it gets.
        add_item(
            t, key("22001000"), "Ontgraven van proefgrond", "711010", "m3", 125.5, "V",
            {{"aard_regel", "0"}, {"defi_inh", "00"}, {"calcbedrag", 2510.0}},
            {{"tekst", ""}, {"tekstrtf", rich("Ontgraven van grond in den droge, tekening 12")}});
        add_line(t, "23", key("22001010"), 1, "",
                 {{"tekstrtf", rich("grondsoort: klei")},
                  {"hoofdcode", "711010"},
                  {"defi_inh", "01"},
                  {"aard_regel", "0"}});
        add_item(t, key("22002000"), "Eigen post", "000000", "st", 3, "N",
                 {{"aard_regel", "9"}, {"defi_inh", "00"}, {"calcbedrag", 45.0}},
                 {{"tekst", ""},
                  {"tekstrtf", rich("{Eigen post met een langere omschrijving die over meer dan "
                                    "vijftig tekens loopt")}});
        add_line(t, "30", text_key("01020300"), 0, "", {{"opmaakcode", "L"}});
        add_line(t, "30", text_key("01020300"), 0, "VERREKENING\r", {{"aard_regel", "1"}});
        add_line(t, "30", text_key("01020301"), 0, "", {{"opmaakcode", "L"}});
        add_line(t, "30", text_key("01020301"), 1, "",
                 {{"tekstrtf", rich("De verrekening geschiedt per maand, op de wijze die het "
                                    "bestek voorschrijft.")},
                  {"aard_regel", "1"}});
        // The tender form's keys are zeros; "Behoort bij" tells its three-digit numbers.
        add_line(t, "40", "00000000", 1, "Behoort bij bestek 2026-01\r");
        add_line(t, "40", "00000000", 2, "Inschrijvingsbiljet\r");
        add_line(t, "40", "00000000", 3, "voor het bedrag van\r");
        t.set_order("zp1");
    }
};

// Rows by part and key, the heading rows that are never written left out.
std::map<std::string, std::vector<doc_row>> by_key(xbase::table& t, bool zsu)
{
    std::map<std::string, std::vector<doc_row>> out;
    t.set_order("zp1");
    for (auto& r : tarnok::raw::read_rows(t)) {
        const std::string part = r.bestekdeel;
        const std::string k = text::rtrim(r.indicatief);
        if (part == "01" || part == "02" || part == "03" || part == "39" || k.empty() ||
            (part == "00" && text::left(k, 2) == "10") || (part != "23" && text::len(k) <= 2))
            continue;
        if (zsu && !(part == "23" && r.regelnr == 0)) continue;
        out[part + r.indicatief].push_back(r);
    }
    return out;
}

TEST_P(roundtrip, RowsComeBackOnWhatTheRecordsCarry)
{
    const kind_case& c = GetParam();
    auto& doc = from_template(c.templ, "DOC");
    build(doc);
    zsu_answer = c.zsu_answer;
    const fs::path file = path(std::string("uit.") + c.extension);
    rsu_write_target target{.path = file, .pcextensie = c.extension};
    rsu_write_args args{.iscopy = c.clipboard, .tnversie = 2005, .tccrownr = "12"};
    if (c.clipboard) doc.set_filter([&doc] { return doc.get("bestekdeel").as_string() == "23"; });
    ASSERT_TRUE(tarnok::raw::exp_rsu(context(), target, args));
    doc.clear_filter();

    std::string written;
    if (c.clipboard) {
        written = clipboard;
        EXPECT_EQ(text::left(written, 11), "99000003130");
    } else {
        const std::string bytes = bytes_of(file);
        EXPECT_TRUE(text::fits_cp1252(text::from_cp1252(bytes)));
        written = text::from_cp1252(bytes);
        EXPECT_EQ(text::substr(written, 7, 4), "0313");
    }
    std::size_t start = 0;
    while (start < written.size()) {
        const auto end = written.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every record ends in CR LF";
        EXPECT_LE(text::len(written.substr(start, end - start)), 130u);
        start = end + 2;
    }

    auto& back = stripped(c.templ, "TERUG");
    if (c.convert)
        for (const char* field : {"tekstrtf", "niet", "maxvrij"})
            back.drop_field(field);
    auto result = tarnok::raw::imp_rsu(
        context(), {.tcrsufile = c.clipboard ? "_cliptext" : "\"" + file.string() + "\"",
                    .tctmppathfile = target_of("TERUG"),
                    .tnjaarversie = c.clipboard ? 2005 : 0});
    ASSERT_TRUE(result.result);
    ASSERT_TRUE(result.llsucces);
    if (c.convert) {
        tarnok::document_settings settings{.data_folder = data_};
        ASSERT_TRUE(tarnok::document::converteernaarrtf(session_, "TERUG", settings));
    }

    auto before = by_key(session_.get("DOC"), zsu());
    auto after = by_key(session_.get("TERUG"), zsu());
    for (auto& [k, rows] : before) {
        const std::string part = k.substr(0, 2);
        if (c.clipboard && part != "23") continue;
        if (nsu() && (part == "38" || part == "40"))
            continue; // a notice reads no free part 38 and no tender form
        if (c.convert && part == "40")
            continue; // the conversion puts the standard tender form in its place
        if (zsu() && text::substr(k, 8, 1) != "0" && text::substr(k, 8, 1) != " ") continue;
        ASSERT_TRUE(after.count(k)) << c.name << ": " << k;
        const auto& got = after[k];
        SCOPED_TRACE(std::string(c.name) + " " + k);
        if (zsu()) {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(text::strtran(text::rtrim(text::left(got[0].tekst, 50)), "\r", ""),
                      text::rtrim(text::left(plain_of(rows), 50)));
            EXPECT_EQ(text::rtrim(got[0].eenheid), text::rtrim(rows[0].eenheid));
            EXPECT_EQ(got[0].hoeveelhd, rows[0].hoeveelhd);
            EXPECT_EQ(got[0].code_hvh, rows[0].code_hvh);
            const double amount = c.zsu_answer == 1 ? rows[0].calcbedrag : 0;
            EXPECT_EQ(text::val(text::substr(got[0].tekst, 51, 10)), amount);
            continue;
        }
        if (part == "23") {
            // Line 0 is written only for catalogue items; the text from line 1 on always.
            auto from_line_1 = [](const std::vector<doc_row>& v) {
                std::vector<doc_row> out;
                for (const auto& r : v)
                    if (r.regelnr >= 1) out.push_back(r);
                return out;
            };
            EXPECT_EQ(plain_of(from_line_1(got)), plain_of(from_line_1(rows)));
            if (text::rtrim(rows.front().hoofdcode) != "000000" && rows.front().regelnr == 0) {
                EXPECT_EQ(plain_of({got.front()}), plain_of({rows.front()}));
            }
        } else {
            EXPECT_EQ(plain_of(got), plain_of(rows));
        }
        EXPECT_EQ(text::rtrim(got.front().hoofdcode), text::rtrim(rows.front().hoofdcode));
        for (const auto& g : got) {
            EXPECT_LE(g.inspring, 1);
            if (part == "23" && text::right(text::rtrim(k), 2) == "00" && g.regelnr <= 1 &&
                text::substr(k, 8, 1) == "0") {
                EXPECT_EQ(text::rtrim(g.eenheid), text::rtrim(rows.front().eenheid));
                EXPECT_EQ(g.hoeveelhd, rows.front().hoeveelhd);
                EXPECT_EQ(g.code_hvh, rows.front().code_hvh) << g.regelnr;
            }
        }
        if (part == "23") {
            EXPECT_EQ(text::rtrim(got.front().defi_inh), text::rtrim(rows.front().defi_inh));
        }
    }
    // Nothing comes back that was not written.
    for (const auto& [k, rows] : after)
        EXPECT_TRUE(before.count(k) || plain_of(rows).empty()) << c.name << ": unexpected " << k;
}

INSTANTIATE_TEST_SUITE_P(
    kinds, roundtrip,
    ::testing::Values(kind_case{"rsu", "dbstk", "rsu", 1, false},
                      kind_case{"nsu", "dnota", "nsu", 1, false},
                      kind_case{"zsu_amounts", "dinschr", "zsu", 1, false},
                      kind_case{"zsu_no_amounts", "dinschr", "zsu", 2, false},
                      kind_case{"clipboard", "dbstk", "rsu", 1, true},
                      kind_case{"rsu_converted", "dbstk", "rsu", 1, false, true},
                      kind_case{"nsu_converted", "dnota", "nsu", 1, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
