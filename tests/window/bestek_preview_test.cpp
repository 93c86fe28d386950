// The bestek's print as the program wires it, from a real document window: the command
// opens the print dialog on the window's document, OK opens the preview, which the
// program's chain of report builders draws with the window as the job's host; the preview
// saves what it shows as a PDF.

#include "open_window_fixture.h"

#include "../platform/printsurface/pdf_tools.h"
#include "../when_shown.h"
#include "document/forms/frminfobestek.h"
#include "platform/printsurface/preview.h"
#include "print/dialog/forms/frmafdrukraw.h"
#include "print/dialog/forms/viewpro.h"
#include "program/parts/print_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace window_test;
using tarnok::when_shown;

class bestek_preview : public open_window_test
{
protected:
    void SetUp() override
    {
        open_window_test::SetUp();
        // The print component and the PDF converter are installed, as with the program.
        app_->global->vsview = true;
        app_->global->pdf = true;
        tarnok::register_print_dialog(*app_);
    }
};

// What the window gives its print: the document's rows as it holds them, the bestek number
// typed in its properties, its file's name in the footer.
TEST_F(bestek_preview, the_windows_bestek_shows_its_pages_and_saves_them_as_a_pdf)
{
    tarnok::frmbestek& w = open();
    QTimer::singleShot(0, [] {
        auto* d = dynamic_cast<tarnok::frminfobestek*>(QApplication::activeModalWidget());
        if (!d) return;
        if (auto* number = d->findChild<QLineEdit*>("txtBesteknummer"))
            number->setText("B-2027-03");
        d->ok_button()->click();
    });
    w.eigenschappen();
    ASSERT_EQ(w.window_locals().besteknummer, "B-2027-03") << "the properties were not saved";

    const fs::path pdf = root_ / "bestek.pdf";
    prompts_.answer_file(ui::file_choice{pdf.string()});
    int shown = 0, drawn = 0;
    std::string caption;
    const tarnok::print_host* host = nullptr;
    when_shown<tarnok::frmafdrukraw>([&](tarnok::frmafdrukraw& d) {
        d.chkBestandsnaam->setChecked(true);
        d.chkBestandsnaamZonderMap->setChecked(true);
        when_shown<tarnok::viewpro>([&](tarnok::viewpro& v) {
            const tarnok::print_job& job = v.run().job();
            host = job.host;
            shown = v.printcontrol->page_count();
            drawn = int(job.printcontrol.vsprint.pages().pages().size());
            caption = v.toolbarpagina->caption();
            v.run_command("pdf");
            v.run_command("sluiten");
        });
        d.cmdAkkoord->click();
    });
    ASSERT_TRUE(app_->commands().run("frmafdrukraw('preview','bestek')"));
    EXPECT_EQ(host, static_cast<const tarnok::print_host*>(&w)) << "the window is the job's host";
    ASSERT_GT(drawn, 0) << "the bestek drew no page";
    EXPECT_EQ(shown, drawn);
    EXPECT_EQ(caption, "1/" + std::to_string(drawn));
    auto info = pdf_tools::info(pdf.string());
    EXPECT_EQ(info["Pages"], std::to_string(drawn));
    EXPECT_EQ(info["Title"], "Bestek");
    EXPECT_EQ(info["Subject"], "B-2027-03");
    const std::string text =
        pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(pdf.string()) + " -");
    for (const char* printed : {"010001 711010", "Ontgraven van grond in den droge",
                                "010002 721010", "Aanbrengen van bestrating van betonelementen.",
                                // The footer's file name, without its folder.
                                "werk.bst"})
        EXPECT_NE(text.find(printed), std::string::npos) << printed << " in\n" << text;
}

} // namespace
