// The attached documents over a folder of real files: what is listed, in which order,
// under which keys, what a tick on a folder ticks, and what follows the report.

#include "print/dialog/attached_documents.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <set>

namespace tarnok {
namespace {

namespace fs = std::filesystem;

// Not a gtest fixture: each test makes its own, and the temporary folder is removed with it.
struct documents_fixture
{
    QTemporaryDir dir;
    // The order of these members matters: each path is built from the one declared above it.
    fs::path root = dir.path().toStdString();
    fs::path project = root / "project";

    documents_fixture()
    {
        fs::create_directories(project / "tekeningen" / "oud");
        for (const char* f :
             {"brief.doc", "tekeningen/a.pdf", "tekeningen/B.xls", "tekeningen/plan.dwg",
              "tekeningen/oud/c.pdf", "lijst.T", "code.OC", "pakket.zip", "Foto.JPG"})
            std::ofstream(project / f) << "x";
    }
    // A link of one or more pieces of at most 100 characters.
    static void link(std::vector<document_link_row>& rows, const std::string& number,
                     const std::string& stored, bool folder = false)
    {
        // Pieces are numbered from 1 under the same link number: a path of 155 characters becomes
        // piece 1 with 100 and piece 2 with 55. An empty path gives no row at all.
        for (std::size_t at = 0, n = 1; at < stored.size(); at += 100, ++n)
            rows.push_back({number, int(n), stored.substr(at, 100), folder ? "M" : ""});
    }
    // Leaves out removed nodes and placeholders, so a position in this list is not an index into
    // nodes().
    std::vector<std::string> texts(const attached_documents& d) const
    {
        std::vector<std::string> out;
        for (const document_node& n : d.nodes())
            if (!n.removed && !n.placeholder) out.push_back(n.key + " " + n.text);
        return out;
    }
};

TEST(attached_documents, lists_existing_files_of_shown_kinds_folders_first_ten_before_two)
{
    documents_fixture f;
    // No test creates werk.bst; its path serves to tell the folder the document is in.
    attached_documents d(f.project / "werk.bst", {});
    std::vector<document_link_row> rows;
    f.link(rows, "2", (f.project / "brief.doc").string());
    f.link(rows, "10", (f.project / "Foto.JPG").string());
    // A link to a missing file disappears from the tree, while the missing folder of link 7 stays
    // and is shown grey.
    f.link(rows, "3", (f.project / "weg.doc").string());
    f.link(rows, "4", (f.project / "lijst.T").string());
    f.link(rows, "5", (f.project / "code.OC").string());
    f.link(rows, "6", (f.project / "tekeningen").string(), true);
    f.link(rows, "7", (f.project / "verdwenen").string(), true);
    // A long path in two pieces, stored in upper case by a case-blind machine.
    const std::string deep = (f.root / std::string(120, 'd')).string();
    fs::create_directories(deep);
    std::ofstream(fs::path(deep) / "lang.rtf") << "x";
    std::string upper = deep + "/LANG.RTF";
    f.link(rows, "8", upper);
    ASSERT_TRUE(d.documenteninlezen(rows));
    // Link numbers are ordered as text, which sets "10" before "2". Folders come before files
    // whatever their numbers.
    EXPECT_EQ(f.texts(d),
              (std::vector<std::string>{"MP6_ tekeningen", "MP7_ verdwenen", "DC10_ Foto.JPG",
                                        "DC2_ brief.doc", "DC8_ LANG.RTF"}));
    const auto& n = d.nodes();
    EXPECT_FALSE(n[0].grey);
    EXPECT_EQ(n[0].image, "ClsdFold");
    EXPECT_EQ(n[0].children.size(), 1u) << "a placeholder lets it open";
    EXPECT_TRUE(n[n[0].children[0]].placeholder);
    EXPECT_EQ(n[n[0].children[0]].key, "DCD6_");
    // Index 2, although it is the second text above: the placeholder of the first folder takes
    // index 1.
    const document_node& gone = n[2];
    EXPECT_TRUE(gone.grey);
    EXPECT_TRUE(gone.children.empty()) << "a missing folder cannot be opened";
    // The text keeps the stored LANG.RTF, while the tag holds the name as it is on disk, which a
    // case-sensitive file system needs to open it.
    EXPECT_EQ(n.back().tag, (fs::path(deep) / "lang.rtf").string()) << "the real name";

    EXPECT_TRUE(d.documenteninlezen({})) << "later calls answer as the first";
}

TEST(attached_documents, a_zip_only_link_offers_an_empty_tree)
{
    documents_fixture f;
    attached_documents d(f.project / "werk.bst", {});
    std::vector<document_link_row> rows;
    f.link(rows, "1", (f.project / "pakket.zip").string());
    EXPECT_TRUE(d.documenteninlezen(rows));
    EXPECT_TRUE(f.texts(d).empty());
    // With nothing ticked the answer is one empty string, not an empty list, so a caller cannot
    // test it with empty().
    EXPECT_EQ(d.collect(), std::vector<std::string>{""});

    attached_documents none(f.project / "werk.bst", {});
    // No links at all answer false, where the zip link above answers true without showing a node.
    EXPECT_FALSE(none.documenteninlezen({}));
}

TEST(attached_documents, a_moved_document_finds_its_links_through_the_relative_part)
{
    documents_fixture f;
    const fs::path moved = f.root / "verhuisd";
    // The files now exist only under the new name, so neither the fixture's old folder nor the
    // stored absolute paths lead to them.
    fs::rename(f.project, moved);
    attached_documents d(moved / "werk.bst", {});
    std::vector<document_link_row> rows;
    // As a Windows machine stored it: the old absolute path, then the relative one.
    f.link(rows, "1", "C:\\Projecten\\Oud\\Tekeningen\\A.PDF*tekeningen\\a.pdf");
    f.link(rows, "2", "C:\\Projecten\\Oud\\brief.doc*..\\verhuisd\\BRIEF.DOC");
    ASSERT_TRUE(d.documenteninlezen(rows));
    ASSERT_EQ(f.texts(d), (std::vector<std::string>{"DC1_ A.PDF", "DC2_ brief.doc"}))
        << "the node's text comes from the absolute path";
    EXPECT_EQ(fs::path(d.nodes()[0].tag), moved / "tekeningen" / "a.pdf");
    // Made canonical first, because the stored relative path goes up with ".." and down again and
    // the tag may keep that detour.
    EXPECT_EQ(fs::weakly_canonical(d.nodes()[1].tag), moved / "brief.doc");

    // A new document resolves against the document folder.
    attached_documents fresh({}, moved);
    std::vector<document_link_row> one;
    f.link(one, "1", "X:\\elders\\a.pdf*tekeningen\\A.pdf");
    ASSERT_TRUE(fresh.documenteninlezen(one));
    EXPECT_EQ(fs::path(fresh.nodes()[0].tag), moved / "tekeningen" / "a.pdf");
}

TEST(attached_documents, a_ticked_folder_ticks_its_direct_children_only)
{
    documents_fixture f;
    attached_documents d(f.project / "werk.bst", {});
    std::vector<document_link_row> rows;
    f.link(rows, "1", (f.project / "tekeningen").string(), true);
    f.link(rows, "2", (f.project / "brief.doc").string());
    ASSERT_TRUE(d.documenteninlezen(rows));
    d.nodecheck(0, true);
    // New nodes go to the end of the list, so the children come after link 2. Sub-folders and
    // files share one numbering: oud is 1, a.pdf 2 and B.xls 3. The sort ignores case; byte order
    // would put B.xls before a.pdf.
    EXPECT_EQ(f.texts(d), (std::vector<std::string>{"MP1_ tekeningen", "DC2_ brief.doc",
                                                    "MP1_1_ oud", "DC1_2_ a.pdf", "DC1_3_ B.xls"}))
        << "listed on the tick: sub-folders first, names sorted, drawings left out";
    const auto& n = d.nodes();
    EXPECT_TRUE(n[0].expanded);
    EXPECT_EQ(n[0].image, "OpenFold");
    for (int child : n[0].children)
        EXPECT_TRUE(n[std::size_t(child)].checked);
    EXPECT_EQ(d.collect(), (std::vector<std::string>{(f.project / "tekeningen/a.pdf").string(),
                                                     (f.project / "tekeningen/B.xls").string()}))
        << "the sub-folder is ticked but its files are not";

    const int oud = n[0].children[0];
    // oud is ticked already, but opening a folder does not hand its tick on: c.pdf arrives
    // unticked.
    d.expand(oud);
    EXPECT_EQ(f.texts(d).back(), "DC1_1_1_ c.pdf");
    EXPECT_FALSE(d.nodes().back().checked);
    const std::size_t count = d.nodes().size();
    d.expand(0);
    EXPECT_EQ(d.nodes().size(), count) << "a folder is listed once";

    // Looked up by its key, since placeholders and later children make a fixed index easy to get
    // wrong.
    int brief = -1;
    for (std::size_t k = 0; k < d.nodes().size(); ++k)
        if (d.nodes()[k].key == "DC2_") brief = int(k);
    ASSERT_GE(brief, 0);
    d.nodecheck(brief, true);
    // brief.doc was ticked last but comes first, because its node is older than those of the
    // drawings.
    EXPECT_EQ(d.collect().front(), (f.project / "brief.doc").string())
        << "in the order the nodes were added";
    // Taking the tick off the folder takes it off its files as well; the separate link keeps its
    // own.
    d.nodecheck(0, false);
    EXPECT_EQ(d.collect(), std::vector<std::string>{(f.project / "brief.doc").string()});
}

TEST(attached_documents, keys_of_joined_numbers_stay_unique)
{
    documents_fixture f;
    fs::create_directories(f.root / "een");
    fs::create_directories(f.root / "elf");
    for (int k = 1; k <= 11; ++k)
        std::ofstream(f.root / "een" /
                      ("f" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".pdf"))
            << "x";
    std::ofstream(f.root / "elf" / "g.pdf") << "x";
    attached_documents d(f.project / "werk.bst", {});
    std::vector<document_link_row> rows;
    f.link(rows, "1", (f.root / "een").string(), true);
    f.link(rows, "11", (f.root / "elf").string(), true);
    ASSERT_TRUE(d.documenteninlezen(rows));
    d.expand(0);
    // Index 2 is the second folder: the first folder's placeholder holds index 1. Listing the
    // first folder did not shift it, since new nodes are added at the end and replaced ones are
    // only marked removed.
    d.expand(2);
    std::set<std::string> keys;
    for (const document_node& n : d.nodes())
        if (!n.removed) {
            EXPECT_TRUE(keys.insert(n.key).second) << n.key;
        }
    // File 11 of link 1 and file 1 of link 11 would both become "111" if the numbers were joined
    // without a separator.
    EXPECT_TRUE(keys.count("DC1_11_"));
    EXPECT_TRUE(keys.count("DC11_1_"));
}

TEST(attached_documents, images_by_extension)
{
    // Extensions are given without their dot, and case does not matter. An empty answer marks a
    // kind that the tree leaves out, as the tests above see for T, OC, ZIP and DWG.
    EXPECT_EQ(document_image("rtf"), "DocWord");
    EXPECT_EQ(document_image("Pdf"), "DocPDF");
    EXPECT_EQ(document_image("XLT"), "DocXLS");
    EXPECT_EQ(document_image("jpeg"), "DocBMP");
    for (const char* hidden : {"", "T", "OC", "ZIP", "PPT", "DWG", "BST", "DOCX"})
        EXPECT_EQ(document_image(hidden), "") << hidden;
}

} // namespace
} // namespace tarnok
