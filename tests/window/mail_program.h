#pragma once
// A mail program set up for mailto links (or, with `present` off, none), recording the
// subject and the attachments of the last mail it was handed.

#include "platform/mail/sender.h"

#include <optional>
#include <string>
#include <vector>

namespace window_test {

class mail_program : public mail::launcher
{
public:
    std::optional<std::string> output_of(const std::string&,
                                         const std::vector<std::string>&) override
    {
        if (!present) return std::nullopt;
        return std::string("thunderbird.desktop\n");
    }
    bool start(const std::string&, const std::vector<std::string>& args) override
    {
        subject.clear();
        attached.clear();
        for (std::size_t i = 0; i + 1 < args.size(); ++i) {
            if (args[i] == "--subject") subject = args[i + 1];
            if (args[i] == "--attach") attached.push_back(args[i + 1]);
        }
        ++started;
        return true;
    }
    bool present = true;
    int started = 0;
    std::string subject;
    std::vector<std::string> attached;
};

} // namespace window_test
