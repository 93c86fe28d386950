#pragma once
// Stand-ins of the explorer for a drop on a document window: the entry, tree or list the
// drop reads, as the explorer's own tree and lists give them.

#include "app/settings/rawglobals.h"
#include "document/explorer_source.h"

#include <string>
#include <vector>

namespace window_test {

// A stand-in explorer: the values the drop reads, set by each test.
class explorer_double : public tarnok::explorer_source
{
public:
    std::string control() const override { return control_; }
    std::string currentalias() const override { return alias; }
    std::string nodx_key() const override { return key; }
    std::string nodx_text() const override { return text; }
    std::string nodx_tag() const override { return tag; }
    bool nodx_expanded() const override { return false; }
    std::string getparentnivo() const override { return "00"; }
    std::string hoofdcode() const override { return main; }
    std::string defipos() const override { return pos; }
    std::string defiinh() const override { return inh; }
    int button() const override { return button_; }
    void set_button(int b) override { button_ = b; }
    void set_dragok(bool ok) override { dragok = ok; }
    void getselection() override {}
    std::string form_name() const override { return form; }
    std::string caption() const override { return caption_; }
    std::string deficode_item() const override { return item; }
    std::string lvinfo_tag() const override { return info_tag; }

    std::string control_ = "tree", alias, key, text, tag, main, pos, inh, caption_, item;
    std::string form = "_catalogus", info_tag;
    int button_ = 1;
    bool dragok = false;
};

// A tariff tree whose two checked tariffs, the sample's T100 and T200, the selection
// collects, as the explorer's tree does.
class tariff_tree : public explorer_double
{
public:
    void getselection() override
    {
        selection_ = checked;
        if (!globals) return;
        globals->tarievenselectie = !checked.empty();
        globals->tarievengeselecteerd = selection_;
    }
    std::string checked = "T100|T200|";
    std::vector<std::vector<std::string>> results; // cells 1..5 per row
    std::vector<bool> selected;
    int current = -1;
    int list_count() const override { return int(results.size()); }
    int list_index() const override { return current; }
    bool list_selected(int r) const override { return selected.at(std::size_t(r)); }
    std::string list_cell(int r, int c) const override
    {
        return results.at(std::size_t(r)).at(std::size_t(c - 1));
    }
    std::string getparentnivo() const override { return level; }
    bool lvinfo_visible() const override { return info_shown; }
    bool lvinfo_checked(int entry) const override
    {
        return entry < int(info_checked.size()) && info_checked[std::size_t(entry)];
    }
    std::string level = "00";
    tarnok::rawglobals* globals = nullptr;
    std::string selection_;
    bool info_shown = false;
    std::vector<bool> info_checked;
};

} // namespace window_test
