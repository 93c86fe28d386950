// The version chooser of a registration form: where it sits, what it lists, and that
// only another version is frozen and brought back.
#include "document/form_versions.h"
#include "editor_fixture.h"
#include "grid/editors/cboversie.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The window's face to its plan operations. Asked to show the form brought back, it notes
// whether the chooser still says it is storing: the window must not remove it then.
struct showing_plan_window : tarnok::plan_window
{
    void formulier_tonen() override
    {
        if (chooser) shown_while_storing = chooser->storing();
    }
    const tarnok::cboversie* chooser = nullptr;
    std::optional<bool> shown_while_storing;
};

// The window's content object is the program's plan operations over the document, as the
// document window installs them.
class versions_window : public column_window
{
public:
    tarnok::bestek* getbestek() override { return &plan; }
    quiet_content_window view;
    showing_plan_window plan_view;
    tarnok::plans plan{session(), host,      getlocals(),
                       view,      plan_view, window_plans::sample_folder()};
};

using version_fixture = editor_fixture_of<versions_window>;

// The line of variation form 10 whose quantity each version holds.
const char* const form_line = "6010100010";

// Each stored version of form group 10 with the quantity of its form line.
std::vector<std::pair<int, double>> stored_quantities(version_fixture& f)
{
    std::vector<std::pair<int, double>> out;
    const tarnok::document_host& host = f.w.host;
    for (const auto& v : tarnok::document::read_form_versions(
             host.temporyfilename() + "versie.bwk", &f.w.session(), host.name() + "versie")) {
        if (v.indicatief != "10") continue;
        double quantity = -1;
        for (const auto& row : tarnok::document::form_content_rows(v.inhoud))
            if (text::rtrim(row.at("INDICATIEF")) == std::string(form_line).substr(2) &&
                tarnok::document::stored_number(row.at("REGELNR")) == 1)
                quantity = tarnok::document::stored_number(row.at("HOEVEELHD")).value_or(-1);
        out.emplace_back(v.versie, quantity);
    }
    return out;
}

TEST(version_chooser, form_codes_share_their_versions)
{
    const std::vector<std::pair<const char*, const char*>> cases{
        {"10000000", "10"}, {"12000000", "10"}, {"22000000", "10"}, {"47000000", "45"},
        {"49000000", "45"}, {"72000000", "70"}, {"30000000", "30"},
    };
    for (const auto& [key, form] : cases)
        EXPECT_EQ(tarnok::cboversie::form_code(key), form) << key;
}

TEST(version_chooser, lists_newest_first_and_restores_only_another_version)
{
    struct choice
    {
        const char* reason;
        int index;
        // The form's version and its line's quantity afterwards, and what the store holds.
        const char* version;
        double quantity;
        std::vector<std::pair<int, double>> stored;
        bool changed;
    };
    for (const choice& c : std::vector<choice>{
             {"the version shown: nothing frozen or restored",
              1,
              "2",
              25,
              {{1, 10}, {2, 20}, {3, 30}},
              false},
             {"another version: the one shown frozen as changed, without a new number, and the "
              "chosen one brought back",
              0,
              "3",
              30,
              {{1, 10}, {2, 25}, {3, 30}},
              true}}) {
        version_fixture f;
        // Form 10's versions 1 to 3, each inserted anew, its line's quantity typed and frozen
        // as printing the forms freezes them; version 2 brought back and its quantity typed
        // again.
        auto type_quantity = [&f](const char* typed) {
            ASSERT_TRUE(f.store("regmeerminderwerk1", "posthoeveelheid", form_line, 1, typed));
        };
        for (const char* typed : {"10", "20", "30"}) {
            f.prompts.answer(ui::button::yes); // the forms there are overwritten
            ASSERT_TRUE(f.w.plan.invoegenregistratieformulieren());
            type_quantity(typed);
            f.at("6010", 0);
            f.w.plan.formuliervastleggen("10", true);
        }
        f.w.plan.formulierophalen("10", 2);
        f.make_sheet();
        type_quantity("25");
        ASSERT_EQ(stored_quantities(f),
                  (std::vector<std::pair<int, double>>{{1, 10}, {2, 20}, {3, 30}}));
        f.w.host.changed = false; // as saving leaves it
        const std::vector<std::string> steps = f.steps();
        f.at("6015", 0); // form 15's head row as its insertion writes it; kept under form 10
        f.sh->kantlijn = 8;
        tarnok::cboversie chooser(*f.sh, 45, f.t().recno(), &f.w.control());
        chooser.init();
        f.w.plan_view.chooser = &chooser;
        EXPECT_EQ(chooser.geometry(), QRect(8 + 17 + 450, 45, 40, f.sh->ypixeltorow));
        std::vector<std::string> listed;
        for (int i = 0; i < chooser.count(); ++i)
            listed.push_back(chooser.itemText(i).toStdString());
        EXPECT_EQ(listed, (std::vector<std::string>{"3", "2", "1"}));
        EXPECT_EQ(chooser.currentText().toStdString(), "2");
        emit chooser.activated(c.index);
        f.at("6010", 0);
        EXPECT_EQ(text::alltrim(f.t().get("jaarmaand").as_string()), c.version) << c.reason;
        EXPECT_EQ(f.number(form_line, 1, "hoeveelhd"), c.quantity) << c.reason;
        EXPECT_EQ(stored_quantities(f), c.stored) << c.reason;
        EXPECT_EQ(f.w.host.changed, c.changed) << c.reason;
        // Shown while it still stored, so that the window left it alone.
        EXPECT_EQ(f.w.plan_view.shown_while_storing,
                  c.changed ? std::optional<bool>(true) : std::nullopt)
            << c.reason;
        EXPECT_FALSE(chooser.isVisible()); // it closes itself
        EXPECT_FALSE(chooser.storing());
        EXPECT_FALSE(chooser.is_open());
        EXPECT_EQ(f.steps(), steps) << c.reason; // no undo step of its own
    }
}

} // namespace
