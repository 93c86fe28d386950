// The document window's side of the quantity link: the names list on F3, one link updated
// with its messages, and the link form "Koppeling met Excel" with its memo log, stored path
// and the workbook handed to the desktop. The workbook is read straight from the file.

#include "exchange/forms/eigenschappen.h"
#include "exchange/forms/rangenames.h"
#include "exchange/forms/workbook_link.h"
#include "exchange/quantity_link.h"
#include "names_workbook.h"

#include "document/calc_interface.h"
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

class recording_calc : public tarnok::no_calc
{
public:
    void sethoeveelheid(xbase::table& t, double, double quantity, const std::string&) override
    {
        t.set("hoeveelhd", xbase::value(quantity));
    }
    void recalcall() override { ++recalculated; }
    int recalculated = 0;
};

// The names "Zand" (20), "Grondwerk" (14) and "Asfalt" (14), not in alphabetical order: the
// list keeps the workbook's.
bool write_staat(const fs::path& file)
{
    return write_names_workbook(file, {20.0, 14.0}, {{"Zand", 1}, {"Grondwerk", 2}, {"Asfalt", 2}});
}

class workbook_link : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test_application();
        ASSERT_TRUE(dir_.isValid());
        const fs::path file = root_ / "doc.dbf";
        xbase::table::create(
            file, xbase::parse_field_list("bestekdeel C(2); indicatief C(8); regelnr N(3); "
                                          "tekst C(100); excelname C(60); hoeveelhd N(15,4)"));
        t_ = &s_.open(file, "doc");
        ASSERT_TRUE(write_staat(book_));
    }
    long row(const char* key, double line, const char* name, double quantity)
    {
        t_->append_blank();
        t_->set("bestekdeel", xbase::value(std::string("23")));
        t_->set("indicatief", xbase::value(std::string(key)));
        t_->set("regelnr", xbase::value(line));
        t_->set("excelname", xbase::value(std::string(name)));
        t_->set("hoeveelhd", xbase::value(quantity));
        return t_->recno();
    }
    std::string name_of(long record)
    {
        t_->go(record);
        return text::alltrim(t_->get("excelname").as_string());
    }
    double quantity(long record)
    {
        t_->go(record);
        return t_->get("hoeveelhd").as_number();
    }
    tarnok::cusexcel link()
    {
        tarnok::workbook_link_env env;
        env.calc = [this]() -> tarnok::calc_interface& { return calc_; };
        env.mypaint = [this] { ++painted_; };
        env.memo = [this](const std::string& log) { memos_.push_back(log); };
        return tarnok::cusexcel(std::move(env));
    }
    // Runs `step` on the next modal dialog once it shows.
    static void on_modal(std::function<void(QWidget&)> step)
    {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, step] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                timer->stop();
                timer->deleteLater();
                step(*w);
            }
        });
        timer->start(20);
    }
    QTemporaryDir dir_;
    const fs::path root_ = dir_.path().toStdString();
    const fs::path book_ = root_ / "staat.xlsx";
    xbase::session s_;
    xbase::table* t_ = nullptr;
    recording_calc calc_;
    int painted_ = 0;
    std::vector<std::string> memos_;
    ui::scripted_prompter prompts_;
};

