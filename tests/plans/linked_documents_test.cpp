// The linked documents: references added in pieces under the next number, refused
// twice, removed by their whole number, and opened by their kind.
#include "plan_fixture.h"

#include "document/document_table.h"
#include "tests/platform/printsurface/print_stand_ins.h"

#include <gtest/gtest.h>

namespace {

using strings = std::vector<std::string>;
using ui::button;
namespace fs = std::filesystem;

// Links files and folders through the plan's insert command and reads the result back from the
// document table, where one reference is a run of rows sharing a number. The helpers read and
// write the same table: link() adds, rows() and reference() read, and linked_up_to() adds and
// deletes to leave gaps. The face and the prompter are scripted, so an answer has to be queued
// before the command that asks for it. Because the numbers sort as text, rows().back() is the
// newest link only while the numbers stay below 10.
class linked_documents : public ::testing::Test, public plan_fixture
{
protected:
    void SetUp() override
    {
        // The reference test halves a text around the folder's path: a path of even length,
        // wherever the temp folder lies.
        const fs::path base(dir.path().toStdString());
        // A file's reference is prefix + name + "*" + name, so an even total needs an odd prefix,
        // which means an even folder path. With a base of 10 characters, "/werk" gives 15, so
        // "werk1" is taken for 16. The prefix is then 17, and a total of 100 leaves names of (100
        // - 17 - 1) / 2 = 41.
        folder = base / ((base / "werk").string().size() % 2 == 0 ? "werk" : "werk1");
        fs::create_directories(folder / "tekeningen");
        host.original = (folder / "weg.bst").string();
        make_plans();
    }
    // The reference rows as "number/piece/length/folder code".
    strings rows()
    {
        strings out;
        xbase::table& t = table();
        // The walk moves the table's current row, which the commands under test also use; the
        // guard holds the position for the length of this function.
        xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "03" &&
                text::rtrim(t.get("indicatief").as_string()) == "DC")
                out.push_back(text::rtrim(t.get("hoofdcode").as_string()) + "/" +
                              content_fixture::number(t.get("regelnr").as_number()) + "/" +
                              std::to_string(text::len(text::rtrim(t.get("tekst").as_string()))) +
                              "/" + text::rtrim(t.get("code_hvh").as_string()));
        return out;
    }
    std::string reference(const std::string& number)
    {
        std::string joined;
        xbase::table& t = table();
        xbase::position_guard keep(t);
        t.set_order("zp1");
        // Each piece is padded back to 100 before joining, so a piece whose stored text ends in
        // blanks still fills its place. Only the blanks after the last piece are trimmed.
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == "DC" &&
                text::rtrim(t.get("hoofdcode").as_string()) == number)
                joined += text::padr(t.get("tekst").as_string(), 100);
        return text::rtrim(joined);
    }
    void link(const fs::path& p, bool as_folder = false)
    {
        // The face hands this path to the insert command as the user's choice, so it has to be set
        // before the call.
        plan_face.document_answer = p.string();
        plan->insertdocument(as_folder);
    }
    fs::path file(const std::string& name)
    {
        const fs::path p = folder / name;
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before a command sees it. Its single "x" is what the printing test compares at its
        // end.
        std::ofstream(p) << "x";
        return p;
    }
    // Links up to number `upto` made through the insert command, and those not `kept`
    // removed again through the delete command: the gaps a user leaves behind.
    void linked_up_to(long upto, const std::vector<long>& kept)
    {
        std::vector<long> made;
        long highest = 0;
        // A reference of several pieces gives its number more than once, which does not matter for
        // a maximum.
        for (const std::string& n : numbers())
            highest = std::max(highest, std::stol(n));
        for (long n = highest + 1; n <= upto; ++n) {
            link(file(linked_name(n)));
            made.push_back(n);
        }
        // Deleting waits until all links are made. Since a new link takes the number after the
        // highest, removing 3 right after adding it would give the next link 3 again and no gap
        // would arise.
        for (long n : made)
            if (std::find(kept.begin(), kept.end(), n) == kept.end()) {
                prompts.answer(button::yes);
                plan->deldocument((folder / linked_name(n)).string(), std::to_string(n));
            }
        // The questions of these deletions are dropped, so that a test can count its own from
        // zero.
        prompts.questions.clear();
    }
    static std::string linked_name(long n) { return "stuk" + std::to_string(n) + ".pdf"; }
    // Gives one entry per row, not per reference; the lists compared in the tests hold only while
    // each reference fits in one piece of 100 characters.
    strings numbers()
    {
        strings out;
        for (const std::string& r : rows())
            out.push_back(r.substr(0, r.find('/')));
        return out;
    }
    fs::path folder;
};

