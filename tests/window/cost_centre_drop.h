#pragma once
// A cost centre dragged from the explorer's tree of cost centres onto the current row of a
// document window in the administration's cost-split view, as the user does it: the
// window's own drop writes the split row. The explorer is a stand-in that shows the one
// node; the module and view the window was in are put back afterwards.

#include "document/explorer_source.h"
#include "document/locals.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/frmbestek.h"

#include <string>

namespace window_test {

// The explorer with the cost centres chosen ("KOSTPLAATS") and one node handed over.
class cost_centre_node : public tarnok::explorer_source
{
public:
    explicit cost_centre_node(std::string node) : node_(std::move(node)) {}

    std::string control() const override { return "tree"; }
    std::string currentalias() const override { return "KOSTPLAATS"; }
    std::string nodx_key() const override { return {}; }
    std::string nodx_text() const override { return node_; }
    std::string nodx_tag() const override { return {}; }
    bool nodx_expanded() const override { return false; }
    std::string getparentnivo() const override { return "00"; }
    std::string hoofdcode() const override { return {}; }
    std::string defipos() const override { return {}; }
    std::string defiinh() const override { return {}; }
    int button() const override { return 1; }
    void set_button(int) override {}
    void set_dragok(bool) override {}
    void getselection() override {}
    std::string form_name() const override { return "_catalogus"; }
    std::string caption() const override { return "Kostenplaatsen"; }

private:
    std::string node_;
};

// Cost centre `node` ("<number> <name>", as the tree shows it) dropped at the caret's line
// in the cost-split view ("Beeld" > "Kostenverdeling"): the record of the split row it
// wrote, -1 when it wrote none. The table's position is kept.
inline long drop_cost_centre(tarnok::frmbestek& w, const std::string& node)
{
    tarnok::locals& l = w.window_locals();
    xbase::table& t = w.session().get(w.name());
    const long before = t.reccount();
    const std::string mode = l.fold_mode;
    const int all = l.fold_all, romp = l.fold_romp;
    l.fold_mode = "ADMI";
    l.fold_all = 3;
    l.fold_romp = 6;
    cost_centre_node centre(node);
    w.DragDrop(centre);
    l.fold_mode = mode;
    l.fold_all = all;
    l.fold_romp = romp;
    w.scope();
    // The view's own rows may follow it; the split row is the first new one.
    const xbase::position_guard keep(t);
    for (long n = before + 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (text::right(text::rtrim(t.get("indicatief").as_string()), 2) == "FF") return n;
    }
    return -1;
}

} // namespace window_test
