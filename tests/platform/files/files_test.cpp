#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/files/properties.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class folder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root = fs::path(dir_.path().toStdString());
    }
    fs::path make(const fs::path& relative, const std::string& content = "x")
    {
        const fs::path p = root / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << content;
        return p;
    }
    QTemporaryDir dir_;
    fs::path root;
};

using case_blind = folder;

TEST_F(case_blind, finds_names_in_any_case)
{
    const fs::path real = make("Data/Registratieformulieren/Keuring V001.XLS");
    struct row
    {
        fs::path asked;
        bool found;
    };
    for (const row& r : {row{"Data/Registratieformulieren/Keuring V001.XLS", true},
                         row{"data/registratieformulieren/keuring v001.xls", true},
                         row{"DATA/REGISTRATIEFORMULIEREN/KEURING V001.XLS", true},
                         row{"data/registratieformulieren/keuring v002.xls", false},
                         row{"data/ander/keuring v001.xls", false}}) {
        const std::optional<fs::path> hit = files::find_nocase(root / r.asked);
        EXPECT_EQ(hit.has_value(), r.found) << r.asked;
        if (hit && r.found) {
            EXPECT_EQ(*hit, real) << r.asked;
        }
        EXPECT_EQ(files::exists_nocase(root / r.asked), r.found) << r.asked;
    }
}

TEST_F(case_blind, accented_names_match_in_any_case_and_a_shorter_name_does_not)
{
    const fs::path real = make("Één/Overzicht ÄÖ.txt");
    struct row
    {
        fs::path asked;
        bool found;
    };
    for (const row& r : {row{"één/overzicht äö.TXT", true}, row{"ÉÉN/OVERZICHT ÄÖ.txt", true},
                         row{"Één/Overzicht AO.txt", false}, row{"Één/Overzicht ÄÖ.tx", false},
                         row{"Een/Overzicht ÄÖ.txt", false}}) {
        const std::optional<fs::path> hit = files::find_nocase(root / r.asked);
        EXPECT_EQ(hit.has_value(), r.found) << r.asked;
        if (hit && r.found) {
            EXPECT_EQ(*hit, real) << r.asked;
        }
    }
}

TEST_F(case_blind, exact_name_wins_over_other_cases)
{
    make("Bestek.BST", "groot");
    const fs::path exact = make("bestek.bst", "klein");
    EXPECT_EQ(*files::find_nocase(exact), exact);
    // Asked in a third spelling, the answer does not depend on the folder's order.
    const auto first = files::find_nocase(root / "BESTEK.bst");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->filename(), "Bestek.BST");
}

