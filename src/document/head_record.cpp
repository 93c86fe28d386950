#include "document/head_record.h"

namespace tarnok {

bool go_head_record(xbase::table& t)
{
    if (t.get("regelnr").as_number() == 0) return true;
    const std::string part = t.get("bestekdeel").as_string();
    const std::string ind = t.get("indicatief").as_string();
    const long here = t.recno();
    for (t.skip(-1); !t.bof(); t.skip(-1)) {
        if (t.get("bestekdeel").as_string() != part || t.get("indicatief").as_string() != ind)
            break;
        if (t.get("regelnr").as_number() == 0) return true;
    }
    t.go(here);
    return false;
}

} // namespace tarnok
