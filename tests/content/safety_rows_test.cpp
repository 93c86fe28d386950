// A library risk added to an item: the five rows it becomes, the phases taken and the
// numbers it gets beside the item's other risks.
#include "content_fixture.h"

#include "tests/print/dialog/printed_plan_phase.h"

#include <gtest/gtest.h>

namespace {

struct risk
{
    const char* number;
    const char* phase;
    const char* text; // every text of the risk, its kind's first letter before it
};

class safety_rows : public ::testing::Test, public content_fixture
{
protected:
    safety_rows()
    {
        // Kept by hand: a risk library of an older version, with phase "V" and a risk
        // without a phase, which the risk window cannot enter.
        const std::string file = dir.filePath("vgplan31.dbf").toStdString();
        xbase::table::create(
            file, xbase::parse_field_list("nummer C(16); knelpunt M; maatregel M; verantw M; "
                                          "overleggen M; opmerking M; fase C(1); kop N(1)"));
        library = &session.open(file, "vgplan");
        for (const risk& r : {risk{"1", "O", "Vallen"}, risk{"1", "U", "Vallen bij uitvoering"},
                              risk{"12", "U", "Kabels"}, risk{"7", "V", "Verkeer"},
                              risk{"8", "", "Zonder fase"}}) {
            library->append_blank();
            library->set("nummer", xbase::value(std::string(r.number)));
            library->set("fase", xbase::value(std::string(r.phase)));
            for (const char* kind :
                 {"knelpunt", "maatregel", "verantw", "overleggen", "opmerking"})
                library->set(kind, xbase::value(std::string(1, kind[0]) + " " + r.text + "\n!"));
        }
        library->flush();
        // The item as the explorer's drop of a catalogue code inserts it.
        EXPECT_TRUE(bestek->insertbestekspost("010001", "711010", {}));
        session.select(host.alias);
    }

    // The item's safety-and-health rows in main order: "number type phase text".
    std::vector<std::string> risks()
    {
        std::vector<std::string> out;
        const xbase::position_guard keep(*doc);
        doc->set_order("zp1");
        for (doc->go_top(); !doc->eof(); doc->skip())
            if (text_of(*doc, "indicatief") == "010001VG")
                out.push_back(text_of(*doc, "wpakket") + " " + text_of(*doc, "hoofdcode") + " " +
                              text_of(*doc, "code_hvh") + " " + doc->get("tekstrtf").as_string());
        return out;
    }

    xbase::table* library = nullptr;
};

TEST_F(safety_rows, a_risk_becomes_five_rows_of_its_phase_in_the_order_of_their_kinds)
{
    ASSERT_NO_FATAL_FAILURE(printed_in_phase(session, host, *loc, *bestek, 2));
    const int steps = journal->undonummer;
    bestek->addvgplanknelpunt("1", "010001", {}, {}, 500);
    // The execution phase takes only the "U" row; line feeds are taken out of the texts.
    EXPECT_EQ(risks(), (std::vector<std::string>{
                           "1 1 2 k Vallen bij uitvoering!", "1 2 2 m Vallen bij uitvoering!",
                           "1 3 2 v Vallen bij uitvoering!", "1 4 2 o Vallen bij uitvoering!",
                           "1 5 2 o Vallen bij uitvoering!"}));
    EXPECT_EQ(journal->undonummer, steps);
    EXPECT_EQ(session.selected_alias(), "vgplan");
    doc->set_order("zp1");
    for (doc->go_top(); !doc->eof(); doc->skip())
        if (text_of(*doc, "indicatief") == "010001VG") {
            EXPECT_EQ(doc->get("regelnr").as_number(), 1);
            EXPECT_EQ(text_of(*doc, "bestekdeel"), "23");
            EXPECT_EQ(text_of(*doc, "aard_regel"), "");
        }
}

TEST_F(safety_rows, the_phases_decide_which_rows_come_and_a_taken_number_gets_a_suffix)
{
    struct step
    {
        const char* number;
        const char* phases;                     // "" the window's plan phase (design here)
        std::vector<std::string> numbers_after; // the item's risk numbers, one per risk
    };
    const step steps[] = {
        // A risk stored with phase "V" is not taken by the default phases...
        {"7", "", {}},
        // ... nor is one without a phase; a number the library lacks adds nothing.
        {"8", "", {}},
        {"99", "OU", {}},
        {"12", "U", {"12"}},
        // "1" is taken: "12" begins with it, "11" is free.
        {"1", "", {"11", "12"}},
        {"1", "", {"11", "12", "13"}},
        // Both phases of risk 1 arrive, each numbered apart.
        {"1", "OU", {"11", "12", "13", "14", "15"}},
        {"7", "V", {"11", "12", "13", "14", "15", "7"}},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(std::string(s.number) + " " + s.phases);
        bestek->addvgplanknelpunt(s.number, "010001", {}, {}, 500, s.phases);
        std::vector<std::string> numbers;
        for (const std::string& r : risks())
            if (r.find(" 1 ") != std::string::npos && r.substr(r.find(' ') + 1, 2) == "1 ")
                numbers.push_back(r.substr(0, r.find(' ')));
        EXPECT_EQ(numbers, s.numbers_after);
    }
    // "V" is an execution-phase risk.
    EXPECT_EQ(risks().back().substr(0, 6), "7 5 2 ");
}

} // namespace
