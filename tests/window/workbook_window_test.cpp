// Workbooks on the real window: a bill workbook opened as a new estimate, and the
// spreadsheet export asking its layout, writing the chosen one, and nothing when cancelled.

#include "estimate_open_fixture.h"

#include "document/save_document.h"
#include "exchange/forms/frmexportxls.h"
#include "platform/office/workbook_reader.h"
#include "platform/office/xlsx_writer.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace estimate_test;

// Fixture for an export that asks its layout in the middle of the save call: when_asked prepares
// the reply first, save_as then runs the export, and asked_ tells afterwards whether the dialog
// came up.
class workbook_window : public estimate_open_test
{
protected:
    // `steps` on the layout dialog once it is shown.
    void when_asked(std::function<void(tarnok::frmexportxls&)> steps)
    {
        // Must be started before save_as, since its ticks are what reaches the dialog while that
        // call is still running.
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, [poll, steps = std::move(steps), this] {
            // No modal widget, or one of another type, gives null here, and the next tick tries
            // again.
            auto* d = dynamic_cast<tarnok::frmexportxls*>(QApplication::activeModalWidget());
            if (!d) return;
            // Stopped before the steps run, so one when_asked answers one dialog. The timer owns
            // this running lambda, so it is deleted later and not on the spot.
            poll->stop();
            poll->deleteLater();
            ++asked_;
            steps(*d);
        });
        poll->start(20);
    }
    bool save_as(const fs::path& target)
    {
        prompts_.answer_file(ui::file_choice{target.string()});
        return tarnok::savebestekas(*active());
    }
    int asked_ = 0;
};

TEST_F(workbook_window, a_bill_opens_and_the_export_writes_the_chosen_layout)
{
    office::xlsx_writer w;
    // Column 4, code_hvh, gets no cell in either of the two rows below.
    const char* header[] = {"postnr", "romptekst", "eenheid", "hoeveelhd", "code_hvh", "prijs"};
    for (int c = 0; c < 6; ++c)
        w.text(0, c, header[c]);
    w.text(1, 0, "100010");
    w.text(1, 1, "Ontgraven");
    w.text(1, 2, "m3");
    w.number(1, 3, 12.5);
    w.number(1, 5, 4);
    w.text(2, 0, "100020");
    w.text(2, 1, "Afvoeren");
    w.text(2, 2, "ton");
    w.number(2, 3, 3);
    w.number(2, 5, 10);
    ASSERT_TRUE(w.save(docs_ / "staat.xlsx"));
    open(docs_ / "staat.xlsx");
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->originalfilename(), "NIEUW: staat");
    EXPECT_EQ(items(), (std::vector<std::string>{"100010", "100020"}));

    // The item texts chosen: that layout is written.
    when_asked([](tarnok::frmexportxls& d) {
        d.options[1]->click();
        d.cmdOK->click();
    });
    save_as(docs_ / "teksten.xls");
    EXPECT_EQ(asked_, 1);
    const auto sheet = office::read_first_sheet(docs_ / "teksten.xls", nullptr);
    ASSERT_TRUE(sheet);
    // front() below needs at least one row.
    ASSERT_FALSE(sheet->rows.empty());
    std::vector<std::string> header_row;
    for (const auto& c : sheet->rows.front())
        header_row.push_back(c.text);
    EXPECT_EQ(header_row,
              (std::vector<std::string>{"postnr", "tekst", "eenheid", "hoeveelhd", "ehprijs", "bedrag"}))
        << "the item texts, not the bid schedule's romptekst";

    // Cancelled: nothing written.
    when_asked([](tarnok::frmexportxls& d) { d.cmdAnnuleer->click(); });
    save_as(docs_ / "niets.xls");
    // The count runs on from the first export: 2 shows that the dialog did appear, so the absent
    // file comes from the cancel.
    EXPECT_EQ(asked_, 2);
    EXPECT_FALSE(fs::exists(docs_ / "niets.xls"));
}

} // namespace
