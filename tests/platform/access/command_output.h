#pragma once
// What a shell command writes to its standard output, for the tests that run MDB Tools'
// programs on the files the writer makes.

#include <cstdio>
#include <string>

inline std::string output_of(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}
