#pragma once
// What a document window's drop reads of the explorer when an entry comes from it: the
// dropped control's source code, the handed-over tree node's key, text and tag, the
// element level, the deficode state and the drag button, the checked tariffs, and the
// info pane. The explorer window implements it; the drop that reads it comes with the
// document's content operations, and until then an explorer insertion reaches nothing.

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
};

// The document window's drop of an explorer entry.
class explorer_drop
{
public:
    virtual ~explorer_drop() = default;
    virtual void drop_from_explorer(explorer_source& source) = 0;
};

} // namespace tarnok
