#pragma once
// Elements entered in a data folder's element tables as a user enters them: through the
// element window ("Stamgegevens elementen") opened on a calculation set and level, each
// element added with "Nieuw" and its fields typed on "Details", its build-up rows added
// with "Nieuw" on "Onderbouwing" and their cells typed. The window writes every change
// at once. The description goes through its box, which stores line breaks as CR LF.

#include "masterdata/forms/element_pages.h"
#include "masterdata/forms/frmelementen2.h"
#include "masterdata/forms/onderbouwing_page.h"
#include "platform/text/strings.h"

#include "master_window_env.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace element_entry {

// A build-up row: the component's set, level and number, then further cells of the
// page's grid (tarnok::onderbouwing_page::column) with the text typed in them.
struct component
{
    double set = 0;
    std::string level, number;
    std::vector<std::pair<int, std::string>> cells{};
};

struct element
{
    std::string number;
    // Fields of the details as typed, in this order ("kop" "1" makes a heading).
    std::vector<std::pair<std::string, std::string>> typed;
    std::vector<component> build_up{};
};

class element_window
{
public:
    explicit element_window(const std::filesystem::path& data,
                            tarnok::element_window_env extra = {})
        : w_(host_.menus, master_env(data), std::move(extra))
    {
    }
    // The elements added to `set` at `level`, in their order.
    void enter(double set, const std::string& level, const std::vector<element>& elements)
    {
        ASSERT_TRUE(w_.open(set, {}, level));
        for (const element& e : elements) {
            w_.PageFrame1->setCurrentWidget(w_.pgEdit);
            w_.cmdNew();
            ASSERT_TRUE(w_.edit_field("nummer", e.number)) << e.number;
            for (const auto& [field, typed] : e.typed)
                if (field == "opmerking")
                    w_.edtOpmerking->setPlainText(QString::fromStdString(typed));
                else
                    ASSERT_TRUE(w_.edit_field(field, typed)) << e.number << " " << field;
            add_build_up(e.number, e.build_up);
        }
        close();
    }
    // Build-up rows added to the element `number` that `set` holds at `level`.
    void extend(double set, const std::string& level, const std::string& number,
                const std::vector<component>& build_up)
    {
        if (!opened_on(set, level, number)) return;
        add_build_up(number, build_up);
        close();
    }

    // Fields of the details of the element `number` that `set` holds at `level` typed
    // over, in this order; "uitleg" typed in its box on the extra-info page, "fotopad" the
    // file chosen there with "Afbeelding...".
    void change(double set, const std::string& level, const std::string& number,
                const std::vector<std::pair<std::string, std::string>>& typed)
    {
        if (!opened_on(set, level, number)) return;
        w_.PageFrame1->setCurrentWidget(w_.pgEdit);
        for (const auto& [field, value] : typed)
            if (field == "uitleg") {
                w_.info->edtUitleg->setPlainText(QString::fromStdString(value));
            } else if (field == "fotopad") {
                host_.prompts.answer_file(ui::file_choice{value});
                w_.info->choose_picture();
            } else {
                ASSERT_TRUE(w_.edit_field(field, value)) << number << " " << field;
            }
        close();
    }

    // Prices of suppliers (number, price as typed) added to the element `number` that `set`
    // holds at `level`, each with "Nieuw" on "Leveranciers" and its cells typed.
    void supply(double set, const std::string& level, const std::string& number,
                const std::vector<std::pair<std::string, std::string>>& prices)
    {
        if (!opened_on(set, level, number)) return;
        w_.PageFrame1->setCurrentWidget(w_.pgLeveranciers);
        tarnok::leveranciers_page& page = *w_.leveranciers;
        using col = tarnok::leveranciers_page::column;
        for (const auto& [supplier, price] : prices) {
            w_.cmdNew();
            const long recno = page.row_record(page.grdLevprijs->currentRow());
            ASSERT_NE(recno, 0) << number << " " << supplier;
            const auto type = [&](int column, const std::string& typed) {
                for (int row = 0; row < page.grdLevprijs->rowCount(); ++row)
                    if (page.row_record(row) == recno) return page.edit_cell(row, column, typed);
                return false;
            };
            ASSERT_TRUE(type(col::col_nr, supplier)) << supplier;
            ASSERT_TRUE(type(col::col_bedrag, price)) << supplier;
        }
        close();
    }

private:
    // The window opened on the element `number` that `set` holds at `level`.
    bool opened_on(double set, const std::string& level, const std::string& number)
    {
        const bool open = w_.open(set, number, level);
        EXPECT_TRUE(open) << number;
        const bool there =
            open && text::alltrim(w_.selected().get("nummer").as_string()) == number;
        EXPECT_TRUE(there) << "no element " << number;
        return there;
    }
    void add_build_up(const std::string& number, const std::vector<component>& build_up)
    {
        if (build_up.empty()) return;
        w_.PageFrame1->setCurrentWidget(w_.pgOnderbouwing);
        tarnok::onderbouwing_page& page = *w_.onderbouwing;
        for (const component& c : build_up) {
            w_.cmdNew();
            const long recno = page.row_record(page.Grid1->currentRow());
            ASSERT_NE(recno, 0) << number;
            // The grid keeps its rows in component order, so a typed key moves the row.
            const auto type = [&](int column, const std::string& typed) {
                for (int row = 0; row < page.Grid1->rowCount(); ++row)
                    if (page.row_record(row) == recno) return page.edit_cell(row, column, typed);
                return false;
            };
            using col = tarnok::onderbouwing_page::column;
            ASSERT_TRUE(type(col::col_calcset, std::to_string(int(c.set))));
            ASSERT_TRUE(type(col::col_niveau, c.level));
            ASSERT_TRUE(type(col::col_element, c.number)) << c.number;
            for (const auto& [column, typed] : c.cells)
                ASSERT_TRUE(type(column, typed)) << c.number << " " << column;
        }
    }

    void close()
    {
        w_.PageFrame1->setCurrentWidget(w_.pgEdit);
        ASSERT_TRUE(w_.cmdClose());
        host_.expect_no_questions();
    }

    master_window_host host_;
    tarnok::frmstamElementen w_;
};

// The elements entered through the element window on the tables of `data`.
inline void enter_elements(const std::filesystem::path& data, double set, const std::string& level,
                           const std::vector<element>& elements)
{
    element_window(data).enter(set, level, elements);
}

// Build-up rows added through the element window to an element already in `data`.
inline void extend_element(const std::filesystem::path& data, double set, const std::string& level,
                           const std::string& number, const std::vector<component>& build_up)
{
    element_window(data).extend(set, level, number, build_up);
}

// Fields of an element already in `data` typed over through the element window.
inline void change_element(const std::filesystem::path& data, double set, const std::string& level,
                           const std::string& number,
                           const std::vector<std::pair<std::string, std::string>>& typed)
{
    element_window(data).change(set, level, number, typed);
}

// Supplier prices added through the element window, supplier prices switched on as the
// program's settings switch them, to an element already in `data`.
inline void supply_element(const std::filesystem::path& data, double set, const std::string& level,
                           const std::string& number,
                           const std::vector<std::pair<std::string, std::string>>& prices)
{
    tarnok::element_window_env extra;
    extra.levprijzen = true;
    element_window(data, extra).supply(set, level, number, prices);
}

} // namespace element_entry
