#pragma once
// The program's log: lines for whoever looks into a failure, never for the user. They go
// to standard error unless a sink is set (tests read them there).

#include <functional>
#include <iostream>
#include <string_view>

namespace tarnok {

using log_sink = std::function<void(std::string_view line)>;

inline log_sink& program_log_sink()
{
    static log_sink sink;
    return sink;
}

inline void program_log(std::string_view line)
{
    if (const auto& sink = program_log_sink())
        sink(line);
    else
        std::cerr << "tarnokv8: " << line << '\n';
}

} // namespace tarnok
