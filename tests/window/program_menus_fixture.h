#pragma once
// A real document window with the program's own menus and toolbars, in place of the
// open-window fixture's bare builder, without the site-hut switch: the command dispatcher
// bound, the builder with the calculation and administration modules on.

#include "open_window_fixture.h"
#include "tree_entry_drop.h"

#include "app/commands/state.h"
#include "app/shell/qt_form_host.h"
#include "document/save_document.h"
#include "platform/text/number.h"
#include "program/parts/window.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace window_test {

class program_menus_test : public open_window_test
{
protected:
    void SetUp() override
    {
        open_window_test::SetUp();
        gcStatehandler_ =
            std::make_unique<tarnok::_state>(host_, [](const tarnok::runtime_error&) {});
        tarnok::gcStatehandler = gcStatehandler_.get();
        gcStatehandler_->bind(app_->commands());
        app_->global->iskeet = false;
        tarnok::kelm_env env;
        env.run = [this](const std::string& c) { app_->commands().run(c); };
        env.active_module = [this]() -> std::optional<std::string> {
            if (tarnok::frmbestek* w = active()) return w->window_locals().fold_mode;
            return std::nullopt;
        };
        env.switches = [] {
            tarnok::kelm_switches on;
            on.iscalc = on.isadmin = true;
            return on;
        };
        menus_ = std::make_unique<tarnok::kelm>(*window_, env);
        tarnok::goKelm = menus_.get();
        tarnok::add_document_menus(*app_, *menus_);
        menus_->initmenu();
    }
    void TearDown() override
    {
        open_window_test::TearDown();
        tarnok::gcStatehandler = nullptr;
    }

    // The record made the caret's line, the columns of its part laid out anew, and `typed`
    // typed in its cell of column `id`.
    void type_on_row(tarnok::frmbestek& w, long rec, const std::string& id,
                     const std::string& typed)
    {
        w.grid_sheet()->bestekdeel = "xx";
        show_row(w, rec);
        enter(w, id, typed);
    }
    // A build-up line a calculator adds: the master tariff dropped on the item, then the
    // line's cells typed in turn, as (column, text).
    struct typed_line
    {
        std::string item, tariff;
        std::vector<std::pair<std::string, std::string>> cells;
    };
    // The lines added so to the items of the window, whose sheet shows their columns.
    void add_typed_lines(tarnok::frmbestek& w, const std::vector<typed_line>& lines)
    {
        for (const typed_line& p : lines) {
            const long text_row = recno_of(w, "23", p.item + "00", 1);
            show_row(w, text_row);
            const long before = table(w).reccount();
            drop_tree_entry(w, app_->global.get(), p.tariff, "00", y_of(w, text_row));
            const long line = table(w).reccount() > before ? last_line(w, p.item, p.tariff) : 0;
            ASSERT_GT(line, 0) << p.tariff << " was not dropped on " << p.item;
            for (const auto& [id, typed] : p.cells)
                type_on_row(w, line, id, typed);
        }
    }
    // A line so added with, when not 0, the tariff quantity and the line's own price.
    struct priced_line
    {
        std::string item, tariff;
        double tariff_quantity = 0, price = 0;
    };
    // The lines added so to the items of the window, whose estimate shows the tariff
    // quantity and price columns.
    void add_lines(tarnok::frmbestek& w, const std::vector<priced_line>& lines)
    {
        std::vector<typed_line> typed;
        for (const priced_line& p : lines) {
            typed_line t{p.item, p.tariff, {}};
            for (const auto& [id, v] :
                 {std::pair{"posthvrtarief", p.tariff_quantity}, std::pair{"postprijs", p.price}})
                if (v != 0) t.cells.emplace_back(id, number_text(v));
            typed.push_back(std::move(t));
        }
        add_typed_lines(w, typed);
    }
    // The item's last build-up line of that tariff; 0 without one.
    long last_line(tarnok::frmbestek& w, const std::string& item, const std::string& tariff)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        long found = 0;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == item + "CC" &&
                text::alltrim(t.get("hoofdcode").as_string()) == tariff)
                found = std::max(found, t.recno());
        return found;
    }
    // The document `file` opened in a window of its own, its lines added so in the
    // estimate, saved and closed, as a reference budget is priced.
    void price_in_window(const fs::path& file, const std::vector<priced_line>& lines)
    {
        tarnok::frmbestek& r = open_file(file);
        r.mychangefoldmode("CALC");
        choose_columns_on(r, "postnr;posttekst;posthvrtarief;posthoeveelheid;postprijs;");
        add_lines(r, lines);
        ASSERT_TRUE(tarnok::savebestek(r));
        ASSERT_TRUE(r.close());
        QApplication::processEvents();
    }

    tarnok::qt_form_host host_;
    std::unique_ptr<tarnok::_state> gcStatehandler_;

private:
    // A figure as typed: a decimal comma, no trailing zeros.
    static std::string number_text(double v)
    {
        std::string s = text::alltrim(text::str(v, 16, 2));
        while (s.ends_with('0')) s.pop_back();
        if (s.ends_with('.')) s.pop_back();
        return text::strtran(s, ".", ",");
    }
};

} // namespace window_test
