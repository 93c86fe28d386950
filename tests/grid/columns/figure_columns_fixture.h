#pragma once
// The standard document of the column tests and the fixture that opens, types into and
// leaves its cells.

#include "column_window.h"
#include "document/cost_split_row.h"
#include "document/locals.h"
#include "grid/columns/text_columns.h"
#include "platform/text/number.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using tarnok::kolom;

struct line
{
    std::string part, ind;
    long regelnr = 1;
    std::vector<std::pair<std::string, xbase::value>> fields{};
    // Set: not a row of its own but the cost centre "<number> <name>" dropped on the row
    // `ind`/`regelnr` in the cost-split view, `fields` then what was typed in its split row.
    std::string centre{};
};

// Items, a heading, sub-items, deficode, calculation and cost-split rows, tail items,
// claims, a discount, paragraphs of part 10, provisions, sections of the safety plan, the
// registration forms and a tariff.
inline std::vector<line> standard_rows()
{
    using v = xbase::value;
    auto item = [](const std::string& ind, double q, double prijs, double bedrag,
                   const std::string& unit, std::vector<std::pair<std::string, v>> more = {}) {
        std::vector<std::pair<std::string, v>> f{
            {"hoeveelhd", q}, {"prijs", prijs}, {"calcbedrag", bedrag}, {"eenheid", unit}};
        f.insert(f.end(), more.begin(), more.end());
        return std::vector<line>{{"23", ind, 0, f}, {"23", ind, 1, f}};
    };
    const std::string centre = "100 Uitvoering";
    std::vector<line> rows{{"23", "0100  00", 0}, {"23", "0100  00", 1}};
    auto add = [&](std::vector<line> more) { rows.insert(rows.end(), more.begin(), more.end()); };
    add(item("01001000", 10, 10, 100, "m3", {{"admibedrag", 1000.0}}));
    add({{"23", "01001001", 1, {{"eenheid", "m3"}}},
         {"23", "010010CC", 1, {{"hoeveelhd", 5.0}, {"hoofdcode", "T100"}, {"nivo", "00"}}},
         {"23", "010010CC", 1, {{"aard_regel", "O"}, {"hoofdcode", "OPSLAG"}}},
         // One cost centre split by cost kind ("hoofdcode"): a share typed in two of them.
         {"23",
          "01001000",
          0,
          {{"hoofdcode", "1"}, {"hoeveelhd", 600.0}, {"prijs", 60.0}},
          centre},
         {"23",
          "01001000",
          0,
          {{"hoofdcode", "2"}, {"hoeveelhd", 300.0}, {"prijs", 30.0}},
          centre},
         {"23", "01001000", 0, {{"hoofdcode", "3"}}, centre}});
    add(item("01001100", 2, 5, 10, "m2"));
    add(item("01002000", 0, 10, 0, "st"));
    add(item("01003000", 0.3, 0, 0, "m"));
    add(item("01004000", 4, 1, 4, "EUR"));
    add(item("01005000", 7, 1, 7, "m", {{"vast", true}}));
    add(item("92001000", 0, 0, 0, ""));
    add(item("92999000", 0, 0, 0, ""));
    add(item("95001000", 500, 1, 500, "EUR"));
    add(item("96001000", 0, 0, 0, ""));
    add(item("99001000", 0, 0, 0, "%"));
    add(item("99002000", 3, 0, 0, "st"));
    add({{"27", "26010500", 0, {{"wpakket", "001"}}},
         {"27", "26010500", 1, {{"eenheid", "EUR"}, {"wpakket", "001"}}},
         {"27", "26010600", 0, {{"wpakket", "001"}}},
         {"27", "26010600", 1, {{"eenheid", "m3"}, {"hoeveelhd", 10.0}, {"wpakket", "001"}}},
         {"29", "26010700", 1, {{"eenheid", "EUR"}}}});
    add({{"10", "05000000", 0}, {"10", "09000000", 0}, {"10", "09000000", 1}});
    add({{"30", "01020000", 0}, {"30", "01020300", 0}, {"30", "01020301", 1}});
    add({{"42", "", 1, {{"tekst", "Veiligheids- en gezondheidsplan"}}},
         {"42", "03      ", 0},
         {"42", "03000000", 0},
         {"42", "03010000", 0},
         {"42", "03010000", 1},
         {"42", "03010100", 0},
         {"42", "04000000", 0}});
    add({{"60", "", 1, {{"tekst", "Registratieformulieren"}}},
         {"60", "05000000", 0, {{"aard_regel", "0"}}},
         {"60", "05000001", 1}});
    for (const char* form : {"10", "15", "20"}) {
        add({{"60", std::string(form) + "000000", 0, {{"tekst", "kop"}}},
             {"60",
              std::string(form) + "000001",
              1,
              {{"tekst", std::string("oud ") + form}, {"hoeveelhd", 2.0}}}});
    }
    add({{"80", "T100", 1, {{"prijs", 10.0}, {"eenheid", "uur"}, {"nivo", "00"}}}});
    return rows;
}

// The split row the program's cost-centre drop writes for `l`, with its typed fields.
inline void split(recording_window& w, const line& l)
{
    xbase::table& t = w.document_table();
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) == l.part &&
            text::rtrim(t.get("indicatief").as_string()) == l.ind &&
            t.get("regelnr").as_number() == l.regelnr)
            break;
    const std::size_t blank = l.centre.find(' ');
    if (t.eof() || !tarnok::document::add_cost_split_row(t, l.centre.substr(0, blank),
                                                         l.centre.substr(blank + 1)))
        throw std::logic_error("no cost split on " + l.ind);
    for (const auto& [field, v] : l.fields)
        t.set(field, v);
}

inline void add_rows(recording_window& w, const std::vector<line>& rows)
{
    for (const auto& l : rows) {
        if (!l.centre.empty()) {
            split(w, l);
            continue;
        }
        std::vector<std::pair<std::string, xbase::value>> f{
            {"bestekdeel", l.part}, {"indicatief", l.ind}, {"regelnr", int(l.regelnr)}};
        f.insert(f.end(), l.fields.begin(), l.fields.end());
        w.add_row(f);
    }
}

// The standard document in a window of that type, its sheet and cell driver.
template <class window_type> class columns_fixture_of : public cell_fixture<window_type>
{
public:
    columns_fixture_of()
    {
        tarnok::register_grid_columns();
        tarnok::register_figure_columns();
        tarnok::register_text_columns();
        add_rows(this->w, standard_rows());
        l().s_isbstk = true;
        // The user has chosen every figure column of the calculation module.
        l().kolommencalc = "postnr;posttekst;posteenheid;posthoeveelheid;postprijs;postperc1;"
                           "postinkoopprijs;postperc2;postverkoopprijs;postbedrag;";
        l().kolommen80 = "tariefcalcset;tariefnr;posttekst;posteenheid;tariefprijs;tariefperc;"
                         "tariefprijs2;tariefperc2;tariefperc3;tariefprijs3;tariefhoeveelheid;"
                         "tarieftotaal;";
        this->make_sheet();
    }
    tarnok::locals& l() { return this->w.getlocals(); }
    double number(const std::string& key, long line, const char* field,
                  const std::string& hoofdcode = {})
    {
        this->at(key, line, hoofdcode);
        return this->t().get(field).as_number();
    }
};

using columns_fixture = columns_fixture_of<column_window>;
