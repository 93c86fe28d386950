#pragma once
// Small source tables built with the table engine in a temp folder, opened under the
// explorer's aliases: the sample's 2015 catalogue, the sample's element tables with set 1 on
// levels 00 and 02 with headings, prices and a free element, IMAG chapters with time norms, cost
// centres and a risk library.

#include "app/settings/rawglobals.h"
#include "explorer/oletree2.h"
#include "explorer/tree_host.h"
#include "explorer/treeimageskelm.h"
#include "masterdata/data.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include "../delivered_time_norms.h"
#include "../masterdata/calcset_entry.h"
#include "../masterdata/element_entry.h"
#include "../masterdata/simple_entry.h"
#include "../shipped_tables.h"
#include "tables.h"
#include "test_app.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace explorer_test {

namespace fs = std::filesystem;

struct recording_host : tarnok::tree_host
{
    double calcset_at(int index) const override { return index == 2 ? 1 : 0; }
    void set_button(int b) override { buttons.push_back(b); }
    void zetinfo(treeview::node* n) override { info.push_back(n); }
    bool is_modal() const override { return modal; }
    std::optional<std::string> source_file(int index) const override
    {
        const auto it = files.find(index);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void set_caption(const std::string& c) override { caption = c; }

    std::map<int, std::string> files;
    std::vector<int> buttons;
    std::vector<treeview::node*> info;
    bool modal = false;
    std::string caption;
};

struct with_app
{
    with_app() { test_app(); }
};

class tree_fixture : public ::testing::Test, protected with_app
{
protected:
    tree_fixture() : globals_("ABCjan", {}), data_(s_, folder_), images_(ICONS_DIR) {}

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        open_sample_catalogue();
        make_elements();
        make_imag();
        // The sample's cost centres and work kinds, each with what a user adds in its window.
        copy_shipped_tables(folder_, {"kostplaats", "werksrt"});
        simple_entry::enter_row(folder_, "frmkostenplaatsen",
                                {{"nummer", "050"}, {"omschrijf", "Directie"}});
        for (const auto& [number, kind] : {std::pair{"12", "Riolering"}, {"7", "Verharding"}})
            simple_entry::enter_row(folder_, "frmwerksoort",
                                    {{"nummer", number}, {"omschrijf", kind}});
        s_.open(folder_ / "kostplaats.dbf", "kostplaats");
        s_.open(folder_ / "werksrt.dbf", "werksrt");
        // Laid by hand: a heading (kop 1) comes only with the library the installation
        // delivers; the risk screen enters none, and the sample's heading has no phase.
        make("vgplan31", "nummer C(16); knelpunt M; fase C(1); kop N(1)", {{"nummer", "nummer"}},
             {{"1", "Grondwerk", "U", 1},
              {"1.1", "Instorten\r\nvan de ontgraving", "U", 0},
              {"1.2", "Vallen in de sleuf", "U", 0},
              {"2", "Ontwerp van de bouwput", "O", 0}},
             false);
        tree_ = std::make_unique<tarnok::oletree2>(
            tarnok::tree_context{s_, globals_, data_, folder_}, host_, images_);
        tree_->start_drag = [this] { drag_buttons_.push_back(host_.buttons.back()); };
        tree_->resize(500, 600);
        tree_->show();
    }
    void TearDown() override
    {
        tree_.reset();
        s_.close_all();
    }

    // A table with its tags and rows, open under its stem (when `open` is set).
    xbase::table* make(const std::string& stem, const std::string& fields,
                       std::vector<xbase::tag_def> tags, std::vector<cells> rows, bool open = true)
    {
        make_table(s_, folder_, stem, fields, std::move(tags), std::move(rows), stem);
        if (!open) s_.close(stem);
        return open ? s_.find(stem) : nullptr;
    }