TEST_F(linked_documents, a_reference_is_stored_in_pieces_of_a_hundred_with_its_relative_path)
{
    // The whole reference text ("absolute*relative") of 250 and of 100 characters.
    const std::string prefix = folder.string() + "/";
    // The name counts twice in the total, once in the absolute and once in the relative part,
    // hence the halving. The prefix must stay well below 99 characters, or nothing is left for a
    // name in the total of 100.
    const auto named = [&](long total) {
        // absolute + "*" + relative, the relative being the name itself.
        const long name_length = (total - text::len(prefix) - 1) / 2;
        return std::string(static_cast<std::size_t>(name_length), 'a');
    };
    const long long_total = 2 * 100 + 50, exact_total = 100;
    for (long total : {long_total, exact_total})
        ASSERT_EQ((total - text::len(prefix) - 1) % 2, 0) << "pick totals that divide";
    link(file(named(long_total)));
    link(file(named(exact_total)));
    // 250 characters split into 100, 100 and 50. Exactly 100 gives one full piece and no empty
    // second one.
    EXPECT_EQ(rows(), (strings{"1/1/100/", "1/2/100/", "1/3/50/", "2/1/100/"}));
    EXPECT_EQ(reference("1"), prefix + named(long_total) + "*" + named(long_total));
    EXPECT_EQ(plan_face.trees_rebuilt, 2);
    EXPECT_TRUE(host.changed);

    // The same text again is refused.
    host.changed = false;
    const std::size_t before = rows().size();
    prompts.answer(button::ok);
    // The file exists from the earlier link, so only the path is passed. The refusal has to come
    // from the equal reference text.
    link(folder / named(exact_total));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, reference("2") + "\rDit document is al opgenomen.");
    EXPECT_EQ(prompts.questions[0].title, "Document invoegen");
    EXPECT_EQ(prompts.questions[0].code, 64);
    EXPECT_EQ(rows().size(), before);
    EXPECT_FALSE(host.changed);

    // A folder ends in its separator, relative to the document's folder.
    link(folder / "tekeningen", true);
    // The folder became number 3, which sorts behind 1 and 2, so the last row is its row. The
    // closing "M" is its folder code, which is empty in the rows of files.
    const std::string last = rows().back();
    EXPECT_EQ(last.substr(last.size() - 1), "M");
    EXPECT_EQ(reference(last.substr(0, last.find('/'))),
              (folder / "tekeningen").string() + "/*tekeningen/");
}

TEST_F(linked_documents, numbers_follow_the_highest_and_are_removed_whole)
{
    linked_up_to(7, {1, 2, 7});
    ASSERT_EQ(numbers(), (strings{"1", "2", "7"}));
    // The gap 3 to 6 stays open: the new link gets 8, one above the highest, and not 3.
    link(file("brief.doc"));
    EXPECT_EQ(rows().back(), "8/1/" + std::to_string(reference("8").size()) + "/");
    prompts.answer(button::no);
    plan->deldocument((folder / "brief.doc").string(), "8");
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text,
              "brief.doc\rMoet de verwijzing naar dit document uit de besteksstructuur "
              "verwijderd worden?");
    EXPECT_EQ(prompts.questions[0].title, "Document verwijderen");
    // The four rows are 1, 2, 7 and 8, each reference being one piece.
    EXPECT_EQ(rows().size(), 4u) << "no keeps it";
    prompts.answer(button::yes);
    plan->deldocument((folder / "brief.doc").string(), "8");
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_TRUE(fs::exists(folder / "brief.doc")) << "the file itself stays";
    // With 8 gone the highest is 7 again, so the same file gets 8 once more.
    link(folder / "brief.doc");
    EXPECT_EQ(rows().back().substr(0, 2), "8/") << "8 is free again";

    // 9 linked and removed again: 10 follows 8.
    linked_up_to(10, {10});
    prompts.answer(button::yes);
    plan->deldocument((folder / linked_name(1)).string(), "1");
    // Removing 1 must leave 10 alone, so the number is compared whole and not by its beginning.
    // The order is that of text, which puts "10" before "2".
    EXPECT_EQ(numbers(), (strings{"10", "2", "7", "8"}));
}

TEST_F(linked_documents, opening_goes_by_kind_and_never_starts_a_program)
{
    const fs::path rsx = file("oud.rsx"), pdf = file("tekening.pdf"), tool = file("run.sh"),
                   launcher = file("app.desktop");
    // The execute bit makes run.sh a file that could really be started, without which the test
    // would prove little.
    fs::permissions(tool, fs::perms::owner_exec, fs::perm_options::add);
    plan->documentopenen(rsx.string());
    plan->documentopenen(pdf.string());
    plan->documentopenen((folder / "tekeningen").string() + "/");
    plan->documentopenen(tool.string());
    plan->documentopenen(launcher.string());
    plan->documentopenen((folder / "weg.pdf").string());
    plan->documentopenen((folder / "nergens").string() + "/");
    EXPECT_EQ(plan_face.opened_windows, strings{rsx.string()});
    // Seven calls leave five entries, one window and four on the desktop. Two of the four are just
    // the containing folder; the paths of run.sh, app.desktop and the two missing targets are not
    // handed over themselves.
    EXPECT_EQ(plan_face.desktop_opened,
              (strings{pdf.string(), (folder / "tekeningen").string() + "/", folder.string() + "/",
                       folder.string() + "/"}));
}

