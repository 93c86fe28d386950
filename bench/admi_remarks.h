#pragma once
// The remarks of an administration as the user writes them: an item's general remark
// through the remark command on its head row, the memo answered with the text, and its
// week remarks through the week store of the item's remark window.

#include "admin/admi_object.h"
#include "admin/week_remarks.h"
#include "document/document_host.h"
#include "document/document_settings.h"
#include "document/locals.h"
#include "platform/text/date.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "tests/admin/quiet_admi_view.h"

#include <functional>
#include <string>
#include <vector>

namespace bench {

// The general remark `remark_of(item)` given to every item of the document whose head row
// it has, through the remark command as the window runs it on that row.
inline void remark_items(xbase::session& s, tarnok::document_host& host,
                         const tarnok::document_settings& settings,
                         const std::function<std::string(const std::string&)>& remark_of)
{
    struct memo_view : quiet_admi_view
    {
        std::string answer;
        std::string frmMemoAdmi(const std::string&, const std::string&) override { return answer; }
    } view;
    tarnok::locals l(s, host, settings);
    l.Init();
    tarnok::admi_object a(s, host, l, view, settings);
    xbase::table& t = s.select(host.name());
    std::vector<long> heads;
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
            t.get("regelnr").as_number() == 0 &&
            text::rtrim(t.get("indicatief").as_string()).ends_with("00"))
            heads.push_back(t.recno());
    for (const long rec : heads) {
        t.go(rec);
        view.answer = remark_of(text::left(t.get("indicatief").as_string(), 6));
        a.opmerking();
        s.select(host.name());
    }
}

// The remark of week `week` (counted from the week of `start_of_work`) of `item`, as the
// remark window stores it.
inline void remark_week(xbase::table& admi, const std::string& item, text::date start_of_work,
                        int week, const std::string& remark)
{
    tarnok::week_remarks w(admi, item, false, start_of_work, {}, start_of_work + 7 * week);
    w.choose_week(week);
    w.schrijfopmerking(remark);
}

} // namespace bench
