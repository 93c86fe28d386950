/*
 * Builds small Word packages with docx_fixture, opens them as templates, edits them, and checks
 * the result both as plain text and as the XML of a part. Some tests also save the document and
 * open it again, to show that the edits reach the file. The later tests cover refusal of
 * unreadable packages, memory use on a false size, and the conversion by an office program. That
 * last one runs against a shell script, so its timing does not depend on LibreOffice.
 */
#include "platform/office/document_converter.h"
#include "platform/office/docx_document.h"
#include "tests/bounded_child.h"
#include "tests/needed_tool.h"
#include "tests/platform/office/docx_fixture.h"
#include "tests/platform/office/named_workbook.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using office::docx_document;

// Gives each test its own temporary folder, which goes with the fixture object together with the
// files written in it.
class docx : public ::testing::Test
{
protected:
    fs::path path(const std::string& name) const
    {
        return fs::path(dir.path().toStdString()) / name;
    }
    // Writes to a fixed name per extension, so a second call in the same test replaces the first
    // file.
    fs::path write(const std::string& body, docx_fixture::kind k = docx_fixture::kind::dotx)
    {
        const fs::path p = path(k == docx_fixture::kind::dotm ? "t.dotm" : "t.dotx");
        docx_fixture::write(p, body, k);
        return p;
    }
    QTemporaryDir dir;
};

TEST_F(docx, a_name_split_over_runs_in_another_case_is_replaced_as_text_in_the_first_run_s_format)
{
    // The first placeholder is spread over three runs, of which only the first is bold. With the
    // two in the next paragraph that makes the three replacements counted below, and the unknown
    // name stays.
    const fs::path t =
        write(docx_fixture::paragraph({"Totaal: [Calc.", "AANNEEM", "som] euro"}, true) +
              docx_fixture::paragraph({"[calc.aanneemsom] en [CALC.aanneemsom]"}) +
              docx_fixture::paragraph({"[onbekend] blijft"}));
    docx_document d = docx_document::from_template(t);
    EXPECT_EQ(d.replace_all("[calc.aanneemsom]", "1.234,56 <w:b/>&"), 3);
    EXPECT_EQ(d.text(), "Totaal: 1.234,56 <w:b/>& euro\n1.234,56 <w:b/>& en 1.234,56 <w:b/>&\n"
                        "[onbekend] blijft\n");
    // The replacement is escaped, so its "<w:b/>" stays text and adds no element. It ends the
    // first run's text, while " euro" stays behind in the last run.
    const std::string xml = *d.part("word/document.xml");
    EXPECT_NE(xml.find("<w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Totaal: 1.234,56 "
                       "&lt;w:b/&gt;&amp;</w:t>"),
              std::string::npos)
        << xml;
    // A replacement holding what it replaces is not replaced again.
    EXPECT_EQ(d.replace_all("[onbekend]", "[[onbekend]]"), 1);
    // The new text contains the old name, so a search resuming inside it would find the name again
    // and never finish; it has to go on after the inserted text.
    EXPECT_EQ(d.text().substr(d.text().rfind("[[")), "[[onbekend]] blijft\n");
}

TEST_F(docx, line_breaks_in_a_replacement_become_breaks_and_a_tab_is_never_spanned)
{
    // The tab stands between "[a" and "]", so the paragraph reads "[a", tab, "]" and does not
    // contain "[a]".
    docx_document d = docx_document::from_template(
        write("<w:p><w:r><w:t>[a</w:t><w:tab/><w:t>]</w:t></w:r></w:p>" +
              docx_fixture::paragraph({"x [regels] y"})));
    EXPECT_EQ(d.replace_all("[a]", "nee"), 0);
    // A CR LF pair counts as one break and a lone CR as another: three words, two breaks.
    EXPECT_EQ(d.replace_all("[regels]", "een\r\ntwee\rdrie"), 1);
    EXPECT_EQ(d.text(), "[a\t]\nx een\ntwee\ndrie y\n");
    EXPECT_NE(d.part("word/document.xml")->find("<w:br/>"), std::string::npos);
}

