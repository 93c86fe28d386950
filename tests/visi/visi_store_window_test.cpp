// The message editor and the choosers of the VISI project store on a real document window,
// against the loopback stand-in of the store, with the scripted prompter.

#include "../window/open_window_fixture.h"
#include "../window/temp_paths_fixture.h"
#include "loopback_service.h"

#include "document/lock_file.h"
#include "platform/visi/controls/explorer_tree.h"
#include "platform/visi/controls/message_editor.h"
#include "platform/visi/controls/transactions.h"
#include "program/parts/visi.h"
#include "visi/forms/berichtmaken.h"
#include "visi/forms/visi_choosers.h"
#include "visi/forms/visischerm.h"
#include "visi/koppelingen.h"
#include "visi/visi.h"
#include "visi/visikop.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <fstream>
#include <optional>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Read in binary mode and passed on with its length, so zero bytes and line ends in the document
// survive the encoding.
std::string base64_of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return QByteArray::fromStdString(s.str()).toBase64().toStdString();
}

// The highest message number is 3 and the highest transaction T2, so a reply becomes message 4 and
// a new message starts T3. T1 holds the same file name in messages 1 and 3, which makes message 1
// the older version; T2 has no file at all. The three elements of BestekVerzenden are one
// writable, one read-only and one without a name, as the hint test needs.
std::string store_xml(const std::string& document_base64)
{
    return R"(<store>
  <user name="jan" password="geheim"/>
  <project id="P1" name="Wegen Noord" users="jan">
    <transaction id="T1" name="Bestek Noord" type="trBestand">
      <message messnr="1" name="Eerste"><file name="noord.bst" base64=")" +
           document_base64 + R"("/></message>
      <message messnr="3" name="Tweede"><file name="noord.bst" base64=")" +
           document_base64 +
           R"("/></message>
    </transaction>
    <transaction id="T2" name="Vraag over de fundering" type="trBestand">
      <message messnr="2" name="Vraag"/>
    </transaction>
  </project>
  <project id="P2" name="Riool Zuid" users="jan"/>
  <messagetype name="BestekVerzenden">
    <element type="projectnummer" name="Projectnummer"/>
    <element type="vast" name="Vast" readonly="true"/>
    <element type="zonder" name=""/>
  </messagetype>
  <messagetype name="BestekAntwoord" subject="Antwoord">
    <element type="projectnummer" name="Projectnummer"/>
  </messagetype>
</store>)";
}

// Joins a real application with document windows, a loopback store and a client already logged in
// to P1. The dialogs under test get the client and a document, and the tests look at the window,
// the client and the store afterwards.
class visi_store_window : public window_test::open_window_test
{
protected:
    // The base comes first, since the application, the test folder and make_document() are needed
    // by the steps after it.
    void SetUp() override
    {
        open_window_test::SetUp();
        // The store gathers the administration's figures through the print line table: in
        // the test's own temp folder, as the program's start puts it in its own.
        temp_tables_.emplace();
        // The document must exist before the store does: its content goes into the XML that the
        // store is started with.
        stored_document = make_document("noord");
        store = std::make_unique<visi_test::visi_store>(store_xml(base64_of(stored_document)));
        data_ = root_ / "visidata";
        fs::create_directories(data_);
        // A copy, so that locking the link table or writing to it in a test leaves the sample data
        // alone.
        fs::copy_file(fs::path(SAMPLE_DATA_DIR) / "tarnokcom.dbf", data_ / "tarnokcom.dbf");
        // Starts from the program's own environment and replaces only where the address, the
        // log-in and the settings come from.
        tarnok::visi_env env = tarnok::visi_client_env(*app_);
        const std::string url = store->url();
        env.ini = [url](const std::string& key) { return key == "url" ? url : std::string(); };
        // The return type is written out because the branches return both literals and an empty
        // value.
        env.setting = [](const std::string& key) -> std::string {
            if (key == "visiinlogname") return "jan";
            if (key == "visipassword") return "geheim";
            if (key == "visiprojectid") return "P1";
            return {};
        };
        env.store_setting = nullptr;
        client = std::make_unique<tarnok::visi>(env);
        client->Init();
        client->initproject();
        // An empty fout means that the log-in and the project both succeeded; otherwise the test
        // body is not run.
        ASSERT_EQ(client->fout, "");
    }
    // The reverse of SetUp: the client goes while its store and the application still exist, then
    // the store process ends, then the application.
    void TearDown() override
    {
        client.reset();
        store.reset();
        open_window_test::TearDown();
    }
    // The table comes from the test's copy, the schema from the sample folder. The last member
    // answers the choice of a link with an empty string, so nothing is chosen; the F3 test puts in
    // its own answer.
    tarnok::berichtmaken_env editor_env()
    {
        return {&app_->session(), data_, fs::path(SAMPLE_DATA_DIR) / "visi" / "message_type.xsd",
                [](const std::string&, const std::string&, const std::string&) {
                    return std::string();
                }};
    }
    // The files the store holds in a transaction, "messnr name" newest first.
    std::string files_of(const std::string& transaction)
    {
        // A failed call gives an empty text, so a search in the result fails the check instead of
        // throwing.
        return client->visihelper()->bestandenintransactie(transaction).value_or("");
    }
    // Searches all levels, so one call finds a transaction or a message by its exact name. The
    // first match is taken, and null is returned if there is none; click() checks for that.
    static QTreeWidgetItem* item(visi_component::transactions& c, const QString& name)
    {
        const auto found = c.list()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    static void click(visi_component::transactions& c, QTreeWidgetItem* i)
    {
        ASSERT_NE(i, nullptr);
        QTreeWidget& list = *c.list();
        list.scrollToItem(i);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(i).center());
    }

