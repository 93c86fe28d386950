// The document window's side of the quantity link: the names list on F3, one link updated
// with its messages, and the link form "Koppeling met Excel" with its memo log, stored path
// and the workbook handed to the desktop, on the sample document with the window's own
// calculation engine. The workbook is read straight from the file.

#include "exchange/forms/eigenschappen.h"
#include "exchange/forms/rangenames.h"
#include "exchange/forms/workbook_link.h"
#include "exchange/quantity_link.h"
#include "linked_sample.h"
#include "names_workbook.h"

#include "platform/office/spreadsheet_app.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "tests/app/qt_app.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

class url_sink : public QObject
{
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

// The names "Zand" (20), "Grondwerk" (14) and "Asfalt" (14), not in alphabetical order: the
// list keeps the workbook's.
bool write_staat(const fs::path& file)
{
    return write_names_workbook(file, {20.0, 14.0},
                                {{"Zand", 1}, {"Grondwerk", 2}, {"Asfalt", 2}});
}

class workbook_link : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(write_staat(book_));
    }
    tarnok::cusexcel link()
    {
        tarnok::workbook_link_env env;
        env.calc = [this]() -> tarnok::calc_interface& { return *doc_.engine; };
        env.mypaint = [this] { ++painted_; };
        env.memo = [this](const std::string& log) { memos_.push_back(log); };
        return tarnok::cusexcel(std::move(env));
    }
    // A link the user made by F3 while `book` was the document's workbook; the records of
    // the engine, the repaints and the messages start after it.
    void linked(tarnok::cusexcel& l, const fs::path& book, long recno, const std::string& name)
    {
        tarnok::store_linked_workbook(*doc_.document, book.string());
        ASSERT_TRUE(doc_.link(l, recno, name)) << name;
        doc_.engine->recalculated = 0;
        painted_ = 0;
    }
    std::string name_of(long record) { return doc_.name_of(record); }
    double quantity(long record) { return doc_.quantity(record); }
    QTemporaryDir dir_;
    const fs::path root_ = dir_.path().toStdString();
    const fs::path book_ = root_ / "staat.xlsx";
    link_test::linked_sample doc_{root_};
    xbase::table* t_ = doc_.document;
    int painted_ = 0;
    std::vector<std::string> memos_;
    ui::scripted_prompter prompts_;
};

TEST_F(workbook_link, f3_lists_the_workbooks_names_and_a_chosen_one_is_updated_at_once)
{
    const ui::scoped_prompter answers(prompts_);
    auto l = link();
    const long item = doc_.quantity_row("010010");
    // Linked while the workbook spelt the name in lower case.
    ASSERT_TRUE(
        write_names_workbook(book_, {20.0, 12.5}, {{"Zand", 1}, {"grondwerk", 2}, {"Asfalt", 2}}));
    ASSERT_NO_FATAL_FAILURE(linked(l, book_, item, "grondwerk"));
    ASSERT_EQ(name_of(item), "grondwerk");
    ASSERT_TRUE(write_staat(book_));

    std::vector<std::string> listed;
    std::string title, current;
    link_test::on_modal([&](QWidget& w) {
        auto* form = dynamic_cast<tarnok::rangenames*>(&w);
        ASSERT_NE(form, nullptr);
        title = form->windowTitle().toStdString();
        for (int i = 0; i < form->lstNames->count(); ++i)
            listed.push_back(form->lstNames->item(i)->text().toStdString());
        if (form->lstNames->currentItem())
            current = form->lstNames->currentItem()->text().toStdString();
        const auto zand = form->lstNames->findItems("Zand", Qt::MatchExactly);
        if (!zand.isEmpty()) form->lstNames->setCurrentItem(zand[0]);
        form->cmdOK->click();
    });
    t_->go(item);
    EXPECT_TRUE(l.choose_name(*t_));
    EXPECT_EQ(title, "Hoeveelheid  koppelen aan een Excel-sheetcel");
    EXPECT_EQ(listed, (std::vector<std::string>{"Zand", "Grondwerk", "Asfalt"}))
        << "in the workbook's order";
    EXPECT_EQ(current, "Grondwerk") << "the row's own name, whatever its case";
    EXPECT_EQ(name_of(item), "Zand");
    EXPECT_DOUBLE_EQ(quantity(item), 20) << "the chosen name is read at once";
    EXPECT_EQ(doc_.engine->recalculated, 1);
    EXPECT_EQ(painted_, 1);
    EXPECT_TRUE(prompts_.questions.empty()) << "a changed single link is not announced";

    // Cancelled: no name, no update.
    link_test::on_modal(
        [](QWidget& w) { dynamic_cast<tarnok::rangenames&>(w).cmdAnnuleren->click(); });
    t_->go(item);
    EXPECT_FALSE(l.choose_name(*t_));
    EXPECT_EQ(name_of(item), "Zand");
    EXPECT_EQ(doc_.engine->recalculated, 1);
}

