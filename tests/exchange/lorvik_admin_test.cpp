// The Lorvik administration file's fields and the refusal of a window that already has an
// administration table.

#include "document/admi_check.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "exchange/lorvik_admin_reader.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;
using tarnok::kpd::lorvik_fields;
using tarnok::kpd::lorvik_separator;
using fields = std::vector<std::string>;

// Checks field splitting and the two ways an import ends. The first test covers the separator and
// the fields as plain text functions. The other two run implorvik on a fresh lorvik_window with
// scripted answers, and a callback shows whether and in what state the import reached the making
// of the table.
TEST(lorvik_admin_fields, the_first_separator_outside_quotes_splits_every_line)
{
    struct split_case
    {
        const char* first_line;
        char separator;
        const char* line;
        fields expected;
    };
    // The separator comes from the first line alone: in "2,5",x the comma inside the quotes is
    // passed over and the one after them counts. Without a separator the result is a tab. A
    // trailing separator gives an empty last field, a doubled quote gives one quote, and a closing
    // carriage return is dropped.
    const split_case cases[] = {
        {"01;x", ';', "a;b,c;", {"a", "b,c", ""}},
        {"\"a;b\"\tc", '\t', "\"a;b\"\tc", {"a;b", "c"}},
        {"\"2,5\",x", ',', "\"2,5\",\"zeg \"\"ja\"\"\",", {"2,5", "zeg \"ja\"", ""}},
        {"geen scheiding", '\t', "een veld\r", {"een veld"}},
    };
    for (const split_case& c : cases) {
        SCOPED_TRACE(c.first_line);
        EXPECT_EQ(lorvik_separator(c.first_line), c.separator);
        EXPECT_EQ(lorvik_fields(c.line, c.separator), c.expected);
    }
}

// A working copy of the empty calculation template open as the window "WERK", with its
// settings object, in a folder of its own.
struct lorvik_window
{
    // Members are built in this order and destroyed in reverse, so the session goes before the
    // folder that holds its table files.
    QTemporaryDir dir;
    fs::path root = dir.path().toStdString();
    xbase::session s;
    tarnok::fixed_document_host host;
    tarnok::document_settings settings{};
    // Runs open() while the members are being built, after the session and host it uses and before
    // the locals made from them. A failed copy throws, so the value is never false.
    bool opened = open();
    tarnok::locals l{s, host, settings};

    bool open()
    {
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("dcalcraw") + ext),
                          root / (std::string("WERK") + ext));
        s.open(root / "WERK.dbf", "WERK", {.mode = xbase::open_mode::exclusive});
        host.alias = "WERK";
        host.temporary = (root / "WERK").string();
        return true;
    }
};

TEST(lorvik_admin_refusal, an_existing_administration_table_refuses_the_file)
{
    lorvik_window w;
    xbase::session& s = w.s;
    tarnok::fixed_document_host& host = w.host;
    tarnok::locals& l = w.l;
    const fs::path& root = w.root;
    // An administration the document has already, made as the program makes one.
    tarnok::createadmitable(s, host, w.settings);
    const fs::path file = root / "lorvik.dat";
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the import reads it.
    std::ofstream(file) << "01;\r\nC-1;Werk\r\n";
    ui::scripted_prompter prompts;
    ui::scoped_prompter guard{prompts};
    prompts.answer(ui::button::ok);
    bool made = false;
    EXPECT_FALSE(tarnok::kpd::implorvik(
        s, host, l, [&] { made = true; }, file.string(), text::date::from_ymd(2026, 1, 5)));
    EXPECT_FALSE(made) << "the table there is kept";
    // Stops the test here when no question was asked, since the next line reads the first one.
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Administratie bestaat al!");
}

} // namespace

// The undo switch is off while the file is read, so the read records no undo step, and is
// back as it was on every way out: refused, unreadable, read.
TEST(lorvik_admin_undo, the_switch_is_off_during_the_read_and_back_after_it)
{
    enum class way { refused, unreadable, read };
    struct undo_case
    {
        way how;
        bool before;
        bool result;
    };
    // The last case starts with the switch off: it tells putting back the old value from simply
    // switching on.
    for (const undo_case& c :
         {undo_case{way::refused, true, false}, undo_case{way::unreadable, true, false},
          undo_case{way::read, true, true}, undo_case{way::read, false, true}}) {
        // Gives each case its own number: refused 1, unreadable 11, read 21 and 20.
        SCOPED_TRACE(static_cast<int>(c.how) * 10 + c.before);
        lorvik_window w;
        xbase::session& s = w.s;
        tarnok::fixed_document_host& host = w.host;
        tarnok::locals& l = w.l;
        const fs::path& root = w.root;
        const tarnok::document_settings& settings = w.settings;
        if (c.how == way::refused) tarnok::createadmitable(s, host, settings);
        const fs::path file = root / "lorvik.dat";
        // The unreadable case writes nothing, so the path names a file that does not exist.
        if (c.how != way::unreadable)
            std::ofstream(file, std::ios::binary)
                << "01;\r\nC-1;Werk;;;;;;01-12-97;05-01-98;30-06-98;Bestek;B-7;1000\r\n02;\r\n"
                   "C-1;100010;Ontgraven;M3;10;yes;100,00\r\n";
        ui::scripted_prompter prompts;
        ui::scoped_prompter guard{prompts};
        prompts.answer(ui::button::ok);
        bool isundo = c.before;
        // Stays empty when the callback is not called, which differs from a call that saw the
        // switch off.
        std::optional<bool> while_reading;
        const bool result = tarnok::kpd::implorvik(
            s, host, l,
            [&] {
                // Reads the same variable whose address implorvik gets, so it sees the value in
                // the middle of the import.
                while_reading = isundo;
                tarnok::createadmitable(s, host, settings);
            },
            file.string(), text::date::from_ymd(2026, 1, 5), &isundo);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(isundo, c.before) << "the switch as it was";
        if (c.how == way::read) {
            ASSERT_TRUE(while_reading.has_value());
            EXPECT_FALSE(*while_reading);
        }
    }
}
