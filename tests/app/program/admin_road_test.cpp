// The administration of the shipped program as a user meets it, judged from the X
// server's pixels and the document it saves: on an administered document with billing
// period 1 fixed and the report date in it, "Bewerken" › "Extra declaratie toevoegen..."
// draws a new claim, dated the day after period 1, and Delete on it asks "Extra declaratie
// verwijderen?".

#include "real_program.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "../sample_data_lock.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void keep(const QImage& shot, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        shot.save(QString("%1/admin-%2.png").arg(folder, name));
}

// The settings row of part "03" (or "01") with `value` written at `start` of `tekst`,
// added when missing.
void put_setting(xbase::table& t, const std::string& part, const std::string& key, long start,
                 const std::string& value)
{
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) == part &&
            text::rtrim(t.get("indicatief").as_string()) == key)
            break;
    if (t.eof()) {
        t.append_blank();
        t.set("bestekdeel", xbase::value(part));
        t.set("indicatief", xbase::value(key));
        t.set("regelnr", xbase::value(part == "03" ? 1.0 : 0.0));
    }
    const int width = t.field(t.field_index("tekst")).width;
    std::string tekst = text::padr(t.get("tekst").as_string(), width);
    tekst = text::stuff(tekst, start, long(text::len(value)), value);
    t.set("tekst", xbase::value(text::left(tekst, width)));
}

// The sample document made an administration: the weekly-report view of the
// administration module on 1 February 2024, work started on 10 January in periods of four
// weeks, period 1 (8 January to 4 February) fixed, and its administration table beside it.
void administered(const fs::path& document)
{
    {
        xbase::session s;
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        xbase::table& t = s.open(document, "doc", o);
        put_setting(t, "01", "20", 1, "3 03");
        put_setting(t, "01", "20", 17, "ADMI01-02-2024");
        put_setting(t, "03", "020005", 23, "10-01-2024");
        put_setting(t, "03", "020007", 27, "4");
        // A claim of 15 January, in period 1.
        for (double line : {0.0, 1.0}) {
            t.append_blank();
            t.set("bestekdeel", xbase::value(std::string("27")));
            t.set("indicatief", xbase::value(std::string("24011500")));
            t.set("wpakket", xbase::value(std::string("001")));
            t.set("regelnr", xbase::value(line));
            t.set("btw", xbase::value(line));
            if (line == 0) continue;
            t.set("eenheid", xbase::value(std::string("post")));
            t.set("hoeveelhd", xbase::value(1.0));
            t.set("prijs", xbase::value(100.0));
            t.set("tekstrtf", xbase::value(std::string("Meerwerk januari")));
        }
    }
    const fs::path companion = document.parent_path() / (document.stem().string() + "admi.bwk");
    xbase::table::create(
        companion,
        xbase::parse_field_list("datum D; post C(6); wijziging C(1); totaal N(16,3); gereed L; "
                                "afgesloten L; dategereed D; chverr L; hoeveelhd N(16,3); "
                                "verwacht N(16,3); opmerking M; afspraken M; bouwstof M; "
                                "materieel M; toezicht M; weer M; tekening M"),
        xbase::table_variant::older);
    xbase::session s;
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    xbase::table& a = s.open(companion, "admi", o);
    a.add_tag({"dp", "DTOS(datum)+post+IIF(wijziging=\"*\",\"1\",\"0\")"});
    a.add_tag({"pd", "post+IIF(wijziging=\"*\",\"1\",\"0\")+DTOS(datum)"});
    a.append_blank();
    a.set("gereed", xbase::value(true));
    a.append_blank();
    a.set("post", xbase::value(std::string("0001")));
    a.set("opmerking", xbase::value(std::string(135, ' ')));
    a.set("afspraken", xbase::value(std::string("202402062024010820240204")));
}

// The claims of a saved document on the date key (YYMMDD): "key sequence line".
std::vector<std::string> claims(const fs::path& document, const std::string& key)
{
    xbase::session s;
    xbase::table& t = s.open(table_of(document), "doc", {});
    std::vector<std::string> out;
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) == "27" &&
            text::left(t.get("indicatief").as_string(), 6) == key)
            out.push_back(text::rtrim(t.get("indicatief").as_string()) + " " +
                          text::rtrim(t.get("wpakket").as_string()) + " " +
                          std::to_string(int(t.get("regelnr").as_number())));
    return out;
}

TEST(admin_road, a_new_claim_goes_after_the_fixed_period_and_delete_asks_first)
{
    ensure_core_application();
    sample_data_lock lock;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work";
    const fs::path document = sample_document_in(work);
    administered(document);
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work));
    QThread::msleep(3000);
    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 5000));
    const QImage before = x_screen::settled();
    keep(before, "opened");

    // "Bewerken" › "Extra declaratie toevoegen..." (the last item but one).
    p.menu_item(1, -2);
    QThread::msleep(1500);
    const QImage added = x_screen::settled();
    keep(added, "claim-added");
    const QRect lines(0, 120, added.width(), added.height() - 160);
    EXPECT_GT(screen_judge::changed_share(before, added, lines), 0.001)
        << "the document shows no new claim";
    // The amount cell closed, Delete on the claim asks first; No keeps it.
    x_screen::press({"Escape"});
    QThread::msleep(500);
    x_screen::press({"Delete"});
    EXPECT_TRUE(p.window_shown("Verwijderen", 10000)) << "no question before the delete";
    keep(x_screen::settled(), "delete-question");
    x_screen::press({"n"});
    QThread::msleep(800);
    if (p.window_shown("Verwijderen", 500)) x_screen::press({"Escape"});

    EXPECT_EQ(p.end(), 0);
    EXPECT_EQ(claims(document, "240205"),
              (std::vector<std::string>{"24020500 001 0", "24020500 001 1"}))
        << "the claim is dated the day after period 1 and kept";
    EXPECT_EQ(claims(document, "240115"),
              (std::vector<std::string>{"24011500 001 0", "24011500 001 1"}))
        << "the claim of period 1 is kept";
}

} // namespace
