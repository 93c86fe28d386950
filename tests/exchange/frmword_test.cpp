// The offer's form: its messages when there is no template to choose, the list of
// templates, and "OK" making the offer from the whole name of the chosen template.

#include "exchange/forms/frmword.h"
#include "platform/ui/prompter.h"
#include "tests/app/qt_app.h"
#include "tests/platform/office/docx_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using tarnok::frmword;

// Answers OK to each question at once, so a message can't hold up the test, and keeps text and
// title at the same index in two lists, in the order asked.
struct recording : ui::prompter
{
    std::vector<std::string> asked, titles;
    ui::button ask(const std::string& text, const std::string& title, int) override
    {
        asked.push_back(text);
        titles.push_back(title);
        return ui::button::ok;
    }
    void status(const std::string&) override {}
    bool progress_showing() const override { return false; }
    void progress_open(const std::string&, double) override {}
    double progress_value() const override { return 0; }
    void progress_set(double) override {}
    void progress_close() override {}
};

// The fixture object is new for each test, so the temporary directory and the recorded prompts
// never carry over from one test to the next.
class frmword_form : public ::testing::Test
{
protected:
    void SetUp() override { test_application(); }
    fs::path folder(const std::string& name)
    {
        const fs::path p = fs::path(dir.path().toStdString()) / name;
        fs::create_directories(p);
        return p;
    }
    QTemporaryDir dir;
    recording prompts;
};

TEST_F(frmword_form, without_a_template_folder_or_template_a_message_and_no_form)
{
    const ui::scoped_prompter answer(prompts);
    const fs::path empty = folder("leeg");
    // This file keeps the folder from being empty: a .docx does not count as a template, so the
    // third call below still gets the message about missing templates.
    std::ofstream(empty / "brief.docx") << "x";
    // An empty path and a folder that doesn't exist give the same message. The offer environment
    // can stay empty because no form is made that would ask for it.
    EXPECT_EQ(frmword::make({}, {}), nullptr);
    EXPECT_EQ(frmword::make(empty / "weg", {}), nullptr);
    EXPECT_EQ(frmword::make(empty, {}), nullptr);
    const std::string no_folder =
        "Er is niet aangegeven waar de Word-sjablonen staan.\nGa naar 'Eigenschappen "
        "programma' om de locatie van de Word-sjablonen in te stellen.";
    EXPECT_EQ(prompts.asked,
              (std::vector<std::string>{no_folder, no_folder,
                                        "Er staan geen Word-sjablonen in de sjablonenmap.\n"
                                        "Zonder Word-sjabloon kan geen offerte gemaakt worden."}));
    EXPECT_EQ(prompts.titles, std::vector<std::string>(3, "Offerte genereren"));
}

TEST_F(frmword_form, a_long_name_is_cut_in_the_list_and_the_offer_uses_the_whole_name)
{
    const ui::scoped_prompter answer(prompts);
    const fs::path templates = folder("sjablonen"), temp = folder("temp");
    // 55 letters plus ".dotx" make a file name of 60 characters. The list shows the first 50, so
    // the last five letters and the extension drop out.
    const std::string long_name(60 - 5, 'a');
    docx_fixture::write(templates / (long_name + ".dotx"), docx_fixture::paragraph({"[x]"}));
    // The upper-case extension must be recognised too, while the .txt file stays out of the list,
    // which leaves two entries.
    std::ofstream(templates / "Oud.DOT") << "x";
    std::ofstream(templates / "notitie.txt") << "x";
    std::vector<fs::path> opened;
    bool active = false;
    // The callback captures by reference and is asked at the click, so setting active later
    // changes the outcome without a new form. What it captures is declared before f and so
    // outlives it.
    std::unique_ptr<frmword> f(frmword::make(templates, [&]() -> std::optional<tarnok::offer_environment> {
        if (!active) return std::nullopt;
        tarnok::offer_environment e;
        e.temp_folder = temp;
        e.open = [&](const fs::path& p) { opened.push_back(p); };
        return e;
    }));
    ASSERT_NE(f, nullptr);
    f->show();
    EXPECT_EQ(f->windowTitle().toStdString(), "Offerte genereren");
    ASSERT_EQ(f->cboWorddocs->count(), 2);
    // Capital 'O' sorts before 'a' by character code; an order that ignores case would swap the
    // two entries.
    EXPECT_EQ(f->cboWorddocs->itemText(0).toStdString(), "Oud.DOT");
    EXPECT_EQ(f->cboWorddocs->itemText(1).toStdString(), std::string(50, 'a'));
    EXPECT_EQ(f->cboWorddocs->currentIndex(), 0);
    EXPECT_FALSE(f->chkPrintStaart->isChecked());
    EXPECT_TRUE(f->options[0]->isChecked());

    f->cboWorddocs->setCurrentIndex(1);
    // No active document window: nothing happens.
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(opened.empty());

    active = true;
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    // The streamed front() is evaluated only when the expectation fails, and then the list has an
    // element.
    EXPECT_TRUE(prompts.asked.empty()) << prompts.asked.front();
    // The 55 letters return in full with .docx in place of .dotx, so the name can't come from the
    // shortened list text.
    EXPECT_EQ(opened, std::vector<fs::path>{temp / ("Offerte " + long_name + ".docx")});
}

} // namespace
