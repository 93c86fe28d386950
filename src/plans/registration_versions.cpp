// The versions of the registration forms: a form group's rows stored in the companion
// table versie.bwk under a number, and brought back from it.

#include "plans/plans.h"

#include "app/datafolder/index_rebuild.h"
#include "document/document_table.h"
#include "document/form_versions.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <set>

namespace tarnok {

using document::field_text;
using xbase::field_type;
using xbase::table;
using xbase::value;

namespace {

std::string versions_alias(const document_host& host)
{
    return host.name() + "versie";
}

std::filesystem::path versions_file(const document_host& host)
{
    return host.temporyfilename() + "versie.bwk";
}

bool in_group(const table& t, const std::string& group)
{
    return field_text(t, "bestekdeel") == "60" &&
           document::form_version_group(text::left(t.get("indicatief").as_string(), 2)) == group;
}

} // namespace

std::string plans::form_of(const std::string& form)
{
    std::string code = text::alltrim(form);
    // A blank code, or "xx" in either case, stands for the form of the current document row. At
    // either end of the table there is no such row, and the empty code is mapped instead. A caller
    // that relies on this must not move the document's row first.
    if (code.empty() || text::lower(code) == "xx") {
        table& t = s_.get(host_.name());
        code = t.eof() || t.bof() ? std::string() : text::left(t.get("indicatief").as_string(), 2);
    }
    return document::form_version_group(code);
}

// The group's rows in key order.
std::vector<long> plans::form_rows(const std::string& group)
{
    std::vector<long> rows;
    table& t = s_.get(host_.name());
    const xbase::position_guard keep(t);
    // The filter is dropped so that hidden rows are found too. The walk stops at the first row of
    // another part, which works because the tag keeps the rows of a part together; the guard puts
    // row, order and filter back.
    t.clear_filter();
    t.set_order(document::tag_zp1);
    for (bool at = document::seek_row(t, "60"); at && !t.eof(); t.skip(1)) {
        if (field_text(t, "bestekdeel") != "60") break;
        if (in_group(t, group)) rows.push_back(t.recno());
    }
    return rows;
}

// The companion table open under its alias; made with its index when `create` and it
// is missing. Null when it does not exist.
table* plans::versions(bool create)
{
    const std::string alias = versions_alias(host_);
    if (s_.used(alias)) return &s_.get(alias);
    const std::filesystem::path file = versions_file(host_);
    std::error_code e;
    const std::string selected = s_.selected_alias();
    if (!std::filesystem::exists(file, e)) {
        if (!create) return nullptr;
        document::create_form_versions(file);
        xbase::open_options open;
        open.mode = xbase::open_mode::exclusive;
        s_.open(file, alias, open);
        s_.select(alias);
        indexrebuild(s_, "versie", false, index_folders{data_folder_of(settings_), {}});
    } else {
        xbase::open_options open;
        open.mode = xbase::open_mode::exclusive;
        s_.open(file, alias, open);
    }
    table& v = s_.get(alias);
    if (v.has_tag("versie")) v.set_order("versie");
    if (!selected.empty()) s_.select(selected);
    return &v;
}

// Gives the number on the form itself, or with `last` the higher of that and the highest stored
// one. With 3 on the form and 5 in the store the answer is 3, or 5 with `last`; a form without a
// number gets 6 either way, and 1 when nothing is stored.
int plans::formulierversie(const std::string& form, bool last)
{
    const std::string group = form_of(form);
    std::string shown;
    const std::vector<long> rows = form_rows(group);
    {
        table& t = s_.get(host_.name());
        const xbase::position_guard keep(t);
        for (const long n : rows) {
            t.go(n);
            // The number stands in "jaarmaand" of the group's first row with line number 0; the
            // search ends there even when that field is blank.
            if (t.get("regelnr").as_number() != 0) continue;
            shown = text::alltrim(t.get("jaarmaand").as_string());
            break;
        }
    }
    if (!last && !shown.empty()) return static_cast<int>(text::val(shown));
    int high = 0;
    for (const document::stored_form_version& v :
         document::read_form_versions(versions_file(host_), &s_, versions_alias(host_)))
        if (v.bestekdeel == "60" && v.indicatief == group) high = std::max(high, v.versie);
    if (shown.empty()) return high + 1;
    return std::max(high, static_cast<int>(text::val(shown)));
}

void plans::formuliervastleggen(const std::string& form, bool /*no_new_version*/)
{
    table& t = s_.select(host_.name());
    // The document must stand on a part-60 row with a filled code, also when `form` names another
    // form; otherwise nothing is stored.
    if (t.eof() || t.bof() || field_text(t, "bestekdeel") != "60" ||
        text::rtrim(t.get("indicatief").as_string()).empty())
        return;
    const std::string group = form_of(form);
    table* store = versions(true);
    if (!store) return;
    // Without `last` the number on the form is used, so a form that shows 3 is stored under 3
    // again and not under 4.
    const int version = formulierversie(group, false);
    document::store_form_version(t, form_rows(group), *store, group, version);
    s_.select(host_.name());
}

void plans::formulierophalen(const std::string& form, int version)
{
    std::error_code e;
    if (!s_.used(versions_alias(host_)) && !std::filesystem::exists(versions_file(host_), e))
        return;
    const std::string group = form_of(form);
    table* store = versions(false);
    if (!store) return;
    const std::optional<std::string> content = document::stored_form_content(
        document::read_form_versions(versions_file(host_), &s_, versions_alias(host_)), group,
        version);
    // Nothing has been removed up to here, so an unknown version leaves the document's rows as
    // they are.
    if (!content) return;
    table& t = s_.select(host_.name());
    const auto rows = document::form_content_rows(*content);
    // The rows to replace are chosen by the codes in the stored content, not by the group: if the
    // content holds just rows beginning "05", part-60 rows with another code stay even when they
    // map to the same group.
    std::set<std::string> codes;
    for (const auto& r : rows) {
        const auto part = r.find("BESTEKDEEL");
        const auto ind = r.find("INDICATIEF");
        // A stored row of another part would not belong to the form: it is passed over.
        if (part == r.end() || text::alltrim(part->second) != "60" || ind == r.end()) continue;
        codes.insert(text::left(ind->second, 2));
    }
    {
        const xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order("");
        for (t.go_top(); !t.eof(); t.skip(1))
            if (field_text(t, "bestekdeel") == "60" &&
                codes.contains(text::left(t.get("indicatief").as_string(), 2)))
                t.remove();
    }
    for (const auto& r : rows) {
        const auto part = r.find("BESTEKDEEL");
        if (part == r.end() || text::alltrim(part->second) != "60") continue;
        t.append_blank();
        for (int f = 0; f < t.field_count(); ++f) {
            const xbase::field_def& d = t.field(f);
            // The field name is put in capitals to match the stored names. A field the content
            // lacks keeps its blank from append_blank, and a stored name the table lacks is
            // ignored.
            const auto it = r.find(text::upper_ascii(d.name));
            if (it == r.end()) continue;
            switch (d.type) {
            case field_type::character:
            case field_type::memo:
                t.set(f, value(it->second));
                break;
            case field_type::logical:
                // A logical is stored as text: "-1" is true, anything else false.
                t.set(f, value(it->second == "-1"));
                break;
            case field_type::numeric:
            case field_type::floating:
            case field_type::integer:
            case field_type::currency:
            case field_type::double_:
                t.set(f, value(document::stored_number(it->second).value_or(0.0)));
                break;
            default:
                break;
            }
        }
        // The line-0 rows get the number asked for, whatever the content held there, so that
        // formulierversie reads it back as the form's current version.
        if (t.get("regelnr").as_number() == 0) t.set("jaarmaand", value(std::to_string(version)));
        t.flush();
    }
    t.set_order(document::tag_zp1);
    // The restored rows are newly appended records, so the group is searched again to find the
    // first one to show.
    const std::vector<long> group_rows = form_rows(group);
    if (!group_rows.empty()) t.go(group_rows.front());
    pw_.formulier_tonen();
}

} // namespace tarnok
