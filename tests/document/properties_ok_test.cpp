/*
 * Checks what confirming the document properties does to the table, the calculation engine and the
 * window. A test calls document() first, takes the properties from opened(), edits that copy if it
 * needs to, and hands it to ok(). The outcome shows in the keys of the stored rows, in the
 * formulas the engine noted and in the ordered calls the window noted.
 */
#include "document_fixture.h"
#include "properties_engine.h"

#include "calc/calc.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/properties_lists.h"
#include "document/properties_ok.h"
#include "platform/text/strings.h"

namespace document_test {
namespace {

using row_t = std::map<std::string, value>;

// Replaces the real window and notes requests in the order they arrive, so a test can compare the
// whole sequence at once. The three functions that return a string leave no note.
class recording_window : public tarnok::properties_window
{
public:
    std::string name() const override { return alias; }
    std::string originalfilename() const override { return "/werk/weg.bst"; }
    // Noted under a label of its own that no expected sequence contains, so a call to it would
    // make those comparisons fail.
    void normalise() override { calls.push_back("testbestek"); }
    void zetpositie() override { calls.push_back("zetpositie"); }
    void mypaint() override { calls.push_back("mypaint"); }
    void set_ischanged() override { calls.push_back("ischanged"); }
    void set_caption(const std::string& c) override { calls.push_back("caption " + c); }
    void scope(int) override { calls.push_back("scope"); }
    std::string getcalcdirname(double) override { return {}; }
    std::string alias;
    std::vector<std::string> calls;
};

// The window's calculation engine, noting the formulas it is asked to work out before it
// works them out.
class recording_engine : public tarnok::calc
{
public:
    using tarnok::calc::calc;
    // The repaint flag is passed on but not noted; repainting shows in the window's calls instead.
    void berekenformule2(const std::string& name, bool no_repaint) override
    {
        calls.push_back(name);
        tarnok::calc::berekenformule2(name, no_repaint);
    }
    std::vector<std::string> calls;
};

class properties_ok_test : public document_folder
{
protected:
    // A new document with an extra-information row and a parameter as the properties'
    // lists write them, then renumbered 0004 and 0006, which no writer of this program
    // leaves (each rewrites its list from 0000): so the OK's rewrite shows.
    xbase::table& document()
    {
        xbase::table& t = new_document();
        started_master_tables(session_, data_, work_, host_.alias);
        l_ = std::make_unique<tarnok::locals>(session_, host_, settings_);
        window_.alias = host_.alias;
        window_engine_ = std::make_unique<properties_engine<recording_engine>>(
            session_, host_.alias, *l_, settings_);
        tarnok::write_extra_info(t, {{1, "", "Opdrachtgever", "Gemeente", false}});
        tarnok::write_parameters(t, {{0, "", "breedte", "3", false}}, true, 0, engine());
        // Storing the parameter as edited recomputes it, and that call must not count as one made
        // by the OK.
        engine().calls.clear();
        // The index key is the part code followed by the row key, for example "03info0000". A
        // missing row is reported with ADD_FAILURE because the ASSERT macros return without a
        // value, which a function returning a reference does not allow.
        for (const auto& [from, to] :
             {std::pair{"info0000", "info0004"}, {"para0000", "para0006"}}) {
            if (tarnok::document::seek_row(t, std::string("03") + from))
                t.set("indicatief", std::string(to));
            else
                ADD_FAILURE() << "no row " << from;
        }
        session_.select(host_.alias);
        return t;
    }
    // Keys of the part 03 rows in index order. Walking the table leaves it past its last row, so a
    // test that checks the current record must do so before calling this.
    std::vector<std::string> keys()
    {
        std::vector<std::string> out;
        xbase::table& t = session_.get(host_.alias);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "03")
                out.push_back(text::rtrim(t.get("indicatief").as_string()));
        return out;
    }
    recording_engine& engine() { return window_engine_->engine(); }
    // The properties read as the dialog reads them when it opens.
    tarnok::document_properties opened()
    {
        return tarnok::read_document_properties(session_, window_, *l_, window_engine_->modes(),
                                                window_engine_->calcset_numbers());
    }
    // Edits made to p reach the document only through this call.
    void ok(const tarnok::document_properties& p)
    {
        tarnok::apply_document_properties(session_, window_, *l_, p, window_engine_->modes(),
                                          engine());
    }
    void TearDown() override
    {
        // The engine is released while the session and the settings object it was built on still
        // exist.
        window_engine_.reset();
        document_folder::TearDown();
    }
    // Declared before window_engine_, so that it is also destroyed after it.
    std::unique_ptr<tarnok::locals> l_;
    recording_window window_;
    std::unique_ptr<properties_engine<recording_engine>> window_engine_;
};

TEST_F(properties_ok_test, ok_without_edits_rewrites_the_pages_and_marks_the_document_changed)
{
    xbase::table& t = document();
    // Any row other than the first would do: it shows that reading and applying both come back to
    // the starting record.
    t.go(4);
    auto p = opened();
    EXPECT_EQ(p.currbestekrecno, 4);
    EXPECT_EQ(t.recno(), 4);
    ok(p);
    EXPECT_EQ(session_.get(host_.alias).recno(), 4) << "back on the row it opened on";
    const auto k = keys();
    EXPECT_NE(std::find(k.begin(), k.end(), "info0000"), k.end());
    EXPECT_NE(std::find(k.begin(), k.end(), "para0000"), k.end());
    // The old key is gone, so the row was renumbered from 0004 to 0000 and not stored a second
    // time.
    EXPECT_EQ(std::find(k.begin(), k.end(), "info0004"), k.end());
    EXPECT_TRUE(engine().calls.empty()) << "no formula without an edit";
    // Without a parameter edit there is no mypaint, and the changed mark comes last.
    EXPECT_EQ(window_.calls,
              (std::vector<std::string>{"zetpositie", "caption weg.bst", "ischanged"}));
}

TEST_F(properties_ok_test, an_edited_parameter_page_recomputes_and_repaints)
{
    document();
    auto p = opened();
    p.parameters[0].inhoud = "4";
    // The flag marks the page as edited; the test sets it by hand, next to the new content.
    p.wijzigparameters = true;
    ok(p);
    EXPECT_EQ(engine().calls, (std::vector<std::string>{"breedte"}));
    // Compared with an OK without edits, a second zetpositie and a mypaint come in before the
    // changed mark.
    EXPECT_EQ(window_.calls, (std::vector<std::string>{"zetpositie", "caption weg.bst",
                                                       "zetpositie", "mypaint", "ischanged"}));
}

} // namespace
} // namespace document_test