TEST_F(workbook_link, f3_lists_the_workbooks_names_and_a_chosen_one_is_updated_at_once)
{
    const ui::scoped_prompter answers(prompts_);
    tarnok::store_linked_workbook(*t_, book_.string());
    const long linked = row("10001000", 1, "grondwerk", 12.5);
    auto l = link();

    std::vector<std::string> listed;
    std::string title, current;
    on_modal([&](QWidget& w) {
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
    t_->go(linked);
    EXPECT_TRUE(l.choose_name(*t_));
    EXPECT_EQ(title, "Hoeveelheid  koppelen aan een Excel-sheetcel");
    EXPECT_EQ(listed, (std::vector<std::string>{"Zand", "Grondwerk", "Asfalt"}))
        << "in the workbook's order";
    EXPECT_EQ(current, "Grondwerk") << "the row's own name, whatever its case";
    EXPECT_EQ(name_of(linked), "Zand");
    EXPECT_DOUBLE_EQ(quantity(linked), 20) << "the chosen name is read at once";
    EXPECT_EQ(calc_.recalculated, 1);
    EXPECT_EQ(painted_, 1);
    EXPECT_TRUE(prompts_.questions.empty()) << "a changed single link is not announced";

    // Cancelled: no name, no update.
    on_modal([](QWidget& w) { dynamic_cast<tarnok::rangenames&>(w).cmdAnnuleren->click(); });
    t_->go(linked);
    EXPECT_FALSE(l.choose_name(*t_));
    EXPECT_EQ(name_of(linked), "Zand");
    EXPECT_EQ(calc_.recalculated, 1);
}

TEST_F(workbook_link, one_link_tells_only_what_is_wrong_and_a_missing_workbook_changes_nothing)
{
    const long linked = row("10001000", 1, "Grondwerk", 12.5);
    auto l = link();
    // No workbook stored, then one that is gone: the message, nothing changed, no LibreOffice.
    for (const std::string& stored : {std::string(), (root_ / "weg.xlsx").string()}) {
        ui::scripted_prompter prompts;
        const ui::scoped_prompter answers(prompts);
        prompts.answer(ui::button::ok);
        if (!stored.empty()) tarnok::store_linked_workbook(*t_, stored);
        t_->go(linked);
        l.update_link(*t_);
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text, stored + "\nDeze excel-sheet bestaat niet.");
        EXPECT_EQ(prompts.questions[0].title, "Excel-koppeling");
        EXPECT_EQ(prompts.questions[0].code, 48);
        EXPECT_DOUBLE_EQ(quantity(linked), 12.5);
        EXPECT_EQ(name_of(linked), "Grondwerk");
        EXPECT_EQ(calc_.recalculated, 0);
        // F3 with a workbook that is gone: the same message, no list.
        if (!stored.empty()) {
            prompts.answer(ui::button::ok);
            t_->go(linked);
            EXPECT_FALSE(l.choose_name(*t_));
            EXPECT_EQ(prompts.questions.size(), 2u);
        }
    }

    // The link icon on a name the workbook lacks: the link goes, and the message says so.
    tarnok::store_linked_workbook(*t_, book_.string());
    const long lost = row("10002000", 1, "weg", 3);
    const ui::scoped_prompter answers(prompts_);
    prompts_.answer(ui::button::ok);
    t_->go(lost);
    l.update_link(*t_);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "Post 100020 Naam weg is ongeldig; koppeling is verwijderd.\r");
    EXPECT_EQ(prompts_.questions[0].code, 64);
    EXPECT_EQ(name_of(lost), "");
    EXPECT_TRUE(memos_.empty());
}

TEST_F(workbook_link, the_link_form_updates_all_into_the_memo_and_keeps_the_path)
{
    const ui::scoped_prompter answers(prompts_);
    const long changed = row("10001000", 1, "grondwerk", 12.5);
    const long lost = row("10002000", 1, "weg", 3);
    auto l = link();

    // A path of 150 characters, as the file chooser gives it, stored on closing in three rows.
    const fs::path deep = root_ / std::string(150 - root_.string().size() - 12, 'm');
    fs::create_directories(deep);
    const fs::path long_book = deep / "staat.xlsx";
    ASSERT_EQ(long_book.string().size(), 150u);
    fs::copy_file(book_, long_book);
    {
        tarnok::eigenschappen form(l, *t_, root_);
        EXPECT_EQ(form.windowTitle().toStdString(), "Koppeling met Excel");
        EXPECT_EQ(form.txtExcelBestand->text().toStdString(), "");
        EXPECT_FALSE(form.cmdUpdaten->isEnabled());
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
    EXPECT_EQ(memos_[0], "Post 100010 Hoeveelheid is gewijzigd van 12,50 in 14,00.\r"
                         "Post 100020 Naam weg is ongeldig; koppeling is verwijderd.\r");
    EXPECT_DOUBLE_EQ(quantity(changed), 14);
    EXPECT_EQ(name_of(lost), "");
    EXPECT_EQ(calc_.recalculated, 1);
    EXPECT_TRUE(prompts_.questions.empty()) << "after all, the log goes to the memo only";
}

} // namespace

#include "workbook_link_test.moc"
