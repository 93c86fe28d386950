// The MPX planning file written through the save-as: the fixed header and field lists,
// one resource per tariff with its rate, one task per item and heading in item order, its
// assignments, durations from the hours, and separators in texts. No planning package is
// at hand: a small reader checks the records' structure and references.

#include "writer_fixture.h"

namespace {

using namespace writer_fixture;

// The record structure a planning package relies on; empty when it holds, else what is
// wrong.
std::string mpx_faults(const std::vector<std::string>& lines)
{
    const std::map<std::string, std::size_t> fields = {{"10", 2}, {"11", 6},  {"12", 9},
                                                       {"30", 2}, {"41", 11}, {"61", 10},
                                                       {"50", 5}, {"70", 5},  {"75", 4}};
    if (lines.empty() || lines[0] != "MPX,CS Project,4.0,ANSI") return "no MPX header";
    int resources = 0, tasks = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = split(lines[i], ',');
        const auto kind = fields.find(f[0]);
        if (kind == fields.end()) return "unknown record " + lines[i];
        if (f.size() != kind->second) return "field count of " + lines[i];
        if (f[0] == "50") {
            if (tasks > 0) return "resource after a task: " + lines[i];
            if (f[1] != std::to_string(++resources)) return "resource number " + lines[i];
        }
        if (f[0] == "70" && f[1] != std::to_string(++tasks)) return "task number " + lines[i];
        if (f[0] == "75") {
            if (tasks == 0) return "assignment before a task";
            const int n = std::stoi(f[1]);
            if (n < 1 || n > resources) return "assignment to no resource: " + lines[i];
        }
    }
    return {};
}

class mpx : public writers
{
};

TEST_F(mpx, resources_tasks_and_assignments)
{
    auto w = window();
    open(w);
    // Rates by the day and by the week, which the sample lacks.
    enter_master_data(w, [&] {
        element_entry::enter_elements(
            data, 0, "00",
            {{"K1", {{"opmerking", "Keet"}, {"eenheid_c", "dag"}, {"bedrag", "50"}}},
             {"W1", {{"opmerking", "Weekhuur"}, {"eenheid_c", "week"}, {"bedrag", "100"}}}});
    });
    typed_document d(w);
    d.heading("10", "Grondwerk, sloop");
    d.own_item("100010", "Ontgraven; sleuf", "m3", 10);
    // The package's own line has no resource; its lines have.
    d.package("100010", 0, "01", "W100");
    const auto line = [&](const char* item, const char* number, double q, double units) {
        tarnok::calc::tariff_insertion drop = tariff_drop(number, item, q);
        drop.aant_norm = units;
        EXPECT_NE(d.line(drop), 0) << number;
    };
    line("100010", "T100", 16, 2);
    line("100010", "T200", 6, 0);
    line("100010", "K1", 3, 1);
    d.own_item("100020", "Aanvullen");
    line("100020", "T100", 4.5, 1);
    line("100020", "W1", 2, 1);
    line("100020", "T300", 3, 1);
    save_as(w, "Weg.CSX");
    EXPECT_FALSE(fs::exists(docs / "Weg.CSX"));
    const std::vector<std::string> got = lines_of(docs / "weg.csx");
    const std::vector<std::string> want = {
        "MPX,CS Project,4.0,ANSI",
        "10,E",
        "11,2,0,1,8.00,40.00",
        "12,1,0,480,-,:,AM,PM,0",
        "30," + (docs / "Weg.bst").string(),
        "41,40,49,1,42,41,48,43,44,5,6",
        "61,90,98,1,40,41,42,58,59,44",
        // In order of first use; the table orders an item's lines by code.
        "50,1,K1,Keet,E50.00/d",
        "50,2,T100,Grondwerker,E45.00/h",
        "50,3,T200,Hydraulische kraan 20 ton,E99.75/h",
        "50,4,T300,Zand 0/2 mm  geleverd,E17.95/m3",
        "50,5,W1,Weekhuur,E100.00/w",
        // A heading's number keeps its blanks; its text is as typed under it.
        "70,1,10    ,GRONDWERK  SLOOP,0h",
        // Days and weeks keep their letter and count no hours; 0 units are one. The
        // package's lines carry 0.05 hour a cubic metre of its 10.
        "70,2,100010,Ontgraven  sleuf,8h",
        "75,1,1,24d",
        "75,2,2,8h",
        "75,3,1,6h",
        "75,2,1,0.5h",
        "75,3,1,0.5h",
        "70,3,100020,Aanvullen,4.5h",
        "75,2,1,4.5h",
        "75,4,1,3m3",
        "75,5,1,80w",
        // The start's tail headings, tasks like any heading.
        "70,4,9     ,STAARTPOSTEN,0h",
        "70,5,91    ,EENMALIGE KOSTEN,0h",
    };
    EXPECT_EQ(got, want);
    EXPECT_EQ(mpx_faults(got), "");
}

TEST_F(mpx, separators_and_line_breaks_in_texts_become_blanks_and_keep_the_fields)
{
    struct typed
    {
        const char* text;
        // The resource's name: a line takes the first line of its tariff's description.
        const char* resource;
    };
    const typed cases[] = {
        {"a,b", "ab"}, {"a;b", "ab"}, {"a\r\nb", "a"}, {"a\nb", "a"}, {"a,;\r\n,b", "a"}};
    for (const auto& [text, resource_name] : cases) {
        SCOPED_TRACE(text);
        auto w = window();
        open(w);
        enter_master_data(w, [&] {
            element_entry::enter_elements(
                data, 0, "00",
                {{"T,1", {{"opmerking", text}, {"eenheid_c", "uur"}, {"bedrag", "10"}}}});
        });
        typed_document d(w);
        d.own_item("100010", text);
        EXPECT_NE(d.line("100010", "T,1", 1), 0);
        save_as(w, "Weg.csx");
        const std::vector<std::string> got = lines_of(docs / "weg.csx");
        EXPECT_EQ(mpx_faults(got), "");
        // The item's task, then the start's two tail headings.
        ASSERT_EQ(got.size(), 12u);
        const std::vector<std::string> resource = split(got[7], ',');
        const std::vector<std::string> task = split(got[8], ',');
        EXPECT_EQ(resource[2], "T 1");
        EXPECT_EQ(text::strtran(resource[3], " ", ""), resource_name);
        EXPECT_EQ(text::strtran(task[3], " ", ""), "ab");
        w.s.close_all();
    }
}

} // namespace