// Through the recording stand-ins of CUPS's print command and the office program.
TEST_F(linked_documents, printing_goes_through_the_office_program_or_cups_and_says_a_failure)
{
    print_test::print_stand_ins record(folder.parent_path() / "afdrukken");
    const fs::path doc = file("brief.doc"), rtf = file("notitie.rtf"), pdf = file("tekening.pdf"),
                   xlsx = file("staat.xlsx"), txt = file("lees mij.txt");
    const auto job = [&](int n) { return record.job_arguments(n); };
    // The folder the office program was told to put its PDF in.
    const auto office_pdf = [&] { return record.office_arguments().at(6) + "/"; };

    plan_face.print_programs = record.programs;
    // Word by the office program: its PDF to CUPS on the named printer.
    plan->documentafdrukken(doc.string(), false, "Kantoor");
    ASSERT_EQ(record.jobs(), 1);
    EXPECT_EQ(record.office_arguments().back(), doc.string());
    // The job carries the name of the PDF, not of the Word file, and "--" stands before the path
    // so that it cannot be read as an option.
    EXPECT_EQ(job(0),
              (strings{"-d", "Kantoor", "-t", "brief.pdf", "--", office_pdf() + "brief.pdf"}));
    // An empty printer name leaves out "-d" altogether, as the full argument list of job 4 shows.
    plan->documentafdrukken(rtf.string(), false, "");
    plan->documentafdrukken(xlsx.string(), false, "");
    EXPECT_TRUE(job(1).back().ends_with("/notitie.pdf"));
    EXPECT_TRUE(job(2).back().ends_with("/staat.pdf"));
    // A PDF and anything else straight to CUPS.
    plan->documentafdrukken(pdf.string(), false, "Tekenkamer");
    EXPECT_EQ(job(3), (strings{"-d", "Tekenkamer", "-t", "tekening.pdf", "--", pdf.string()}));
    plan->documentafdrukken(txt.string(), false, "");
    EXPECT_EQ(job(4), (strings{"-t", "lees mij.txt", "--", txt.string()}));
    EXPECT_EQ(record.office_arguments().back(), xlsx.string()) << "nor by the office program";

    // Without the office program, or when it makes no PDF, Word goes to CUPS as it is.
    plan_face.print_programs.office.clear();
    plan->documentafdrukken(doc.string(), false, "Kantoor");
    EXPECT_EQ(job(5), (strings{"-d", "Kantoor", "-t", "brief.doc", "--", doc.string()}));
    // The office program now exists but fails, so the fallback must follow from the absent PDF and
    // not only from an empty program name.
    plan_face.print_programs.office = record.script("soffice-faalt", "exit 1\n");
    plan->documentafdrukken(doc.string(), false, "");
    EXPECT_EQ(job(6).back(), doc.string());

    EXPECT_TRUE(prompts.questions.empty()) << "what was printed is not told";

    // Nothing to print with, a print command that refuses, a missing file: one message
    // for each, naming the file.
    strings failed;
    // Three rounds of two failing prints follow, so six answers are queued beforehand.
    for (int i = 0; i < 6; ++i)
        prompts.answer(ui::button::ok);
    plan_face.print_programs = {};
    for (const fs::path& f : {doc, pdf}) {
        plan->documentafdrukken(f.string(), false, "");
        failed.push_back(f.string());
    }
    plan_face.print_programs = record.programs;
    // Only the print command is replaced; the office program works again, so the Word file fails
    // at the printing step. This script does not record, so the job count stays as it was.
    plan_face.print_programs.lp = record.script("lp-weigert", "exit 1\n");
    for (const fs::path& f : {doc, pdf}) {
        plan->documentafdrukken(f.string(), false, "");
        failed.push_back(f.string());
    }
    plan_face.print_programs = record.programs;
    for (const std::string& f :
         {(folder / "weg.pdf").string(), (folder / "tekeningen").string() + "/"}) {
        plan->documentafdrukken(f, false, "");
        failed.push_back(f);
    }
    // Jobs 0 to 6 are the prints that succeeded; none of the six failures added one.
    EXPECT_EQ(record.jobs(), 7);
    // Stops the test on a different count, since the loop below indexes both lists together.
    ASSERT_EQ(prompts.questions.size(), failed.size());
    for (std::size_t i = 0; i < failed.size(); ++i)
        EXPECT_EQ(prompts.questions[i].text,
                  failed[i] + "\rDocument kan niet geopend worden. Afdrukken van dit document "
                              "is niet mogelijk.");
    EXPECT_EQ(record.bytes(doc), "x") << "the linked file is only read";
    EXPECT_TRUE(fs::is_empty(record.programs.temp)) << "no PDF is left";
}

} // namespace
