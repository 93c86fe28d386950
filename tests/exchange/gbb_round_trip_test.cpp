// A 2015 bestek the program made (a heading, a catalogue item with a chosen deficode and a
// typed fill-in field, items of the catalogue's free code whose texts wrap, the start's
// tail headings), saved as a KPD bestek database by the program's writer and opened
// again through the open road and the start of the working copy: every item comes back
// with its number, main code, unit, quantity and texts.

#include "estimate_fixture.h"

#include "document/row_plain_text.h"
#include "exchange/gbb_reader.h"
#include "exchange/gbb_writer.h"
#include "exchange/kpd_context.h"

namespace {

using namespace estimate_fixture;

class gbb_round_trip : public estimate_window
{
public:
    void SetUp() override
    {
        estimate_window::SetUp();
        fs::copy_file(fs::path(SAMPLE_DATA_DIR) / "export.gbb", data / "export.gbb");
        // The empty bestek a GBB is read into.
        copy_template("dbstk");
        tarnok::register_format("imp_gwwbestek",
                                [this](tarnok::backup_host& w, const std::string& file) {
                                    return tarnok::kpd::imp_gwwbestek(context(w), w,
                                                                      w.window_locals(), file);
                                });
    }
    void TearDown() override
    {
        tarnok::unregister_format("imp_gwwbestek");
        estimate_window::TearDown();
    }

    // No ODBC source: the program's own writer, the file read through libmdb.
    tarnok::kpd::kpd_context context(tarnok::backup_host& w)
    {
        tarnok::kpd::kpd_context c{w.session()};
        c.temp_folder = temp;
        c.data_folder = data;
        return c;
    }

    // `w`'s document saved as `name` by the save-as's writer, then opened in `again` as the
    // window opens a GBB and started as the window starts its working copy.
    void saved_and_opened(priced_window& w, const std::string& name, priced_window& again)
    {
        const fs::path file = docs / name;
        ASSERT_TRUE(tarnok::kpd::exp_gwwbestek(context(w), w, w.window_locals(), file.string()));
        ASSERT_TRUE(tarnok::openbestek(again, file.string()));
        EXPECT_EQ(again.original, "NIEUW: " + fs::path(name).stem().string());
        start(again, again.pricing());
        for (const auto& q : prompts.questions)
            ADD_FAILURE() << "unexpected message: " << q.text;
    }

    // The items of part 23 as the user reads them: each head row with its main code, unit,
    // quantity and settlement code; each deficode content's text, its lines joined (the
    // file keeps runs of lines of 50, and a fill-in field past the first 50 characters
    // starts a line of its own), with the unit and quantity of its first line. A content
    // offered while the item's choices are shown and not chosen is no part of it.
    static std::vector<std::string> items(priced_window& w)
    {
        xbase::table& t = w.s.get(w.alias);
        t.set_order("zp1");
        auto f = [&t](const char* name) { return text::rtrim(t.get(name).as_string()); };
        std::vector<std::string> out;
        std::string group;
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string key = f("indicatief");
            const std::string pos = text::right(key, 2);
            if (f("bestekdeel") != "23" || key.empty() || pos == "ZZ" || pos == "CC" ||
                t.get("defisel").as_number() == 2)
                continue;
            const std::string plain = tarnok::document::row_plain_text(t);
            const bool head = t.get("regelnr").as_number() == 0;
            // A heading's blank content is the own text's "00".
            const std::string content = f("defi_inh").empty() ? "00" : f("defi_inh");
            const std::string here = key + "/" + content + (head ? "/kop" : "");
            if (here != group) {
                group = here;
                out.push_back(here + "|" + f("hoofdcode") + "|" + f("eenheid") + "|" +
                              tarnok::estimates::decimal(t.get("hoeveelhd").as_number(), 2) +
                              "|" + f("code_hvh") + "|" + plain);
            } else {
                out.back() += " " + plain;
            }
        }
        return out;
    }
};

TEST_F(gbb_round_trip, a_bestek_saved_as_gbb_opens_again_with_its_items)
{
    auto w = window();
    opened_new(w, "2015 bestek.zps");
    if (HasFatalFailure()) return;
    ASSERT_EQ(w.window_locals().s_versie, 2015);
    typed_document d(w);
    d.work("Reconstructie Dorpsstraat", "2026-014");
    d.heading("10", "Grondwerk");
    // The catalogue's own text holds a fill-in field past the first 50 characters.
    d.item("100110", "711010");
    // Its choices shown, sand chosen at position 10; the others stay offered, not chosen.
    d.choose_deficode("100110", "10", "02");
    d.fill_in("100110", "00", "00", 1, "RI-01");
    d.quantity("100110", 12.5);
    // The catalogue group's free code: the title asked, the text typed, unit and quantity.
    d.item("100120", "711099", "Aanvullen");
    d.text("100120", 1,
           "Aanvullen van de sleuf met de in depot gezette grond, in lagen van ten hoogste "
           "dertig centimeter, elke laag verdicht.");
    d.unit("100120", "m3");
    d.quantity("100120", 300);
    d.item("100130", "711099", "Proefsleuven graven");
    d.unit("100130", "m2");
    d.quantity("100130", 80);
    const auto before = items(w);
    ASSERT_GE(before.size(), 10u);

    auto again = window();
    saved_and_opened(w, "Weg.gbb", again);
    if (HasFatalFailure()) return;
    EXPECT_EQ(items(again), before);
}

} // namespace
