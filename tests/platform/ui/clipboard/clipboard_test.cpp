/*
 * Checks the clipboard functions against Qt's own clipboard, in both directions. Text and rich
 * text written through ui::clipboard are read back as mime data, and mime data put straight on
 * QGuiApplication's clipboard is read through ui::clipboard. That clipboard is shared by the whole
 * process, so the fixture clears it before each test.
 */
#include "platform/ui/clipboard/clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

class clipboard_test : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A process may hold one application object, so an existing one is used as it is. The
        // platform is set first, because Qt reads QT_QPA_PLATFORM while the application is
        // constructed.
        if (QCoreApplication::instance()) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps referring to argc and argv for its whole life, so both are static
        // and outlast this function.
        static int argc = 1;
        static char name[] = "clipboard_tests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    void SetUp() override { QGuiApplication::clipboard()->clear(); }

    // Puts data on the clipboard as another program would.
    static void put_from_outside(const QString& format, const QByteArray& bytes,
                                 const QString& text = {})
    {
        auto* data = new QMimeData;
        data->setData(format, bytes);
        if (!text.isNull()) data->setText(text);
        // The clipboard takes ownership of data here, so it is not deleted.
        QGuiApplication::clipboard()->setMimeData(data);
    }
};

constexpr const char* sample_rtf =
    R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs20 Grond \b ontgraven\b0\par})";

TEST_F(clipboard_test, copy_puts_plain_text_rich_text_and_the_text_copy_for_other_programs)
{
    ui::clipboard::empty();
    ui::clipboard::set_text("Grond ontgraven €");
    // The adds come after set_text, which replaces the whole contents. With false the bytes appear
    // under both rich text names, with true under "Text".
    ui::clipboard::add(sample_rtf, false);
    ui::clipboard::add("Grond ontgraven €", true);

    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->text(), QString::fromUtf8("Grond ontgraven €"));
    EXPECT_EQ(held->data("text/rtf"), QByteArray(sample_rtf));
    EXPECT_EQ(held->data("Rich Text Format"), QByteArray(sample_rtf));
    EXPECT_EQ(held->data("Text"), QByteArray("Grond ontgraven €"));

    EXPECT_EQ(ui::clipboard::rich_text(), sample_rtf);
    EXPECT_EQ(ui::clipboard::plain_text(), "Grond ontgraven €");

    ui::clipboard::empty();
    EXPECT_EQ(ui::clipboard::rich_text(), "");
    EXPECT_EQ(ui::clipboard::plain_text(), "");
}

TEST_F(clipboard_test, setting_the_text_replaces_what_was_there)
{
    put_from_outside("text/rtf", sample_rtf, "oud");
    ui::clipboard::set_text("nieuw");
    EXPECT_EQ(ui::clipboard::plain_text(), "nieuw");
    EXPECT_EQ(ui::clipboard::rich_text(), "");
}

TEST_F(clipboard_test, rich_text_from_other_programs_is_read_or_left_for_the_plain_text)
{
    struct case_
    {
        const char* name;
        const char* format;
        QByteArray bytes;
        std::string rich;
    };
    // 7 bytes in front, max_bytes of filler and a closing brace: 8 bytes over the bound. Rich text
    // that long is refused whole, not cut.
    const QByteArray oversized =
        QByteArray("{\\rtf1 ") +
        QByteArray(static_cast<qsizetype>(ui::clipboard::max_bytes), 'x') + "}";
    // The explicit lengths keep what follows a zero byte: 9 + 1 + 4 = 14 for the cut case, 1 + 9 =
    // 10 where the zero comes first.
    const case_ cases[] = {
        {"rtf under its mime type", "text/rtf", sample_rtf, sample_rtf},
        {"rtf under the registered name", "Rich Text Format", sample_rtf, sample_rtf},
        {"rtf under the other mime type", "application/rtf", sample_rtf, sample_rtf},
        {"cut at a zero byte", "text/rtf", QByteArray("{\\rtf1 a}\0rest", 14), "{\\rtf1 a}"},
        {"leading blank line", "text/rtf", "\r\n{\\rtf1 a}", "\r\n{\\rtf1 a}"},
        {"garbled", "text/rtf", "<html>geen rtf</html>", ""},
        {"zero byte first", "text/rtf", QByteArray("\0{\\rtf1 a}", 10), ""},
        {"oversized", "text/rtf", oversized, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put_from_outside(c.format, c.bytes, "platte tekst");
        EXPECT_EQ(ui::clipboard::rich_text(), c.rich);
        EXPECT_EQ(ui::clipboard::plain_text(), "platte tekst");
    }
}

TEST_F(clipboard_test, plain_text_is_cut_at_a_zero_and_bounded_on_a_character_boundary)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8("voor\0na", 7));
    EXPECT_EQ(ui::clipboard::plain_text(), "voor");

    // One byte short of the bound, then a two-byte character that does not fit.
    QString big(static_cast<qsizetype>(ui::clipboard::max_bytes - 1), QChar('a'));
    // In UTF-8 é takes two bytes and would end at max_bytes + 1. A cut at max_bytes would leave
    // half a character, so the text ends one byte earlier.
    big += QString::fromUtf8("é and more");
    QGuiApplication::clipboard()->setText(big);
    const std::string text = ui::clipboard::plain_text();
    EXPECT_EQ(text.size(), ui::clipboard::max_bytes - 1);
    EXPECT_EQ(text.back(), 'a');
}

} // namespace