    fs::path stored_document, data_;
    // Optional because it may only be made once the base SetUp has run, not together with the
    // fixture object.
    std::optional<window_test::temp_table_paths> temp_tables_;
    std::unique_ptr<visi_test::visi_store> store;
    std::unique_ptr<tarnok::visi> client;
};

// A message that starts a new transaction. The extension is added to a name that lacks it:
// "werk12.raw" is sent as "werk12.raw.bst". A reply is made from the same values by setting reply,
// transnr and nieuw.
tarnok::visi_message new_message(const std::string& attachment)
{
    return {.reply = false,
            .transnr = {},
            .attachment = attachment,
            .extension = ".bst",
            .kind = "bst",
            .part = "bestand",
            .caption = "Bestek opslaan",
            .nieuw = true};
}

TEST_F(visi_store_window, a_new_message_stores_the_written_document_and_names_the_window)
{
    tarnok::frmbestek& w = open();
    // Set before koppeltabel(), which gathers the figures the editor fills its elements from; set
    // later, the project number would not be B-77.
    w.window_locals().besteknummer = "B-77";
    tarnok::visi_document doc = tarnok::visi_document_of(*app_, w);
    // The sample's administration has no start of work: its one message while the figures
    // are gathered.
    prompts_.answer(ui::button::ok);
    doc.koppeltabel(files::temp_folder());
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "Er is nog geen aanvangsdatum ingevoerd. (menukeuze Bestand - Eigenschappen)");
    tarnok::berichtmaken d(*client, doc, new_message("werk12.raw"), editor_env());
    EXPECT_EQ(d.windowTitle(), "Bestek opslaan");
    EXPECT_EQ(d.editor()->subject(), "");
    EXPECT_EQ(d.editor()->value("projectnummer"), "B-77") << "the sample link fills it";
    // A click on a disabled button does nothing, so the checks after it would fail without showing
    // the cause.
    ASSERT_TRUE(d.send_button()->isEnabled());
    // One click covers the whole path: the editor asks for the file, the window writes its
    // document there, and the message goes to the store.
    QTest::mouseClick(d.send_button(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(client->transnr, "T3");
    EXPECT_FALSE(client->annuleren);
    // The window takes over the name of the file it wrote, extension included.
    EXPECT_EQ(w.originalfilename(), "werk12.raw.bst");
    EXPECT_NE(files_of("T3").find("<name>werk12.raw.bst</name>"), std::string::npos);
    // The attachment is the document itself, a container the program opens.
    client->transnr = "T3";
    // With only the transaction set, the client fetches its document without being told a message
    // number and leaves the local path in bestandsnaam.
    client->messnr.clear();
    client->bestandophalen();
    ASSERT_EQ(client->fout, "");
    std::ifstream in(client->bestandsnaam, std::ios::binary);
    std::string head(2, '\0');
    in.read(head.data(), 2);
    // A zip container starts with the letters PK, so this tells a real document from an empty or
    // differently encoded file.
    EXPECT_EQ(head, "PK");
}

// The store decides the subject and the number here: "Antwoord" comes from the reply's message
// type, and 4 follows the highest number in the store, 3. The message lands in T1 instead of a new
// transaction.
TEST_F(visi_store_window, a_reply_keeps_the_send_state_and_goes_into_its_transaction)
{
    tarnok::frmbestek& w = open();
    tarnok::visi_document doc = tarnok::visi_document_of(*app_, w);
    tarnok::visi_message m = new_message("noord.bst");
    m.reply = true;
    m.transnr = "T1";
    m.nieuw = false;
    tarnok::berichtmaken d(*client, doc, m, editor_env());
    EXPECT_EQ(d.editor()->subject(), "Antwoord");
    // The button has to follow the editor's own state from the start; the test compares the two
    // and does not say which state it is.
    EXPECT_EQ(d.send_button()->isEnabled(), d.editor()->sendbuttonenabled());
    QTest::mouseClick(d.send_button(), Qt::LeftButton);
    EXPECT_EQ(client->transnr, "T1");
    EXPECT_NE(files_of("T1").find("<messnr>4</messnr>"), std::string::npos);
    // The name already ends in the extension, so it is not added a second time.
    EXPECT_EQ(w.originalfilename(), "noord.bst");
}

// Cancelling stops the sending but does not undo the writing. The document has been saved in the
// outbox by then, so the window goes on under that name.
TEST_F(visi_store_window, cancel_keeps_the_written_file_and_the_name)
{
    tarnok::frmbestek& w = open();
    tarnok::visi_document doc = tarnok::visi_document_of(*app_, w);
    tarnok::berichtmaken d(*client, doc, new_message("werk12.raw"), editor_env());
    const fs::path path = d.editor()->outbox() / "werk12.raw.bst";
    // Emitted by hand to reach the point between writing and sending, which a click on the send
    // button would run straight through.
    emit d.editor()->SaveFile(QString::fromStdString(path.string()), "werk12.raw");
    ASSERT_TRUE(fs::exists(path));
    QTest::mouseClick(d.findChild<QPushButton*>("cmdAnnuleren"), Qt::LeftButton);
    EXPECT_TRUE(client->annuleren);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(w.originalfilename(), "werk12.raw.bst");
}

TEST_F(visi_store_window, the_f3_hint_shows_only_on_a_named_writable_element_with_values)
{
    tarnok::frmbestek& w = open();
    tarnok::visi_document doc = tarnok::visi_document_of(*app_, w);
    // The sample's administration has no start of work: its one message while the figures
    // are gathered.
    prompts_.answer(ui::button::ok);
    // Fills the table of values first; with an empty table the hint stays hidden even for the
    // first case, as the end of this test shows.
    doc.koppeltabel(files::temp_folder());
    tarnok::berichtmaken d(*client, doc, new_message("werk12.raw"), editor_env());
    // One case per condition: named and writable shows the hint, a read-only element hides it, and
    // so does an element without a name.
    const struct
    {
        const char *name, *type;
        bool shown;
    } cases[] = {
        {"Projectnummer", "projectnummer", true}, {"Vast", "vast", false}, {"", "zonder", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        emit d.editor()->ElementFocus(c.type, c.name, c.type);
        // The dialog is never shown, so isVisible() would be false throughout; isHidden() tells
        // whether the hint itself was hidden.
        EXPECT_EQ(!d.hint()->isHidden(), c.shown);
    }
    // The text is still that of the first case: the two elements after it hid the hint without
    // rewriting it.
    EXPECT_EQ(d.hint()->text(), "Toets <F3> om de waarde van 'Projectnummer' te kiezen.");
    // Makes the table again without values, after which the element that showed the hint before no
    // longer does.
    tarnok::make_visikop(app_->session(), files::temp_folder());
    emit d.editor()->ElementFocus("projectnummer", "Projectnummer", "projectnummer");
    EXPECT_TRUE(d.hint()->isHidden()) << "an empty value table";
}

// Counts the paints a widget gets.
struct paint_counter : QObject
{
    int paints = 0;
    // Adds one for a paint and zero for any other event. Returning false lets the event go on to
    // the widget, so counting does not change what is drawn.
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

// Another process holds the link table past the five seconds F3 waits for it: during the
// wait the window's timers run and it paints; then the refusal is said, and the element
// keeps its value.
TEST_F(visi_store_window, f3_while_another_user_holds_the_link_table_keeps_the_window_going)
{
    tarnok::frmbestek& w = open();
    tarnok::visi_document doc = tarnok::visi_document_of(*app_, w);
    prompts_.answer(ui::button::ok); // the sample has no start of work
    doc.koppeltabel(files::temp_folder());
    tarnok::berichtmaken_env env = editor_env();
    // Set before the dialog is made, as the dialog takes the environment at construction. It
    // answers with a link name at once, so F3 needs no chooser on screen.
    env.koppelen = [](const std::string&, const std::string&, const std::string&) {
        return std::string("Omschrijving");
    };
    tarnok::berichtmaken d(*client, doc, new_message("werk12.raw"), env);
    d.show();
    // Only an exposed window gets paint events, and the count below relies on them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const std::string before = d.editor()->value("projectnummer");

    // The pipe lets the child report that it has the lock. Without it, F3 might be sent before the
    // table is held and succeed at once.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // A second process, because the lock has to belong to someone other than the program that
    // waits for it.
    const pid_t holder = fork();
    if (holder == 0) {
        // The child opens the table itself instead of using a handle of the parent, so the lock is
        // its own.
        auto t = xbase::table::open(tarnok::tarnokcom_file(data_));
        const char held = t->lock_table() ? 'j' : 'n';
        (void)!write(ready[1], &held, 1);
        // Eight seconds outlast the five that F3 waits, so the lock does not lapse during the
        // wait.
        usleep(8'000'000);
        // _exit() skips the exit handlers, and the destructors of the copied fixture do not run
        // either; those would clean up things the parent still uses.
        _exit(0);
    }
    char held = 0;
    // Blocks until the child has written its one byte, 'j' for a lock obtained and 'n' for one
    // refused.
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(held, 'j');

    paint_counter counter;
    d.installEventFilter(&counter);
    bool timer_ran = false;
    // One second falls well inside the wait. The timer can only fire if the wait runs events, and
    // the update it asks for gives the window something to paint.
    QTimer::singleShot(1000, &d, [&] {
        timer_ran = true;
        d.update();
    });
    // Drops the question koppeltabel() asked, so that the count of one below is the refusal alone.
    prompts_.questions.clear();
    prompts_.answer(ui::button::ok); // the refusal
    QElapsedTimer waited;
    waited.start();
    // The emit returns only after F3 has been dealt with, so the elapsed time covers the full wait
    // of at least 5000 ms.
    emit d.editor()->ElementKeyPush(Qt::Key_F3, "projectnummer", "Projectnummer", "projectnummer");
    EXPECT_GE(waited.elapsed(), 5000);
    EXPECT_TRUE(timer_ran);
    EXPECT_GT(counter.paints, 0);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_NE(prompts_.questions[0].text.find("De koppeltabel is in gebruik"), std::string::npos);
    EXPECT_EQ(d.editor()->value("projectnummer"), before);
    // The lock ends with the process that holds it. Waiting for its end makes sure that the table
    // is free before the key is sent again.
    kill(holder, SIGTERM);
    waitpid(holder, nullptr, 0);
    // Let go, the same key takes the value.
    emit d.editor()->ElementKeyPush(Qt::Key_F3, "projectnummer", "Projectnummer",
                                    "projectnummer");
    // Still the one question from before: this time no refusal was added, and the value did
    // change.
    EXPECT_EQ(prompts_.questions.size(), 1u);
    EXPECT_NE(d.editor()->value("projectnummer"), before);
}

// The lock file is put beside the path the editor will write to, before anything is sent. The save
// is refused, and the send must stop with it rather than go out without a document.
TEST_F(visi_store_window, another_users_lock_refuses_the_save_and_nothing_is_sent)
{
    tarnok::frmbestek& w = open();
    const std::string before = w.originalfilename();
    tarnok::visi_document doc = tarnok::visi_document_of(*app_, w);
    tarnok::berichtmaken d(*client, doc, new_message("werk12.raw"), editor_env());
    const fs::path path = d.editor()->outbox() / "werk12.raw.bst";
    ASSERT_EQ(tarnok::write_lock(path, {"ANDERPC", "piet", "xyz"}), tarnok::lock_outcome::written);
    // Two answers in the order the questions come: first who holds the file, then that the message
    // was not sent.
    prompts_.answer(ui::button::ok); // in use
    prompts_.answer(ui::button::ok); // not sent
    QTest::mouseClick(d.send_button(), Qt::LeftButton);
    ASSERT_EQ(prompts_.questions.size(), 2u);
    EXPECT_NE(prompts_.questions[0].text.find("in gebruik bij iemand anders"), std::string::npos);
    EXPECT_NE(prompts_.questions[0].text.find("piet"), std::string::npos);
    EXPECT_EQ(d.result(), 0) << "the dialog stays open";
    EXPECT_EQ(store->log().find("berichtverzenden"), std::string::npos);
    EXPECT_EQ(w.originalfilename(), before);
    // The other user's lock is still there; a refused save may neither overwrite nor remove it.
    EXPECT_EQ(tarnok::read_lock(path)->username, "piet");
}

// The open button follows the fetch and not the selection: it is enabled for T1, which has a
// document, and disabled again for T2, which has none.
TEST_F(visi_store_window, the_document_chooser_enables_open_after_a_fetch_and_opens)
{
    int others = 0;
    // Counts the request for an ordinary open and returns false, which stands for a cancelled one.
    tarnok::openen d(*client, [&others] { return ++others, false; });
    visi_component::transactions& c = *d.control();
    c.resize(600, 400);
    d.show();
    EXPECT_FALSE(d.open_button()->isEnabled());
    click(c, item(c, "Bestek Noord"));
    EXPECT_TRUE(d.open_button()->isEnabled());
    click(c, item(c, "Vraag over de fundering"));
    EXPECT_FALSE(d.open_button()->isEnabled()) << "a transaction without a document";
    d.other_clicked();
    EXPECT_EQ(others, 1);
    EXPECT_EQ(d.result(), 0) << "a cancelled ordinary open keeps the chooser";

    // An older message: the question, and No closes without a window.
    click(c, item(c, "Eerste"));
    // "Eerste" is message 1, while message 3 carries the same file, so opening it is opening an
    // older version and has to be asked.
    ASSERT_TRUE(d.open_button()->isEnabled());
    QWidget* before = app_->getactivebestek();
    prompts_.answer(ui::button::no);
    QTest::mouseClick(d.open_button(), Qt::LeftButton);
    // No answer left in the queue proves that the question came. The chooser closes as accepted
    // although the user refused, and the active window is the same as before.
    EXPECT_EQ(prompts_.answers_left(), 0u) << "the older-version question was asked";
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(app_->getactivebestek(), before);
}

TEST_F(visi_store_window, the_document_chooser_opens_the_newest_in_a_window)
{
    tarnok::openen d(*client, [] { return false; });
    visi_component::transactions& c = *d.control();
    c.resize(600, 400);
    d.show();
    // A click on the transaction stands for its last message, here message 3. That is the newest
    // version, so there is no question and oudeversie is false.
    click(c, item(c, "Bestek Noord"));
    QTest::mouseClick(d.open_button(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    auto* w = dynamic_cast<tarnok::frmbestek*>(app_->getactivebestek());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->visilocals.transnr, "T1");
    EXPECT_FALSE(w->visilocals.oudeversie);
    // Only the file name is compared, because the folder is the one the client fetched the
    // document to.
    EXPECT_EQ(fs::path(w->originalfilename()).filename(), "noord.bst");
}

TEST_F(visi_store_window, the_transaction_chooser_stays_after_a_cancel_and_closes_after_a_send)
{
    int asked = 0;
    bool answer = false;
    // The callback takes the place of the message editor. It reads "answer" at the time of the
    // call, so the same button gives a cancel first and a send later.
    tarnok::transacties d(*client, "bestand", [&](bool reply, const std::string& transnr) {
        ++asked;
        EXPECT_TRUE(reply);
        EXPECT_EQ(transnr, "T1");
        return answer;
    });
    visi_component::transactions& c = *d.control();
    c.resize(600, 400);
    d.show();
    // A new transaction needs no selection, unlike an addition to an existing one, whose button
    // stays disabled until a transaction with a document is chosen.
    EXPECT_TRUE(d.nieuw_button()->isEnabled());
    EXPECT_EQ(d.antwoord_button()->text(), "Opnemen bij een bestaand document...");
    EXPECT_FALSE(d.antwoord_button()->isEnabled());
    click(c, item(c, "Vraag over de fundering"));
    EXPECT_FALSE(d.antwoord_button()->isEnabled()) << "a transaction without a document";
    click(c, item(c, "Bestek Noord"));
    ASSERT_TRUE(d.antwoord_button()->isEnabled());
    QTest::mouseClick(d.antwoord_button(), Qt::LeftButton);
    EXPECT_EQ(d.result(), 0) << "a cancelled editor keeps the chooser";
    answer = true;
    QTest::mouseClick(d.antwoord_button(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Both clicks reached the callback, so the chooser was still usable after the cancel.
    EXPECT_EQ(asked, 2);
}

// The client starts on P1 from SetUp, so P2 here can only come from the choice. Both the id and
// the name have to change together.
TEST_F(visi_store_window, the_project_chooser_sets_the_clients_project)
{
    tarnok::projectkiezen d(*client, app_->session());
    ASSERT_EQ(d.list()->topLevelItemCount(), 2);
    EXPECT_EQ(d.list()->topLevelItem(1)->text(0), "Riool Zuid");
    d.list()->setCurrentItem(d.list()->topLevelItem(1));
    d.choose();
    EXPECT_EQ(client->projectid, "P2");
    EXPECT_EQ(client->projectnaam, "Riool Zuid");
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

} // namespace

namespace {

// A report tab whose close is refused, as a tab with work in it would.
class refusing_close : public QObject
{
public:
    using QObject::QObject;
    // Ignoring the event marks the close as refused, and returning true keeps it from the widget,
    // which might accept it. Other events pass through.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Close) return false;
        e->ignore();
        return true;
    }
};

// Adds a record of what the project screen asks of its surroundings: each callback writes to a
// member that the test reads afterwards.
class visi_screen_test : public visi_store_window
{
protected:
    tarnok::visischerm_env screen_env()
    {
        tarnok::visischerm_env e;
        e.session = &app_->session();
        e.toolbar = [this](bool enabled, const std::string& transaction) {
            // An enabled toolbar is noted as "aan " plus the transaction, so "aan " alone means
            // enabled with no transaction chosen, and "uit" means disabled.
            toolbar.push_back(enabled ? "aan " + transaction : "uit");
        };
        e.plaatstoolbars = [this] { ++placed; };
        e.menusvisible = [this](bool v) { menus.push_back(v); };
        // Read at the time of the call, so a test can change "documents" while the screen is open.
        e.documents_open = [this] { return documents; };
        e.open_file = [this](const std::string& f) { opened.push_back(f); };
        e.printer = [this](const std::string& title, const std::string& text) {
            printed.push_back(title + "|" + text);
        };
        e.closed = [this] { ++closed; };
        return e;
    }
    QStringList projects(tarnok::visischerm& s)
    {
        QStringList out;
        for (int i = 0; i < s.panel()->lstProjecten->count(); ++i)
            out << s.panel()->lstProjecten->item(i)->text();
        return out;
    }
    // Clicks the row of a project as a user does. It does not scroll, so the screen must be shown
    // and the row in sight.
    void pick(tarnok::visischerm& s, int row)
    {
        QListWidget& list = *s.panel()->lstProjecten;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(row)).center());
    }

    std::vector<std::string> toolbar, opened, printed;
    std::vector<bool> menus;
    int placed = 0, closed = 0;
    bool documents = false;
};

TEST_F(visi_screen_test, lists_projects_picks_one_and_follows_clicks)
{
    // On the heap, because the test itself deletes the screen to see what closing does.
    auto* s = new tarnok::visischerm(*client, screen_env());
    s->resize(900, 600);
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->windowTitle(), "Z&P VISI");
    EXPECT_EQ(toolbar, std::vector<std::string>{"uit"});
    EXPECT_EQ(projects(*s), (QStringList{"Wegen Noord", "Riool Zuid"}));
    // The tree stays hidden until a project is picked, as there is nothing to show in it before
    // that.
    EXPECT_TRUE(s->panel()->oBoom->isHidden());

    pick(*s, 0);
    EXPECT_EQ(s->projectid, "P1");
    EXPECT_EQ(s->panel()->verkenner->caption(), "Wegen Noord");
    EXPECT_FALSE(s->panel()->oBoom->isHidden());
    EXPECT_EQ(toolbar.back(), "aan ") << "enabled without a transaction";
    visi_component::transactions& c = *s->visiTransactions();
    ASSERT_EQ(c.list()->topLevelItemCount(), 2);

    // A refused report tab keeps the project.
    c.openreport("r1", "Rapport");
    refusing_close refuse;
    c.report(0)->installEventFilter(&refuse);
    // Changing the project closes the report tabs first. One refused tab stops the change, so
    // projectid must still be P1; with the filter gone the same click succeeds.
    pick(*s, 1);
    EXPECT_EQ(s->projectid, "P1");
    c.report(0)->removeEventFilter(&refuse);
    pick(*s, 1);
    EXPECT_EQ(s->projectid, "P2");
    // Back to P1, since P2 has no transactions for the steps below.
    pick(*s, 0);

    // The click reaches both the toolbar, which gets the transaction, and the screen's own fields,
    // which hold transaction, message and type for the actions that follow.
    click(c, item(c, "Tweede"));
    EXPECT_EQ(toolbar.back(), "aan T1");
    EXPECT_EQ(s->transnr, "T1");
    EXPECT_EQ(s->messnr, "3");
    EXPECT_EQ(s->transtype, "trBestand");
    s->afdrukken(3);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].rfind("Transactiediagram|Bestek Noord", 0), 0u);

    // A document transaction's file opens through the client as a document window.
    QTest::mouseDClick(c.list()->viewport(), Qt::LeftButton, {},
                       c.list()->visualItemRect(item(c, "Tweede")).center());
    // A file of a trBestand transaction becomes a document window of the program. The open_file
    // callback is not used for it, which the empty "opened" confirms.
    auto* w = dynamic_cast<tarnok::frmbestek*>(app_->getactivebestek());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->visilocals.transnr, "T1");
    EXPECT_TRUE(opened.empty());

    // Activation opens the project again before the refresh; closing tells the client.
    const std::size_t calls = store->log().size();
    s->Activate();
    // Only the part of the log written since Activate() is searched, as both calls occur earlier
    // in it too. The smaller position is the earlier call.
    const std::string since = store->log().substr(calls);
    EXPECT_LT(since.find("openproject"), since.find("transacties"));
    EXPECT_TRUE(client->visischermactief);
    EXPECT_FALSE(menus.back());
    s->Deactivate();
    EXPECT_FALSE(client->visischermactief);
    // With no documents open, deleting the screen closes the last window, and the document menus
    // have to stay hidden.
    documents = false;
    delete s;
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(menus.back()) << "closed as the last window, the document menus hide";
    EXPECT_EQ(toolbar.back(), "uit");
}

