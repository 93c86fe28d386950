// The element names of items and headings: the builders of format 1.71 and the
// composition of format 1.5, row by row.

#include "rsx_writer_fixture.h"

#include "rawexchange/rsxw_p.h"

namespace {

using namespace rawexchange_test;
using namespace tarnok::raw;
using kind = doc_kind;

// Checks which element names the writer picks for a row, judged by the document kind, the row's
// key and the format. writer_for() reads in a client's file of the kind and returns a writer
// holding a single row, and the tests ask the naming functions about that row without writing a
// file. The tables list the expected names in full. The context lives in the fixture and is
// replaced on each call, so a writer must not be used after the next writer_for().
class rsx_names : public rsx_writer_test
{
protected:
    // The writer over the document of the client's file of the kind, read in.
    std::unique_ptr<rsxw::writer> writer_for(kind k, const std::string& key, bool v171)
    {
        // Comes first, because the locals taken below have to describe the document just read;
        // s_nota decides the heading suffix.
        received(k, v171);
        tarnok::locals& l = loc();
        ctx_ = std::make_unique<rsx_write_context>(rsx_write_context{.exchange = context()});
        auto w = std::make_unique<rsxw::writer>(*ctx_, l, v171);
        rsxw::row r;
        r.bestekdeel = "23";
        // A key is the number filled with blanks to six places, then two digits, or three in the
        // notice kinds. Heading 91 is "91    00" in a bestek and "91    000" in a notice, and a
        // key of the wrong length would not stand for a real row of that kind.
        r.indicatief = key;
        w->rows.push_back(r);
        // The suffixes the frame gives the kinds in format 1.5.
        const std::pair<kind, std::string> suffixes[] = {{kind::agreement, ".mop"},
                                                         {kind::extra_less, ".meer.minder"},
                                                         {kind::notice, ".nvi"},
                                                         {kind::notice_open, ".nvi.mop"}};
        // A kind that is not in the list, such as a bestek or a call-off order, keeps the writer's
        // own initial suffix. The suffixes are set for both formats, though the names of 1.71
        // tested here end in .ro where those of 1.5 end in .mop.
        for (const auto& [sk, s] : suffixes)
            if (sk == k) w->item_suffix = s;
        // Follows the document that was read rather than the kind asked for. An open notice
        // therefore gets plain ".nvi" for its headings, while its items get ".nvi.mop".
        w->heading_suffix = l.s_nota ? ".nvi" : "";
        return w;
    }

