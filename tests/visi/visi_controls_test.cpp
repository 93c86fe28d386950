/*
 * Drives the transaction list, the explorer tree and the message editor as a user would, against a
 * project store that runs as a separate process on the loopback address. Each test starts with a
 * new store, logged in and with project P1 open, so numbers the store hands out are predictable.
 * Results are read from three sides: the signals the controls emit, the calls in the store's log,
 * and the data fetched back through the same helper the controls use. The modal editor at the end
 * blocks its caller, so it is operated from a timer queued beforehand.
 */
#include "platform/visi/controls/explorer_tree.h"
#include "platform/visi/controls/message_editor.h"
#include "platform/visi/controls/transactions.h"

#include "../app/qt_app.h"
#include "loopback_service.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using visi_component::helper;

// The expected values below depend on these numbers. The highest transaction is T2 and the highest
// message 10, so a message sent as a new transaction becomes T3 with message 11. Compared as text,
// "4" would rank above "10". In T1 the last message is 10, which is what a click on the
// transaction itself must name.
const char* const store_xml = R"(<store>
  <user name="jan" password="geheim"/>
  <project id="P1" name="Wegen Noord" users="jan">
    <transaction id="T1" name="Bestek Noord" type="trBestand">
      <message messnr="1" name="Eerste"><file name="oud.bst" base64="ZWVu"/></message>
      <message messnr="10" name="Derde"><file name="nieuw.bst" base64="ZHJpZQ=="/></message>
    </transaction>
    <transaction id="T2" name="Vraag over de fundering" type="trVraag">
      <message messnr="4" name="Vraag"/>
    </transaction>
  </project>
  <project id="P2" name="Riool Zuid" users="jan"/>
  <messagetype name="BestekVerzenden">
    <element type="omschrijving" name="Omschrijving"/>
    <element type="aanneemsom" name="Aanneemsom" readonly="true"/>
    <element type="termijnen" name="Termijnen" table="true"/>
  </messagetype>
  <messagetype name="BestekAntwoord"><element type="zonder-naam"/></messagetype>
</store>)";

class visi_controls : public ::testing::Test
{
protected:
    // The order matters: the application comes before any widget, the log-in before the project.
    // Both calls return an empty string on success and an error text otherwise. A failed ASSERT
    // here keeps the test body from running on a half-made session.
    void SetUp() override
    {
        test_application();
        component = helper::create(store.url());
        // Checked before the next lines dereference the optional.
        ASSERT_TRUE(component);
        ASSERT_EQ(component->login("jan", "geheim", "tarnok"), std::string());
        ASSERT_EQ(component->openproject("P1"), std::string());
    }
    // Reads column 0 of the top level only, so in the transaction list the messages below a
    // transaction are left out.
    static QStringList names(const QTreeWidget& list)
    {
        QStringList out;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            out << list.topLevelItem(i)->text(0);
        return out;
    }
    // Sends a real mouse click to the middle of an item's row. The row is scrolled into sight
    // first, because visualItemRect() gives viewport coordinates and a point outside the viewport
    // would miss the item. The event goes to the viewport, which is where an item view receives
    // its mouse input.
    static void click(QTreeWidget& list, QTreeWidgetItem* item)
    {
        list.scrollToItem(item);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
    }

    // Declared before the component, so it is destroyed after it: the server process still runs
    // while the helper goes away.
    visi_test::visi_store store{store_xml};
    std::optional<helper> component;
};

