// A document with every part its kind carries, written and read back into a fresh
// template copy, gives the same rows on what the records carry.

#include "../started_document.h"
#include "fixture.h"
#include "made_document.h"

#include "../app/program/catalogue_items.h"
#include "../grid/exchange_document.h"

#include "content/header_lines.h"

#include "rawexchange/document_rows.h"

#include "document/conversion.h"

#include "platform/rtf/reader.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace {

using namespace rawexchange_test;
using tarnok::raw::doc_row;
using tarnok::raw::rsu_write_args;
using tarnok::raw::rsu_write_target;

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
    // The keys the program gives a new row of a notice, whose keys are one wider: an item's
    // seventh character "1" (a new item), a paragraph's "0" at the end, a provision's "0"
    // before its last two.
    std::string item_key(const std::string& k) const
    {
        return nsu() ? k.substr(0, 6) + "1" + k.substr(6) : k;
    }
    std::string paragraph_key(const std::string& k) const { return nsu() ? k + "0" : k; }
    std::string provision_key(const std::string& k) const
    {
        return nsu() ? k.substr(0, 6) + "0" + k.substr(6) : k;
    }

    // The document as the user makes it: a new document of the kind's template (a bestek
    // is the client's, with its declaration paragraph of part 22), a header text, a
    // paragraph of each paragraph part, a heading, a catalogue item with its default
    // deficodes and a tariff dropped on it, an own item and a provision chapter with a
    // clause, every text typed in its row.
    xbase::table& build(const QTemporaryDir& dir)
    {
        const fs::path file = path("werk.bst");
        if (std::string(GetParam().templ) == "dbstk") {
            copy_document(read_client_bestek(dir, declaration_only), file);
            started_document::opened_from(file, SAMPLE_DATA_DIR, "aangeleverd.rsx");
        } else
            started_document::new_of_template(GetParam().templ, data_, file);
        copy_master_data(data_);
        const std::string long_text =
            "Deze alinea is langer dan een regel van het veld, zodat de schrijver haar bij "
            "een woordgrens moet breken.\r\nEen tweede alinea volgt.";
        {
            document_at_work w(file, data_);
            tarnok::bestek_content& c = w.content();
            tarnok::write_header(w.doc(), "0020810000", "Opdrachtgever");
            for (const char* part : {"05", "10", "21", "38"}) {
                c.insertparagraaf(part);
                EXPECT_TRUE(w.typed(part + paragraph_key("01000000"), 0, "ALGEMEEN")) << part;
                EXPECT_TRUE(w.typed(part + paragraph_key("01000000"), 1,
                                    std::string("Deel ") + part + ". " + long_text))
                    << part;
            }
            EXPECT_TRUE(c.addtussenhoofd("22"));
            EXPECT_TRUE(w.typed("23" + item_key("22    00"), 1, "GRONDWERK"));
            // A fixed catalogue line ends a paragraph on every record it gets, so its text is
            // one that fits the record.
            EXPECT_TRUE(c.insertbestekspost("220010", "721010", {}));
            EXPECT_TRUE(w.item_cells("220010", "", "", 125.5));
            EXPECT_TRUE(w.calculation_line("220010", "T200", 8));
            EXPECT_TRUE(w.item_price("220010", 20));
            EXPECT_TRUE(c.insertbepaling("01", "VERREKENING"));
            EXPECT_TRUE(c.insertbepaling(2));
            EXPECT_TRUE(c.insertbepaling(3));
            EXPECT_TRUE(c.insertbepaling(4));
            EXPECT_TRUE(w.typed("30" + provision_key("01010101"), 1,
                                "De verrekening geschiedt per maand, op de wijze die het "
                                "bestek voorschrijft."));
        }
        EXPECT_EQ(typed_item_numbers(file, data_, {"220020"}), std::vector<std::string>{""});
        {
            document_at_work w(file, data_);
            EXPECT_TRUE(w.typed("23" + item_key("22002000"), 1,
                                "Eigen post met een langere omschrijving die over meer dan "
                                "vijftig tekens loopt"));
            EXPECT_TRUE(w.item_cells("220020", "st", "N", 3));
            EXPECT_TRUE(w.item_price("220020", 15));
        }
        xbase::table& t = session_.open(file, "DOC", {.mode = xbase::open_mode::exclusive});
        t.set_order("zp1");
        return t;
    }
};

// Rows by part and key, the heading rows that are never written, the tariff list and the
// item's own line kinds, which stay home, left out. A header text's key is filled with zeros, as
// the readers write it in a notice, whose keys are one wider than the editor's.
std::map<std::string, std::vector<doc_row>> by_key(xbase::table& t, bool zsu)
{
    std::map<std::string, std::vector<doc_row>> out;
    t.set_order("zp1");
    const long width = t.field(t.field_index("indicatief")).width;
    for (auto& r : tarnok::raw::read_rows(t)) {
        const std::string part = r.bestekdeel;
        const std::string k = text::rtrim(r.indicatief);
        if (part == "01" || part == "02" || part == "03" || part == "39" || part == "80" ||
            k.empty() || (part == "00" && text::left(k, 2) == "10") ||
            (part != "23" && text::len(k) <= 2))
            continue;
        if (part == "23" && static_cast<long>(text::len(k)) == width &&
            text::right(k, 2).find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (zsu && !(part == "23" && r.regelnr == 0)) continue;
        out[part + (part == "00" ? text::padr(k, width, U'0') : r.indicatief)].push_back(r);
    }
    return out;
}

// A deficode content and a main code as the writer writes them: "00" and "000000" for none.
std::string content_of(const doc_row& r)
{
    const std::string c = text::rtrim(r.defi_inh);
    return c.empty() ? "00" : c;
}
std::string main_of(const doc_row& r)
{
    const std::string c = text::rtrim(r.hoofdcode);
    return c.empty() ? "000000" : c;
}

TEST_P(roundtrip, RowsComeBackOnWhatTheRecordsCarry)
{
    const kind_case& c = GetParam();
    QTemporaryDir read;
    auto& doc = build(read);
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
            // A free item's text is shown without the fill-in mark the conversion puts in
            // front of it.
            auto shown = [free = main_of(rows.front()) == "000000"](std::string t) {
                return free && t.starts_with("{") ? t.substr(1) : t;
            };
            EXPECT_EQ(shown(plain_of(from_line_1(got))), shown(plain_of(from_line_1(rows))));
            if (main_of(rows.front()) != "000000" && rows.front().regelnr == 0) {
                EXPECT_EQ(plain_of({got.front()}), plain_of({rows.front()}));
            }
        } else {
            EXPECT_EQ(plain_of(got), plain_of(rows));
        }
        EXPECT_EQ(main_of(got.front()), main_of(rows.front()));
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
            EXPECT_EQ(content_of(got.front()), content_of(rows.front()));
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