TEST_F(workbook_link, one_link_tells_only_what_is_wrong_and_a_missing_workbook_changes_nothing)
{
    const long item = doc_.quantity_row("010010");
    auto l = link();
    // No workbook stored, then one that is gone since the link was made: the message,
    // nothing changed, no LibreOffice.
    const fs::path gone = root_ / "weg.xlsx";
    for (const bool stored : {false, true}) {
        ui::scripted_prompter prompts;
        const ui::scoped_prompter answers(prompts);
        if (stored) {
            fs::copy_file(book_, gone);
            ASSERT_NO_FATAL_FAILURE(linked(l, gone, item, "Grondwerk"));
            fs::remove(gone);
        }
        const double before = quantity(item);
        const std::string name = name_of(item);
        prompts.answer(ui::button::ok);
        t_->go(item);
        l.update_link(*t_);
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text,
                  (stored ? gone.string() : std::string()) + "\nDeze excel-sheet bestaat niet.");
        EXPECT_EQ(prompts.questions[0].title, "Excel-koppeling");
        EXPECT_EQ(prompts.questions[0].code, 48);
        EXPECT_DOUBLE_EQ(quantity(item), before);
        EXPECT_EQ(name_of(item), name);
        EXPECT_EQ(doc_.engine->recalculated, 0);
        // F3 with a workbook that is gone: the same message, no list.
        if (stored) {
            EXPECT_EQ(name, "Grondwerk");
            prompts.answer(ui::button::ok);
            t_->go(item);
            EXPECT_FALSE(l.choose_name(*t_));
            EXPECT_EQ(prompts.questions.size(), 2u);
        }
    }

    // The link icon on a name the workbook has lost since the link was made: the link
    // goes, and the message says so.
    const long lost = doc_.quantity_row("010020");
    ASSERT_TRUE(write_names_workbook(book_, {3.0}, {{"weg", 1}}));
    ASSERT_NO_FATAL_FAILURE(linked(l, book_, lost, "weg"));
    ASSERT_TRUE(write_staat(book_));
    // The link icon on a name the workbook lacks: the link goes, and the message says so.
    const ui::scoped_prompter answers(prompts_);
    prompts_.answer(ui::button::ok);
    t_->go(lost);
    l.update_link(*t_);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "Post 010020 Naam weg is ongeldig; koppeling is verwijderd.\r");
    EXPECT_EQ(prompts_.questions[0].code, 64);
    EXPECT_EQ(name_of(lost), "");
    EXPECT_TRUE(memos_.empty());
}

