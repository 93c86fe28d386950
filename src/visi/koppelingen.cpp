/*
 * Stores which value or group belongs to which element type, and fills messages from those links.
 * Links are read from the `tarnokcom` file into memory, while values come from the `visikop` table
 * already open in the session, whose row position is put back after each scan. A key press goes
 * through the dialog, then the stored link, then the visible element, in that order. An item name
 * is first looked up as a single value and otherwise taken as a group.
 */
#include "visi/koppelingen.h"

#include "app/procedures/questions.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "visi/visikop.h"

#include <chrono>
#include <system_error>
#include <thread>

namespace tarnok {

namespace fs = std::filesystem;
using xbase::table;
using xbase::value;

namespace {

xbase::open_options read_only_open()
{
    xbase::open_options o;
    o.read_only = true;
    return o;
}

// Both sides of a name comparison go through this, so "Adres  " and "ADRES" count as the same
// name.
std::string key_of(const std::string& name)
{
    return text::upper(text::rtrim(name));
}

std::string trimmed(const table& t, std::string_view field)
{
    return text::rtrim(t.get(field).as_string());
}

// The first column has no number: 1 gives "waarde", 2 gives "waarde2" and 9 gives "waarde9".
std::string column_field(int i)
{
    return i == 1 ? std::string("waarde") : "waarde" + std::to_string(i);
}

struct link
{
    std::string item, element;
};

// A missing file means no links. Deleted rows still turn up in the scan and are skipped, since
// `change_link` removes links by marking rows.
std::vector<link> read_links(const fs::path& data_folder)
{
    std::vector<link> links;
    std::error_code ec;
    if (!fs::exists(tarnokcom_file(data_folder), ec)) return links;
    auto t = table::open(tarnokcom_file(data_folder), read_only_open());
    for (t->go_top(); !t->eof(); t->skip(1))
        if (!t->deleted()) links.push_back({trimmed(*t, "item"), trimmed(*t, "element")});
    return links;
}

// The first row named `name`, else nothing; the table stays where it was.
std::optional<std::string> single_value(table& v, const std::string& name)
{
    xbase::position_guard keep(v);
    for (v.go_top(); !v.eof(); v.skip(1))
        if (key_of(v.get("naam").as_string()) == key_of(name)) return trimmed(v, "waarde");
    return std::nullopt;
}

// The group's rows into the element's table; false when there is no such group.
bool fill_group(table& v, const std::string& name, const std::string& element_type,
                visi_elements& m)
{
    xbase::position_guard keep(v);
    bool found = false;
    for (v.go_top(); !v.eof(); v.skip(1)) {
        if (key_of(v.get("soort").as_string()) != key_of(name)) continue;
        // Cleared once, at the first matching row, so an unknown group leaves the element's table
        // as it was.
        if (!found) m.cleartable(element_type);
        found = true;
        // Column "0" takes the row's name and columns "1" to "9" its values, so each matching row
        // adds ten cells.
        m.addtablevalue(element_type, "0", trimmed(v, "naam"));
        for (int i = 1; i <= 9; ++i)
            m.addtablevalue(element_type, std::to_string(i), trimmed(v, column_field(i)));
    }
    return found;
}

} // namespace

fs::path tarnokcom_file(const fs::path& data_folder)
{
    return data_folder / "tarnokcom.dbf";
}

bool visikop_filled(xbase::session& s)
{
    table* v = s.find(visikop_alias);
    if (!v) return false;
    xbase::position_guard keep(*v);
    v->go_top();
    return !v->eof();
}

// Rows without a `soort` are single values; the others only announce their group. Rows with
// `soort` "Adres", "adres" and "Post" give two groups, "Adres" and "Post", spelled as first met.
std::vector<koppel_entry> koppel_entries(xbase::session& s)
{
    std::vector<koppel_entry> singles, groups;
    table* v = s.find(visikop_alias);
    if (!v) return singles;
    xbase::position_guard keep(*v);
    for (v->go_top(); !v->eof(); v->skip(1)) {
        const std::string soort = trimmed(*v, "soort");
        if (soort.empty()) {
            singles.push_back({trimmed(*v, "naam"), trimmed(*v, "waarde"), false});
            continue;
        }
        const bool known = std::any_of(groups.begin(), groups.end(), [&](const koppel_entry& g) {
            return key_of(g.naam) == key_of(soort);
        });
        if (!known) groups.push_back({soort, {}, true});
    }
    singles.insert(singles.end(), groups.begin(), groups.end());
    return singles;
}

std::string linked_item(const fs::path& data_folder, const std::string& element_type)
{
    for (const link& l : read_links(data_folder))
        if (key_of(l.element) == key_of(element_type)) return l.item;
    return {};
}

void vulbericht(xbase::session& s, const fs::path& data_folder, visi_elements& m)
{
    table* v = s.find(visikop_alias);
    std::error_code ec;
    if (!v || !fs::exists(tarnokcom_file(data_folder), ec)) return;
    for (const link& l : read_links(data_folder)) {
        if (l.element.empty()) continue;
        // An item found as a name wins over a group called the same. One found as neither leaves
        // the element untouched.
        if (const auto single = single_value(*v, l.item))
            m.addvalue(l.element, *single);
        else
            fill_group(*v, l.item, l.element, m);
    }
}

// Makes the table when it is missing, then deletes and adds under one lock, so another user cannot
// link between the two steps.
bool change_link(const fs::path& data_folder, const std::string& item,
                 const std::string& element_type, bool group, const lock_wait& wait)
{
    std::error_code ec;
    if (!fs::exists(tarnokcom_file(data_folder), ec)) {
        const xbase::field_def fields[] = {{"item", xbase::field_type::character, 50},
                                           {"element", xbase::field_type::character, 50}};
        table::create(tarnokcom_file(data_folder), fields);
    }
    auto t = table::open(tarnokcom_file(data_folder));
    // Another user's change takes a moment; one that holds the table longer refuses ours.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool waited = false;
    bool locked = t->lock_table();
    while (!locked && std::chrono::steady_clock::now() <= until) {
        // `waited` becomes true only when there is a callback, so the closing `wait(false)` never
        // calls an empty function.
        if (wait) wait(waited = true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        locked = t->lock_table();
    }
    if (waited) wait(false);
    if (!locked) return false;
    // Comes after the lock, so the scan works on rows no other user can change meanwhile.
    t->refresh();
    for (t->go_top(); !t->eof(); t->skip(1)) {
        if (t->deleted()) continue;
        const bool of_element = key_of(t->get("element").as_string()) == key_of(element_type);
        // A group serves one element type: moving "Adres" from A to B deletes A's row by its item
        // and B's old row by its element, then adds one. A single value may stay linked to several
        // element types.
        const bool of_group = group && key_of(t->get("item").as_string()) == key_of(item);
        if (of_element || of_group) t->remove();
    }
    if (item != "geen") {
        t->append_blank();
        t->set("item", value(item));
        t->set("element", value(element_type));
    }
    t->flush();
    t->unlock();
    return true;
}

// `koppelitem` tells the caller what was chosen: it is unchanged when the key does nothing, empty
// after a cancelled dialog, and keeps the chosen name even when the lock is refused.
bool keypush(int key_code, const std::string& element_name, const std::string& element_type,
             const std::string& part, xbase::session& s, const fs::path& data_folder,
             visi_elements& m, const koppelen_dialog& koppelen, std::string& koppelitem,
             const lock_wait& wait)
{
    if (key_code != 114 || !visikop_filled(s) || m.iselementreadonly(element_type)) return false;
    koppelitem.clear();
    koppelitem = koppelen ? koppelen(element_type, element_name, part) : std::string();
    if (koppelitem.empty()) return false;
    // `visikop_filled` found the table above, so this relies on the dialog leaving it open.
    table& v = *s.find(visikop_alias);
    const bool none = koppelitem == "geen";
    // An answer that is neither "geen" nor a known name is treated as a group, which decides the
    // `group` argument below.
    const std::optional<std::string> single = none ? std::nullopt : single_value(v, koppelitem);
    // The element shows the new value only once the link is stored: a refusal keeps both.
    if (!change_link(data_folder, koppelitem, element_type, !none && !single, wait)) {
        xakkoord("De koppeltabel is in gebruik door een andere gebruiker. Probeer het later "
                 "opnieuw.",
                 "Koppelen", 64);
        return false;
    }
    if (none) {
        m.addvalue(element_type, {});
        m.cleartable(element_type);
        m.follow_send_button();
    } else if (single) {
        m.addvalue(element_type, *single);
        m.follow_send_button();
    } else {
        // Needed here too, because `fill_group` clears nothing when the group has no rows.
        m.cleartable(element_type);
        fill_group(v, koppelitem, element_type, m);
    }
    return true;
}

} // namespace tarnok
