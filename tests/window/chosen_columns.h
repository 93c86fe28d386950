#pragma once
// Columns chosen as a user chooses them: the column chooser that a right click on the
// grid's header opens for the current line, every listed column but `ids` switched off,
// OK. A column the chooser does not list for that line and module, or one it does not
// let go (the grey item number and text), fails the test: no user could choose that.
// No ids at all is the chooser's "Standaard": the part's and module's default columns.

#include "grid/forms/frmkolommen.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "window/frmbestek.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace window_test {

// The ids of a column list as the settings keep it ("id;id;").
inline std::vector<std::string> column_ids(const std::string& list)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = list.find(';', start)) != std::string::npos; start = end + 1)
        if (end > start) out.push_back(list.substr(start, end - start));
    if (start < list.size()) out.push_back(list.substr(start));
    return out;
}

// The ids the column chooser lists for the current line, in its order; cancelled.
inline std::vector<std::string> offered_columns(tarnok::frmbestek& w)
{
    std::vector<std::string> listed;
    QTimer::singleShot(0, [&] {
        auto* form = dynamic_cast<tarnok::frmkolommen*>(QApplication::activeModalWidget());
        if (!form) return;
        for (int i = 0; i < form->lvKolommen()->topLevelItemCount(); ++i)
            listed.push_back(form->lvKolommen()
                                 ->topLevelItem(i)
                                 ->data(0, Qt::UserRole)
                                 .toString()
                                 .toStdString());
        form->annuleren_button()->click();
    });
    w.grid_sheet()->menukolommen();
    return listed;
}

inline void choose_columns(tarnok::frmbestek& w, const std::vector<std::string>& ids)
{
    // A right click on the header opens the chooser on an item's or a tariff's line only.
    const std::string part =
        text::alltrim(w.grid_sheet()->window().document_table().get("bestekdeel").as_string());
    ASSERT_TRUE(part == "23" || part == "80") << "the current line is in part " << part;
    const tarnok::locals& l = w.window_locals();
    ASSERT_TRUE(l.fold_mode == "CALC" || l.fold_mode == "KEUR" ||
                (l.fold_mode == "ADMI" && l.fold_all == 3) || part == "80")
        << "the chooser does not serve module " << l.fold_mode;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* form = dynamic_cast<tarnok::frmkolommen*>(QApplication::activeModalWidget());
        if (!form) return;
        answered = true;
        if (ids.empty()) {
            form->standaard_button()->click();
            return;
        }
        std::vector<std::string> listed;
        QTreeWidget& list = *form->lvKolommen();
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list.topLevelItem(i);
            const std::string id = item->data(0, Qt::UserRole).toString().toStdString();
            listed.push_back(id);
            const bool wanted = std::find(ids.begin(), ids.end(), id) != ids.end();
            if (form->is_checked(item) != wanted) form->switch_item(item);
            EXPECT_EQ(form->is_checked(item), wanted) << id << " cannot be switched";
        }
        for (const std::string& id : ids)
            EXPECT_NE(std::find(listed.begin(), listed.end(), id), listed.end())
                << id << " is not offered by the column chooser";
        form->ok_button()->click();
    });
    w.grid_sheet()->menukolommen();
    ASSERT_TRUE(answered) << "the column chooser did not open";
}

} // namespace window_test
