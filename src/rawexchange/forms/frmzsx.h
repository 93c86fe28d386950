#pragma once
// `frmzsx`: asks, for a ZSX file, whether the amounts go with it. Returns 1 (with
// amounts), 2 (without) or 0 (cancelled, also by Escape or the window frame).

#include "rawexchange/forms/frmzsu.h"

namespace tarnok {

class frmzsx : public frmzsu
{
    Q_OBJECT
public:
    explicit frmzsx(QWidget* parent = nullptr) : frmzsu("ZSX", parent) {}
};

} // namespace tarnok