    // Kept here so that the context outlives the writer made from it, which leaves writer_for() as
    // the return value.
    std::unique_ptr<rsx_write_context> ctx_;
};

// One row and the four names it must get: the element of the row itself, its number, its unit and
// its quantity.
struct names_case
{
    std::string why;
    kind k;
    // The empty defaults let the heading table of format 1.5 leave out unit and quantity, which
    // are not compared there.
    std::string key{}, post{}, postnr{}, eenheid{}, hoeveelheid{};
};

// The four builders choose separately, so one row can mix families. In a notice "911   000" takes
// the item element dl22.staart.6cijfer.0.ek.nvi but the sub-heading number
// dl22.staart.tussenhoofdnr.ek, which is why each name is listed instead of derived.
TEST_F(rsx_names, Format171BuildersFirstMatchRowByRow)
{
    // The last digit of the six-digit number separates the main items: 010010 ends in 0 and gives
    // 6cijfer.0, while 010011 gives 6cijfer.volg with dl22.hoev.ter.inl as quantity. The kind then
    // decides the ending. The open kinds do not always get .ro: in a call-off order 96001000 has
    // it on row, unit and quantity, but 95001000 on none of them.
    const std::vector<names_case> cases = {
        {"tail heading 9", kind::bestek, "9     00", "dl22.staart.1cijfer", "dl22.staart.nr1",
         "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl"},
        {"heading 91 in a notice", kind::notice, "91    000", "dl22.staart.2cijfer.ek.nvi",
         "dl22.staart.nr2.ek", "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl"},
        {"heading 91 in an agreement", kind::agreement, "91    00", "dl22.staart.2cijfer.krt.ro",
         "dl22.staart.nr2.krt.ro", "dl22.staart.eenheid.ro", "dl22.staart.hoev.res.verpl.ro"},
        {"heading 91 elsewhere", kind::bestek, "91    00", "dl22.staart.2cijfer.ek",
         "dl22.staart.nr2.ek", "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl"},
        {"discount in a call-off order", kind::call_off, "91887000", "dl22.staart.6cijfer.krt.ro",
         "dl22.staart.nr6.krt", "dl22.staart.eenheid.ro", "dl22.staart.hoev.res.verpl.ro"},
        {"discount in a bestek", kind::bestek, "91887000", "dl22.staart.6cijfer.krt",
         "dl22.staart.nr6.krt", "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl"},
        {"other one-off costs", kind::bestek, "91888000", "dl22.staart.6cijfer.ek.ovr",
         "dl22.staart.nr6.ek.ovr", "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl"},
        {"execution costs total, agreement", kind::agreement, "92999000",
         "dl22.staart.6cijfer.uk.ro", "dl22.staart.nr6.uk", "dl22.staart.eenheid.ro",
         "dl22.staart.hoev.res.verpl.ro"},
        {"general costs total, bestek", kind::bestek, "93999000", "dl22.staart.6cijfer.ak",
         "dl22.staart.nr6.ak", "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl"},
        {"91 sub-heading in a notice: notice row first", kind::notice, "911   000",
         "dl22.staart.6cijfer.0.ek.nvi", "dl22.staart.tussenhoofdnr.ek", "dl22.staart.eenheid",
         "dl22.staart.hoev.res.verpl"},
        {"95 sub-heading in a notice", kind::notice, "951   000",
         "dl22.staart.6cijfer.0.stelpost.nvi", "dl22.staart.tussenhoofdnr.stelpost",
         "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl.stelpost"},
        {"95 sub-heading", kind::bestek, "951   00", "dl22.staart.tussenhfd.stelpost",
         "dl22.staart.tussenhoofdnr.stelpost", "dl22.staart.eenheid",
         "dl22.staart.hoev.res.verpl.stelpost"},
        {"96 sub-heading takes the item name", kind::bestek, "961   00",
         "dl22.staart.6cijfer.0.bijdrage", "dl22.staart.nr6.0.bijdrage", "dl22.staart.eenheid",
         "dl22.staart.hoev.res.verpl"},
        {"contribution, open notice", kind::notice_open, "960010000",
         "dl22.staart.6cijfer.0.bijdrage.nvi.ro", "dl22.staart.nr6.0.bijdrage",
         "dl22.staart.eenheid.ro", "dl22.staart.hoev.res.verpl.ro"},
        {"contribution, call-off order", kind::call_off, "96001000",
         "dl22.staart.6cijfer.0.bijdrage.ro", "dl22.staart.nr6.0.bijdrage",
         "dl22.staart.eenheid.ro", "dl22.staart.hoev.res.verpl.ro"},
        {"provisional sum, call-off order", kind::call_off, "95001000",
         "dl22.staart.6cijfer.0.stelpost", "dl22.staart.nr6.0.stelpost", "dl22.staart.eenheid",
         "dl22.staart.hoev.res.verpl.stelpost"},
        {"other tail row", kind::bestek, "97001000", "dl22.staart.6cijfer.0", "dl22.staart.nr6.0",
         "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl"},
        {"main heading, notice", kind::notice, "01    000", "dl22.bpost.tussenhoofd.nvi",
         "dl22.bpost.tussenhoofdnr", "dl22.eenheid.res.verpl", "dl22.hoev.res.verpl"},
        {"follow-up, notice", kind::notice, "010011100", "dl22.bpost.6cijfer.volg.nvi",
         "dl22.bpost.nr6.volg", "dl22.eenheid.res.verpl", "dl22.hoev.ter.inl"},
        {"follow-up, agreement", kind::agreement, "01001100", "dl22.bpost.6cijfer.volg",
         "dl22.bpost.nr6.volg", "dl22.eenheid.res.verpl", "dl22.hoev.ter.inl"},
        {"zero item, statement", kind::extra_less, "01001000", "dl22.bpost.6cijfer.0.meer.minder",
         "dl22.bpost.nr6.0", "dl22.eenheid.res.verpl", "dl22.hoev.res.verpl.meer.minder"},
        {"zero item, call-off order", kind::call_off, "01001000", "dl22.bpost.6cijfer.0.do",
         "dl22.bpost.nr6.0", "dl22.eenheid.res.verpl.ro", "dl22.hoev.res.verpl.do"},
        {"zero item, agreement", kind::agreement, "01001000", "dl22.bpost.6cijfer.0.ro",
         "dl22.bpost.nr6.0", "dl22.eenheid.res.verpl.ro", "dl22.hoev.res.verpl.ro"},
        {"zero item, open notice", kind::notice_open, "010010100", "dl22.bpost.6cijfer.0.nvi.ro",
         "dl22.bpost.nr6.0", "dl22.eenheid.res.verpl.ro", "dl22.hoev.res.verpl.ro"},
        {"zero item, notice", kind::notice, "010010100", "dl22.bpost.6cijfer.0.nvi",
         "dl22.bpost.nr6.0", "dl22.eenheid.res.verpl", "dl22.hoev.res.verpl"},
        {"zero item, bestek", kind::bestek, "01001000", "dl22.bpost.6cijfer.0", "dl22.bpost.nr6.0",
         "dl22.eenheid.res.verpl", "dl22.hoev.res.verpl"},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, since the assertions below are the same for every
        // row of the table.
        SCOPED_TRACE(c.why);
        // Replaces the fixture's context, which is fine here because the writer of the previous
        // pass was destroyed at the end of that pass.
        const auto w = writer_for(c.k, c.key, true);
        EXPECT_EQ(rsxw::el_post(*w), c.post);
        EXPECT_EQ(rsxw::el_postnr(*w), c.postnr);
        EXPECT_EQ(rsxw::el_eenheid(*w), c.eenheid);
        EXPECT_EQ(rsxw::el_hoeveelheid(*w), c.hoeveelheid);
    }
}

// The bid form has its own builders, and kinds that share a group share names: an agreement is
// named like a framework bid form, and a statement like its own bid form.
TEST_F(rsx_names, Format171BidFormBuildersByGroup)
{
    // The same key can be a heading in one group and an item in another: "911   00" gives
    // dl22.staart.tussenhfd.ek in a bestek but ins.stt.ro.staart.6cijfer.0.ek in an agreement,
    // with the same number element in both. The place of "ro" also varies, in the middle for
    // 91888000 and at the end for 96001000, so these names cannot be made by adding one suffix.
    const std::vector<names_case> cases = {
        {"heading 91, framework", kind::bid_framework, "91    00", "dl22.staart.2cijfer.krt.ro",
         "dl22.staart.nr2.krt.ro", "dl22.staart.eenheid.ro", "ins.stt.staart.hoev.res.verpl.ro"},
        {"heading 91, plain", kind::bestek, "91    00", "dl22.staart.2cijfer.ek",
         "dl22.staart.nr2.ek", "dl22.staart.eenheid", "ins.stt.staart.hoev.res.verpl"},
        {"discount, extra and less", kind::bid_extra_less, "91887000",
         "ins.stt.staart.6cijfer.0.krt", "dl22.staart.nr6.krt", "dl22.staart.eenheid",
         "ins.stt.hoev.res.verpl"},
        {"other one-off costs, framework", kind::bid_framework, "91888000",
         "ins.stt.ro.staart.6cijfer.0.ek.ovr", "dl22.staart.nr6.ek.ovr", "dl22.staart.eenheid.ro",
         "ins.stt.staart.hoev.res.verpl.ro"},
        {"other one-off costs, extra and less", kind::bid_extra_less, "91888000",
         "ins.stt.staart.6cijfer.0.ek.ovr", "dl22.staart.nr6.ek.ovr", "dl22.staart.eenheid",
         "ins.stt.staart.hoev.res.verpl"},
        {"91 sub-heading only in group C", kind::bestek, "911   00", "dl22.staart.tussenhfd.ek",
         "dl22.staart.tussenhoofdnr.ek", "dl22.staart.eenheid", "ins.stt.staart.hoev.res.verpl"},
        {"91 sub-heading in group A is an item", kind::agreement, "911   00",
         "ins.stt.ro.staart.6cijfer.0.ek", "dl22.staart.tussenhoofdnr.ek",
         "dl22.staart.eenheid.ro", "ins.stt.staart.hoev.res.verpl.ro"},
        {"execution costs, extra and less", kind::extra_less, "92001000",
         "ins.stt.meer.minder.staart.6cijfer.0.uk", "dl22.staart.nr6.uk", "dl22.staart.eenheid",
         "ins.stt.staart.hoev.res.verpl.meer.minder"},
        {"provisional sum, extra and less", kind::bid_extra_less, "95001000",
         "ins.stt.meer.minder.staart.6cijfer.0.stelpost", "dl22.staart.nr6.0.stelpost",
         "dl22.staart.eenheid", "ins.stt.staart.hoev.res.verpl.stelpost"},
        {"contribution, framework", kind::bid_framework, "96001000",
         "ins.stt.staart.6cijfer.0.bijdrage.ro", "dl22.staart.nr6.0.bijdrage",
         "dl22.staart.eenheid.ro", "ins.stt.staart.hoev.res.verpl.ro"},
        {"main row, framework", kind::bid_framework, "01001000", "ins.stt.bpost.6cijfer.0.ro",
         "dl22.bpost.nr6.0", "dl22.eenheid.res.verpl.ro", "ins.stt.hoev.res.verpl.ro"},
        {"main row, extra and less", kind::bid_extra_less, "01001000",
         "ins.stt.meer.minder.bpost.6cijfer.0", "dl22.bpost.nr6.0", "dl22.eenheid.res.verpl",
         "ins.stt.hoev.res.verpl.meer.minder"},
        {"main row, plain", kind::bestek, "01001000", "ins.stt.bpost.6cijfer.0",
         "dl22.bpost.nr6.0", "dl22.eenheid.res.verpl", "ins.stt.hoev.res.verpl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto w = writer_for(c.k, c.key, true);
        // These are the el_ins_ functions. Number and unit still come out with dl22 names; only
        // row and quantity have names starting with ins.stt, and the row not in every case.
        EXPECT_EQ(rsxw::el_ins_post(*w), c.post);
        EXPECT_EQ(rsxw::el_ins_postnr(*w), c.postnr);
        EXPECT_EQ(rsxw::el_ins_eenheid(*w), c.eenheid);
        EXPECT_EQ(rsxw::el_ins_hoeveelheid(*w), c.hoeveelheid);
    }
}

// In this format the names are put together from a base, a family and the suffixes set in
// writer_for(), and the tables show where a suffix is left off.
TEST_F(rsx_names, Format15CompositionOfItemsAndHeadings)
{
    // For an open notice the suffix is ".nvi.mop", but 010010100 carries it whole only on the row:
    // the quantity ends in .mop, the unit has nothing, and the follow-up 010011100 ends in .nvi
    // alone. A statement's .meer.minder appears on 95001000 and not on 91001000 or 94999000. The
    // totals 92999000 and 94999000 have the number dl22.staart.nr6, without the .0 of their row
    // element.
    const std::vector<names_case> items = {
        {"zero item, agreement", kind::agreement, "01001000", "dl22.bpost.6cijfer.0.mop",
         "dl22.bpost.nr6.0", "dl22.eenheid.res.verpl", "dl22.hoev.res.verpl.mop"},
        {"zero item, open notice", kind::notice_open, "010010100", "dl22.bpost.6cijfer.0.nvi.mop",
         "dl22.bpost.nr6.0", "dl22.eenheid.res.verpl", "dl22.hoev.res.verpl.mop"},
        {"zero item, notice", kind::notice, "010010100", "dl22.bpost.6cijfer.0.nvi",
         "dl22.bpost.nr6.0", "dl22.eenheid.res.verpl", "dl22.hoev.res.verpl"},
        {"follow-up, open notice", kind::notice_open, "010011100", "dl22.bpost.6cijfer.volg.nvi",
         "dl22.bpost.nr6.volg", "dl22.eenheid.res.verpl", "dl22.hoev.ter.inl"},
        {"91, open notice", kind::notice_open, "910010100", "dl22.staart.6cijfer.0.ek.nvi.mop",
         "dl22.staart.nr6.0.ek", "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl.mop"},
        {"91, statement", kind::extra_less, "91001000", "dl22.staart.6cijfer.0.ek",
         "dl22.staart.nr6.0.ek", "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl"},
        {"91, agreement", kind::agreement, "91001000", "dl22.staart.6cijfer.0.ek.mop",
         "dl22.staart.nr6.0.ek", "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl.mop"},
        {"92, agreement", kind::agreement, "92999000", "dl22.staart.6cijfer.0.mop",
         "dl22.staart.nr6", "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl.mop"},
        {"94, statement", kind::extra_less, "94999000", "dl22.staart.6cijfer.0", "dl22.staart.nr6",
         "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl"},
        {"95, notice", kind::notice, "950010100", "dl22.staart.6cijfer.0.stelpost.nvi",
         "dl22.staart.nr6.0.stelpost", "dl22.staart.eenheid",
         "dl22.staart.hoev.res.verpl.stelpost"},
        {"95, open notice", kind::notice_open, "950010100",
         "dl22.staart.6cijfer.0.stelpost.nvi.mop", "dl22.staart.nr6.0.stelpost",
         "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl.stelpost.mop"},
        {"95, statement", kind::extra_less, "95001000",
         "dl22.staart.6cijfer.0.stelpost.meer.minder", "dl22.staart.nr6.0.stelpost",
         "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl.stelpost.meer.minder"},
        {"96, notice", kind::notice, "960010100", "dl22.staart.6cijfer.0.bijdrage.nvi",
         "dl22.staart.nr6.0.bijdrage", "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl"},
        {"96, bestek", kind::bestek, "96001000", "dl22.staart.6cijfer.0.bijdrage",
         "dl22.staart.nr6.0.bijdrage", "dl22.staart.eenheid", "dl22.staart.hoev.res.verpl"},
    };
    for (const auto& c : items) {
        SCOPED_TRACE(c.why);
        const auto w = writer_for(c.k, c.key, false);
        // One call returns all four names, unlike the separate builders of format 1.71.
        const auto n = rsxw::item_names15(*w);
        EXPECT_EQ(n.post, c.post);
        EXPECT_EQ(n.postnr, c.postnr);
        EXPECT_EQ(n.eenheid, c.eenheid);
        EXPECT_EQ(n.hoeveelheid, c.hoeveelheid);
    }
    // Heading 91 adds the family ek and, in a notice, .nvi, whereas headings 9 and 92 stay without
    // a suffix even in a notice. Sub-heading "961   00" is named as a heading here,
    // dl22.staart.tussenhfd.bijdrage, while format 1.71 gives the same key the item name
    // dl22.staart.6cijfer.0.bijdrage.
    const std::vector<names_case> headings = {
        {"main heading, notice", kind::notice, "01    000", "dl22.bpost.tussenhoofd.nvi",
         "dl22.bpost.tussenhoofdnr"},
        {"main heading, agreement", kind::agreement, "01    00", "dl22.bpost.tussenhoofd",
         "dl22.bpost.tussenhoofdnr"},
        {"heading 9", kind::notice, "9     000", "dl22.staart.1cijfer", "dl22.staart.nr1"},
        {"heading 91, notice", kind::notice, "91    000", "dl22.staart.2cijfer.ek.nvi",
         "dl22.staart.nr2.ek"},
        {"heading 95", kind::bestek, "95    00", "dl22.staart.2cijfer.stelpost",
         "dl22.staart.nr2.stelpost"},
        {"heading 92 has no family", kind::notice, "92    000", "dl22.staart.2cijfer",
         "dl22.staart.nr2"},
        {"96 sub-heading", kind::bestek, "961   00", "dl22.staart.tussenhfd.bijdrage",
         "dl22.staart.tussenhoofdnr.bijdrage"},
    };
    for (const auto& c : headings) {
        SCOPED_TRACE(c.why);
        const auto w = writer_for(c.k, c.key, false);
        const auto n = rsxw::heading_names15(*w);
        // Only the row and number names are compared, as the heading rows give no unit or
        // quantity.
        EXPECT_EQ(n.post, c.post);
        EXPECT_EQ(n.postnr, c.postnr);
    }
}

} // namespace