TEST_F(case_blind, names_asked_together_are_found_as_each_alone)
{
    make("Data/Bestek.BST", "groot");
    make("Data/bestek.bst", "klein");
    make("Data/abb-2010-12.BST");
    make("Data/Één.txt");
    make("Data/kort.tx");
    const std::vector<std::string> names = {
        "bestek.bst", "BESTEK.bst", "ABB-2010-12.bst", "abb-2008-05.bst", "één.TXT",
        "kort.txt",   "Data"};
    // The folder in its own case and in another; one that is not there.
    for (const fs::path& folder : {root / "Data", root / "DATA", root / "Geen"}) {
        const auto each = files::find_nocase_each(folder, names);
        ASSERT_EQ(each.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(each[i], files::find_nocase(folder / names[i])) << folder << " " << names[i];
    }
    const auto found = files::find_nocase_each(root / "data", names);
    EXPECT_EQ(found[1]->filename(), "Bestek.BST");
    EXPECT_EQ(found[2], root / "Data/abb-2010-12.BST");
    EXPECT_FALSE(found[3]);
    EXPECT_FALSE(found[5]);
}

TEST_F(case_blind, resolves_the_folders_of_a_new_file)
{
    make("Documenten/oud.bst");
    EXPECT_EQ(files::resolve_nocase(root / "DOCUMENTEN/Nieuw.bst"), root / "Documenten/Nieuw.bst");
    EXPECT_EQ(files::resolve_nocase(root / "geen/Nieuw.bst"), root / "geen/Nieuw.bst");
}

TEST_F(case_blind, windows_paths_from_data)
{
    const fs::path real = make("Data/Prg/BestekService/Start.exe");
    struct row
    {
        const char* text;
        fs::path expected;
    };
    for (const row& r : {row{"data\\prg\\bestekservice\\start.exe", real},
                         row{"\\DATA\\PRG\\BestekService\\START.EXE", real},
                         row{"C:\\Data\\Prg\\BestekService\\Start.exe", real},
                         row{"\\\\server\\deel\\data\\prg\\bestekservice\\start.exe", real},
                         row{"data\\.\\prg\\..\\Prg\\bestekservice\\start.exe", real},
                         row{"data\\nieuw\\x.txt", root / "Data/nieuw/x.txt"}}) {
        EXPECT_EQ(files::from_windows(r.text, root), r.expected) << r.text;
    }
    EXPECT_EQ(files::from_windows(real.string(), "/elders"), real);
}

using file_properties = folder;

TEST_F(file_properties, attributes_and_read_only)
{
    const fs::path file = make("bestek.bst");
    auto a = files::attributes_of(file);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->read_only);
    EXPECT_TRUE(a->archive);
    EXPECT_FALSE(a->directory);
    ASSERT_TRUE(files::set_read_only(file, true));
    EXPECT_TRUE(files::attributes_of(file)->read_only);
    ASSERT_TRUE(files::set_read_only(file, false));
    EXPECT_FALSE(files::attributes_of(file)->read_only);

    EXPECT_TRUE(files::attributes_of(make(".verborgen"))->hidden);
    auto d = files::attributes_of(root);
    EXPECT_TRUE(d->directory);
    EXPECT_FALSE(d->archive);
    EXPECT_FALSE(files::attributes_of(root / "weg.bst"));
}

TEST_F(file_properties, times_and_free_space)
{
    const fs::path file = make("bestek.bst");
    const auto t = files::times_of(file);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->modified.isValid());
    EXPECT_LE(std::abs(t->modified.secsTo(QDateTime::currentDateTime())), 600);
    EXPECT_FALSE(files::times_of(root / "weg.bst"));

    EXPECT_GT(files::free_space(file), 0);
    // A file that is still to be written: the space of its folder.
    EXPECT_EQ(files::free_space(root / "nog/niet/er.bst") > 0, true);
}

TEST_F(file_properties, recycle_bin_takes_the_file)
{
    // The trash of a home of our own, on the same file system as the file.
    const fs::path home = root / "home";
    fs::create_directories(home);
    const QByteArray old_home = qgetenv("HOME");
    const QByteArray old_data = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((home / ".local/share").string()));

    const fs::path file = make("home/werk/oud bestek.bst", "inhoud");
    const bool moved = files::move_to_trash(file);

    qputenv("HOME", old_home);
    if (old_data.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", old_data);

    ASSERT_TRUE(moved);
    EXPECT_FALSE(fs::exists(file));
    const fs::path trashed = home / ".local/share/Trash/files/oud bestek.bst";
    ASSERT_TRUE(fs::exists(trashed));
    std::ifstream in(trashed);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "inhoud");
    EXPECT_TRUE(fs::exists(home / ".local/share/Trash/info/oud bestek.bst.trashinfo"));
    EXPECT_FALSE(files::move_to_trash(root / "bestaat niet.bst"));
}

TEST(folders, temp_folder_is_private_and_stable)
{
    const fs::path temp = files::temp_folder();
    EXPECT_TRUE(fs::is_directory(temp));
    EXPECT_EQ(files::temp_folder(), temp);
    const auto perms = fs::status(temp).permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    EXPECT_TRUE(fs::is_directory(files::program_folder()));
    files::set_data_folder("/srv/tarnok/data");
    EXPECT_EQ(files::data_folder(), fs::path("/srv/tarnok/data"));
}

TEST(guid, new_each_time_in_windows_form)
{
    const std::string a = files::new_guid();
    EXPECT_EQ(a.size(), 36u);
    EXPECT_EQ(a.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << a;
    EXPECT_EQ(a[8], '-');
    EXPECT_EQ(a[23], '-');
    EXPECT_NE(files::new_guid(), a);
}

} // namespace
