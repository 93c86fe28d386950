#pragma once
// A real document window in the calculation module over the sample master data as
// `oapp.data` reaches it: the element table is a copy, so that a case may add elements,
// and the other master tables are opened read-only from the sample data folder. Cells are
// opened, typed into and left through the window's keys and the sheet's own editing.

#include "../../app/sample_data_lock.h"
#include "../../drawn_cell.h"
#include "../../masterdata/element_entry.h"
#include "../../shipped_tables.h"
#include "../command_window_fixture.h"
#include "../properties_choice.h"
#include "../tree_entry_drop.h"

#include "app/dialogs/setting_controls.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "content/bestek_content.h"
#include "document/locals.h"
#include "grid/kolom.h"
#include "platform/xbase/guard.h"
#include "plans/plans.h"
#include "program/parts/masterdata.h"
#include "window/journal/undo.h"

#include <QComboBox>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace calculation_test {

namespace fs = std::filesystem;

class calculation_window : public window_test::command_window_test
{
protected:
    void SetUp() override
    {
        command_window_test::SetUp();
        const fs::path sample(SAMPLE_DATA_DIR);
        const fs::path own(master_.path().toStdString());
        // The element window reads the links and sets beside the elements.
        copy_shipped_tables(own, {"_element", "_koppeling", "calcsets"});
        xbase::session& s = app_->session();
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        tari_ = &s.open(own / "_element.dbf", "tari", ex);
        tari_->set_order("tari_n");
        xbase::open_options ro;
        ro.read_only = true;
        s.open(sample / "_koppeling.dbf", "pm", ro).set_order("pmn");
        s.open(sample / "calcsets.dbf", "calcsets", ro).set_order("nummer");
        for (const char* alias : {"reken", "levprijs", "tsoort", "prijsidx"})
            s.open(sample / (std::string(alias) + ".dbf"), alias, ro);
        tarnok::register_masterdata(*app_);
    }

    // Elements of `set` at `level` entered through the element window on the copy of the
    // element table, which the program's session lets go of meanwhile.
    void enter_elements(double set, const std::string& level,
                        const std::vector<element_entry::element>& elements)
    {
        xbase::session& s = app_->session();
        s.close("tari");
        element_entry::enter_elements(fs::path(master_.path().toStdString()), set, level,
                                      elements);
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        tari_ = &s.open(fs::path(master_.path().toStdString()) / "_element.dbf", "tari", ex);
        tari_->set_order("tari_n");
    }
    // The options' tariff locks ("Tariefbedragen kunnen niet aangepast worden" and its twin
    // for texts) switched off through their check boxes, as a user does who types over the
    // master's elements in the document; the windows opened afterwards take it.
    void tariff_locks_off()
    {
        for (const char* name : {"chkIsTariefBedragNietAanpassen", "chkIsTariefTekstNietAanpassen"}) {
            tarnok::chkdefault box(name);
            box.setChecked(false);
            box.save(false);
        }
        ASSERT_FALSE(app_->global->istariefbedragnietaanpassen);
        ASSERT_FALSE(app_->global->istarieftekstnietaanpassen);
    }
    // The window on the fixture document (a new bestek unless `templ` names a document read
    // in), in the calculation module with the columns `columns` chosen, so that they all fit.
    tarnok::frmbestek& open_calc(const std::string& columns,
                                 const std::string& templ = window_test::new_bestek_template)
    {
        tarnok::frmbestek& w = open({}, templ);
        into_estimate(w, columns);
        return w;
    }