TEST_F(visi_controls, the_modes_list_the_transactions_and_a_click_names_its_message)
{
    visi_component::transactions control(*component);
    control.resize(600, 400);
    // The clicks below need rows with a laid-out position, so the control is shown at a fixed
    // size.
    control.show();
    QTreeWidget& list = *control.list();
    // The mode and filter decide what is listed. "openfile" with "trProject" keeps T1 and drops
    // T2, whose type is trVraag; an empty mode lists nothing but still counts as a success.
    const struct
    {
        const char* mode;
        const char* filter;
        QStringList shown;
    } modes[] = {
        {"tarnok", "", {"Bestek Noord", "Vraag over de fundering"}},
        {"tarnokrefresh", "", {"Bestek Noord", "Vraag over de fundering"}},
        {"openfile", "trProject", {"Bestek Noord"}},
        {"", "", {}},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        EXPECT_TRUE(control.updateview(m.mode, m.filter));
        EXPECT_EQ(names(list), m.shown);
    }

    // The last mode left the list empty, so it is filled again. The spies are attached after that
    // and count only what the clicks cause.
    control.updateview("tarnok", "");
    QSignalSpy clicks(&control, &visi_component::transactions::ClickTransaction);
    QSignalSpy opens(&control, &visi_component::transactions::OpenFile);
    QTreeWidgetItem* transaction = list.topLevelItem(0);
    ASSERT_EQ(transaction->childCount(), 2);
    // Three clicks, three signals with transaction, "msg_" plus the message number, and type. The
    // middle click is on T1 itself and has to give msg_10, its last message, rather than the msg_1
    // clicked just before.
    click(list, transaction->child(0));
    click(list, transaction);
    click(list, list.topLevelItem(1)->child(0));
    ASSERT_EQ(clicks.size(), 3);
    EXPECT_EQ(clicks[0], (QList<QVariant>{"T1", "msg_1", "trBestand"}));
    EXPECT_EQ(clicks[1], (QList<QVariant>{"T1", "msg_10", "trBestand"})) << "its last message";
    EXPECT_EQ(clicks[2], (QList<QVariant>{"T2", "msg_4", "trVraag"}));
    clicks.clear();

    // The position is taken once and used for both the click and the double click, so both land on
    // message 10.
    const QPoint file_row = list.visualItemRect(transaction->child(1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, file_row);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, file_row);
    // How many times the file is offered is left open; only that it happens, and that the last
    // offer is the file of message 10.
    ASSERT_GE(opens.size(), 1);
    EXPECT_EQ(opens.last()[0].toString(), "nieuw.bst");

    std::vector<std::string> printed;
    control.printer = [&printed](const std::string& title, const std::string& text) {
        printed.push_back(title + ":" + text);
    };
    // The clicks above left message 10 selected, and print(2) prints that message. print(3) prints
    // its whole transaction instead, with the messages on indented lines.
    EXPECT_TRUE(control.print(2));
    EXPECT_NE(printed.back().find("Bericht:Derde"), std::string::npos) << printed.back();
    EXPECT_TRUE(control.print(3));
    // Position 0 proves that the title is "Transactiediagram" and that the text starts with the
    // transaction's name, since the printer joins the two with a colon.
    EXPECT_EQ(printed.back().find("Transactiediagram:Bestek Noord"), 0u);
    EXPECT_NE(printed.back().find("\n    Eerste"), std::string::npos) << "with its messages";
}

// The tree and the transaction control do not know each other; the connection made here hands the
// clicked report over. A project click gives TreeClick alone, a click on the report below it gives
// ReportClick as well.
TEST_F(visi_controls, a_report_of_the_tree_opens_in_a_tab_that_closes_again)
{
    visi_component::explorer_tree tree(*component);
    visi_component::transactions control(*component);
    tree.resize(300, 400);
    tree.show();
    tree.inittree("noheader");
    ASSERT_TRUE(tree.updateexplorer());
    QTreeWidget& t = *tree.tree();
    EXPECT_EQ(names(t), (QStringList{"Wegen Noord", "Riool Zuid"}));
    QObject::connect(&tree, &visi_component::explorer_tree::ReportClick, &control,
                     [&control](const QString& id, const QString& name) {
                         control.openreport(id.toStdString(), name.toStdString());
                     });
    QSignalSpy trees(&tree, &visi_component::explorer_tree::TreeClick);
    // The project is clicked first, so the count of zero is seen before the report click raises it
    // to one.
    click(t, t.topLevelItem(0));
    EXPECT_EQ(control.report_count(), 0) << "a project is no report";
    click(t, t.topLevelItem(0)->child(0));
    EXPECT_EQ(trees.size(), 2);
    EXPECT_EQ(control.report_count(), 1);
    // The log shows that the report was asked of the store under its name, not just that an empty
    // tab was made.
    EXPECT_NE(store.log().find("naam=ZoekTransactieTarnokProject_trProject"), std::string::npos);
    EXPECT_TRUE(control.closetabs());
    EXPECT_EQ(control.report_count(), 0);
}