// "Throughout the document": the headers and footers of the template are replaced as the
// body is, and the saved document keeps them so.
TEST_F(docx, placeholders_in_the_header_and_footer_are_replaced_and_saved)
{
    const fs::path t = path("t.dotx");
    docx_fixture::write(t, docx_fixture::paragraph({"Betreft: [projectnaam]"}),
                        docx_fixture::kind::dotx,
                        docx_fixture::paragraph({"Offerte [Project", "NAAM]"}, true),
                        docx_fixture::paragraph({"[projectnaam] - blad 1"}));
    docx_document d = docx_document::from_template(t);
    // One replacement each in the body, the header and the footer; the header's name is split over
    // two runs.
    EXPECT_EQ(d.replace_all("[projectnaam]", "Reconstructie Dorpsstraat"), 3);
    const fs::path saved = path("offerte.docx");
    d.save(saved);
    const docx_document back = docx_document::open(saved);
    const std::string header = *back.part("word/header1.xml");
    const std::string footer = *back.part("word/footer1.xml");
    EXPECT_NE(header.find("Offerte Reconstructie Dorpsstraat"), std::string::npos) << header;
    EXPECT_NE(footer.find("Reconstructie Dorpsstraat - blad 1"), std::string::npos) << footer;
    EXPECT_EQ(header.find("[Project"), std::string::npos) << header;
    // text() gives the body alone, which is why the header and footer are read as parts above.
    EXPECT_EQ(back.text(), "Betreft: Reconstructie Dorpsstraat\n");
}

TEST_F(docx, the_first_table_between_the_markers_gets_rows_like_its_last)
{
    // The start marker is split over two runs and the end marker is in another case. One table
    // precedes the markers and a second one stands between them, so a wrong choice would show in
    // the row count or the texts.
    const std::string body =
        docx_fixture::table({{"ervoor"}}) + docx_fixture::paragraph({"[bestek.tabel.", "start]"}) +
        docx_fixture::paragraph({"tekst"}) +
        docx_fixture::table({{"Post", "Omschrijving"}, {"[postnr]", "[inhoud]"}}) +
        docx_fixture::table({{"tweede"}}) + docx_fixture::paragraph({"[BESTEK.tabel.einde]"});
    docx_document d = docx_document::from_template(write(body));
    auto t = d.table_between("[bestek.tabel.start]", "[bestek.tabel.einde]");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 2);
    EXPECT_EQ(t->cell_text(1, 1), "[inhoud]");
    // The new row takes its form from the last row but not its text: the cell below "[postnr]"
    // starts empty.
    t->add_row();
    EXPECT_EQ(t->rows(), 3);
    EXPECT_EQ(t->cell_text(2, 0), "");
    t->set_cell_text(1, 0, "010010");
    t->set_cell_text(2, 1, "Grond <ontgraven>\r\ntweede regel");
    // Rows and columns count from zero, so (7, 7) lies outside this table of three rows and two
    // columns. The call is ignored: its text is missing from the whole document below.
    t->set_cell_text(7, 7, "buiten de tabel");
    EXPECT_EQ(d.replace_all("[bestek.tabel.start]", ""), 1);
    // Cells are joined by a tab and rows end in a newline. The removed start marker leaves its
    // empty paragraph, and the last row begins with a tab because its first cell is empty.
    EXPECT_EQ(d.text(), "ervoor\n\ntekst\nPost\tOmschrijving\n010010\t[inhoud]\n"
                        "\tGrond <ontgraven>\ntweede regel\ntweede\n[BESTEK.tabel.einde]\n");
    // The added row keeps the model row's cell and run formatting.
    const std::string xml = *d.part("word/document.xml");
    EXPECT_NE(
        xml.find("<w:tcW w:w=\"1500\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:rPr><w:b/></w:rPr>"
                 "<w:t xml:space=\"preserve\">Grond &lt;ontgraven&gt;"),
        std::string::npos)
        << xml;

    docx_document other = docx_document::from_template(write(body));
    EXPECT_FALSE(other.table_between("[bestek.tabel.start]", "[ontbreekt]"));
    // Both markers exist here, but the end comes before the start, so there is no range to search.
    EXPECT_FALSE(other.table_between("[bestek.tabel.einde]", "[bestek.tabel.start]"));
}

