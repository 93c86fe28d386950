#pragma once
// A written bestek opened as its window opens it, with the window's plans as its content:
// the sample's registration forms put in by the plans' own command, printed forms fixing
// their group's version as the registration print does, and the print dialog's view of it
// asking the plans for a form's newest version.

#include "../../grid/sample_plans.h"
#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/ui/scripted_prompter.h"
#include "written_bestek.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarnok {

class registered_bestek
{
public:
    explicit registered_bestek(const written_bestek& b)
    {
        host_.alias = "bestek";
        host_.original = b.file().string();
        host_.temporary = (std::filesystem::path(b.file()).replace_extension().string() + "_tmp");
        s_.open(b.file(), host_.alias).set_order("zp1");
        l_ = std::make_unique<locals>(s_, host_, settings_);
        l_->Init();
        plans_ = std::make_unique<window_plan_operations>(s_, host_, *l_);
        view_ =
            std::make_unique<forms_view>(s_, host_.alias, *l_, b.file().string(), plans_->plan);
    }
    ~registered_bestek()
    {
        view_.reset();
        plans_.reset();
        l_.reset();
        s_.close_all();
    }

    // "Registratieformulieren invoegen"; over forms already there the question is answered
    // yes, which leaves every form's head without a version.
    void put_in_forms()
    {
        ui::scripted_prompter prompts;
        const ui::scoped_prompter installed{prompts};
        prompts.answer(ui::button::yes);
        EXPECT_TRUE(plans_->plan.invoegenregistratieformulieren());
        s_.select(host_.alias);
    }
    // Form `form` printed: its print fixes the group's current version.
    void printed(const std::string& form)
    {
        xbase::table& t = s_.select(host_.alias);
        t.set_order("zp1");
        ASSERT_TRUE(document::seek_row(t, "60" + form)) << form;
        plans_->plan.formuliervastleggen(form, true);
        s_.select(host_.alias);
    }

    print_dialog_document& view() { return *view_; }
    // The forms the dialog asked the newest version of.
    const std::vector<std::string>& asked() const { return view_->asked; }

private:
    struct forms_view : window_session_view
    {
        forms_view(xbase::session& s, const std::string& alias, locals& l, std::string file,
                   plans& p)
            : window_session_view(s, alias, l, std::move(file), "Arial"), p_(p)
        {
        }
        int formulierversie(const std::string& form) override
        {
            asked.push_back(form);
            return p_.formulierversie(form, true);
        }
        std::vector<std::string> asked;

    private:
        plans& p_;
    };

    xbase::session s_;
    fixed_document_host host_;
    document_settings settings_;
    std::unique_ptr<locals> l_;
    std::unique_ptr<window_plan_operations> plans_;
    std::unique_ptr<forms_view> view_;
};

} // namespace tarnok
