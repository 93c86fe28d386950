// The RAW XML writers: a document of every kind in both formats written, checked by the
// writer and by xmllint against our schema, read back by the reader and compared field
// by field on what the format carries.

#include "made_document.h"
#include "rsx_writer_fixture.h"

#include "../app/program/catalogue_items.h"

#include "content/header_lines.h"

#include "../calc/typed_item_figures.h"

#include "platform/rtf/reader.h"
#include "platform/rtf/rich_edit.h"
#include "window/views/view_switch.h"

#include <functional>

namespace {

using namespace rawexchange_test;

struct kind_case
{
    std::string why;
    doc_kind kind;
    bool v171;
    bool amounts = true;
    // Settlement codes typed in the cells of the zero item and the provisional sum, which the
    // format writes back unchanged (a sub-item takes "I" from its typed quantity); none: the
    // format carries no code for the provisional sum.
    std::string zero_code = "V", tail_code = "V";
    // Unit, quantity and code of a provisional sum come back as given (the framework bid
    // form writes a fixed unit and code).
    bool tail_as_given = true;
    // The zero item's code in the client's file, where the start gives it `zero_code`.
    std::string client_code = {};
};

// What the comparison looks at of a row's text: the format keeps characters and line
// breaks, and the reader drops the blanks in front of a fill-in.
std::string comparable(const std::string& stored)
{
    std::string s = rtf::rtf2tekst(stored, true), out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
        out += s[i] == '\n' ? '\r' : s[i];
    }
    for (std::size_t at; (at = out.find(" {")) != std::string::npos;)
        out.erase(at, 1);
    while (!out.empty() && (out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    return out;
}

class rsx_roundtrip : public rsx_writer_test
{
protected:
    std::string file_of(doc_kind k) const
    {
        if (is_notice(k)) return "werk.nsx";
        if (is_bid(k)) return "werk.zsx";
        if (k == doc_kind::call_off) return "werk.dsx";
        return "werk.rsx";
    }

    // The fixed tail items of 1.71 and their texts.
    static constexpr std::pair<const char*, const char*> fixed_tail[] = {
        {"918870", "Korting"},
        {"918880", "Overige eenmalige kosten"},
        {"919990", "Totaal eenmalige kosten"},
        {"929990", "Uitvoeringskosten"},
        {"939990", "Algemene kosten"},
        {"949990", "Winst en risico"}};

    // The key the program gives a new item or heading, in a notice one wider: its seventh
    // character "1" (new).
    static std::string item_key(const kind_case& c, const std::string& number)
    {
        return text::padr(number, 6) + (is_notice(c.kind) ? "1" : "") + "00";
    }

    // In a framework agreement, a call-off order and an open notice of 1.71 the item-number
    // column refuses the one-off costs (and, but in a call-off order, the provisional sums):
    // only the client's file brings them.
    static bool tail_of_client(const kind_case& c)
    {
        return c.v171 && (c.kind == doc_kind::agreement || c.kind == doc_kind::call_off ||
                          c.kind == doc_kind::notice_open);
    }
    static bool sums_of_client(const kind_case& c)
    {
        return tail_of_client(c) && c.kind != doc_kind::call_off;
    }

    // What only the client's file brings: the paragraphs of parts 0 and 1 that the user may
    // neither remove nor (in part 0) rename, the declaration of deel 2.2, and the tail items
    // above.
    static std::string client_parts(const kind_case& c)
    {
        if (is_bid(c.kind))
            return client_bid_schedule(root_of(c.kind, c.v171), c.v171, "m3",
                                       c.client_code.empty() ? c.zero_code : c.client_code,
                                       c.tail_code);
        const std::string root = root_of(c.kind, c.v171);
        std::string body;
        if (!c.v171 && c.kind != doc_kind::extra_less)
            body += xml_element("dl0.compleet", client_paragraph("TOTSTANDKOMING",
                                                                 "Tekst van deel 0", true, true));
        if (c.kind != doc_kind::call_off)
            body += xml_element("dl1.compleet",
                                client_paragraph("ALGEMEEN", "Tekst van deel 1", true));
        return body + client_part22(root, tail_of_client(c) ? xml_element("dl22.staart.compleet" +
                                                                              part_suffix(root),
                                                                          client_tail(c))
                                                            : std::string());
    }

    // The tail items of `tail_of_client`, their percentages and amounts still open, each in
    // the element the kind's reader reads.
    static std::string client_tail(const kind_case& c)
    {
        std::string tail;
        if (c.kind == doc_kind::call_off) {
            for (const char* number : {"918870", "929990", "939990", "949990"})
                tail += agreement_fixed_tail(number, 0);
            return tail;
        }
        if (c.kind == doc_kind::agreement) {
            tail = agreement_fixed_tail("918870", 0);
            for (const auto& [number, words] : fixed_tail)
                if (std::string(number) == "918880" || std::string(number) == "919990")
                    tail += agreement_tail_item(".ro", number, words);
            return tail + sums_heading("") + agreement_provisional_sum("950010", 0);
        }
        // An open notice's package names the one-off costs as the writer does, the provisional
        // sum and the quantities with the kind's suffix.
        const std::string s = ".nvi.ro";
        auto item = [&](const std::string& element, const std::string& number_element,
                        const std::string& number, const std::string& words,
                        const std::string& kenmerk) {
            return xml_element(element, xml_element(number_element, number) +
                                            xml_element("romptekst", words) +
                                            xml_element("dl22.staart.eenheid.ro", "EUR") +
                                            xml_element("dl22.staart.hoev.res.verpl" + s, "0",
                                                        " kenmerk=\"" + kenmerk + "\""));
        };
        for (const auto& [number, words] : fixed_tail) {
            const std::string n = number;
            const std::string name = n == "918870"   ? "krt"
                                     : n == "918880" ? "ek.ovr"
                                     : n == "919990" ? "ek.tot"
                                                     : "";
            if (!name.empty())
                tail +=
                    item("dl22.staart.6cijfer." + name, "dl22.staart.nr6." + name, n, words, "N");
        }
        return tail + sums_heading(".nvi") +
               xml_element("dl22.staart.6cijfer.stelpost" + s,
                           item("dl22.staart.6cijfer.0.stelpost" + s, "dl22.staart.nr6.0.stelpost",
                                "950010", "Onvoorzien", c.tail_code));
    }

    // The client's file of the kind read in, and every part the kind carries added as the
    // user adds them: the header typed in the header-lines editor, a paragraph of each free
    // part, a chapter of provisions down to a clause, deel 2.2 (`items`) and in 1.71 the
    // fixed tail items, each number typed in its column and its text typed; then the
    // figures typed in the estimate. What the user cannot add (a bid form's schedule, the
    // one-off costs the column refuses) the client's file brings.
    void build(const kind_case& c)
    {
        received(root_of(c.kind, c.v171), c.v171, {}, {}, {}, client_parts(c));
        ASSERT_EQ(loc().s_versie, c.v171 ? 2015 : 2010);
        const std::string header =
            text::rtrim(heading(session_.select("doc")).get("indicatief").as_string());
        // The user works in the window that opened the file: its locals are not read again
        // before the write (a second reading converts the tail items once more).
        const fs::path file = closed_behind_window();
        const bool notice = is_notice(c.kind);
        const bool bid = is_bid(c.kind);
        {
            document_at_work w(file, data_);
            tarnok::bestek_content& content = w.content();
            rtf::rich_edit edit;
            edit.set_text("Kop van het werk\r\ntweede regel");
            tarnok::write_header(w.doc(), "00" + header, edit.rtf());
            if (!bid) {
                add_paragraphs(w, {"05"}, "VOORAF", "Tekst van deel 05");
                if (c.kind != doc_kind::call_off)
                    add_paragraphs(w, {"21"}, "GEGEVENS", "Tekst van deel 21");
                add_paragraphs(w, {"32"}, "NA", "Tekst van deel 32");
                if (!notice && c.kind != doc_kind::call_off)
                    add_paragraphs(w, {"38"}, "VOOR DE INSCHRIJVING", "Tekst van deel 38");
                if (c.kind != doc_kind::call_off) {
                    EXPECT_TRUE(content.insertbepaling("01", "ALGEMEEN"));
                    EXPECT_TRUE(content.insertbepaling(2));
                    EXPECT_TRUE(content.insertbepaling(3));
                    EXPECT_TRUE(content.insertbepaling(4));
                    const std::string clause = notice ? "010101001" : "01010101";
                    EXPECT_TRUE(
                        w.typed("30" + clause, 1, "Onder werk wordt verstaan: het geheel."));
                }
            }
            if (!bid) items(c, w);
        }
        const bool ro = c.v171 && (c.kind == doc_kind::agreement || c.kind == doc_kind::call_off);
        if (c.v171 && !bid && !tail_of_client(c)) typed_fixed_tail(c, file);
        same_window_again();
        // The figures are typed in the estimate; its tender schedule's view is the one the
        // writer leaves for its own while it works.
        tarnok::views::switch_module(loc(), "CALC");
        ASSERT_EQ(loc().fold_all, 3);
        zsx_answer = c.amounts ? 1 : 2;
        type_figures(bid, notice ? "1" : "", !notice ? "" : sums_of_client(c) ? "0" : "1");
        if (ro) typed_percentages(c);
    }

    // Deel 2.2 (part 23) as the user makes it: a heading, a catalogue item with a second
    // quantity line and a sub-item, the tail headings with a provisional sum, codes typed.
    void items(const kind_case& c, document_at_work& w)
    {
        tarnok::bestek_content& content = w.content();
        EXPECT_TRUE(content.addtussenhoofd("01"));
        EXPECT_TRUE(w.typed("23" + item_key(c, "01"), 0, "Grondwerk"));
        EXPECT_TRUE(w.typed("23" + item_key(c, "01"), 1, "Grondwerk\r\nvoor de kade"));
        EXPECT_TRUE(content.insertbestekspost("010010", "711010", {}));
        EXPECT_TRUE(w.filled_in("23" + item_key(c, "010010"), 1, "tekening 12"));
        // The second quantity line: its own unit and code typed on line 2.
        ASSERT_TRUE(w.at("23" + item_key(c, "010010"), 2));
        tarnok::document::store_unit(w.doc(), "m3");
        tarnok::document::store_settlement_code(w.doc(), "V");
        EXPECT_TRUE(content.insertbestekspost("010011", "711010", {}));
        // The start adds the tail heading where the document has none; the user types over it.
        if (!w.at("23" + item_key(c, "9"), 0)) {
            EXPECT_TRUE(content.addtussenhoofd("9"));
        }
        for (double line : {0.0, 1.0})
            EXPECT_TRUE(w.typed("23" + item_key(c, "9"), line, "Staartposten"));
        if (!sums_of_client(c)) {
            // 1.71 writes the tail headings' names as the format fixes them.
            EXPECT_TRUE(content.addtussenhoofd("95"));
            for (double line : {0.0, 1.0})
                EXPECT_TRUE(w.typed("23" + item_key(c, "95"), line, "Stelposten"));
            // A provisional sum is a free item: its main code typed as one ending in 99.
            EXPECT_TRUE(content.insertbestekspost("950010", "000099", "Onvoorzien"));
        }
        // The settlement codes the kind offers, typed in their cells.
        for (const auto& [item, code] :
             {std::pair{"010010", c.zero_code}, std::pair{"950010", c.tail_code}})
            if (!code.empty()) {
                ASSERT_TRUE(w.at("23" + item_key(c, item), 1));
                const auto offered = tarnok::document::settlement_choices(w.doc(), w.locals());
                ASSERT_NE(std::find(offered.begin(), offered.end(), code), offered.end())
                    << item << " " << code;
                tarnok::document::store_settlement_code(w.doc(), code);
            }
        content.zetraamovereenkomststatus();
    }

    // The items' figures typed through the engine as a calculator types them: 12.5 m3 of
    // 010010 at 4.00 with 4 m3 on its second quantity row, 3 m3 of 010011 at 4.00, and
    // the provisional sum's 1000 euro.
    // `sum_flag`: the provisional sum's notice flag ("0" when the client's file brought it).
    void type_figures(bool bid, const std::string& flag, const std::string& sum_flag)
    {
        tarnok::typed_item_figures typed(session_, window_->alias(), loc(), data_);
        typed.type_quantity("010010" + flag, 12.5);
        typed.type_unit_price("010010" + flag, 4);
        if (!bid) {
            xbase::table& t = session_.select(window_->alias());
            ASSERT_TRUE(tarnok::document::seek_row(t, "23010010" + flag + "00"));
            while (!t.eof() && t.get("regelnr").as_number() != 2)
                t.skip();
            ASSERT_FALSE(t.eof());
            typed.engine().sethoeveelheid(t, t.get("hoeveelhd").as_number(), 4, {});
            typed.type_quantity("010011" + flag, 3);
            typed.type_unit_price("010011" + flag, 4);
        }
        typed.type_quantity("950010" + sum_flag, 1000);
        typed.type_amount("950010" + sum_flag, 1000);
    }

    // The fixed tail items of 1.71 of a document other than an agreement or call-off order:
    // each number typed in the item-number column and its text typed.
    void typed_fixed_tail(const kind_case& c, const fs::path& file)
    {
        std::vector<std::string> numbers;
        for (const auto& [number, words] : fixed_tail)
            numbers.push_back(number);
        EXPECT_EQ(typed_item_numbers(file, data_, numbers),
                  std::vector<std::string>(numbers.size()));
        document_at_work w(file, data_);
        for (const auto& [number, words] : fixed_tail)
            for (double line : {0.0, 1.0})
                EXPECT_TRUE(w.typed("23" + item_key(c, number), line, words)) << number;
    }

    // The percentage typed on each fixed tail item an agreement or call-off order brought,
    // which an agreement also holds as the quantity (negative for a discount).
    void typed_percentages(const kind_case& c)
    {
        tarnok::typed_item_figures typed(session_, window_->alias(), loc(), data_);
        for (const auto& [number, words] : fixed_tail) {
            xbase::table& d = session_.select(window_->alias());
            if (!tarnok::document::seek_row(d, "23" + std::string(number) + "00")) continue;
            typed.engine().storepercentage(d, 4);
            if (c.kind == doc_kind::agreement)
                typed.type_quantity(number, std::string(number).starts_with("91") ? -4 : 4);
        }
    }

    // The body text 1.71 writes for the tail heading `key`, whatever its rows hold; empty
    // for any other row.
    static std::string tail_heading_name(const kind_case& c, const std::string& key)
    {
        if (key.size() < 6 || key[0] != '9' || key[5] != ' ') return {};
        const std::string n = text::rtrim(key.substr(0, 6));
        if (n == "9") return "Staartposten";
        // The agreement kinds name every heading of 91 "Korting", a bid form only 91 itself.
        const bool agreement = c.kind == doc_kind::agreement || c.kind == doc_kind::call_off;
        if (n == "91")
            return agreement || c.kind == doc_kind::bid_framework ? "Korting" : "Eenmalige kosten";
        if (n.starts_with("91") && agreement) return "Korting";
        if (n == "95") return "Stelposten";
        if (n.starts_with("96")) return "Bijdragen";
        return {};
    }

    static bool is_fixed(const kind_case& c, const std::string& key)
    {
        if (!c.v171 || is_bid(c.kind)) return false;
        for (const auto& [number, words] : fixed_tail)
            if (key.starts_with(number)) return true;
        return false;
    }

    // A fixed tail item that the reader makes no rows of in this kind (they are written).
    static bool fixed_not_read(const kind_case& c, const std::string& key)
    {
        if (!c.v171 || is_bid(c.kind) || key.size() < 6) return false;
        const std::string n = key.substr(0, 6);
        if (c.kind == doc_kind::call_off) return n == "918880" || n == "919990";
        return n == "929990" || n == "939990" || n == "949990";
    }

    struct snapshot
    {
        std::string part, key, text;
        double line;
        std::map<std::string, value> fields;
    };

    // Part, key and line of each row, one a line: what a missing or extra row shows by.
    static std::string keys_of(const std::vector<snapshot>& rows)
    {
        std::string out;
        for (const snapshot& r : rows)
            out += r.part + " " + r.key + " " + std::to_string(int(r.line)) + "\n";
        return out;
    }

    // The keyed rows of the parts compared, in the table's order, with the fields the
    // format carries for each.
    // `written`: the document before it is written, whose fixed tail items and tail headings
    // of 1.71 the writer gives the unit, code and names the format fixes for them, whatever
    // their rows hold (the start writes the headings' names in capitals).
    std::vector<snapshot> rows_of(const std::string& alias, const kind_case& c,
                                  bool written = false)
    {
        xbase::table& t = session_.select(alias);
        t.set_order("zp1");
        std::vector<snapshot> out;
        const std::vector<std::string> parts =
            is_bid(c.kind) ? std::vector<std::string>{"23"}
                           : std::vector<std::string>{"00", "05", "10", "11", "21",
                                                      "22", "23", "30", "32", "38"};
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string part = text::rtrim(t.get("bestekdeel").as_string());
            std::string key = text::rtrim(t.get("indicatief").as_string());
            // The reader gives every heading and fixed tail item of a notice the flag "0": a
            // new one's "1", which the writer marks in `wijzigingspost`, is not read back.
            if (is_notice(c.kind) && part == "23" && key.size() == 9 &&
                (key[5] == ' ' || is_fixed(c, key)))
                key[6] = '0';
            if (key.empty() || std::find(parts.begin(), parts.end(), part) == parts.end())
                continue;
            if (part == "23" && fixed_not_read(c, key)) continue;
            // A framework bid form writes its heading 91 as the agreement's discount heading,
            // which the bid form's reader passes over.
            if (written && c.kind == doc_kind::bid_framework && part == "23" &&
                key.starts_with("91    "))
                continue;
            if (part == "00" && key.rfind("2001", 0) != 0) continue;
            // The window's filler rows are its own, not the document's.
            if (part == "23" && key.ends_with("ZZ")) continue;
            // A bid form carries an item's head and first line only.
            if (is_bid(c.kind) &&
                (t.get("regelnr").as_number() > 1 || text::right(key, 2) != "00"))
                continue;
            // The header-lines editor keeps its text on line 0, the reader on line 1; both
            // find it by its key alone.
            const double line = part == "00" ? 0 : t.get("regelnr").as_number();
            // A paragraph's number row carries no text of its own: the title row's is written.
            const bool number_row = part != "23" && part != "00" && key.size() <= 2;
            snapshot s{part,
                       key,
                       number_row ? std::string() : comparable(t.get("tekstrtf").as_string()),
                       line,
                       {}};
            auto take = [&](const char* f) { s.fields[f] = t.get(f); };
            if ((part == "10" || part == "11" || part == "21") &&
                t.get("regelnr").as_number() == 0)
                take("niet");
            if (part == "23") item_fields(t, c, key, take);
            // An item the user added to an open notice is unmarked (0): the format writes it
            // as outside the framework ("nee"), which reads back as 2.
            if (const auto m = s.fields.find("inraam"); m != s.fields.end() &&
                                                        c.kind == doc_kind::notice_open &&
                                                        m->second.as_number() == 0)
                m->second = value(2.0);
            if (written && c.v171 && part == "23" && line <= 1) {
                if (const std::string name = tail_heading_name(c, key); !name.empty())
                    s.text = name;
            }
            if (written && is_fixed(c, key) && line <= 1) {
                const bool ro = c.kind == doc_kind::agreement || c.kind == doc_kind::call_off;
                for (const auto& [name, fixed] : {std::pair{"eenheid", ro ? "%" : "EUR"},
                                                  std::pair{"code_hvh", ro ? "" : "N"}})
                    if (s.fields.contains(name)) s.fields[name] = value(fixed);
            }
            // An item typed without a main code is written with "000000", which is none.
            if (const auto m = s.fields.find("hoofdcode");
                m != s.fields.end() && text::alltrim(m->second.as_string()).empty())
                m->second = value("000000");
            out.push_back(std::move(s));
        }
        return out;
    }

    template <class Take>
    void item_fields(xbase::table& t, const kind_case& c, const std::string& key, Take take)
    {
        const bool heading = text::substr(text::padr(key, 6), 6, 1) == " ";
        if (heading) return;
        const double line = t.get("regelnr").as_number();
        const bool tail = key[0] == '9';
        const std::string position = text::right(key, 2);
        if (position != "00") {
            take("defi_inh");
            return;
        }
        if (line <= 1 && (!tail || c.tail_as_given)) {
            take("eenheid");
            if (!tail || !c.tail_code.empty()) take("code_hvh");
            take("hoeveelhd");
        }
        if (line == 2) {
            take("eenheid");
            take("hoeveelhd");
            take("code_hvh");
        }
        if (line != 0) return;
        take("hoofdcode");
        if (is_bid(c.kind)) {
            if (c.amounts) take("calcbedrag");
            return;
        }
        if (tail && c.kind == doc_kind::call_off) take("calcperc");
        if (tail) return;
        take("aard_regel");
        take("jaarmaand");
        take("vdatum");
        take("vmutatie");
        if (c.v171 && (c.kind == doc_kind::agreement || c.kind == doc_kind::call_off ||
                       c.kind == doc_kind::notice_open))
            take("inraam");
        if (c.kind == doc_kind::call_off && text::substr(key, 6, 1) == "0") {
            take("prijs");
            take("calcbedrag");
        }
    }
};

std::vector<kind_case> kind_cases()
{
    std::vector<kind_case> cases;
    for (bool v171 : {true, false}) {
        const std::string v = v171 ? " 1.71" : " 1.5";
        cases.push_back({"bestek" + v, doc_kind::bestek, v171});
        if (v171)
            cases.push_back({"agreement" + v, doc_kind::agreement, v171, true, "F", ""});
        else // every agreement read in has open items: its provisional sum too is open
            cases.push_back({"agreement" + v, doc_kind::agreement, v171, true, "O", "O"});
        cases.push_back({"extra and less work" + v, doc_kind::extra_less, v171});
        cases.push_back({"notice" + v, doc_kind::notice, v171});
        if (v171)
            cases.push_back({"open notice" + v, doc_kind::notice_open, v171, true, "F", ""});
        else
            cases.push_back({"open notice" + v, doc_kind::notice_open, v171, true, "O", "O"});
        for (bool amounts : {true, false}) {
            const std::string a = amounts ? " with amounts" : " without amounts";
            cases.push_back({"bid form" + v + a, doc_kind::bid_form, v171, amounts, "V", "V"});
            if (!v171) continue;
            // The start gives the items of a 2015 framework contract code F.
            cases.push_back({"framework bid form" + v + a, doc_kind::bid_framework, v171, amounts,
                             "F", "V", false, "V"});
            cases.push_back(
                {"extra and less bid form" + v + a, doc_kind::bid_extra_less, v171, amounts});
        }
    }
    cases.push_back({"call-off order 1.71", doc_kind::call_off, true, true, "V", "V"});
    return cases;
}

TEST_F(rsx_roundtrip, EveryKindInBothFormatsReadsBackFieldByField)
{
    for (const kind_case& c : kind_cases()) {
        SCOPED_TRACE(c.why);
        build(c);
        const std::string file = file_of(c.kind);
        const std::vector<snapshot> before = rows_of("doc", c, true);
        // Every kind holds the item and the provisional sum, with the codes typed in their
        // cells or read from the client's file.
        for (const auto& [item, code] :
             {std::pair{"010010", c.zero_code}, std::pair{"950010", c.tail_code}}) {
            SCOPED_TRACE(item);
            const auto head = std::find_if(before.begin(), before.end(), [&](const snapshot& r) {
                return r.part == "23" && r.key.starts_with(item) && r.line == 0;
            });
            ASSERT_NE(head, before.end());
            if (!code.empty() && head->fields.contains("code_hvh")) {
                EXPECT_EQ(text::rtrim(head->fields.at("code_hvh").as_string()), code);
            }
        }
        // The paragraphs the client fixed are fixed in the document.
        for (const snapshot& r : before)
            if (r.fields.contains("niet") && (r.part == "10" || r.part == "11")) {
                EXPECT_EQ(text::rtrim(r.fields.at("niet").as_string()),
                          r.part == "10" ? "VM" : "V")
                    << r.part << " " << r.key;
            }
        prompter_.questions.clear();
        ASSERT_TRUE(write(file, c.v171));
        ASSERT_TRUE(prompter_.questions.empty()) << prompter_.questions.front().text;
        const std::string bytes = bytes_of(path(file));
        EXPECT_NE(bytes.rfind("<?xml", 0), 0u) << "no declaration";
        EXPECT_NE(bytes.find("Kop van het werk"), std::string::npos);
        EXPECT_TRUE(xmllint_accepts(file, c.v171 ? "1.71" : "1.5"));
        // The older formats hold the same trees as 1.5.
        if (!c.v171) {
            for (const char* older : {"1.4", "1.6"})
                EXPECT_TRUE(xmllint_accepts(file, older)) << older;
        }
        ASSERT_TRUE(read_back(file, "terug"));
        const std::vector<snapshot> after = rows_of("terug", c);
        ASSERT_EQ(keys_of(before), keys_of(after));
        for (std::size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(before[i].part + " " + before[i].key);
            EXPECT_EQ(before[i].part, after[i].part);
            EXPECT_EQ(before[i].key, after[i].key);
            EXPECT_EQ(before[i].line, after[i].line);
            EXPECT_EQ(before[i].text, after[i].text);
            for (const auto& [name, v] : before[i].fields) {
                SCOPED_TRACE(name);
                const auto it = after[i].fields.find(name);
                ASSERT_NE(it, after[i].fields.end());
                if (v.kind() == xbase::value_kind::number) {
                    EXPECT_DOUBLE_EQ(v.as_number(), it->second.as_number());
                } else
                    EXPECT_EQ(text::rtrim(v.as_string()), text::rtrim(it->second.as_string()));
            }
        }
        EXPECT_EQ(loc().fold_all, 3);
        session_.close("terug");
        session_.close("doc");
    }
}

} // namespace

