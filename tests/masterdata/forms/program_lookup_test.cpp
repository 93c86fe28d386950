#include "../../app/sample_data_lock.h"
#include "../../window/window_fixture.h"

#include "app/shell/application.h"
#include "grid/document_window.h"
#include "masterdata/forms/program_parts.h"
#include "platform/text/strings.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

// Both open tables of the sample data folder in place, which the program's start tests
// open exclusively.
class program_lookup : public window_fixture
{
protected:
    sample_data_lock lock_;
    void SetUp() override
    {
        window_fixture::SetUp();
        xbase::open_options ro;
        ro.read_only = true;
        xbase::session& s = app_->session();
        s.open(fs::path(SAMPLE_DATA_DIR) / "_element.dbf", "tari", ro).set_order("tari_n");
        s.open(fs::path(SAMPLE_DATA_DIR) / "_koppeling.dbf", "pm", ro).set_order("pmn");
        s.open(fs::path(SAMPLE_DATA_DIR) / "calcsets.dbf", "calcsets", ro).set_order("nummer");
        tarnok::register_masterdata(*app_);
    }
};

TEST_F(program_lookup, the_document_windows_grid_finds_the_sample_elements_through_oapp_data)
{
    ASSERT_NE(app_->data, nullptr);
    app_->doform("bestek1", {make_document("lookup").string()});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    tarnok::master_data& lookup = w->grid().getdata();
    EXPECT_EQ(&lookup, app_->data.get());

    xbase::table& tari = app_->session().get("tari");
    ASSERT_TRUE(lookup.zoekelement(0, "00", "T200"));
    EXPECT_DOUBLE_EQ(tari.get("bedrag").as_number(), 99.75);
    EXPECT_EQ(text::rtrim(tari.get("eenheid_c").as_string()), "uur");
    EXPECT_FALSE(lookup.zoekelement(1, "00", "T200")); // the sample's set 1 is inactive
    ASSERT_TRUE(lookup.zoekkoppeling(0, "01", "W100"));
    EXPECT_EQ(text::rtrim(app_->session().get("pm").get("tarief").as_string()), "T100");
    EXPECT_EQ(lookup.master_table("calcsets"), app_->session().find("calcsets"));
}

} // namespace

namespace {

using namespace window_test;

class master_forms : public window_fixture
{
protected:
    sample_data_lock lock_;
    void SetUp() override
    {
        window_fixture::SetUp();
        app_->domenu(true);
        tarnok::register_masterdata(*app_);
    }
    QWidget* open_form(const std::string& form, const std::string& code = {})
    {
        if (code.empty())
            app_->doform(form);
        else
            app_->doform(form, {code});
        for (const auto& row : app_->forms)
            if (row.form && row.form_file == form) return row.form;
        return nullptr;
    }
};

TEST_F(master_forms, the_master_data_windows_open_through_doform_once_each)
{
    struct
    {
        const char* form;
        const char* code;
        const char* caption;
        const char* shows; // the number box after the start
    } cases[] = {
        {"frmmedewerker", "M02", "Stamgegevens ", "M02"},
        {"frmproject", "", "Stamgegevens ", nullptr},
        {"frmwerksoort", "2", "Stamgegevens werksoorten", "2"},
        {"frmleverancier", "", "Stamgegevens ", nullptr},
        {"frmmachine", "", "Stamgegevens ", nullptr},
        {"frmbedrijfsonderdelen", "", "Stamgegevens bedrijfsonderdelen", nullptr},
        {"frmkostenplaatsen", "200", "Stamgegevens kostenplaatsen", "200"},
        {"frmkostensoorten", "", "Stamgegevens kostensoorten", nullptr},
        {"frmcalcset", "1", "Stamgegevens calculatie-sets", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        QWidget* w = open_form(c.form, c.code);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle().toStdString(), c.caption);
        if (c.shows) {
            auto* number = w->findChild<QLineEdit*>("txtNummer");
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->text().toStdString(), c.shows);
        }
        const std::size_t open_forms = app_->forms.size();
        EXPECT_EQ(open_form(c.form), w); // activated, not made again
        EXPECT_EQ(app_->forms.size(), open_forms);
    }
    // The element window is opened by the calculation engine with set, number and level.
    app_->doform("frmelementen2", {0.0, std::string("W100"), std::string("01")});
    QWidget* w = nullptr;
    for (const auto& row : app_->forms)
        if (row.form && row.form_file == "frmelementen2") w = row.form;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "Stamgegevens elementen");
    EXPECT_EQ(w->findChild<QLineEdit*>("txtNummer")->text(), "W100");
    EXPECT_FALSE(w->findChild<QWidget*>("cboCalcset")->isEnabled());
    const std::size_t open_forms = app_->forms.size();
    app_->doform("frmelementen2", {0.0, std::string("T100"), std::string("00")});
    EXPECT_EQ(app_->forms.size(), open_forms);
    EXPECT_EQ(w->findChild<QLineEdit*>("txtNummer")->text(), "W100"); // brought forward unchanged
}

} // namespace
