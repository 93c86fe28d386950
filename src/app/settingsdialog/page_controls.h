#pragma once
// Small builders shared by the pages of the settings dialog.

#include <QString>

class QCheckBox;
class QGridLayout;
class QWidget;

namespace tarnok {

class chkdefault;

// A setting check box named `name` with `caption`, in the next row of `grid`.
chkdefault& add_setting_box(QWidget& page, QGridLayout& grid, const char* name,
                            const char* caption);

} // namespace tarnok
