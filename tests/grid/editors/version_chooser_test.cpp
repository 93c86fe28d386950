// The version chooser of a registration form: where it sits, what it lists, and that
// only another version is frozen and brought back.
#include "editor_fixture.h"
#include "grid/editors/cboversie.h"

#include <gtest/gtest.h>

namespace {

// The forms' versions through the window's plan operations over the document, every
// question, freeze and restore recorded.
class versions_bestek : public forms_bestek
{
public:
    explicit versions_bestek(column_window& w) : forms_bestek(w), w_(w) {}
    int formulierversie(const std::string& form, bool last) override
    {
        asked.push_back(form);
        return plans().plan.formulierversie(form, last);
    }
    void formuliervastleggen(const std::string& form, bool no_new) override
    {
        calls.push_back("vastleggen " + form + (no_new ? " zonder nieuwe versie" : ""));
        plans().plan.formuliervastleggen(form, no_new);
    }
    void formulierophalen(const std::string& form, int version) override
    {
        calls.push_back("ophalen " + form + " " + std::to_string(version));
        if (chooser) calls.push_back(chooser->storing() ? "storing" : "not storing");
        plans().plan.formulierophalen(form, version);
    }
    window_plans& plans()
    {
        if (!plans_) plans_ = std::make_unique<window_plans>(w_);
        return *plans_;
    }
    std::vector<std::string> asked, calls;
    const tarnok::cboversie* chooser = nullptr; // asked what it says while it stores

private:
    column_window& w_;
    std::unique_ptr<window_plans> plans_;
};

class versions_window : public column_window
{
public:
    tarnok::bestek* getbestek() override { return &versions; }
    versions_bestek versions{*this};
};

using version_fixture = editor_fixture_of<versions_window>;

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
        int index;
        std::vector<std::string> calls;
    };
    for (const choice& c : std::vector<choice>{
             {1, {}}, // the version shown: nothing frozen or restored
             {0, {"vastleggen 10 zonder nieuwe versie", "ophalen 10 3", "storing"}}}) {
        version_fixture f;
        // Form 10's versions 1 to 3, each frozen on printing the forms as inserted anew,
        // and version 2 brought back.
        auto& plan = f.w.versions.plans().plan;
        for (int n = 0; n < 3; ++n) {
            f.prompts.answer(ui::button::yes); // the forms there are overwritten
            ASSERT_TRUE(plan.invoegenregistratieformulieren());
            f.at("6010", 0);
            plan.formuliervastleggen("10", true);
        }
        plan.formulierophalen("10", 2);
        f.make_sheet();
        f.at("6015", 0); // form 15's head row as its insertion writes it
        f.sh->kantlijn = 8;
        tarnok::cboversie chooser(*f.sh, 45, f.t().recno(), &f.w.control());
        chooser.init();
        f.w.versions.chooser = &chooser;
        EXPECT_EQ(chooser.geometry(), QRect(8 + 17 + 450, 45, 40, f.sh->ypixeltorow));
        // Form 15 keeps its versions under form 10: current and newest asked there.
        EXPECT_EQ(f.w.versions.asked, (std::vector<std::string>{"10", "10"}));
        std::vector<std::string> listed;
        for (int i = 0; i < chooser.count(); ++i)
            listed.push_back(chooser.itemText(i).toStdString());
        EXPECT_EQ(listed, (std::vector<std::string>{"3", "2", "1"}));
        EXPECT_EQ(chooser.currentText().toStdString(), "2");
        emit chooser.activated(c.index);
        EXPECT_EQ(f.w.versions.calls, c.calls);
        f.at("6010", 0);
        EXPECT_EQ(text::alltrim(f.t().get("jaarmaand").as_string()), c.index == 0 ? "3" : "2");
        EXPECT_FALSE(chooser.isVisible()); // it closes itself
        EXPECT_FALSE(chooser.storing());
        EXPECT_FALSE(chooser.is_open());
        EXPECT_TRUE(f.steps().empty()); // no undo step of its own
    }
}

} // namespace
