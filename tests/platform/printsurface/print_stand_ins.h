#pragma once
// Stand-ins of CUPS's print command and of the office program (shell scripts in a
// folder of the test) that record what they were given: each print job's arguments (one
// a line) and a copy of its file in "jobs" (0.args, 0.file, 1.args, ...); the office
// program's last arguments in "office.args", and as its "PDF" a copy of the file it was
// given, under the file's stem in the folder after --outdir.

#include "platform/printsurface/file_print.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace print_test {

class print_stand_ins
{
public:
    explicit print_stand_ins(const std::filesystem::path& root) : root_(root)
    {
        namespace fs = std::filesystem;
        fs::create_directories(root / "jobs");
        const std::string jobs = "'" + (root / "jobs").string() + "'";
        // The file first and the arguments last, by a rename: a job counts once it is whole.
        programs.lp = script("lp", "n=$(ls " + jobs +
                                       " | grep -c args)\n"
                                       "for last in \"$@\"; do :; done\n"
                                       "cp \"$last\" " +
                                       jobs +
                                       "/$n.file\n"
                                       "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " +
                                       jobs + "/$n.part\n" + "mv " + jobs + "/$n.part " + jobs +
                                       "/$n.args\n");
        programs.office =
            script("soffice", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                  (root / "office.args").string() +
                                  "'\n"
                                  "out=; prev=; for a in \"$@\"; do [ \"$prev\" = --outdir ] && "
                                  "out=$a; prev=$a; last=$a; done\n"
                                  "mkdir -p \"$out\"; stem=$(basename \"$last\"); "
                                  "stem=${stem%.*}\n"
                                  "cp \"$last\" \"$out/$stem.pdf\"\n");
        programs.temp = root / "temp";
        programs.limit = std::chrono::seconds(20);
    }

    // A script of the stand-ins' folder.
    std::filesystem::path script(const std::string& name, const std::string& body) const
    {
        namespace fs = std::filesystem;
        const fs::path p = root_ / "bin" / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "#!/bin/sh\n" << body;
        fs::permissions(p, fs::perms::owner_all);
        return p;
    }

    int jobs() const
    {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(root_ / "jobs"))
            n += e.path().extension() == ".args";
        return n;
    }
    std::vector<std::string> job_arguments(int job) const
    {
        return lines(root_ / "jobs" / (std::to_string(job) + ".args"));
    }
    std::filesystem::path job_file(int job) const
    {
        return root_ / "jobs" / (std::to_string(job) + ".file");
    }
    // The office program's last arguments; none when it did not run.
    std::vector<std::string> office_arguments() const { return lines(root_ / "office.args"); }

    static std::vector<std::string> lines(const std::filesystem::path& p)
    {
        std::vector<std::string> out;
        std::ifstream in(p);
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    static std::string bytes(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    printsurface::file_print_programs programs;

private:
    std::filesystem::path root_;
};

} // namespace print_test
