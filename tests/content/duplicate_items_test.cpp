// The check for an item number that heads two posts, on its own and on the road of an
// export through save-as.
#include "../document/open_save_fixture.h"
#include "../grid/exchange_document.h"
#include "content_fixture.h"
#include "document/file_formats.h"
#include "document/open_document.h"
#include "document/save_document.h"
#include "platform/ui/scripted_prompter.h"
#include "received_bestek.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Two heads of one item number are a document from outside: every writer of this program
// refuses a number that stands ("Deze bestekspost bestaat al."), so only an older version's
// file or another party's makes them, and these rows are laid as such a file holds them.
struct head
{
    std::string key;
    double line = 0;
    std::string versie_rb{};
    std::string tekst{};
    bool hidden = false; // kept out by the view's filter
};

struct duplicate_case
{
    const char* why;
    std::vector<head> rows;
    std::string reported; // empty: none
};

TEST(duplicate_items, the_first_twice_heading_number_in_key_order_of_the_view)
{
    const std::vector<duplicate_case> cases = {
        {"two heads", {{"10001000"}, {"10001000"}}, "100010"},
        {"a variation does not count", {{"10001000"}, {"10001000", 0, "*"}}, ""},
        {"a TAB row does not count", {{"10001000"}, {"10001000", 0, "", "TAB 1"}}, ""},
        {"hidden by the filter", {{"10001000"}, {"10001000", 0, "", "", true}}, ""},
        {"first in key order", {{"20002000"}, {"20002000"}, {"10001000"}, {"10001000"}}, "100010"},
        {"line 1 never counts", {{"10001000"}, {"10001000", 1}, {"10001000", 1}}, ""},
        {"other keys between", {{"10001000"}, {"10002000"}, {"10001000", 0, "", "x"}}, "100010"},
    };
    for (const duplicate_case& c : cases) {
        SCOPED_TRACE(c.why);
        content_fixture f;
        ui::scripted_prompter prompts;
        ui::scoped_prompter installed{prompts};
        std::set<long> hidden;
        for (const head& h : c.rows) {
            const long n = f.add({{"bestekdeel", "23"},
                                  {"indicatief", h.key},
                                  {"regelnr", h.line},
                                  {"versie_rb", h.versie_rb},
                                  {"tekst", h.tekst}});
            if (h.hidden) hidden.insert(n);
        }
        const long stand = f.add({{"bestekdeel", "30"}, {"indicatief", "01010100"}});
        f.doc->set_filter([&] { return !hidden.contains(f.doc->recno()); });
        f.session.open(std::filesystem::path(SAMPLE_DATA_DIR) / "cat2005.dbf", "other");
        f.session.select("other");
        if (!c.reported.empty()) prompts.answer(ui::button::ok);
        EXPECT_EQ(f.bestek->checkdubbeleposten(), !c.reported.empty());
        EXPECT_EQ(text::upper(f.session.selected_alias()), "OTHER");
        EXPECT_EQ(f.doc->recno(), stand);
        EXPECT_TRUE(f.doc->has_filter());
        if (c.reported.empty()) {
            EXPECT_TRUE(prompts.questions.empty());
            continue;
        }
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text, "Bestekspost " + c.reported +
                                                 " komt twee keer voor.\rDit moet eerst "
                                                 "gecorrigeerd worden.");
        EXPECT_EQ(prompts.questions[0].title, "Controle");
        EXPECT_EQ(prompts.questions[0].code, 64);
    }
}

// A window of the save road whose content object is the real one.
class checked_window : public doc_test::window_double
{
public:
    using doc_test::window_double::window_double;
    tarnok::bestek* content() override
    {
        if (!content_)
            content_ = std::make_unique<tarnok::bestek_content>(s, *this, window_locals(), face);
        return content_.get();
    }
    tarnok::no_undo journal;
    recording_content_window face{journal};
    std::unique_ptr<tarnok::bestek_content> content_;
};

class duplicate_export : public doc_test::open_save
{
protected:
    // The document of `year` a user has, made in `dir` and passed as the template the
    // document is copied from: a new 2015 bestek of the dialog's template, a client's 2010
    // bestek read in and started (the dialog offers no 2010 bestek template), or, for 2005,
    // of which no template is shipped, the client's RAW text bestek read in.
    static std::string document_of_year(const QTemporaryDir& dir, int year)
    {
        namespace fs = std::filesystem;
        const fs::path made = dir.filePath("gemaakt.bst").toStdString();
        if (year == 2015)
            started_document::new_of_template("2015 bestek.zps", SAMPLE_DATA_DIR, made);
        else if (year == 2010)
            received_2010_bestek(made);
        else
            copy_document(read_raw_text_document(dir, {bestek_2005_header(), "500000000000B"}),
                          made);
        const fs::path stem = dir.filePath("bestek" + QString::number(year)).toStdString();
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            fs::copy_file(fs::path(made).replace_extension(ext),
                          fs::path(stem).concat(std::string(ext) == ".bst" ? ".dbf" : ext));
        return stem.string(); // whole: the data folder's path does not prefix it
    }
};

TEST_F(duplicate_export, an_export_through_save_as_stops_on_a_duplicate)
{
    // The writer a save-as picks by the catalogue year and the name it writes.
    struct year_case
    {
        int year;
        const char *asked, *writer, *written;
    };
    const year_case cases[] = {
        {2005, "Weg.rsu", "exp_rsu", "Weg0.rsu"},
        {2010, "Weg.rsx", "exp_rsx", "Weg.rsx"},
        {2015, "Weg.rsx", "exp_rsx2015", "Weg.rsx"},
    };
    for (const year_case& c : cases) {
        SCOPED_TRACE(c.year);
        std::vector<std::string> written;
        tarnok::register_format(c.writer, [&](tarnok::backup_host&, const std::string& f) {
            written.push_back(std::filesystem::path(f).filename().string());
            return true;
        });
        const std::string stem = "Weg" + std::to_string(c.year);
        QTemporaryDir received;
        make_document(stem, "origineel", document_of_year(received, c.year));
        checked_window w(docs, data, temp, "pc1#anna");
        ASSERT_TRUE(tarnok::openbestek(w, stem));
        start(w);
        ASSERT_EQ(w.window_locals().s_versie, c.year);
        auto& t = w.s.get(w.alias);
        for (int i = 0; i < 2; ++i) { // as a file from outside holds them (see above)
            t.append_blank();
            t.set("bestekdeel", xbase::value(std::string("23")));
            t.set("indicatief", xbase::value(std::string("10001000")));
        }
        const long second = t.recno();
        prompts.questions.clear();
        prompts.answer(ui::button::ok);
        w.dialog_answers.push_back((docs / c.asked).string());
        EXPECT_FALSE(tarnok::savebestekas(w));
        EXPECT_TRUE(written.empty());
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].title, "Controle");
        EXPECT_EQ(w.original, (docs / (stem + ".bst")).string());

        // Mended, the same export is written.
        t.go(second);
        t.set("indicatief", xbase::value(std::string("10002000")));
        prompts.questions.clear();
        w.dialog_answers.push_back((docs / c.asked).string());
        EXPECT_FALSE(tarnok::savebestekas(w));
        EXPECT_EQ(written, std::vector<std::string>{c.written});
        EXPECT_TRUE(prompts.questions.empty());
        tarnok::unregister_format(c.writer);
    }
}

} // namespace
