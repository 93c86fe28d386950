// The SSK form through LibreOffice Calc (skipped without it): the sheets a model offers,
// "OK" disabled where none is offered, and "OK" filling the model, storing it as "ssk",
// giving the closing message and handing the workbook to the desktop.

#include "../needed_tool.h"
#include "exchange/forms/frmexportssk.h"
#include "platform/ui/prompter.h"
#include "ssk_model_fixture.h"
#include "tests/app/qt_app.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using tarnok::frmexportssk;

// Answers every question with OK, so no dialog can block a test, and keeps what was asked. The
// three vectors grow together: index n of each belongs to the same question. Status and progress
// calls are dropped here; the texts a test checks arrive through the environment's `status`
// instead.
struct recording : ui::prompter
{
    std::vector<std::string> asked, titles;
    std::vector<int> codes;
    ui::button ask(const std::string& text, const std::string& title, int code) override
    {
        asked.push_back(text);
        titles.push_back(title);
        codes.push_back(code);
        return ui::button::ok;
    }
    void status(const std::string&) override {}
    bool progress_showing() const override { return false; }
    void progress_open(const std::string&, double) override {}
    double progress_value() const override { return 0; }
    void progress_set(double) override {}
    void progress_close() override {}
};

// Keeps the order of the list, so a comparison checks the order of the sheets as well as their
// names.
std::vector<std::string> entries(const QComboBox& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list.itemText(i).toStdString());
    return out;
}

// Plays the form's surroundings: the members hold what the form is told and what it reports back.
// A test sets them, drives the widgets and then reads them.
class ssk_form : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt needs its application object before a widget is constructed, and each test constructs
        // a form.
        test_application();
        ASSERT_TRUE(dir_.isValid());
        // Creates `temp_` along the way, the folder the form receives as `temp_folder`.
        fs::create_directories(temp_ / "office");
        office::calc_options o = office::installed_calc({}, temp_ / "office");
        o.script = SPREADSHEET_SCRIPT;
        auto calc = std::make_shared<office::calc_spreadsheet_app>(o);
        if (!calc->installed()) {
            SKIP_WITHOUT("LibreOffice Calc");
        }
        // Set only once Calc is found; the tests dereference `app_` without checking it.
        app_ = calc;
    }

    // The callbacks capture `this` and read the members when called, so a test may change
    // `chosen_` or `stored_` after constructing the form. The form must not outlive the fixture.
    tarnok::ssk_form_environment environment()
    {
        tarnok::ssk_form_environment e;
        e.app = app_;
        e.choose_model = [this] { return chosen_; };
        e.estimate = [this] { return estimate_; };
        e.stored_model = [this] { return stored_; };
        e.store_model = [this](const std::string& p) { stored_ = p; };
        e.temp_folder = temp_;
        e.status = [this](const std::string& t) { statuses_.push_back(t); };
        e.open = [this](const fs::path& p) { opened_.push_back(p); };
        return e;
    }

    // The declaration order matters: `root_` is initialised from `dir_` and `temp_` from `root_`.
    // Being first, `dir_` is also destroyed last, which removes the folder after `app_` is
    // released.
    QTemporaryDir dir_;
    fs::path root_ = dir_.path().toStdString();
    fs::path temp_ = root_ / "temp";
    std::shared_ptr<office::spreadsheet_app> app_;
    recording prompts_;
    std::string chosen_, stored_;
    std::optional<tarnok::ssk_estimate> estimate_;
    std::vector<std::string> statuses_;
    std::vector<fs::path> opened_;
};

