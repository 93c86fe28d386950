#pragma once
// The engine's window where none is drawn: after a drop the item's rows take their rich
// text from the document's content object, as the document window's engine has them.

#include "calc/calc.h"
#include "content/bestek_content.h"
#include "quiet_content_window.h"

#include <functional>
#include <string>
#include <utility>

class rich_text_calc_window : public tarnok::calc_window
{
public:
    // Over the document `host` names in `s`, with the settings object `l` gives at the time.
    rich_text_calc_window(xbase::session& s, tarnok::document_host& host,
                          std::function<tarnok::locals&()> l)
        : s_(s), host_(host), l_(std::move(l))
    {
    }
    void postnaarrtf(const std::string& item) override
    {
        quiet_content_window view;
        tarnok::bestek_content(s_, host_, l_(), view).postnaarrtf("23", item);
    }

private:
    xbase::session& s_;
    tarnok::document_host& host_;
    std::function<tarnok::locals&()> l_;
};
