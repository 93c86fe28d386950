#pragma once
// What the conversion to euros starts from: a document counting in guilders as the
// properties' currency choice makes it, and its administration opened as its properties
// open it.

#include "admin/admi_object.h"
#include "admin/properties.h"
#include "calc/calc.h"
#include "document/document_host.h"
#include "document/locals.h"
#include "document/properties_general.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "tests/admin/quiet_admi_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace calc_test {

// `munteenheid` ("Gulden", "Euro") chosen on the general page of the document's properties,
// OK.
inline void choose_currency(xbase::table& t, tarnok::locals& l, const std::string& munteenheid)
{
    const xbase::position_guard keep(t);
    tarnok::general_properties p = tarnok::read_general_properties(t, l, false);
    p.munteenheid = munteenheid;
    tarnok::write_currency(l, p);
}

// The document window as the administration asks it: a period fixed "Definitief", saved.
class fixing_view : public quiet_admi_view
{
public:
    int frmtermijnvastleggen(int) override { return 1; }
    bool savebestek(const std::string&, bool) override { return true; }
};

// A document's administration as its properties open it: the table made, the tender prices
// taken over and the header record holding the contract sum.
struct opened_administration
{
    // Answers the administration table; the document is selected again.
    xbase::table& open(xbase::session& s, tarnok::document_host& host, tarnok::locals& l,
                       tarnok::calc& engine, const std::filesystem::path& data)
    {
        settings.data_folder = data;
        object = std::make_unique<tarnok::admi_object>(s, host, l, view, settings);
        ui::scripted_prompter prompts;
        prompts.answer(ui::button::yes);
        ui::prompter* previous = ui::set_current(&prompts);
        tarnok::properties_env env;
        env.calc = &engine;
        tarnok::admin_properties properties(s, host, l, settings, *object, env);
        const bool opened = properties.open(view);
        ui::set_current(previous);
        EXPECT_TRUE(opened);
        s.select(host.name());
        return s.get(host.name() + "admi");
    }
    tarnok::document_settings settings;
    fixing_view view;
    std::unique_ptr<tarnok::admi_object> object;
};

} // namespace calc_test
