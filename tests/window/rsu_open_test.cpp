// An RSU exchange file opened as a user opens it (through the opening by extension): the
// reader writes the older layout, a printed line a row, and the window joins the lines
// into the rich text it draws.

#include "window_fixture.h"

#include "platform/text/strings.h"
#include "rawexchange/exchange_context.h"
#include "rawexchange/writer.h"

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class rsu_open_test : public window_fixture
{
protected:
    // An RSU of catalogue 2005 with one item of two text lines, written by our writer.
    fs::path write_rsu(const std::string& stem)
    {
        const fs::path folder = root_ / "bron";
        fs::create_directories(folder);
        xbase::session s;
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("dbstk") + ext),
                          folder / (std::string("bron") + ext),
                          fs::copy_options::overwrite_existing);
        xbase::table& t =
            s.open(folder / "bron.dbf", "bron", {.mode = xbase::open_mode::exclusive});
        struct line
        {
            const char* key;
            double number;
            const char* text;
        };
        for (const line& l : {line{"22001000", 0, "Ontgraven van proefgrond"},
                              line{"22001000", 1, "Ontgraven van proefgrond"},
                              line{"22001000", 2, "tot een diepte van 1 m\r"}}) {
            t.append_blank();
            t.set("bestekdeel", xbase::value(std::string("23")));
            t.set("indicatief", xbase::value(std::string(l.key)));
            t.set("regelnr", xbase::value(l.number));
            t.set("tekst", xbase::value(std::string(l.text)));
            t.set("hoofdcode", xbase::value(std::string("711010")));
            t.set("eenheid", xbase::value(std::string("m3")));
            t.set("hoeveelhd", xbase::value(125.5));
            t.set("code_hvh", xbase::value(std::string("V")));
            t.set("aard_regel", xbase::value(std::string("0")));
            t.set("defi_inh", xbase::value(std::string("00")));
        }
        t.set_order("zp1");
        tarnok::raw::exchange_context c{s};
        c.data_folder = SAMPLE_DATA_DIR;
        c.crowlicentienr = "77";
        const fs::path target = docs_ / (stem + ".rsu");
        EXPECT_TRUE(tarnok::raw::exp_rsu(c, {.path = target, .pcextensie = "rsu"},
                                         {.tnversie = 2005, .reg = {"7", "AB", "sleutel"}}));
        s.close_all();
        return target;
    }
};

TEST_F(rsu_open_test, the_items_text_is_in_the_rich_text_the_window_draws)
{
    const fs::path file = write_rsu("werk");
    prompts_.answer(ui::button::yes); // the question on a catalogue before 2010
    app_->doform("bestek1", {file.string()});
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->originalfilename(), "NIEUW: werk");
    xbase::table& t = app_->session().select(active()->name());
    ASSERT_TRUE(t.has_field("tekstrtf"));
    std::string texts;
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (t.deleted() || text::rtrim(t.get("bestekdeel").as_string()) != "23" ||
            text::rtrim(t.get("indicatief").as_string()) != "22001000")
            continue;
        texts += t.get("tekstrtf").as_string() + "|";
    }
    EXPECT_NE(texts.find("Ontgraven van proefgrond"), std::string::npos) << texts;
    EXPECT_NE(texts.find("tot een diepte van 1 m"), std::string::npos) << texts;
}

} // namespace