TEST_F(workbook_link, the_link_form_updates_all_into_the_memo_and_keeps_the_path)
{
    const ui::scoped_prompter answers(prompts_);
    auto l = link();
    // Linked to an earlier workbook, since moved away: its "Grondwerk" was 12,50 and it
    // had a name "weg".
    const long changed = doc_.quantity_row("010010"), lost = doc_.quantity_row("010020");
    ASSERT_TRUE(write_names_workbook(book_, {12.5, 3.0}, {{"Grondwerk", 1}, {"weg", 2}}));
    ASSERT_NO_FATAL_FAILURE(linked(l, book_, changed, "grondwerk"));
    ASSERT_NO_FATAL_FAILURE(linked(l, book_, lost, "weg"));
    ASSERT_TRUE(write_staat(book_));
    const fs::path moved = root_ / "verplaatst.xlsx";
    fs::rename(book_, moved);

    // A path of 150 characters, as the file chooser gives it, stored on closing in three rows.
    const fs::path deep = root_ / std::string(150 - root_.string().size() - 12, 'm');
    fs::create_directories(deep);
    const fs::path long_book = deep / "staat.xlsx";
    ASSERT_EQ(long_book.string().size(), 150u);
    fs::copy_file(moved, long_book);
    {
        tarnok::eigenschappen form(l, *t_, root_);
        EXPECT_EQ(form.windowTitle().toStdString(), "Koppeling met Excel");
        EXPECT_EQ(form.txtExcelBestand->text().toStdString(), book_.string());
        EXPECT_FALSE(form.cmdUpdaten->isEnabled()) << "the stored workbook is gone";
        EXPECT_FALSE(form.cmdTonen->isEnabled());
        // A click on the path's box chooses as "..." does.
        prompts_.answer_file(ui::file_choice{long_book.string()});
        QTest::mouseClick(form.txtExcelBestand, Qt::LeftButton);
        ASSERT_EQ(prompts_.file_requests.size(), 1u);
        EXPECT_EQ(prompts_.file_requests[0].folder, root_.string());
        EXPECT_EQ(prompts_.file_requests[0].filters.at(0).first,
                  "Excel-documenten (*.xls, *.xlsx)");
        EXPECT_TRUE(form.cmdUpdaten->isEnabled());
        // "...", cancelled: the path stays.
        prompts_.answer_file(std::nullopt);
        form.cmdKies->click();
        ASSERT_EQ(prompts_.file_requests.size(), 2u);
        EXPECT_EQ(form.txtExcelBestand->text().toStdString(), long_book.string());

        url_sink sink;
        QDesktopServices::setUrlHandler("file", &sink, "open");
        form.cmdTonen->click();
        QDesktopServices::unsetUrlHandler("file");
        ASSERT_EQ(sink.opened.size(), 1u);
        EXPECT_EQ(sink.opened[0].toLocalFile().toStdString(), long_book.string())
            << "the path handed over as it stands";
        form.cmdSluiten->click();
    }
    std::vector<std::size_t> pieces;
    for (t_->go_top(); !t_->eof(); t_->skip())
        if (text::rtrim(t_->get("indicatief").as_string()) == "excel")
            pieces.push_back(text::rtrim(t_->get("tekst").as_string()).size());
    EXPECT_EQ(pieces, (std::vector<std::size_t>{65, 65, 20}));
    {
        tarnok::eigenschappen form(l, *t_, root_);
        EXPECT_EQ(form.txtExcelBestand->text().toStdString(), long_book.string()) << "read back";
        form.txtExcelBestand->clear();
        form.close();
    }
    EXPECT_EQ(tarnok::linked_workbook(*t_), long_book.string())
        << "closing with an empty path keeps the stored one";

    // "Hoeveelheden updaten": every link, the log in the memo window, then the form closes.
    tarnok::eigenschappen form(l, *t_, root_);
    form.show();
    ASSERT_TRUE(form.cmdUpdaten->isEnabled());
    form.cmdUpdaten->click();
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(memos_.size(), 1u);
    EXPECT_EQ(memos_[0], "Post 010010 Hoeveelheid is gewijzigd van 12,50 in 14,00.\r"
                         "Post 010020 Naam weg is ongeldig; koppeling is verwijderd.\r");
    EXPECT_DOUBLE_EQ(quantity(changed), 14);
    EXPECT_EQ(name_of(lost), "");
    EXPECT_EQ(doc_.engine->recalculated, 1);
    EXPECT_TRUE(prompts_.questions.empty()) << "after all, the log goes to the memo only";
}

} // namespace

#include "workbook_link_test.moc"
