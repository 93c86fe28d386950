// The price-index import: the publisher's codes and values replaced, the user's kept, and
// a delivery that cannot be read changes nothing.

#include "admin/index_import.h"

#include "document/start_tables.h"
#include "masterdata/forms/frmstanpl.h"

#include "app/procedures/questions.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/table.h"

#include "../masterdata/master_window_env.h"

#include <QComboBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

const char* const codes_layout =
    "indexcode C(2); kort1 C(10); kort2 C(10); kort C(20); lang C(60)";
const char* const values_layout = "indexcode C(2); jaar C(4); maandnr N(2); waarde C(10)";

// The index publisher's delivered files (stanpl40, stanpl41), which another party writes:
// laid down here row by row as the publisher lays them.
void codes(const fs::path& file, const std::vector<std::string>& list, const std::string& name)
{
    xbase::table::create(file, xbase::parse_field_list(codes_layout));
    auto t = xbase::table::open(file);
    for (const std::string& c : list) {
        t->append_blank();
        t->set("indexcode", xbase::value(c));
        t->set("lang", xbase::value(name + " " + c));
    }
}

void values(const fs::path& file, const std::vector<std::string>& list, const std::string& w)
{
    xbase::table::create(file, xbase::parse_field_list(values_layout));
    auto t = xbase::table::open(file);
    for (const std::string& c : list) {
        t->append_blank();
        t->set("indexcode", xbase::value(c));
        t->set("jaar", xbase::value("2011"));
        t->set("maandnr", xbase::value(3.0));
        t->set("waarde", xbase::value(w));
    }
}

std::string bytes(const fs::path& f)
{
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class index_import : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        data_ = root_ / "data";
        delivery_ = root_ / "levering";
        temp_ = root_ / "temp";
        for (const fs::path& p : {data_, delivery_, temp_})
            fs::create_directories(p);
        // An older delivery of the publisher's code "01", made into the working tables
        // when the first document is opened, and the user's own code "55" with a figure
        // entered in the window of the price-risk scheme.
        codes(data_ / "stanpl40.dbf", {"01"}, "oud");
        values(data_ / "stanpl41.dbf", {"01"}, "99,00");
        {
            xbase::session first_document;
            tarnok::open_price_index_tables(first_document, data_);
        }
        own_code("55", "eigen", "99.0");
        codes(delivery_ / "stanpl40.dbf", {"01", "02", "03", "04", "05", "06", "07", "08", "09"},
              "nieuw");
        values(delivery_ / "stanpl41.dbf", {"01", "02", "09"}, "123,45");
        previous_ = ui::set_current(&prompts_);
    }
    void TearDown() override
    {
        session_.close_all();
        ui::set_current(previous_);
    }

    // "Nieuw" on the window's details with `code` typed over the code offered and `name`
    // as its long name; then on the list, the code chosen, "Nieuw" and March 2011 typed
    // with `figure`.
    void own_code(const std::string& code, const std::string& name, const std::string& figure)
    {
        master_window_host host;
        tarnok::frmstanpl w(host.menus, master_env(data_));
        ASSERT_TRUE(w.Init());
        w.cmdNew();
        EXPECT_TRUE(w.store_typed("indexcode", code));
        EXPECT_TRUE(w.store_typed("lang", name));
        w.PageFrame1->setCurrentWidget(w.PgLijst);
        const int at = w.cboIndexcode->findData(QString::fromStdString(code));
        ASSERT_GE(at, 0) << code;
        w.cboIndexcode->setCurrentIndex(at);
        emit w.cboIndexcode->activated(at);
        w.cmdNew();
        ASSERT_EQ(w.grid1->rowCount(), 1);
        for (const auto& [column, typed] : {std::pair{0, std::string("2011")}, {1, std::string("3")},
                                            {2, figure}}) {
            w.grid1->setCurrentCell(0, column);
            w.grid1->item(0, column)->setText(QString::fromStdString(typed));
        }
        EXPECT_TRUE(w.cmdClose());
        host.expect_no_questions();
    }

    bool run()
    {
        tarnok::index_import_context c{session_, data_, temp_, [this] {
                                           if (choices_.empty()) return std::string();
                                           std::string a = choices_.front();
                                           choices_.pop_front();
                                           return a;
                                       }};
        const bool done = tarnok::impindexrisico(c);
        session_.close_all();
        return done;
    }

    std::vector<std::string> rows(const fs::path& file, const char* field)
    {
        auto t = xbase::table::open(file);
        std::vector<std::string> out;
        for (t->go_top(); !t->eof(); t->skip())
            out.push_back(text::rtrim(t->get("indexcode").as_string()) + " " +
                          text::rtrim(t->get(field).as_string()));
        std::sort(out.begin(), out.end());
        return out;
    }

    QTemporaryDir dir_;
    fs::path root_, data_, delivery_, temp_;
    xbase::session session_;
    ui::scripted_prompter prompts_;
    ui::prompter* previous_ = nullptr;
    std::deque<std::string> choices_;
};

