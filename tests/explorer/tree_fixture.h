#pragma once
// Small source tables built with the table engine in a temp folder, opened under the
// explorer's aliases: a 2015 catalogue (two chapters, a paragraph ending in a free main
// code, a guilder unit), an element set 5 on levels 00 and 02 with headings, prices and a
// free element, IMAG chapters with time norms, cost centres and a risk library.

#include "app/settings/rawglobals.h"
#include "explorer/oletree2.h"
#include "explorer/tree_host.h"
#include "explorer/treeimageskelm.h"
#include "masterdata/data.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include "../delivered_time_norms.h"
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
    double calcset_at(int index) const override { return index == 2 ? 5 : 0; }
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
        make_catalogue("2015 Testcatalogus");
        make_elements();
        make_imag();
        make("kostplaats", "nummer C(5); omschrijf C(35)", {{"nummer", "nummer"}},
             {{"200", "Werkvoorbereiding"}, {"100", "Uitvoering"}});
        make("vgplan31", "nummer C(16); knelpunt M; fase C(1); kop N(1)", {{"nummer", "nummer"}},
             {{"1", "Grondwerk", "U", 1},
              {"1.1", "Instorten\r\nvan de ontgraving", "U", 0},
              {"1.2", "Vallen in de sleuf", "U", 0},
              {"2", "Ontwerp van de bouwput", "O", 0}},
             false);
        make("medew", "nummer N(4); omschrijf C(30)", {}, {{12.0, "Jansen"}, {7.0, "Pietersen"}});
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

    void make_catalogue(const std::string& header)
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

    void make_elements()
    {
        make("nivo", "nummer C(2); omschrijf C(35)", {},
             {{"02", "Constructies"}, {"00", "Tarieven"}, {"01", "Werkpakketten"}});
        make("calcsets", "nummer N(6); omschrijf C(50); actief L", {{"nummer", "STR(nummer,6)"}},
             {{5.0, "Set vijf", true}, {6.0, "Set zes", true}});
        const auto e = [](double set, const char* level, const char* number, int kop,
                          const char* remark, double price = 0, const char* unit = "") {
            return cells{set, std::string(number), std::string(remark), std::string(unit), price,
                         kop, std::string(level)};
        };
        make("tari",
             "calcset N(6); nummer C(22); opmerking M; eenheid_c C(4); bedrag N(16,6); "
             "kop N(1); nivo C(2)",
             {{"tari_n", "STR(calcset,6)+nivo+nummer"}},
             {e(5, "00", "A01", 0, "Graafmachine\rmet machinist", 12.5, "uur"),
              e(5, "00", "B", 1, "Grondverzet"), e(5, "00", "B1", 1, "Laden"),
              e(5, "00", "B2", 1, "Lossen"), e(5, "00", "B3", 1, "Rijden"),
              e(5, "00", "B31", 0, "Kipper", 40, "uur"), e(5, "00", "B4", 0, "Shovel", 55, "uur"),
              e(5, "00", "C", 1, "Leeg hoofdstuk"), e(5, "02", "W1", 1, "Rioleringen"),
              e(5, "02", "W11", 0, "Buis leggen", 0, "m1"), e(6, "01", "X1", 0, "Set zes")});
        // B2 and B3 follow B1 at the same length: B1 and B2 show as leaves.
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
