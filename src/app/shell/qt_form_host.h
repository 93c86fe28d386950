#pragma once
// The window system and the application's form list as the dispatcher and the autosave
// timer see them: Qt's top-level windows, the modal one, and the forms of `oapp.forms`.
// A form the dispatcher can call into is a QWidget that also implements dispatch_form.

#include "app/commands/state.h"
#include "platform/xbase/session.h"

namespace tarnok {

class qt_form_host : public form_host
{
public:
    std::optional<form_facts> active_form() override;
    std::vector<form_facts> open_forms() override;
    std::string activebestek() override;
    std::vector<dispatch_form*> form_list() override;
    void activate(dispatch_form& form) override;
    // The application's session; an empty one of its own while there is no application.
    xbase::session& session() override;
    bool toolbarenabled() override;
    void toolbarenable(bool on) override;

private:
    xbase::session none_;
};

} // namespace tarnok