TEST_F(index_import, the_publishers_rows_are_replaced_and_the_users_own_kept)
{
    // A file that is no stanpl file is refused and the choice asked again.
    std::ofstream(delivery_ / "anders.dbf") << "x";
    choices_ = {(delivery_ / "anders.dbf").string(), (delivery_ / "stanpl40.dbf").string()};
    prompts_.answer(ui::button::ok);
    prompts_.answer(ui::button::ok);
    EXPECT_TRUE(run());
    ASSERT_EQ(prompts_.questions.size(), 2u);
    EXPECT_EQ(prompts_.questions[0].text, "Dit is geen stanpl-bestand");
    EXPECT_EQ(prompts_.questions[1].text, "Indexcijfers van de risicoregeling zijn bijgewerkt.");
    EXPECT_EQ(prompts_.statuses.front(), "Kies het stanpl-bestand...");

    EXPECT_EQ(rows(data_ / "stanpl50.dbf", "lang"),
              (std::vector<std::string>{"01 nieuw 01", "02 nieuw 02", "03 nieuw 03", "04 nieuw 04",
                                        "05 nieuw 05", "06 nieuw 06", "07 nieuw 07", "08 nieuw 08",
                                        "09 nieuw 09", "55 eigen"}));
    EXPECT_EQ(rows(data_ / "stanpl51.dbf", "waarde"),
              (std::vector<std::string>{"01 123,45", "02 123,45", "09 123,45", "55 99.0"}));
    // The copies of the delivery are gone with the call.
    EXPECT_TRUE(fs::is_empty(temp_));
}

// A data folder without the working tables: they are made from its own delivered tables,
// with their index, and read in the program's order once the delivery is in.
TEST_F(index_import, missing_working_tables_are_made_from_the_data_folders_own)
{
    for (const char* stem : {"stanpl50", "stanpl51"})
        fs::remove(data_ / (std::string(stem) + ".dbf"));
    codes(data_ / "stanpl40.dbf", {"01"}, "eerder");
    values(data_ / "stanpl41.dbf", {"01"}, "88,00");
    for (const auto& [stem, key] : {std::pair{"stanpl40", "lang"}, {"stanpl41", "waarde"}}) {
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        xbase::table::open(data_ / (std::string(stem) + ".dbf"), o)->add_tag({"eigen", key});
    }
    choices_ = {(delivery_ / "stanpl40.dbf").string()};
    prompts_.answer(ui::button::ok);
    EXPECT_TRUE(run());
    EXPECT_EQ(rows(data_ / "stanpl50.dbf", "lang"),
              (std::vector<std::string>{"01 nieuw 01", "02 nieuw 02", "03 nieuw 03", "04 nieuw 04",
                                        "05 nieuw 05", "06 nieuw 06", "07 nieuw 07", "08 nieuw 08",
                                        "09 nieuw 09"}));
    EXPECT_EQ(rows(data_ / "stanpl51.dbf", "waarde"),
              (std::vector<std::string>{"01 123,45", "02 123,45", "09 123,45"}));
    for (const char* stem : {"stanpl50", "stanpl51"}) {
        auto t = xbase::table::open(data_ / (std::string(stem) + ".dbf"));
        EXPECT_NO_THROW(t->set_order("indexcode")) << stem;
        EXPECT_NO_THROW(t->set_order("eigen")) << stem << " is no copy of its source";
    }
}

