// The RAW XML writers: a document of every kind in both formats written, checked by the
// writer and by xmllint against our schema, read back by the reader and compared field
// by field on what the format carries.

#include "rsx_writer_fixture.h"

#include "../calc/typed_item_figures.h"

#include "platform/rtf/reader.h"

#include <functional>

namespace {

using namespace rawexchange_test;

struct kind_case
{
    std::string why;
    doc_kind kind;
    bool v171;
    bool amounts = true;
    // Settlement codes the kind allows and the format writes back unchanged (a sub-item
    // takes "I" from its typed quantity).
    std::string zero_code = "V", tail_code = "V";
    // Unit, quantity and code of a provisional sum come back as given (the framework bid
    // form writes a fixed unit and code).
    bool tail_as_given = true;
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

    // The client's file of the kind read in, and every part the kind carries.
    void build(const kind_case& c)
    {
        xbase::table& t = received(c.kind, c.v171);
        tarnok::locals& l = loc();
        ASSERT_EQ(l.s_versie, c.v171 ? 2015 : 2010);
        l.fold_mode = "CALC";
        l.fold_all = 0;
        zsx_answer = c.amounts ? 1 : 2;
        const bool notice = is_notice(c.kind);
        // Keys: the notice flag "1" (new items) stands after the number.
        const std::string flag = notice ? "1" : "";
        const std::string zeros = notice ? "0" : "";
        heading(t).set("tekstrtf", value("Kop van het werk\r\ntweede regel"));
        if (!is_bid(c.kind)) {
            paragraph(t, "05", "01", "VOORAF", "Vrije tekst vooraf");
            if (!c.v171 && c.kind != doc_kind::extra_less)
                paragraph(t, "10", "01", "TOTSTANDKOMING", "Tekst van deel 0", "VM");
            if (c.kind != doc_kind::call_off) {
                paragraph(t, "11", "01", "ALGEMEEN", "Tekst van deel 1", "V");
                paragraph(t, "21", "01", "GEGEVENS", "Tekst van deel 2.1");
            }
            if (!notice) paragraph(t, "22", "01", "VERKLARING", "Tekst van de verklaring");
            paragraph(t, "32", "01", "NA", "Vrije tekst na");
            if (!notice && c.kind != doc_kind::call_off)
                paragraph(t, "38", "01", "VOOR DE INSCHRIJVING", "Vrije tekst");
            if (c.kind != doc_kind::call_off) provisions(t, zeros);
        }
        const bool bid = is_bid(c.kind);
        const fields item{{"hoofdcode", value("220101")},    {"eenheid", value("m3")},
                          {"code_hvh", value(c.zero_code)},  {"aard_regel", value("1")},
                          {"jaarmaand", value("201501")},    {"vdatum", value("2015-01-01")},
                          {"vmutatie", value("2014-12-01")}, {"inraam", value(1.0)}};
        const std::string heading = "01    " + (notice ? std::string("0") : "") + "00";
        row(t, "23", heading, 0, "Grondwerk");
        row(t, "23", heading, 1, bid ? "Grondwerk" : "Grondwerk\r\nvoor de kade");
        const std::string zero = "010010" + flag;
        fields head = item;
        if (bid) head["hoofdcode"] = value("000000");
        row(t, "23", zero + "00", 0, "Ontgraven", head);
        row(t, "23", zero + "00", 1, bid ? "Ontgraven" : "Ontgraven van {grond}", head);
        if (!bid) {
            row(t, "23", zero + "00", 2, "Afvoeren naar {depot}",
                {{"eenheid", value("m3")},
                 {"code_hvh", value("V")},
                 {"aard_regel", value("1")},
                 {"hoofdcode", value("220101")}});
            row(t, "23", zero + "01", 1, "Klasse {A}",
                {{"defi_inh", value("02")}, {"hoofdcode", value("220101")}});
            const fields& follow = item;
            row(t, "23", "010011" + flag + "00", 0, "Aanvullen", follow);
            row(t, "23", "010011" + flag + "00", 1, "Aanvullen met zand", follow);
        }
        const std::string h9 = "9     " + (notice ? std::string("0") : "") + "00";
        const std::string h95 = "95    " + (notice ? std::string("0") : "") + "00";
        row(t, "23", h9, 0, "Staartposten");
        row(t, "23", h9, 1, "Staartposten");
        row(t, "23", h95, 0, "Stelposten");
        row(t, "23", h95, 1, "Stelposten");
        const fields sum{{"hoofdcode", value("000000")},
                         {"eenheid", value("EUR")},
                         {"code_hvh", value(c.tail_code)},
                         {"aard_regel", value("0")}};
        row(t, "23", "950010" + flag + "00", 0, "Onvoorzien", sum);
        row(t, "23", "950010" + flag + "00", 1, "Onvoorzien", sum);
        type_figures(bid, flag);
        // The reader gives tail items of a notice the notice flag "0".
        if (c.v171 && !bid) fixed_tail_items(t, c, notice ? "0" : "");
    }

