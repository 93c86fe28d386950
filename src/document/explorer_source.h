#pragma once
// What a document window's drop reads of the explorer when an entry comes from it: the
// source form and its chosen source, the dropped control's source code, the handed-over
// tree node's key, text and tag, the element level, the deficode state and the drag
// button, the search results, the checked tariffs, and the info pane. The explorer window
// (and its pickers) implement it; the document window's drop reads it.

#include <string>

namespace tarnok {

class explorer_source
{
public:
    virtual ~explorer_source() = default;

    // The control the entry comes from: "tree", "list" (search results), "deficodes" or
    // "info".
    virtual std::string control() const = 0;
    virtual std::string currentalias() const = 0;
    // The handed-over node (`nodx`): key, text and tag; empty without one.
    virtual std::string nodx_key() const = 0;
    virtual std::string nodx_text() const = 0;
    virtual std::string nodx_tag() const = 0;
    virtual bool nodx_expanded() const = 0;
    // The level of the handed-over element node ("00" outside any level).
    virtual std::string getparentnivo() const = 0;
    virtual std::string hoofdcode() const = 0;
    virtual std::string defipos() const = 0;
    virtual std::string defiinh() const = 0;
    // 1 left, 2 right.
    virtual int button() const = 0;
    virtual void set_button(int button) = 0;
    virtual void set_dragok(bool ok) = 0;
    // Collects the checked tariffs into `tarievengeselecteerd` and unchecks them.
    virtual void getselection() = 0;

    // The source form's name ("_catalogus", "frmCatalogusModal", …) and the caption of the
    // source chosen in it ("Deficodes", "RAW-Catalogus 2015", …).
    virtual std::string form_name() const { return {}; }
    virtual std::string caption() const { return {}; }
    // The item number the deficode list was opened for (`defipostnr`).
    virtual std::string deficode_item() const { return {}; }
    // The search results: rows (0-based), the current one (-1 none), a row's selection and
    // its cells (columns from 1: 2 description, 3 number, 4 calculation set, 5 level).
    virtual int list_count() const { return 0; }
    virtual int list_index() const { return -1; }
    virtual bool list_selected(int /*row*/) const { return false; }
    virtual std::string list_cell(int /*row*/, int /*column*/) const { return {}; }
    // The info list: the key its drag carries, whether it shows, its selected entry's text
    // and first sub-item, and whether the entry at that place (0-based) is checked.
    virtual std::string lvinfo_tag() const { return {}; }
    virtual bool lvinfo_visible() const { return false; }
    virtual std::string lvinfo_text() const { return {}; }
    virtual std::string lvinfo_subitem() const { return {}; }
    virtual bool lvinfo_checked(int /*entry*/) const { return false; }
    // A drag names its control by the widget's name: "lstResultaat" the search results,
    // "lvInfo" the info list, "List1" the deficode list, anything else the tree.
    virtual void dragged_from(const std::string& /*control_name*/) {}
};

// The document window's drop of an explorer entry: the one-argument call of the explorer's
// OK, at the caret's line.
class explorer_drop
{
public:
    virtual ~explorer_drop() = default;
    virtual void drop_from_explorer(explorer_source& source) = 0;
    // `testforeditobject`: the window's cell editor stays open after being asked to close;
    // the explorer then does not open.
    virtual bool editor_stays_open() { return false; }
};

} // namespace tarnok