TEST_F(docx, a_macro_template_becomes_a_document_without_its_macro_parts)
{
    docx_document d = docx_document::from_template(
        write(docx_fixture::paragraph({"Beste [naam]"}), docx_fixture::kind::dotm));
    const auto names = d.part_names();
    for (const char* gone :
         {"word/vbaProject.bin", "word/vbaData.xml", "word/_rels/vbaProject.bin.rels"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    // "vba" occurs in the content types of both macro parts, so this one search covers the default
    // for .bin as well as the override for vbaData.xml.
    const std::string types = *d.part("[Content_Types].xml");
    EXPECT_EQ(types.find("vba"), std::string::npos) << types;
    EXPECT_NE(types.find("PartName=\"/word/document.xml\" ContentType=\"application/"
                         "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\""),
              std::string::npos)
        << types;
    // Only the relationship to the macro project may go; the one to the styles has to survive.
    const std::string rels = *d.part("word/_rels/document.xml.rels");
    EXPECT_EQ(rels.find("vbaProject"), std::string::npos);
    EXPECT_NE(rels.find("styles.xml"), std::string::npos);

    d.replace_all("[naam]", "Jansen");
    const fs::path out = path("offerte.docx");
    d.save(out);
    docx_document back = docx_document::open(out);
    EXPECT_EQ(back.text(), "Beste Jansen\n");
    EXPECT_EQ(back.part_names().front(), "[Content_Types].xml");

    // The checks above need no office program; those below do.
    if (office::soffice_program().empty()) {
        SKIP_WITHOUT("LibreOffice");
    }
    std::string error;
    const auto txt = office::convert_document(out, "txt:Text", path("txt"), &error);
    ASSERT_TRUE(txt) << error;
    std::ifstream in(*txt, std::ios::binary);
    const std::string shown{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(shown.find("Beste Jansen"), std::string::npos) << shown;
}

TEST_F(docx, what_is_no_word_package_is_refused_in_dutch)
{
    const fs::path p = path("leeg.dotx");
    std::ofstream(p) << "geen zip";
    try {
        docx_document::from_template(p);
        FAIL();
    } catch (const office::docx_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Het bestand " + p.string() + " is geen leesbaar Word-document.");
    }
}

// A package whose document part claims four gigabytes is refused, at the cost of what it
// holds.
TEST_F(docx, a_part_claiming_more_than_it_holds_is_refused_within_bounded_memory)
{
    const fs::path p = path("t.dotx");
    docx_fixture::write(p, docx_fixture::paragraph({"Beste [naam]"}));
    // 0xF0000000 is 3.75 GiB, far more than the short paragraph in the part.
    ASSERT_TRUE(office_test::declare_member_size(p, "word/document.xml", 0xF0000000u));
    // The reading runs in a child, so the peak measured is not mixed with memory this test process
    // used earlier.
    const bounded_child::outcome o = bounded_child::run([&] {
        try {
            docx_document::from_template(p);
            return std::string("gelezen");
        } catch (const office::docx_error& e) {
            return std::string(e.what());
        }
    });
    EXPECT_EQ(o.answer, "Het bestand " + p.string() + " is geen leesbaar Word-document.");
    // The limit is 64 MiB in kilobytes; a buffer of the claimed size, once filled, would exceed it
    // about sixty times.
    EXPECT_LT(o.peak_kb, 64 * 1024);
}

// A stand-in office program that starts a child which writes the result later, and waits.
TEST_F(docx, a_conversion_over_its_time_ends_the_office_program_and_its_children)
{
    const fs::path program = path("soffice");
    // The script skips to the argument after --outdir, then notes its own process id and its
    // child's beside that folder, not in it, so that the folder can be checked for being empty.
    // The child sleeps two seconds, longer than the one second allowed, and the closing wait keeps
    // the parent running until then.
    std::ofstream(program) << "#!/bin/sh\n"
                              "while [ \"$1\" != --outdir ]; do shift; done\n"
                              "out=$2\n"
                              "echo $$ > \"$out/../ouder\"\n"
                              "(sleep 2; echo laat > \"$out/brief.pdf\") &\n"
                              "echo $! > \"$out/../kind\"\n"
                              "wait\n";
    fs::permissions(program, fs::perms::owner_all);
    const fs::path folder = path("uit");
    // The script reaches its notes through "$out/..", which resolves only when the folder exists.
    fs::create_directories(folder);
    std::ofstream(path("brief.docx")) << "x";
    std::string error;
    EXPECT_FALSE(office::convert_document_by(program, path("profiel"), path("brief.docx"), "pdf",
                                             folder, &error, std::chrono::seconds(1)));
    EXPECT_EQ(error, "LibreOffice heeft het bestand " + path("brief.docx").string() +
                         " niet binnen de tijd omgezet.");
    // The third field of /proc/<pid>/stat is the state. A killed process that nobody has reaped
    // yet still has an entry, with state Z, and counts as ended. Without a process id in the file,
    // pid stays 0 and the answer is false.
    const auto alive = [&](const char* name) {
        std::ifstream in(path(name));
        int pid = 0;
        in >> pid;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string ignored, state;
        stat >> ignored >> ignored >> state;
        return pid > 0 && stat && state != "Z";
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(alive("ouder"));
    EXPECT_FALSE(alive("kind"));
    // A surviving child would write about two seconds after its start. By the end of this sleep
    // more than four have passed: one of time-out, 0.2 and three.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(fs::is_empty(folder)) << "nothing is written after the time-out";
}

} // namespace
