/*
 * Adds a setting check box below the rows already in the grid, across its full width; the page
 * owns the box.
 */
#include "app/settingsdialog/page_controls.h"

#include "app/dialogs/setting_controls.h"

#include <QGridLayout>

namespace tarnok {

chkdefault& add_setting_box(QWidget& page, QGridLayout& grid, const char* name,
                            const char* caption)
{
    auto* box = new chkdefault(QString::fromUtf8(name), &page);
    box->setText(QString::fromUtf8(caption));
    grid.addWidget(box, grid.rowCount(), 0, 1, -1);
    return *box;
}

} // namespace tarnok
