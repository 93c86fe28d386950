// The remarks of an item: its general remark in the item record, the week remarks in its
// item day records, and the remark flag of the item record.

#include "admin/admi_object.h"

#include "admin/table_lock_p.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

namespace tarnok {

// Lets the user edit the general remark of the document's current item and stores the answer in
// the item's administration record. Only a code whose sixth character is "0" qualifies. The record
// is found or appended first, then the dialog runs, and last the item's records are scanned to
// renew the remark flag.
void admi_object::opmerking()
{
    if (view_.testforeditobject()) return;
    xbase::table& t = document();
    const std::string code = t.get("indicatief").as_string();
    xbase::table* found = s_.find(admi_alias());
    if (!found || text::substr(code, 6, 1) != "0") return;
    xbase::table& a = *found;
    const std::string item = text::left(code, 6);
    const bool variation =
        t.has_field("versie_rb") && text::alltrim(t.get("versie_rb").as_string()) == "*";
    const std::string mark = variation ? "*" : " ";

    long record = 0;
    {
        const xbase::position_guard keep(a);
        // The lock ends with this block, so it is not held while the dialog waits for the user.
        const detail::table_lock lock(a);
        a.set_order("pd");
        // The key is the item plus "1" for a variation or "0" otherwise. A dated record is a day
        // record, so it does not count as the general one. Without the lock nothing is appended,
        // `record` stays 0 and no dialog opens.
        if (a.seek(xbase::value(item + (variation ? "1" : "0"))) &&
            a.get("datum").as_date().empty()) {
            record = a.recno();
        } else if (lock.held()) {
            a.append_blank();
            a.set("post", xbase::value(item));
            a.set("wijziging", xbase::value(mark));
            record = a.recno();
        }
    }
    if (record == 0) return;
    a.go(record);
    const std::string answer = view_.frmMemoAdmi(
        a.get("opmerking").as_string(), "Opmerkingen bij post " + item + text::rtrim(mark));
    {
        const xbase::position_guard keep(a);
        a.go(record);
        a.set("opmerking", xbase::value(answer));
        bool remarked = false;
        a.clear_filter();
        // This order keeps an item's records together, which the loop needs because it stops at
        // the first other `post`. The answer is already stored, so the scan counts it; after
        // clearing it, a remaining week remark still keeps the flag set.
        a.set_order("pd");
        a.seek(xbase::value(item));
        for (; !a.eof() && !remarked && text::rtrim(a.get("post").as_string()) == item; a.skip())
            remarked = text::padr(a.get("wijziging").as_string(), 1) == mark &&
                       !text::alltrim(a.get("opmerking").as_string()).empty();
        // The scan moved the table, so return before writing the flag.
        a.go(record);
        a.set("chverr", xbase::value(remarked));
    }
    document();
    view_.redraw_line();
    host_.set_ischanged(true);
}

} // namespace tarnok