// A wrong password shows as an empty project list. The screen asks nothing and reports nothing by
// itself, so the prompter stays unused.
TEST_F(visi_screen_test, a_failed_log_in_leaves_the_list_empty)
{
    tarnok::visi_env env = tarnok::visi_client_env(*app_);
    const std::string url = store->url();
    env.ini = [url](const std::string& key) { return key == "url" ? url : std::string(); };
    env.setting = [](const std::string& key) -> std::string {
        return key == "visiinlogname" ? "jan" : key == "visipassword" ? "fout" : "P1";
    };
    // A second client next to the one of the fixture, with its own settings, so the failed log-in
    // does not touch the client that SetUp made. It is declared before the screen and so outlives
    // it.
    tarnok::visi refused(env);
    refused.Init();
    tarnok::visischerm s(refused, screen_env());
    EXPECT_TRUE(projects(s).isEmpty());
    EXPECT_TRUE(prompts_.questions.empty());
}

// Needs no fixture, as it only looks at the pages made from a title and a text. The tab becomes a
// blank, and the line end after "drie" does not add an empty fourth line.
TEST(visi_report_pages, prints_the_title_then_each_line)
{
    const printsurface::document doc = tarnok::visi_report_pages("Bericht", "een\ttwee\ndrie\n");
    ASSERT_EQ(doc.page_count(), 1);
    std::vector<std::string> texts;
    for (const auto& op : doc.pages()[0].operations)
        texts.push_back(std::get<printsurface::text_run>(op).text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Bericht", "een twee", "drie"}));
}

} // namespace
