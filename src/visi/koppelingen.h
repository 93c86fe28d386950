#pragma once
// The element links of VISI messages: the shared table `tarnokcom` in the data folder says
// which value or group of the value table `visikop` fills which element type. Filling a
// loaded message applies every link (`vulbericht`); F3 on an element lets the user choose
// its link (`keypush`). Names match without regard to case or trailing blanks. A link
// change (its deletes and its add) runs under the table's lock, so that an element type
// keeps at most one link when two users link at once.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace xbase {
class session;
} // namespace xbase

namespace tarnok {

// The message's elements as the editor control has them.
class visi_elements
{
public:
    virtual ~visi_elements() = default;
    virtual void addvalue(const std::string& element_type, const std::string& value) = 0;
    virtual void cleartable(const std::string& element_type) = 0;
    virtual void addtablevalue(const std::string& element_type, const std::string& column,
                               const std::string& value) = 0;
    virtual bool iselementreadonly(const std::string& element_type) const = 0;
    // The send button takes the control's `sendbuttonenabled`.
    virtual void follow_send_button() = 0;
};

std::filesystem::path tarnokcom_file(const std::filesystem::path& data_folder);

// One line of the link dialog: a single value with its value, a group without one.
struct koppel_entry
{
    std::string naam, waarde;
    bool group = false;
};
// The single values of the open `visikop` in table order, then one entry per group in the
// order the groups first appear; nothing without an open value table.
std::vector<koppel_entry> koppel_entries(xbase::session& s);
// Whether `visikop` is open and holds rows.
bool visikop_filled(xbase::session& s);

// The item of the first link of the element type; empty when none.
std::string linked_item(const std::filesystem::path& data_folder, const std::string& element_type);

// Every link with an element type, in table order, filled from the value table.
void vulbericht(xbase::session& s, const std::filesystem::path& data_folder, visi_elements& m);

// The link dialog: (element type, element name, part) to a value or group name, "geen", or
// empty when cancelled.
using koppelen_dialog = std::function<std::string(
    const std::string& element_type, const std::string& element_name, const std::string& part)>;

// Called with true every few milliseconds while another user holds the link table, so
// that the window goes on (its events, a busy pointer), and once with false when the
// wait is over, before anything is said.
using lock_wait = std::function<void(bool waiting)>;

// F3 (key code 114) on a writable element while the value table holds rows: the dialog's
// answer fills the element and replaces the element type's link. False when the key did
// nothing, or the link table stayed locked by another user (said in a message).
bool keypush(int key_code, const std::string& element_name, const std::string& element_type,
             const std::string& part, xbase::session& s, const std::filesystem::path& data_folder,
             visi_elements& m, const koppelen_dialog& koppelen, std::string& koppelitem,
             const lock_wait& wait = {});

// The link change of an answer under the table's lock: "geen" deletes the element type's
// links; a single value's name replaces them; a group's name also takes the group from
// any other element type. False when the lock could not be had within five seconds.
bool change_link(const std::filesystem::path& data_folder, const std::string& item,
                 const std::string& element_type, bool group, const lock_wait& wait = {});

} // namespace tarnok
