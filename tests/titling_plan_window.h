#pragma once
// A plan window that completes the titles above a new provision as the document window
// does (`frmbestek.checktitles`): the program's own completion on the document under the
// host's name, each title recorded in the content window's journal, its texts from the
// general bestek file that window names, else the placeholders.

#include "content/content_window.h"
#include "content/program_clipboard.h"
#include "document/document_host.h"
#include "plans/plan_window.h"
#include "platform/xbase/session.h"

#include <string>

class titling_plan_window : public tarnok::plan_window
{
public:
    titling_plan_window(xbase::session& s, const tarnok::document_host& host,
                        tarnok::content_window& window)
        : s_(s), host_(host), window_(window)
    {
    }
    void checktitles(const std::string& key) override
    {
        tarnok::checktitles(
            {s_, host_.name(), window_.getundo(), window_.abb_bestek(), window_.abb_bestek_d()},
            key);
    }

private:
    xbase::session& s_;
    const tarnok::document_host& host_;
    tarnok::content_window& window_;
};