// The model chosen through the file dialog's question: what its sheets offer.
TEST_F(ssk_form, a_chosen_model_offers_its_visible_sheets_from_the_sixth_on)
{
    const ui::scoped_prompter answer(prompts_);
    struct model_case
    {
        // Number of sheets put before the named ones. With 5, "Verborgen" is the sixth sheet and
        // is left out as hidden, so the seventh and eighth are offered. With 4, "Raming" is only
        // the fifth, so nothing is.
        int leading;
        std::vector<std::string> sheets;
        std::string hidden;
        std::vector<std::string> offered;
    };
    const std::vector<model_case> cases{
        {5, {"Verborgen", "Raming", "Tweede"}, "Verborgen", {"Raming", "Tweede"}},
        // five sheets: none offered, and "OK" stays disabled
        {4, {"Raming"}, "", {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const model_case& c = cases[i];
        const fs::path model = root_ / ("model" + std::to_string(i) + ".xls");
        ASSERT_EQ(ssk_model::make(*app_, model, ssk_model::flat(c.leading, c.sheets, c.hidden)),
                  "");
        frmexportssk form(environment());
        // Holds in the second round too, because choosing a model in the first left `stored_`
        // empty.
        EXPECT_EQ(form.lblXls->text(), "") << "no model stored";
        EXPECT_FALSE(form.cmdAkkoord->isEnabled());
        chosen_ = model.string();
        form.cmdModel->click();
        EXPECT_EQ(form.lblXls->text().toStdString(), model.string());
        EXPECT_EQ(entries(*form.cboBlad), c.offered) << i;
        EXPECT_EQ(form.cmdAkkoord->isEnabled(), !c.offered.empty()) << i;
        if (!c.offered.empty()) {
            EXPECT_EQ(form.cboBlad->currentIndex(), 0);
        }
    }
    EXPECT_TRUE(prompts_.asked.empty());
    EXPECT_EQ(stored_, "") << "listing stores nothing";
}

// A fill that cannot be done gives its message; the form stays, nothing is stored or opened.
TEST_F(ssk_form, a_fill_that_fails_says_why_and_leaves_the_form_open)
{
    const ui::scoped_prompter answer(prompts_);
    const fs::path model = root_ / "model.xls";
    ASSERT_EQ(ssk_model::make(*app_, model, ssk_model::flat(5, {"Raming"})), "");
    chosen_ = model.string();
    // Number, text, unit, quantity, price and amount: 1 times 2 gives 2.
    estimate_ = tarnok::ssk_estimate{.items = {{"010010", "Ontgraven", "m3", 1, 2, 2}}};
    frmexportssk form(environment());
    form.show();
    form.cmdModel->click();
    ASSERT_TRUE(form.cmdAkkoord->isEnabled());
    // Removed only after its sheets were listed, so "OK" is enabled and the failure comes from the
    // fill itself.
    fs::remove(model);
    form.cmdAkkoord->click();
    // Stops the test here if nothing was asked, since the lines below index the first entry.
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0], "Het SSK-model " + model.string() + " bestaat niet.");
    EXPECT_EQ(prompts_.titles[0], "Uitvoeren naar SSK");
    EXPECT_EQ(prompts_.codes[0], 48);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(stored_, "");
    EXPECT_TRUE(opened_.empty());
}

// The model stored as "ssk" is offered again; "OK" fills it, stores it, says so and opens it.
TEST_F(ssk_form, ok_fills_the_stored_model_and_hands_it_to_the_desktop)
{
    const ui::scoped_prompter answer(prompts_);
    const fs::path model = root_ / "SSK model.xls";
    ASSERT_EQ(ssk_model::make(*app_, model, ssk_model::flat(5, {"Raming"})), "");
    stored_ = (root_ / "verdwenen.xls").string();
    {
        frmexportssk gone(environment());
        EXPECT_EQ(gone.lblXls->text(), "") << "a stored model that is gone is not shown";
        EXPECT_EQ(gone.cboBlad->count(), 0);
    }
    stored_ = model.string();
    estimate_ = tarnok::ssk_estimate{.items = {{"010010", "Ontgraven", "m3", 12.5, 4, 50},
                                               {"020010", "Stelpost", "EUR", 1, 0, 300}},
                                     .besteknummer = "2026-17",
                                     .original_filename = {}};
    frmexportssk form(environment());
    form.show();
    EXPECT_EQ(form.lblXls->text().toStdString(), model.string());
    ASSERT_EQ(entries(*form.cboBlad), std::vector<std::string>{"Raming"});
    ASSERT_TRUE(form.cmdAkkoord->isEnabled());
    // The form has already read the stored path; emptying it here means the check further down
    // passes only if "OK" stores the model again.
    stored_.clear();
    form.cmdAkkoord->click();

    ASSERT_EQ(prompts_.asked.size(), 1u) << (prompts_.asked.empty() ? "" : prompts_.asked[0]);
    EXPECT_EQ(prompts_.asked[0], "De calculatie is opgenomen in het SSK-model.\n"
                                 "Dit model wordt nu getoond in LibreOffice.");
    EXPECT_EQ(prompts_.titles[0], "Uitvoeren naar SSK");
    EXPECT_EQ(prompts_.codes[0], 64);
    EXPECT_EQ(stored_, model.string());
    EXPECT_EQ(opened_, std::vector<fs::path>{model});
    EXPECT_FALSE(form.isVisible()) << "the form closes";
    EXPECT_NE(
        std::find(statuses_.begin(), statuses_.end(), "Bestekspost 020010 opnemen in SSK-model"),
        statuses_.end());

    // `value` returns the index of its step, and the answers exist only after `run`, so the
    // indexes are kept to look them up.
    office::spreadsheet_batch read(model, true);
    read.select_sheet("Raming");
    const std::size_t b10 = read.value("B10"), j11 = read.value("J11"), c5 = read.value("C5");
    const office::batch_answer a = app_->run(read);
    ASSERT_TRUE(a.ok()) << a.error;
    // Compared as text: as a number, 010010 would lose its leading zero.
    EXPECT_EQ(a.steps[b10].value, office::cell_value(std::string("010010")));
    // Items start at row 10, so the second is in row 11. Its J holds the amount 300, not the
    // quantity 1.
    EXPECT_EQ(a.steps[j11].value, office::cell_value(300.0)) << "the amount of an EUR item";
    EXPECT_EQ(a.steps[c5].value, office::cell_value(std::string("2026-17")));
}

} // namespace
