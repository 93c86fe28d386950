// The stores of the own risk library's screen on the sample's library: the heading 1 and
// the risks 1.1 (execution, on 711010), 1.2 (design, on 22 and 711099) and 1.3 (execution,
// on 2200 and 711099), opened as the screen opens them, buffered.
#include "../shipped_tables.h"
#include "document/risk_library.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace doc = tarnok::document;
using strings = std::vector<std::string>;

// Each test works on its own copy of the two tables in a temporary folder, so it may write freely
// and rely on the sample's record numbers. The tests act through risks() and links(), which are
// buffered, and check through stored(), which reads the files again; a change still held in a
// buffer therefore fails the check.
class risk_store : public ::testing::Test
{
protected:
    risk_store()
    {
        copy_shipped_tables(folder, {"vgplan31", "vgplan32"});
        xbase::open_options risk_options, link_options;
        risk_options.tags = {{"vg_nummer", "nummer"}};
        link_options.tags = {{"vg_code", "hoofdcode"}, {"vg_nummer", "nummer"}};
        doc::open_risk_links(session, folder, false, link_options)->set_buffering(true);
        doc::open_risk_library(session, folder, false, risk_options)->set_buffering(true);
    }
    // The alias is vgplan, while the file it was opened from is vgplan31; stored() needs the
    // file's stem, not the alias.
    xbase::table& risks() { return session.get("vgplan"); }
    xbase::table& links() { return session.get("vgplan32"); }
    // The rows on disk, in record order, as "field|field|…".
    strings stored(const std::string& stem, const strings& fields)
    {
        strings out;
        xbase::open_options ro;
        ro.read_only = true;
        // A second table object on the same file, apart from the session's buffered one, so only
        // what has reached the disk is seen.
        auto t = xbase::table::open(folder / (stem + ".dbf"), ro);
        for (t->go_top(); !t->eof(); t->skip()) {
            // Deleted rows are left out, so an index in the result equals the record number minus
            // one only while no earlier record is deleted. The tests below count on that.
            if (t->deleted()) continue;
            std::string row;
            for (const std::string& f : fields) {
                const xbase::value v = t->get(f);
                // Numbers are shown as whole numbers and texts without their padding, so the
                // expected rows can be written short.
                row += (row.empty() ? "" : "|") +
                       (v.kind() == xbase::value_kind::number
                            ? std::to_string(static_cast<int>(v.as_number()))
                            : text::rtrim(v.as_string()));
            }
            out.push_back(row);
        }
        return out;
    }
    strings risks_stored() { return stored("vgplan31", {"nummer", "fase", "kop"}); }
    strings links_stored() { return stored("vgplan32", {"nummer", "hoofdcode", "tekst"}); }

    // The order of these members matters: folder is made from dir, and session is destroyed before
    // dir removes the files it has open.
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    xbase::session session;
};

TEST_F(risk_store, a_phase_another_risk_of_the_number_has_is_refused_and_nothing_written)
{
    const long added = doc::append_new_risk(risks());
    EXPECT_EQ(risks().recno(), added);
    EXPECT_EQ(risks_stored().back(), "nieuw||0") << "written at once, no phase, no heading";
    // From here two rows have the number 1.1, the sample's record 2 and the added one, which the
    // phase cases need to clash.
    doc::store_risk_number(risks(), links(), added, "1.1   ");
    EXPECT_EQ(risks_stored().back(), "1.1||0") << "trailing blanks dropped";

    const long sample = 2; // the sample's 1.1, execution
    struct phase_case
    {
        const char* reason;
        long rec;
        const char* letter;
        bool stored;
    };
    // The cases build on each other and must stay in this order. The added row takes O and then B,
    // which frees O again, so that record 2 can take it in the last case while B is refused to it.
    const phase_case cases[] = {
        {"the sample's row has execution", added, "U", false},
        {"the older letter is execution too", added, "V", false},
        {"design is free", added, "O", true},
        {"the row's own phase again", added, "O", true},
        {"management is free", added, "B", true},
        {"now the new row has management", sample, "B", false},
        {"design is free again", sample, "O", true},
    };
    for (const phase_case& c : cases) {
        SCOPED_TRACE(c.reason);
        const strings before = risks_stored();
        EXPECT_EQ(doc::store_risk_phase(risks(), c.rec, c.letter), c.stored);
        EXPECT_EQ(risks().recno(), c.rec);
        // A refused phase leaves the expectation equal to the rows before the call, so the
        // comparison also proves that nothing was written.
        strings wanted = before;
        if (c.stored) {
            std::string& row = wanted[static_cast<std::size_t>(c.rec - 1)];
            // Only the part between the two bars is replaced: in "1.1||0" they are at 3 and 4, so
            // the letter O gives "1.1|" + "O" + "|0".
            const auto first = row.find('|'), second = row.find('|', first + 1);
            row = row.substr(0, first + 1) + c.letter + row.substr(second);
        }
        EXPECT_EQ(risks_stored(), wanted);
    }
    EXPECT_EQ(risks_stored(), (strings{"1||1", "1.1|O|0", "1.2|O|0", "1.3|U|0", "1.1|B|0"}));
    EXPECT_FALSE(doc::risk_phase_taken(risks(), "1.1", "U", 0)) << "no execution row is left";
    // Risk 1.3 is stored with U, yet asking for V finds it, as both letters count as execution.
    EXPECT_TRUE(doc::risk_phase_taken(risks(), "1.3", "V", 0));
    EXPECT_FALSE(doc::risk_phase_taken(risks(), "1.3", "", 0)) << "no phase is never taken";
}

