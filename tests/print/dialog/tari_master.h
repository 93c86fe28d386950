#pragma once
// The master data as the post-calculation asks it: the element table open as `tari` in a
// session stands on the element found by set and number.

#include "document/master_data.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

struct tari_master : master_data
{
    xbase::session& s;
    std::vector<std::string> calls;
    explicit tari_master(xbase::session& session) : s(session) {}
    bool zoekelement(calcset_argument set, std::string_view level, std::string_view number,
                     std::optional<bool>) override
    {
        calls.push_back(text::str(set.number(), 1, 0) + "|" + std::string(level) + "|" +
                        text::rtrim(number));
        xbase::table& t = s.get("tari");
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.get("calcset").as_number() == set.number() &&
                text::rtrim(t.get("nummer").as_string()) == text::rtrim(number))
                return true;
        }
        return false;
    }
    bool zoekkoppeling(calcset_argument, std::string_view, std::string_view) override
    {
        return false;
    }
};

} // namespace tarnok
