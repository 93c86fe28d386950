// Files printed through recording stand-ins of CUPS's print command and of the office
// program; once through the real LibreOffice when it is installed.
#include "../../needed_tool.h"
#include "platform/printsurface/file_print.h"
#include "tests/platform/printsurface/print_stand_ins.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include <csignal>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using printsurface::file_print_result;
using strings = std::vector<std::string>;

class file_print : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        // The space in the folder name shows that a path travels as one argument and is not split
        // by a shell.
        fs::create_directories(root / "bestand met spatie");
        stand_ins = std::make_unique<print_test::print_stand_ins>(root);
        programs = stand_ins->programs;
    }
    fs::path script(const std::string& name, const std::string& body)
    {
        return stand_ins->script(name, body);
    }
    // Binary mode keeps the content byte for byte, so it can be compared with what the print
    // command received.
    fs::path document(const std::string& name, const std::string& content)
    {
        const fs::path p = root / "bestand met spatie" / name;
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    static std::string bytes(const fs::path& p) { return print_test::print_stand_ins::bytes(p); }
    strings lines(const fs::path& p) { return print_test::print_stand_ins::lines(p); }
    int jobs() { return stand_ins->jobs(); }
    QTemporaryDir dir;
    fs::path root;
    std::unique_ptr<print_test::print_stand_ins> stand_ins;
    printsurface::file_print_programs programs;
};

TEST_F(file_print, a_file_goes_to_cups_on_the_named_or_the_default_printer)
{
    // A name beginning with a dash could be taken for an option. It is passed as the job title
    // after -t, and the path follows "--", which ends the options.
    const fs::path pdf = document("-weg.pdf", "%PDF-1.4 tekening");
    EXPECT_EQ(printsurface::print_file(programs, pdf, "Kantoor A3"), file_print_result::printed);
    EXPECT_EQ(lines(root / "jobs/0.args"),
              (strings{"-d", "Kantoor A3", "-t", "-weg.pdf", "--", pdf.string()}));
    EXPECT_EQ(bytes(root / "jobs/0.file"), "%PDF-1.4 tekening");
    // With an empty printer name the -d option is left out altogether, so CUPS picks its default
    // printer.
    EXPECT_EQ(printsurface::print_file(programs, pdf, ""), file_print_result::printed);
    EXPECT_EQ(lines(root / "jobs/1.args"), (strings{"-t", "-weg.pdf", "--", pdf.string()}));
}

