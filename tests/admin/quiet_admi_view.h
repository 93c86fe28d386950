#pragma once
// The document window as the administration sees it where there is none.

#include "admin/windowless_admi_view.h"

using tarnok::quiet_admi_view;