TEST_F(index_import, a_damaged_or_missing_delivery_changes_nothing)
{
    const std::string codes_before = bytes(data_ / "stanpl50.dbf");
    const std::string values_before = bytes(data_ / "stanpl51.dbf");
    struct damage
    {
        const char* reason;
        std::function<void()> make;
    };
    const std::vector<damage> cases = {
        {"stanpl41 damaged",
         [&] { std::ofstream(delivery_ / "stanpl41.dbf", std::ios::binary) << "kapot"; }},
        {"stanpl41 missing", [&] { fs::remove(delivery_ / "stanpl41.dbf"); }},
    };
    for (const damage& d : cases) {
        SCOPED_TRACE(d.reason);
        d.make();
        choices_ = {(delivery_ / "stanpl40.dbf").string()};
        prompts_.questions.clear();
        prompts_.answer(ui::button::ok);
        EXPECT_FALSE(run());
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions[0].text.rfind("De indexcijfers zijn niet bijgewerkt.\r\n", 0),
                  0u)
            << prompts_.questions[0].text;
        EXPECT_EQ(bytes(data_ / "stanpl50.dbf"), codes_before);
        EXPECT_EQ(bytes(data_ / "stanpl51.dbf"), values_before);
        EXPECT_TRUE(fs::is_empty(temp_));
    }
    // Cancelling the choice ends the import without a word.
    prompts_.questions.clear();
    EXPECT_FALSE(run());
    EXPECT_TRUE(prompts_.questions.empty());
}

// The values held by another user: the codes were replaced before their lock was tried.
// Both locks come first, so nothing changes.
TEST_F(index_import, values_held_by_another_user_change_nothing)
{
    const std::string codes_before = bytes(data_ / "stanpl50.dbf");
    const std::string values_before = bytes(data_ / "stanpl51.dbf");
    int held[2], release[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        xbase::open_options o;
        o.mode = xbase::open_mode::shared;
        auto t = xbase::table::open(data_ / "stanpl51.dbf", o);
        const char locked = t->lock_table() ? 'j' : 'n';
        char done = 0;
        const bool told = write(held[1], &locked, 1) == 1;
        const bool waited = read(release[0], &done, 1) == 1;
        _exit(told && waited ? 0 : 1);
    }
    char locked = 0;
    ASSERT_EQ(read(held[0], &locked, 1), 1);
    ASSERT_EQ(locked, 'j');
    choices_ = {(delivery_ / "stanpl40.dbf").string()};
    prompts_.answer(ui::button::ok);
    EXPECT_FALSE(run());
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "De indexcijfers zijn niet bijgewerkt.\r\nDe tabel stanpl51.dbf is in gebruik.");
    EXPECT_EQ(bytes(data_ / "stanpl50.dbf"), codes_before);
    EXPECT_EQ(bytes(data_ / "stanpl51.dbf"), values_before);
    const char go = 'g';
    EXPECT_EQ(write(release[1], &go, 1), 1);
    int status = 0;
    EXPECT_EQ(waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {held[0], held[1], release[0], release[1]})
        close(fd);
}

// The values cannot be written (the delivery's month is text where the working table keeps a
// number): the codes already replaced go back, so neither table changed.
TEST_F(index_import, values_that_cannot_be_written_put_the_codes_back)
{
    const fs::path delivered = delivery_ / "stanpl41.dbf";
    fs::remove(delivered);
    // A delivery whose month is text: another layout of the publisher's file.
    xbase::table::create(delivered, xbase::parse_field_list("indexcode C(2); jaar C(4); "
                                                            "maandnr C(2); waarde C(10)"));
    {
        auto t = xbase::table::open(delivered);
        t->append_blank();
        t->set("indexcode", xbase::value("01"));
        t->set("maandnr", xbase::value("03"));
    }
    const auto codes_before = rows(data_ / "stanpl50.dbf", "lang");
    const auto values_before = rows(data_ / "stanpl51.dbf", "waarde");
    choices_ = {(delivery_ / "stanpl40.dbf").string()};
    prompts_.answer(ui::button::ok);
    EXPECT_FALSE(run());
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text, "De indexcijfers zijn niet bijgewerkt.\r\nDe tabel " +
                                              (data_ / "stanpl51.dbf").string() +
                                              " kan niet worden geschreven.");
    EXPECT_EQ(rows(data_ / "stanpl50.dbf", "lang"), codes_before);
    EXPECT_EQ(rows(data_ / "stanpl51.dbf", "waarde"), values_before);
}

} // namespace