TEST_F(file_print, a_print_command_that_is_missing_refuses_or_hangs_prints_nothing)
{
    const fs::path pdf = document("weg.pdf", "%PDF");
    printsurface::file_print_programs p = programs;
    // An empty path means that no program is known and gives no_program. A path to a program that
    // cannot be started counts as refused, just as a non-zero exit does.
    p.lp.clear();
    EXPECT_EQ(printsurface::print_file(p, pdf, ""), file_print_result::no_program);
    p.lp = root / "bin" / "bestaat-niet";
    EXPECT_EQ(printsurface::print_file(p, pdf, ""), file_print_result::refused);
    p.lp = script("lp-weigert", "echo 'lp: Unsupported document-format' >&2\nexit 1\n");
    EXPECT_EQ(printsurface::print_file(p, pdf, ""), file_print_result::refused);
    // exec puts sleep in the place of the shell, so the process that hangs is the command itself,
    // without a child.
    p.lp = script("lp-hangt", "exec sleep 30\n");
    p.limit = std::chrono::seconds(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(printsurface::print_file(p, pdf, ""), file_print_result::refused);
    // Well above the limit of one second for slow machines, but well below the 30 seconds of the
    // sleep: waiting for the command to finish by itself would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
}

// A print command that hands the job to a process of its own and hangs: at the limit both
// end, not the command alone.
TEST_F(file_print, a_hanging_print_command_ends_with_what_it_started)
{
    const fs::path pdf = document("weg.pdf", "%PDF");
    const fs::path started = root / "kind.pid";
    printsurface::file_print_programs p = programs;
    // The shell writes down the process id of its background sleep and then waits for it, so
    // parent and child are both alive when the limit passes.
    p.lp = script("lp-met-kind", "sleep 30 &\necho $! > '" + started.string() + "'\nwait\n");
    p.limit = std::chrono::seconds(1);
    EXPECT_EQ(printsurface::print_file(p, pdf, ""), file_print_result::refused);
    std::ifstream in(started);
    pid_t child = 0;
    ASSERT_TRUE(in >> child);
    // Ended, not yet reaped by whoever inherited it, is ended too.
    const auto running = [child] {
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string pid, name, state;
        return stat >> pid >> name >> state && state != "Z";
    };
    // Ending a process takes a moment, so it gets up to 100 times 20 milliseconds, about two
    // seconds, before the test judges.
    for (int i = 0; i < 100 && running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(running()) << "the command's child " << child << " still runs";
    // Without this a failed test would leave the sleep behind.
    if (running()) ::kill(child, SIGKILL);
}

TEST_F(file_print, an_office_file_is_made_a_pdf_in_a_folder_of_its_own_then_printed)
{
    const fs::path doc = document("brief.doc", "Word-inhoud");
    EXPECT_EQ(printsurface::print_office_file(programs, doc, "Kantoor"),
              file_print_result::printed);
    // The eight arguments are the profile, five fixed options, the output folder at index 6 and
    // the document at index 7.
    const strings args = lines(root / "office.args");
    ASSERT_EQ(args.size(), 8u);
    // A profile of its own keeps the conversion apart from an office program the user already has
    // open. Only the start and end of the path are compared, since the part between differs for
    // each run.
    const std::string profile =
        "-env:UserInstallation=file://" + (root / "temp").string() + "/afdruk-";
    EXPECT_EQ(args[0].substr(0, profile.size()), profile) << args[0];
    EXPECT_TRUE(args[0].ends_with("/profiel")) << args[0];
    EXPECT_EQ(strings(args.begin() + 1, args.begin() + 6),
              (strings{"--headless", "--norestore", "--convert-to", "pdf", "--outdir"}));
    EXPECT_EQ(args[7], doc.string());
    const strings job = lines(root / "jobs/0.args");
    ASSERT_EQ(job.size(), 6u);
    EXPECT_EQ(strings(job.begin(), job.begin() + 5),
              (strings{"-d", "Kantoor", "-t", "brief.pdf", "--"}));
    // The printed file must lie in the very folder the office program was told to write to.
    EXPECT_EQ(job[5], args[6] + "/brief.pdf");
    EXPECT_EQ(bytes(root / "jobs/0.file"), "Word-inhoud") << "the stand-in's PDF is a copy";
    // The PDF and the profile are gone.
    EXPECT_TRUE(fs::is_empty(root / "temp"));
    // The conversion works beside the user's document and must leave it as it was.
    EXPECT_EQ(bytes(doc), "Word-inhoud");
}

TEST_F(file_print, without_a_pdf_from_the_office_program_nothing_is_printed)
{
    const fs::path doc = document("brief.rtf", "{\\rtf1 tekst}");
    printsurface::file_print_programs p = programs;
    p.office.clear();
    EXPECT_EQ(printsurface::print_office_file(p, doc, ""), file_print_result::no_program);
    // Two ways to get no PDF: the program fails with an exit code, or, in the next script, it
    // reports success without writing a file. An exit code of zero alone is therefore not enough
    // to print.
    p.office = script("soffice-faalt", "exit 81\n");
    EXPECT_EQ(printsurface::print_office_file(p, doc, ""), file_print_result::not_converted);
    p.office = script("soffice-leeg", "exit 0\n");
    EXPECT_EQ(printsurface::print_office_file(p, doc, ""), file_print_result::not_converted);
    // Now the office program works but there is no print command, which is reported as no_program
    // and not as a failed conversion.
    p = programs;
    p.lp.clear();
    EXPECT_EQ(printsurface::print_office_file(p, doc, ""), file_print_result::no_program);
    // Counted over all four attempts above, as is the empty temp folder: the failing paths clean
    // up too.
    EXPECT_EQ(jobs(), 0);
    EXPECT_TRUE(fs::is_empty(root / "temp"));
}

TEST_F(file_print, libreoffice_makes_the_pdf_that_is_printed)
{
    // findExecutable gives an empty string when the program is not on the search path.
    programs.office = QStandardPaths::findExecutable("soffice").toStdString();
    if (programs.office.empty()) {
        SKIP_WITHOUT("LibreOffice");
    }
    // A first start with a fresh profile can be slow, so the real program gets two minutes.
    programs.limit = std::chrono::seconds(120);
    const fs::path doc = document("brief.rtf", "{\\rtf1\\ansi Geachte heer,\\par Rotonde Oost}");
    ASSERT_EQ(printsurface::print_office_file(programs, doc, ""), file_print_result::printed);
    // The document was RTF, so this header shows that the converted file was sent to the printer
    // and not the source.
    EXPECT_TRUE(bytes(root / "jobs/0.file").starts_with("%PDF-"));
    EXPECT_TRUE(fs::is_empty(root / "temp"));
}

} // namespace