// Follows one attachment all the way: the editor asks for the file, the test writes it, the editor
// sends it, and the bytes are fetched again from the store by file name and message number.
TEST_F(visi_controls, a_message_sent_with_the_file_save_file_wrote_comes_back_from_the_store)
{
    visi_component::message_editor editor(*component, VISI_DATA_DIR "/message_type.xsd");
    QSignalSpy loaded(&editor, &visi_component::message_editor::MessageLoaded);
    QSignalSpy send_state(&editor, &visi_component::message_editor::CheckSendButton);
    ASSERT_TRUE(editor.setmessage(false, "", false, "savefile"));
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_FALSE(editor.sendbuttonenabled()) << "no attachment yet";
    EXPECT_FALSE(editor.iselementreadonly("omschrijving"));
    EXPECT_TRUE(editor.iselementreadonly("aanneemsom"));
    // An element the message type does not have counts as read-only, so callers need no separate
    // check that it exists.
    EXPECT_TRUE(editor.iselementreadonly("onbekend"));
    editor.addvalue("omschrijving", "Wegen Noord, herzien");
    editor.addtablevalue("termijnen", "0", "1");
    editor.addtablevalue("termijnen", "1", "1250,00");
    editor.addfileattributes("documentsoort", "Tarnok-document");
    editor.addfile("Nieuw bestek", ".bst");
    editor.setsubject("Bestek Noord");
    // The last state is read after both the file and the subject are in, and matches the earlier
    // check that sending was disabled without them.
    EXPECT_TRUE(send_state.last()[0].toBool());
    EXPECT_EQ(editor.value("omschrijving"), "Wegen Noord, herzien");

    QString written;
    // The editor emits SaveFile from within sendmessage(). The connection is direct, so the file
    // is on disk when the emit returns and can be sent. The signal carries the full path and the
    // bare name without the extension.
    QObject::connect(&editor, &visi_component::message_editor::SaveFile,
                     [&written](const QString& file, const QString& name) {
                         EXPECT_EQ(name, "Nieuw bestek");
                         QFile f(file);
                         // ASSERT leaves only this lambda. If the file cannot be opened, "written"
                         // stays empty and the check on its ending fails as well.
                         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                         f.write("inhoud van het bestek");
                         written = file;
                     });
    const std::string transaction = editor.sendmessage();
    EXPECT_EQ(transaction, "T3") << "a new transaction";
    EXPECT_TRUE(written.endsWith("/Nieuw bestek.bst"));
    const auto files = component->bestandenintransactie(transaction);
    ASSERT_TRUE(files);
    EXPECT_NE(files->find("<name>Nieuw bestek.bst</name><messnr>11</messnr>"), std::string::npos)
        << *files;
    // The store returns an attachment as base64, so it is decoded before it is compared with the
    // bytes written above.
    const auto content = component->bijlageophalen("Nieuw bestek.bst", "11");
    ASSERT_TRUE(content);
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(*content)),
              "inhoud van het bestek");

    // After the refusal the editor has no message loaded, and sendmessage() returns an empty
    // transaction instead of sending the earlier message again.
    EXPECT_FALSE(editor.setmessage(true, "T1", false, "savefile"))
        << "a message type the schema refuses loads nothing";
    EXPECT_EQ(editor.sendmessage(), "");
}

} // namespace

namespace {

// The modal window the control opened, once it shows.
QDialog* shown_window()
{
    // At most 100 rounds of 20 ms, about two seconds. qWait() keeps events running, so the dialog
    // can appear while this waits; after that the caller gets null and must check for it.
    for (int i = 0; i < 100; ++i) {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) return d;
        QTest::qWait(20);
    }
    return nullptr;
}

// newtransaction() returns only when its dialog closes. Each half therefore queues a timer first,
// which fires once events run inside that call and then operates the dialog from within.
TEST_F(visi_controls, a_new_transaction_goes_with_its_subject_and_a_cancelled_one_not_at_all)
{
    visi_component::transactions control(*component);
    control.schema = VISI_DATA_DIR "/message_type.xsd";
    control.updateview("tarnok", "");
    // Both start at the opposite of what is expected, so the checks fail if the timer's code never
    // gets as far as the button.
    struct outcome
    {
        bool sent_enabled_empty = true, sent_enabled_named = false;
    } seen;
    // Cancelled: nothing reaches the store.
    QTimer::singleShot(0, [&] {
        QDialog* d = shown_window();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Nieuwe transactie");
        d->findChild<QLineEdit*>("txtOnderwerp")->setText("Vraag over het riool");
        // The buttons are found by their caption. This click ends the dialog and lets
        // newtransaction() return false, although a subject was filled in.
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == "Annuleren") b->click();
    });
    EXPECT_FALSE(control.newtransaction());
    // The log only grows, so the absence of a send has to be checked before the second half makes
    // one.
    EXPECT_EQ(store.log().find("berichtverzenden"), std::string::npos);

    // Sent: only with a subject, which names the transaction in the list.
    QTimer::singleShot(0, [&] {
        QDialog* d = shown_window();
        ASSERT_NE(d, nullptr);
        QPushButton* send = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == "Verzenden") send = b;
        ASSERT_NE(send, nullptr);
        // The state is recorded before and after the subject is set and judged once the dialog has
        // closed.
        seen.sent_enabled_empty = send->isEnabled();
        d->findChild<QLineEdit*>("txtOnderwerp")->setText("Vraag over het riool");
        seen.sent_enabled_named = send->isEnabled();
        send->click();
    });
    EXPECT_TRUE(control.newtransaction());
    EXPECT_FALSE(seen.sent_enabled_empty) << "sendable without a subject";
    EXPECT_TRUE(seen.sent_enabled_named);
    EXPECT_NE(store.log().find("berichtverzenden"), std::string::npos);
    // No updateview() in between: the control refreshed its own list after the send.
    EXPECT_EQ(names(*control.list()),
              (QStringList{"Bestek Noord", "Vraag over de fundering", "Vraag over het riool"}));
}

} // namespace
