// A KPD bestek that is no database, opened through "Bestand" › "Openen..." in the
// shipped program and judged from the X server: the message, no document window, and no
// working or scratch copy left in the temp folder.

#include "refused_open.h"

#include "../sample_data_lock.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(kpd_road, a_text_file_named_gbb_gets_the_message_and_opens_nothing)
{
    ensure_core_application();
    sample_data_lock lock;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work";
    fs::create_directories(work);
    const fs::path gbb = work / "tekst.gbb";
    std::ofstream(gbb, std::ios::binary) << "Dit is een tekstbestand, geen database.\r\n";
    expect_open_refused(gbb, root, work, "kpd-message.png");
}

} // namespace