    // The sample's catalogue of 2015, open as the explorer opens the year's catalogue.
    void open_sample_catalogue()
    {
        if (s_.used("cat")) s_.close("cat");
        copy_shipped_tables(folder_, {"cat2015"});
        xbase::table& t = s_.open(folder_ / "cat2015.dbf", "cat");
        t.set_order("cat_h");
        t.go_top();
    }
    // Kept by hand: a publisher's catalogue, which the program reads and never writes, with
    // what the sample's lacks (another year, a guilder unit, a main code without a unit, a
    // paragraph without main codes).
    void publisher_catalogue(const std::string& header)
    {
        if (s_.used("cat")) s_.close("cat");
        xbase::table* t =
            make("cat", "soortregel C(2); hoofdcode C(6); tekst M; eenheid C(4) null",
                 {{"cat_t", "soortregel+hoofdcode", "INLIST(soortregel,\"40\",\"41\")"},
                  {"cat_p", "hoofdcode", "soortregel=\"42\""},
                  {"cat_h", "hoofdcode", "soortregel=\"43\""}},
                 {{"40", "", header},
                  {"41", "22", "Grondwerk"},
                  {"42", "2210", "Ontgraven"},
                  {"43", "221010", "Ontgraven van grond", "m3"},
                  {"43", "221020", "Afvoeren, f .... per vracht", "gld"},
                  {"42", "2220", "Aanvullen"},
                  {"43", "222010", "Aanvullen met zand", xbase::value()},
                  {"41", "71", "Verhardingen"},
                  {"42", "7110", "Opbreken"}});
        t->set_order("cat_h");
        t->go_top();
    }

    // The sample's element tables, with its set 1 made active and its elements on levels 00
    // and 02 entered through the master-data windows.
    void make_elements()
    {
        copy_shipped_tables(folder_, {"_element", "_koppeling", "nivo", "calcsets"});
        calcset_entry::activate_set(folder_, 1);
        enter_elements(1, "00",
                       {{"A01",
                         {{"opmerking", "Graafmachine\nmet machinist"},
                          {"eenheid_c", "uur"},
                          {"bedrag", "12.5"}}},
                        {"B", {{"opmerking", "Grondverzet"}, {"kop", "1"}}},
                        {"B1", {{"opmerking", "Laden"}, {"kop", "1"}}},
                        {"B2", {{"opmerking", "Lossen"}, {"kop", "1"}}},
                        {"B3", {{"opmerking", "Rijden"}, {"kop", "1"}}},
                        {"B31", {{"opmerking", "Kipper"}, {"eenheid_c", "uur"}, {"bedrag", "40"}}},
                        {"B4", {{"opmerking", "Shovel"}, {"eenheid_c", "uur"}, {"bedrag", "55"}}},
                        {"C", {{"opmerking", "Leeg hoofdstuk"}, {"kop", "1"}}}});
        // B2 and B3 follow B1 at the same length: B1 and B2 show as leaves.
        enter_elements(1, "02",
                       {{"W1", {{"opmerking", "Rioleringen"}, {"kop", "1"}}},
                        {"W11", {{"opmerking", "Buis leggen"}, {"eenheid_c", "m1"}}}});
    }
    // Elements entered through the element window while the explorer's table is closed,
    // then open again under its alias.
    void enter_elements(double set, const std::string& level,
                        const std::vector<element_entry::element>& elements)
    {
        if (s_.used("tari")) s_.close("tari");
        element_entry::enter_elements(folder_, set, level, elements);
        s_.open(folder_ / "_element.dbf", "tari");
    }

    // The norms delivered into the data folder, open as the explorer opens them.
    void make_imag(const std::vector<delivered_time_norms::time_norm>& norms = {
                       {"1", "Grondwerk"},
                       {"10101AB", "Ontgraven", "m3", 12},
                       {"10102AB", "Aanvullen", "m3", 0},
                       {"2", "Bestrating"},
                       {"21", "Klinkers"},
                       {"21010AB", "Straten", "m2", 4}})
    {
        if (s_.used("imag")) s_.close("imag");
        delivered_time_norms::deliver(folder_, norms);
        s_.open(folder_ / "imag.dbf", "imag");
    }

    std::vector<std::string> child_texts(treeview::node* n) const
    {
        std::vector<std::string> out;
        for (auto* c = tarnok::oletree2::first_child(n); c; c = tarnok::oletree2::next_sibling(c))
            out.push_back(tarnok::oletree2::text(c));
        return out;
    }
    std::vector<std::string> top_texts() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < tree_->topLevelItemCount(); ++i)
            out.push_back(tarnok::oletree2::text(tree_->topLevelItem(i)));
        return out;
    }
    treeview::node* child(treeview::node* n, int i) const { return n ? n->child(i) : nullptr; }
    treeview::node* top(int i) const { return tree_->topLevelItem(i); }
    void expand(treeview::node* n) { tree_->set_expanded(n, true); }

    QTemporaryDir dir_;
    const fs::path folder_ = fs::path(dir_.path().toStdString());
    xbase::session s_;
    tarnok::rawglobals globals_;
    tarnok::data data_;
    tarnok::treeimageskelm images_;
    recording_host host_;
    std::unique_ptr<tarnok::oletree2> tree_;
    std::vector<int> drag_buttons_;
};

} // namespace explorer_test
