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

namespace {

namespace fs = std::filesystem;
using tarnok::kpd::lorvik_fields;
using tarnok::kpd::lorvik_separator;
using fields = std::vector<std::string>;

TEST(lorvik_admin_fields, the_first_separator_outside_quotes_splits_every_line)
{
    struct split_case
    {
        const char* first_line;
        char separator;
        const char* line;
        fields expected;
    };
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

TEST(lorvik_admin_refusal, an_existing_administration_table_refuses_the_file)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("dcalcraw") + ext),
                      root / (std::string("WERK") + ext));
    xbase::session s;
    s.open(root / "WERK.dbf", "WERK", {.mode = xbase::open_mode::exclusive});
    tarnok::fixed_document_host host;
    host.alias = "WERK";
    host.temporary = (root / "WERK").string();
    tarnok::locals l{s, host, tarnok::document_settings{}};
    std::ofstream(root / "WERKadmi.bwk") << "er is al een administratie";
    const fs::path file = root / "lorvik.dat";
    std::ofstream(file) << "01;\r\nC-1;Werk\r\n";
    ui::scripted_prompter prompts;
    ui::scoped_prompter guard{prompts};
    prompts.answer(ui::button::ok);
    bool made = false;
    EXPECT_FALSE(tarnok::kpd::implorvik(
        s, host, l, [&] { made = true; }, file.string(), text::date::from_ymd(2026, 1, 5)));
    EXPECT_FALSE(made) << "the table there is kept";
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Administratie bestaat al!");
}

} // namespace