TEST_F(risk_store, a_renumbered_risk_takes_every_link_of_its_old_number)
{
    // The links page's filter on another risk stays as it was.
    xbase::table& k = links();
    // The filter hides the links of 1.3, the very ones the renumbering below has to reach.
    k.set_filter([&k] { return text::rtrim(k.get("nummer").as_string()) == "1.2"; });
    doc::store_risk_number(risks(), links(), 4, "2.1 ");
    EXPECT_EQ(risks().recno(), 4);
    EXPECT_EQ(risks_stored()[3], "2.1|U|0");
    EXPECT_EQ(links_stored(),
              (strings{"1.1|711010|Ontgraven van voorbeeldgrond", "1.2|22|Grondwerk",
                       "1.2|711099|Grondwerk", "2.1|2200|Grondwerk", "2.1|711099|Grondwerk"}));
    ASSERT_TRUE(k.has_filter());
    strings shown;
    // This walk goes through the filter, so it gives the codes of 1.2 only; the renumbered links
    // stay hidden.
    for (k.go_top(); !k.eof(); k.skip())
        shown.push_back(text::rtrim(k.get("hoofdcode").as_string()));
    EXPECT_EQ(shown, (strings{"22", "711099"}));

    // Two links of the new number, then back: both follow, nothing else moves.
    doc::append_risk_link(links(), "2.1", "7110");
    // The link just added under 2.1 has to follow as well, so three links go back to 1.3, all of
    // them outside the filter.
    doc::store_risk_number(risks(), links(), 4, "1.3");
    EXPECT_EQ(links_stored(),
              (strings{"1.1|711010|Ontgraven van voorbeeldgrond", "1.2|22|Grondwerk",
                       "1.2|711099|Grondwerk", "1.3|2200|Grondwerk", "1.3|711099|Grondwerk",
                       "1.3|7110|"}));
}

TEST_F(risk_store, a_typed_link_code_is_refused_when_its_risk_has_it_and_its_text_is_cut)
{
    const long added = doc::append_risk_link(links(), "1.2", "nieuw");
    EXPECT_EQ(links().recno(), added);
    EXPECT_EQ(links_stored().back(), "1.2|nieuw|") << "written at once";
    struct code_case
    {
        const char* reason;
        const char* typed;
        bool stored;
        const char* code; // the link's code after
    };
    // These cases also run in order on one link. 2200 is free because only risk 1.3 has it, and
    // storing it again must not clash with the link itself. 2201 begins with the 22 that risk 1.2
    // has, so codes must be compared whole and not by their beginning.
    const code_case cases[] = {
        {"the risk has it", "22", false, "nieuw"},
        {"the risk has it, with trailing blanks", "22   ", false, "nieuw"},
        {"another risk's code", "2200", true, "2200"},
        {"its own code again", "2200", true, "2200"},
        {"a longer code under one it has", "2201 ", true, "2201"},
    };
    for (const code_case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(doc::store_link_code(links(), added, c.typed), c.stored);
        EXPECT_EQ(links().recno(), added);
        // Read from the buffered table, so this checks the value the screen would show, not the
        // file.
        EXPECT_EQ(text::rtrim(links().get("hoofdcode").as_string()), c.code);
    }
    const std::string long_text(60, 'g');
    doc::store_link_text(links(), added, "Grond " + long_text);
    links().commit(true);
    // The text is cut at 50 characters: "Grond " takes 6, which leaves 44 of the 60 letters. The
    // heading below takes 16 and leaves 34.
    EXPECT_EQ(links_stored().back(), "1.2|2201|Grond " + long_text.substr(0, 44));

    // Appended with the dropped code's heading, which is cut too.
    doc::append_risk_link(links(), "1", "72", "Voorbeeldwerken " + long_text);
    EXPECT_EQ(links_stored().back(), "1|72|Voorbeeldwerken " + long_text.substr(0, 34));
}

TEST_F(risk_store, a_typed_text_goes_to_its_field_of_the_risk)
{
    const strings fields{"knelpunt", "maatregel", "verantw", "overleggen", "opmerking"};
    for (const std::string& field : fields) {
        SCOPED_TRACE(field);
        strings wanted;
        // Read anew for each field, so the texts stored in earlier rounds are expected to be still
        // there. Index 2 is record 3, risk 1.2.
        for (const std::string& f : fields)
            wanted.push_back(stored("vgplan31", {f})[2]);
        const strings others = stored("vgplan31", fields);
        // The line break inside the text must come back from the file unchanged.
        const std::string typed = field + "\r\ntweede regel";
        doc::store_risk_text(risks(), 3, field, typed);
        risks().commit(true);
        // The loop variable is a reference into fields, so the pointer difference is the field's
        // index, 1 for maatregel. With a copy as loop variable this would be meaningless.
        wanted[static_cast<std::size_t>(&field - fields.data())] = typed;
        strings now;
        for (const std::string& f : fields)
            now.push_back(stored("vgplan31", {f})[2]);
        EXPECT_EQ(now, wanted) << "the risk's other texts keep theirs";
        EXPECT_EQ(stored("vgplan31", {"nummer", "fase"})[2], "1.2|O");
        const strings after = stored("vgplan31", fields);
        for (std::size_t i = 0; i < after.size(); ++i)
            if (i != 2) {
                EXPECT_EQ(after[i], others[i]) << "risk " << i + 1;
            }
    }
}

} // namespace
