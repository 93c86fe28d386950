#pragma once
// An application object with the service's and the Help menu's commands bound, whose
// help window only records the address it is asked to show.

#include "../app_object_fixture.h"
#include "app/startup/web_service.h"

#include <memory>
#include <string>
#include <vector>

namespace app_test {

class service_fixture : public app_object_test
{
protected:
    void SetUp() override
    {
        app_object_test::SetUp();
        make_globals();
        tarnok::bind_service_commands(*app_);
        // The help window's browser is tested under X; here its requests are recorded.
        app_->register_form("frmwiki", [this](const std::vector<tarnok::form_argument>& a) {
            help_.push_back(commandbar::text_argument(a, 0));
            return nullptr;
        });
    }
    // A client at `wsdl` without a connection, its help on `wiki`.
    void offline_service_at(const std::string& wsdl, const std::string& wiki)
    {
        tarnok::tarnokservice_settings s = tarnok::service_settings(*app_);
        s.url = wsdl;
        s.connected = [] { return false; };
        s.wiki_default = wiki;
        app_->tarnokservice = std::make_unique<tarnok::tarnokservice>(s);
    }

    std::vector<std::string> help_;
};

} // namespace app_test