#include "../document/window_double.h"

#include "document/file_formats.h"
#include "rawexchange/rsx_registration.h"

namespace {

TEST_F(rsx_writer_test, SaveAsFindsTheWritersByName)
{
    doc_test::window_double window(root_, data_, root_, "pc#gebruiker");
    window.alias = "werk";
    // A client's statement of extra and less work of the 2015 catalogue, read in: unlike a
    // bestek it needs none of the parts, so both formats take it empty.
    QTemporaryDir read;
    copy_document(read_exchange_document(
                      read,
                      exchange_file("raw.stt.meer.minder", "raw.contractinfo.orig", "", "2015-01"),
                      "rsx"),
                  root_ / "werk.bst");
    window.working = (root_ / "werk").string();
    window.settings.data_folder = data_;
    started_document::started(window);
    ASSERT_EQ(window.window_locals().s_versie, 2015);
    ASSERT_TRUE(window.window_locals().s_stmeerminder);
    int asked = 0;
    tarnok::raw::register_rsx_writers({.program_folder = program_,
                                       .licentiehouder = "4711",
                                       .frmzsx = [&] { return ++asked, 0; }});
    for (const char* name : {"exp_rsx", "exp_rsx2015"}) {
        SCOPED_TRACE(name);
        const tarnok::format_call* call = tarnok::find_format(name);
        ASSERT_NE(call, nullptr);
        const std::string file = (root_ / (std::string(name) + ".rsx")).string();
        EXPECT_TRUE((*call)(window, file));
        EXPECT_NE(bytes_of(file).find("<raw.code.licentiehouder>4711<"), std::string::npos);
    }
    // A ZSX asks the dialog; its cancel writes nothing.
    EXPECT_FALSE((*tarnok::find_format("exp_rsx2015"))(window, (root_ / "werk.zsx").string()));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(fs::exists(root_ / "werk.zsx"));
    tarnok::unregister_format("exp_rsx");
    tarnok::unregister_format("exp_rsx2015");
}

} // namespace
