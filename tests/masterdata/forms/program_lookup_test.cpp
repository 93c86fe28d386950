#include "../../window/window_fixture.h"

#include "app/shell/application.h"
#include "grid/document_window.h"
#include "masterdata/forms/program_parts.h"
#include "platform/text/strings.h"

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class program_lookup : public window_fixture
{
protected:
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
