#pragma once
// A test whose outside tool or package is missing. On a developer's machine it is skipped
// and says which; in CI (the environment variable CI set to "true"), where
// tools/debian-packages.txt installs every one, the missing tool is a failure.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

inline bool running_in_ci()
{
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

// Skips the current test, or fails it in CI, because `what` is not installed.
#define SKIP_WITHOUT(what)                                                                        \
    do {                                                                                          \
        if (running_in_ci()) FAIL() << (what) << " is not installed, and CI installs it";         \
        GTEST_SKIP() << (what) << " is not installed";                                            \
    } while (0)