    // The items' figures typed through the engine as a calculator types them: 12.5 m3 of
    // 010010 at 4.00 with 4 m3 on its second quantity row, 3 m3 of 010011 at 4.00, and
    // the provisional sum's 1000 euro.
    void type_figures(bool bid, const std::string& flag)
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
        typed.type_quantity("950010" + flag, 1000);
        typed.type_amount("950010" + flag, 1000);
    }

    // The full set of fixed tail items of 1.71, with the fields the format gives back: a
    // nil quantity with kenmerk "N", or in an agreement or call-off order the percentage
    // typed, which an agreement also holds as the quantity (negative for a discount).
    void fixed_tail_items(xbase::table& t, const kind_case& c, const std::string& flag)
    {
        const bool ro = c.kind == doc_kind::agreement || c.kind == doc_kind::call_off;
        const std::pair<const char*, const char*> items[] = {
            {"918870", "Korting"},
            {"918880", "Overige eenmalige kosten"},
            {"919990", "Totaal eenmalige kosten"},
            {"929990", "Uitvoeringskosten"},
            {"939990", "Algemene kosten"},
            {"949990", "Winst en risico"}};
        for (const auto& [number, text] : items) {
            const fields f{{"hoofdcode", value("000000")},
                           {"eenheid", value(ro ? "%" : "EUR")},
                           {"code_hvh", value(ro ? "" : "N")},
                           {"aard_regel", value("0")}};
            for (double line : {0.0, 1.0})
                row(t, "23", number + flag + "00", line, text, f);
        }
        if (!ro) return;
        tarnok::typed_item_figures typed(session_, window_->alias(), loc(), data_);
        for (const auto& [number, text] : items) {
            const std::string item = number + flag;
            xbase::table& d = session_.select(window_->alias());
            ASSERT_TRUE(tarnok::document::seek_row(d, "23" + item + "00")) << item;
            typed.engine().storepercentage(d, 4);
            if (c.kind == doc_kind::agreement)
                typed.type_quantity(item, std::string(number).starts_with("91") ? -4 : 4);
        }
    }

    // A fixed tail item that the reader makes no rows of in this kind (they are written).
    static bool fixed_not_read(const kind_case& c, const std::string& key)
    {
        if (!c.v171 || is_bid(c.kind) || key.size() < 6) return false;
        const std::string n = key.substr(0, 6);
        if (c.kind == doc_kind::call_off) return n == "918880" || n == "919990";
        return n == "929990" || n == "939990" || n == "949990";
    }

    void provisions(xbase::table& t, const std::string& flag)
    {
        const fields sep{{"opmaakcode", value("L")}}, text{{"opmaakcode", value("0")}};
        auto level = [&](const std::string& key, const std::string& title) {
            row(t, "30", key, 0, title, sep);
            row(t, "30", key, 0, title, text);
        };
        level("01" + flag + "000000", "ALGEMEEN");
        level("0101" + flag + "0000", "BEGRIPPEN");
        level("010101" + flag + "00", "DEFINITIES");
        row(t, "30", "010101" + flag + "01", 0, "", sep);
        row(t, "30", "010101" + flag + "01", 1, "Onder werk wordt verstaan: het geheel.", text);
    }

    struct snapshot
    {
        std::string part, key, text;
        double line;
        std::map<std::string, value> fields;
    };

    // The keyed rows of the parts compared, in the table's order, with the fields the
    // format carries for each.
    std::vector<snapshot> rows_of(const std::string& alias, const kind_case& c)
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
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            if (key.empty() || std::find(parts.begin(), parts.end(), part) == parts.end())
                continue;
            if (part == "23" && fixed_not_read(c, key)) continue;
            if (part == "00" && key.rfind("2001", 0) != 0) continue;
            snapshot s{part,
                       key,
                       comparable(t.get("tekstrtf").as_string()),
                       t.get("regelnr").as_number(),
                       {}};
            auto take = [&](const char* f) { s.fields[f] = t.get(f); };
            if ((part == "10" || part == "11" || part == "21") &&
                t.get("regelnr").as_number() == 0)
                take("niet");
            if (part == "23") item_fields(t, c, key, take);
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
            take("code_hvh");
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
            cases.push_back({"framework bid form" + v + a, doc_kind::bid_framework, v171, amounts,
                             "V", "V", false});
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
        const std::vector<snapshot> before = rows_of("doc", c);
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
        ASSERT_TRUE(read_back(file, stem_of(c.kind), "terug"));
        const std::vector<snapshot> after = rows_of("terug", c);
        ASSERT_EQ(before.size(), after.size());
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
        EXPECT_EQ(loc().fold_all, 0);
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
                      "rsx", "dbstk2010"),
                  root_ / "werk.bst");
    window.working = (root_ / "werk").string();
    window.settings.data_folder = data_;
    tarnok::no_calc calc;
    window.start(calc);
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