    // The document's calculation set chosen in the calculation's properties.
    void choose_set(tarnok::frmbestek& w, double set)
    {
        bool chosen = false;
        window_test::choose_set_in_properties(set, chosen);
        run("gcStatehandler.execute2('eigenschappen')");
        ASSERT_TRUE(chosen) << "set " << set << " not offered";
        ASSERT_EQ(w.window_locals().calcset, set);
    }
    // The document's tariffs linked to project `project` in the calculation's properties,
    // or to the master data when it is empty.
    void link_tariffs(tarnok::frmbestek& w, const QString& project)
    {
        bool set = false;
        window_test::link_tariffs_in_properties(project, set);
        run("gcStatehandler.execute2('eigenschappen')");
        ASSERT_TRUE(set) << "no project box";
        ASSERT_EQ(w.window_locals().tarieveninbestek, project.isEmpty() ? 2 : 3);
    }
    // Item `number` added as the new-item command adds it, of the catalogue's main code
    // 711010, and `quantity` (unless empty) typed in its quantity cell; the record of its
    // text row.
    long new_item(tarnok::frmbestek& w, const std::string& number, const std::string& quantity)
    {
        auto* content = dynamic_cast<tarnok::bestek_content*>(w.content());
        EXPECT_NE(content, nullptr);
        if (!content || !content->insertbestekspost(number, "711010", "")) {
            ADD_FAILURE() << "item " << number << " not added";
            return -1;
        }
        const long rec = row_of(w, number + "00", 1);
        if (rec > 0 && !quantity.empty()) type_at(w, rec, "posthoeveelheid", quantity);
        return rec;
    }
    // Tariff `number` of the sample's set 0 dragged from the explorer onto the row; the
    // record of the line it made (the item's last line of that tariff).
    long drop_tariff(tarnok::frmbestek& w, long rec, const std::string& number)
    {
        EXPECT_GT(rec, 0) << number;
        if (rec <= 0) return -1;
        stand_on(w, rec);
        std::string item;
        {
            xbase::table& t = table(w);
            const xbase::position_guard keep(t);
            t.go(rec);
            item = text::left(t.get("indicatief").as_string(), 6);
        }
        const auto before = lines_of(w, item, number);
        window_test::drop_tree_entry(w, app_->global.get(), number, "00", y_of(w, rec));
        for (long line : lines_of(w, item, number))
            if (std::find(before.begin(), before.end(), line) == before.end()) return line;
        ADD_FAILURE() << number << " was not dropped on " << item;
        return -1;
    }
    // `typed` into the column's cell of the row: the cell opened as a click opens it,
    // typed over and left with Enter.
    void type_at(tarnok::frmbestek& w, long rec, const std::string& column,
                 const std::string& typed)
    {
        ASSERT_GT(rec, 0) << column;
        stand_on(w, rec);
        enter(w, column, typed);
    }
    // An inspection point of the item, added by Ctrl+Insert on its text row in the plan's
    // module (the plan made by its command first, when the document has none) and its
    // number typed, and a design-phase risk added by the safety plan's
    // command (its five rows); the window goes back to its module.
    void add_plan_rows(tarnok::frmbestek& w, const std::string& item)
    {
        const std::string module = w.window_locals().fold_mode;
        if (!w.window_locals().iskeuringsplan) {
            EXPECT_TRUE(dynamic_cast<tarnok::plans&>(*w.content()).invoegenkeuringsplan(1));
        }
        w.mychangefoldmode("KEUR");
        stand_on(w, row_of(w, item + "00", 1));
        press(w, Qt::Key_Insert, Qt::ControlModifier);
        type(w, "1");
        press(w, Qt::Key_Return);
        EXPECT_GT(row_of(w, item + "KP", 1), 0) << "the point of " << item;
        w.mychangefoldmode("VGPL");
        stand_on(w, row_of(w, item + "00", 1));
        w.content()->addvgplanregel();
        EXPECT_GT(row_of(w, item + "VG", 1), 0) << "the risk of " << item;
        w.mychangefoldmode(module);
        w.scope();
    }
    // The records of the item's build-up lines of that tariff.
    std::vector<long> lines_of(tarnok::frmbestek& w, const std::string& item,
                               const std::string& number)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        std::vector<long> out;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == item + "CC" &&
                text::alltrim(t.get("hoofdcode").as_string()) == number)
                out.push_back(t.recno());
        return out;
    }
    // The first row of the part with that key, filtered or not; -1 when none.
    long part_row_of(tarnok::frmbestek& w, const std::string& part, const std::string& key)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == part &&
                text::rtrim(t.get("indicatief").as_string()) == key)
                return t.recno();
        return -1;
    }
    // The tariff list's row of the tariff, -1 when none.
    long list_row_of(tarnok::frmbestek& w, const std::string& number)
    {
        return part_row_of(w, "80", number);
    }

    // The row of part 23 with that key and line (and element number), -1 when none.
    long row_of(tarnok::frmbestek& w, const std::string& key, double line,
                const std::string& number = "*")
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
                text::alltrim(t.get("indicatief").as_string()) == key &&
                t.get("regelnr").as_number() == line &&
                (number == "*" || text::rtrim(t.get("hoofdcode").as_string()) == number))
                return t.recno();
        return -1;
    }
    // The record made the caret's line, with the columns of its part laid out anew.
    void stand_on(tarnok::frmbestek& w, long rec)
    {
        ASSERT_GT(rec, 0);
        w.grid_sheet()->bestekdeel = "xx";
        show_row(w, rec);
    }
    // What the cell of the current record shows, computed as the sheet draws it.
    std::string shown(tarnok::frmbestek& w, const std::string& id)
    {
        return drawn_text(*w.grid_sheet(), column(w, id), w.grid().cursor.top);
    }
    // Whether the last shown text of the cell stands at its left edge.
    bool shown_left(tarnok::frmbestek& w, const std::string& id)
    {
        const tarnok::sheet& g = *w.grid_sheet();
        const tarnok::kolom& k = column(w, id);
        return k.afdrukx == int(g.kantlijn + k.x - g.margelinks);
    }
    bool may_edit(tarnok::frmbestek& w, const std::string& id)
    {
        return w.grid_sheet()->wijzigbaar(column(w, id));
    }
    std::string text_of(tarnok::frmbestek& w, long rec, const char* field)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(rec);
        return text::rtrim(t.get(field).as_string());
    }
    double number_of(tarnok::frmbestek& w, long rec, const char* field)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(rec);
        return t.get(field).as_number();
    }
    // The list editor over the cell, opened by a click on it.
    QComboBox* list_over(tarnok::frmbestek& w, const std::string& id, long rec)
    {
        tarnok::kolom& k = column(w, id);
        click(w, left_of(w, k.kolomnr) + int(k.width) / 2, y_of(w, rec));
        QWidget* host = w.cell_editor_host();
        return host ? host->findChild<QComboBox*>("editobject") : nullptr;
    }
    std::string last_step(tarnok::frmbestek& w)
    {
        return w.journal()->caption(w.journal()->undonummer);
    }

    sample_data_lock lock_;
    QTemporaryDir master_;
    xbase::table* tari_ = nullptr;
};

} // namespace calculation_test
