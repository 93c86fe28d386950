#pragma once
// The content fixture's document given its administration as the administration's
// properties give it (see `administered` in tests/admin/administered_by_properties.h).

#include "../admin/administered_by_properties.h"
#include "content_fixture.h"

inline bool administered(content_fixture& f, int state)
{
    return administered(f.session, f.host, *f.loc, f.settings, state);
}
