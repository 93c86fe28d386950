/*
 * Follows a mail message along its possible routes: written out as eml text, handed to the
 * desktop's mail program, saved to a folder or sent to an SMTP relay. The mail_folder fixture,
 * under three alias names, supplies a temporary folder, an attachment and a Dutch sample message.
 * A fake launcher records program starts instead of making them, and fake_relay keeps the client's
 * side of the SMTP conversation. The relay runs on its own thread, so a test calls finish(), which
 * joins it, before it reads the transcript.
 */
#include "platform/mail/message.h"
#include "platform/mail/sender.h"

#include "fake_relay.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Opens in binary mode so that line ends and attachment bytes come back unchanged. A file that
// cannot be opened gives an empty string.
std::string read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The decoded content of the base64 block that follows `header_line` in `eml`.
std::string base64_after(const std::string& eml, const std::string& header_line)
{
    const auto at = eml.find(header_line);
    if (at == std::string::npos) return {};
    // The content starts after the blank line that closes the part's headers; the 4 skips both
    // CRLF pairs.
    const auto start = eml.find("\r\n\r\n", at) + 4;
    // Base64 has no hyphen, so the first line starting with two of them is the next boundary.
    // Without one, the block runs to the end of the text.
    const auto end = eml.find("\r\n--", start);
    std::string b64 =
        eml.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return QByteArray::fromBase64(QByteArray::fromStdString(b64)).toStdString();
}

class mail_folder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = fs::path(dir_.path().toStdString());
        attachment = root / "termijnstaat 3.pdf";
        // The explicit length 12 is the 9 characters up to and including the line feed plus 3 raw
        // bytes. The byte 0xFF is never valid in UTF-8, so treating the attachment as text would
        // show up as a difference.
        std::ofstream(attachment, std::ios::binary) << std::string("%PDF-1.4\n\x01\x02\xff", 12);
    }
    // Gathers the awkward cases in one message: an unquoted display name, a bare address, a quoted
    // name with a comma, text outside ASCII and a body line that is a lone point.
    mail::message dutch() const
    {
        mail::message m;
        m.to = {"Jan de Vries <jan@example.nl>", "kantoor@example.nl"};
        m.cc = {"\"Ploeg, B.\" <b.ploeg@example.nl>"};
        m.subject = "Financiële termijnstaat – week 53";
        m.body = "Beste Jan,\n\nHierbij de termijnstaat.\n.\nGroet";
        m.attachments = {attachment};
        return m;
    }
    QTemporaryDir dir_;
    fs::path root;
    fs::path attachment;
};

using eml = mail_folder;

TEST_F(eml, headers_body_and_attachment)
{
    const std::string text = mail::to_eml(dutch());
    // The display name gains quotes here, while the address without a name stays bare.
    EXPECT_NE(text.find("To: \"Jan de Vries\" <jan@example.nl>, kantoor@example.nl\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Cc: \"Ploeg, B.\" <b.ploeg@example.nl>\r\n"), std::string::npos);
    EXPECT_NE(text.find("MIME-Version: 1.0\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nDate: "), std::string::npos);
    EXPECT_NE(text.find("Content-Type: multipart/mixed; boundary=\""), std::string::npos);

    // The subject as RFC 2047 words that decode to the UTF-8 text.
    const auto subject = text.find("Subject: ");
    ASSERT_NE(subject, std::string::npos);
    // The 9 is the length of "Subject: ". The cut ends at the Date header, so this relies on Date
    // coming straight after Subject.
    const std::string header = text.substr(subject + 9, text.find("\r\nDate:") - subject - 9);
    std::string decoded;
    // Each encoded word is decoded separately and the pieces joined, which skips the folding
    // between them. The 10 is the length of the opening "=?UTF-8?B?" and the 2 below that of the
    // closing "?=".
    for (std::size_t pos = 0; (pos = header.find("=?UTF-8?B?", pos)) != std::string::npos;) {
        const auto end = header.find("?=", pos + 10);
        decoded += QByteArray::fromBase64(
                       QByteArray::fromStdString(header.substr(pos + 10, end - pos - 10)))
                       .toStdString();
        pos = end + 2;
    }
    EXPECT_EQ(decoded, "Financiële termijnstaat – week 53");
    for (std::size_t start = 0, end; (end = header.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        EXPECT_LE(end - start, 76u);

    // The encoded body keeps its bare line feeds, so it equals the original without any
    // conversion.
    EXPECT_EQ(base64_after(text, "Content-Type: text/plain; charset=UTF-8"), dutch().body);
    EXPECT_NE(text.find("Content-Type: application/pdf; name=\"termijnstaat 3.pdf\""),
              std::string::npos);
    EXPECT_NE(text.find("Content-Disposition: attachment; filename=\"termijnstaat 3.pdf\""),
              std::string::npos);
    EXPECT_EQ(base64_after(text, "filename=\"termijnstaat 3.pdf\""), read(attachment));
    // Every line ends in CRLF.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << i;
        }
    }
}

TEST_F(eml, plain_message_and_dutch_file_name)
{
    mail::message m;
    m.to = {"a@example.nl"};
    // The carriage return and the line feed each become a blank, which gives the two blanks
    // expected below. The rest stays part of the subject and does not turn into a Bcc header.
    m.subject = "Bestek\r\nBcc: iemand@example.nl";
    m.body = "Tekst";
    std::string text = mail::to_eml(m);
    EXPECT_EQ(text.find("multipart"), std::string::npos);
    EXPECT_EQ(text.find("\r\nBcc:"), std::string::npos);
    EXPECT_NE(text.find("Subject: Bestek  Bcc: iemand@example.nl\r\n"), std::string::npos);

    const fs::path dutch_name = root / "overzicht één.xls";
    std::ofstream(dutch_name) << "x";
    // The second file does not exist: it is left out of the message and the rest is still written.
    m.attachments = {dutch_name, root / "ontbreekt.pdf"};
    text = mail::to_eml(m);
    // A name outside ASCII travels percent-encoded as UTF-8: a blank is %20 and each é is the two
    // bytes C3 A9.
    EXPECT_NE(text.find("filename*=UTF-8''overzicht%20%C3%A9%C3%A9n.xls"), std::string::npos);
    EXPECT_EQ(text.find("ontbreekt"), std::string::npos);
}

TEST(plain_address, keeps_addresses_refuses_the_rest)
{
    struct row
    {
        const char* text;
        // Empty means that the text is refused.
        const char* address;
    };
    // Accepted texts are reduced to the bare address, without display name or outer blanks.
    // Refusal covers a leading hyphen even when an @ follows, since xdg-email takes addresses as
    // arguments beside its options.
    for (const row& r :
         {row{"jan@example.nl", "jan@example.nl"}, row{"Jan <jan@example.nl>", "jan@example.nl"},
          row{" b.o'brien+x@example.nl ", "b.o'brien+x@example.nl"},
          row{"--attach=/etc/passwd@x", ""}, row{"mailto:jan@example.nl?attach=/etc/passwd", ""},
          row{"jan@example.nl --attach", ""}, row{"geen adres", ""}, row{"@example.nl", ""},
          row{"jan@", ""}}) {
        EXPECT_EQ(mail::plain_address(r.text), r.address) << r.text;
    }
}

class fake_launcher : public mail::launcher
{
public:
    // The reply to the xdg-mime query; nullopt stands for no answer at all.
    std::optional<std::string> handler;
    bool starts = true;
    // Program and arguments are kept apart, so a test can see that a subject with blanks stays one
    // argument.
    std::vector<std::pair<std::string, std::vector<std::string>>> started;

    std::optional<std::string> output_of(const std::string& program,
                                         const std::vector<std::string>& args) override
    {
        EXPECT_EQ(program, "xdg-mime");
        EXPECT_EQ(args, (std::vector<std::string>{"query", "default", "x-scheme-handler/mailto"}));
        return handler;
    }
    bool start(const std::string& program, const std::vector<std::string>& args) override
    {
        started.emplace_back(program, args);
        return starts;
    }
};

using hand_over = mail_folder;

TEST_F(hand_over, gives_xdg_email_separate_arguments)
{
    fake_launcher run;
    run.handler = "thunderbird.desktop\n";
    mail::message m = dutch();
    // This recipient is missing from the arguments expected below: it is dropped and the other two
    // still go.
    m.to.push_back("--attach=/etc/passwd");
    const mail::result r = mail::hand_over(m, root / "bewaard", run);
    EXPECT_EQ(r.how, mail::outcome::handed_over);
    ASSERT_EQ(run.started.size(), 1u);
    EXPECT_EQ(run.started[0].first, "xdg-email");
    EXPECT_EQ(run.started[0].second,
              (std::vector<std::string>{
                  "--utf8", "--cc", "b.ploeg@example.nl", "--subject", m.subject, "--body", m.body,
                  "--attach", attachment.string(), "jan@example.nl", "kantoor@example.nl"}));
    EXPECT_TRUE(r.eml.empty());
    // A successful hand-over does not even create the folder for saved messages.
    EXPECT_FALSE(fs::exists(root / "bewaard"));
}

TEST_F(hand_over, saves_the_eml_when_no_mail_program_answers)
{
    struct row
    {
        std::optional<std::string> handler;
        bool starts;
    };
    // Three ways to have no mail program: the query gives no answer, it gives an empty line, or a
    // handler is named but the start fails.
    for (const row& w :
         {row{std::nullopt, true}, row{"\n", true}, row{"evolution.desktop", false}}) {
        fake_launcher run;
        run.handler = w.handler;
        run.starts = w.starts;
        const mail::result r = mail::hand_over(dutch(), root / "bewaard", run);
        EXPECT_EQ(r.how, mail::outcome::saved);
        EXPECT_EQ(r.eml.parent_path(), root / "bewaard");
        EXPECT_EQ(r.eml.extension(), ".eml");
        // This header marks the saved file as a draft; the relay test checks that a message really
        // sent lacks it.
        EXPECT_NE(read(r.eml).find("X-Unsent: 1\r\n"), std::string::npos);
    }
    // Three saves of one subject, three files.
    EXPECT_TRUE(fs::exists(root / "bewaard" / "Financiële termijnstaat – week 53.eml"));
    // The folder lives through the whole loop, so later saves meet the earlier files and get a
    // number: the third save ends in "(3)".
    EXPECT_TRUE(fs::exists(root / "bewaard" / "Financiële termijnstaat – week 53 (3).eml"));
}

QCoreApplication& core()
{
    static int argc = 1;
    static char name[] = "mail_tests";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so all tests share this one. It is made on the
    // first call and not destroyed at exit.
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

using smtp = mail_folder;

TEST_F(smtp, relay_takes_the_message)
{
    core();
    fake_relay relay;
    mail::settings s;
    s.smtp_from = "tarnok@example.nl";
    // The relay binds to port 0, which lets the system pick a free one, so the address is known
    // only once the relay exists.
    s.smtp_relay = "127.0.0.1:" + std::to_string(relay.port);
    fake_launcher run;
    const mail::result r = mail::send(dutch(), false, s, root / "bewaard", run);
    const std::string transcript = relay.finish();
    EXPECT_EQ(r.how, mail::outcome::sent) << r.error;
    EXPECT_TRUE(run.started.empty());
    // The relay stores each line with a bare line feed, hence "\n" here where the wire had CRLF.
    EXPECT_NE(transcript.find("MAIL FROM:<tarnok@example.nl>\n"), std::string::npos);
    EXPECT_NE(transcript.find("RCPT TO:<jan@example.nl>\n"), std::string::npos);
    EXPECT_NE(transcript.find("RCPT TO:<kantoor@example.nl>\n"), std::string::npos);
    // The Cc recipient must be named to the relay as well; the Cc header alone delivers nothing.
    EXPECT_NE(transcript.find("RCPT TO:<b.ploeg@example.nl>\n"), std::string::npos);
    EXPECT_NE(transcript.find("From: tarnok@example.nl\n"), std::string::npos);
    EXPECT_EQ(transcript.find("X-Unsent"), std::string::npos);
    EXPECT_NE(transcript.find("QUIT\n"), std::string::npos);
    // The body's line with a lone point travels dot-stuffed; the decoded body is intact.
    const auto data = transcript.find("DATA\n");
    ASSERT_NE(data, std::string::npos);
    // Cuts from after "DATA\n" (5 characters) up to the line with only a point that ends the
    // message. The CRLFs are put back below because base64_after looks for them.
    std::string message = transcript.substr(data + 5, transcript.rfind("\n.\n") - data - 5);
    std::string crlf;
    for (char c : message)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(base64_after(crlf, "Content-Type: text/plain; charset=UTF-8"), dutch().body);
}

TEST_F(smtp, refusal_is_reported)
{
    core();
    fake_relay relay;
    // Matches part of the RCPT line, so only the second recipient is refused.
    relay.refuse_rcpt = "kantoor@";
    mail::settings s;
    s.smtp_from = "tarnok@example.nl";
    s.smtp_relay = "127.0.0.1:" + std::to_string(relay.port);
    const mail::result r = mail::send_smtp(dutch(), s);
    relay.finish();
    EXPECT_EQ(r.how, mail::outcome::failed);
    // The relay's reply, "550 no such user", holds no address, so the client itself must add which
    // recipient was refused.
    EXPECT_NE(r.error.find("kantoor@example.nl"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("550"), std::string::npos) << r.error;
}

TEST_F(smtp, starttls_is_asked_for_when_the_relay_offers_it)
{
    fake_relay relay;
    // The relay offers STARTTLS but answers 454 to it, and the conversation stays unencrypted.
    relay.offer_starttls = true;
    mail::settings s;
    s.smtp_from = "tarnok@example.nl";
    s.smtp_relay = "127.0.0.1:" + std::to_string(relay.port);
    const mail::result r = mail::send_smtp(dutch(), s);
    const std::string transcript = relay.finish();
    // This relay has no certificate: the message goes on in the clear, as relays without
    // one take it.
    EXPECT_EQ(r.how, mail::outcome::sent) << r.error;
    const auto tls = transcript.find("STARTTLS\n");
    ASSERT_NE(tls, std::string::npos) << transcript;
    // Asking after MAIL FROM would be too late, as the envelope would already have gone out in the
    // clear.
    EXPECT_LT(tls, transcript.find("MAIL FROM:"));
}

// A relay that asks a log-in but offers no TLS, or whose TLS fails, gets no log-in: the
// user is told why the mail did not go.
TEST_F(smtp, a_log_in_is_never_sent_in_the_clear)
{
    // Both rounds end without TLS: in the first it is not offered, in the second it is offered and
    // then refused. Each needs a new relay, since one serves a single connection by default.
    for (const bool starttls : {false, true}) {
        SCOPED_TRACE(starttls ? "STARTTLS refused" : "no STARTTLS");
        fake_relay relay;
        relay.offer_auth = true;
        relay.offer_starttls = starttls;
        mail::settings s;
        s.smtp_from = "tarnok@example.nl";
        s.smtp_relay = "127.0.0.1:" + std::to_string(relay.port);
        // A user name is what sets this apart from the test above, where the message may go on
        // without TLS.
        s.smtp_user = "jan";
        s.smtp_password = "geheim";
        const mail::result r = mail::send_smtp(dutch(), s);
        const std::string transcript = relay.finish();
        EXPECT_EQ(r.how, mail::outcome::failed);
        EXPECT_EQ(r.error, "De mailserver " + s.smtp_relay +
                               " biedt geen beveiligde verbinding (TLS); gebruikersnaam en "
                               "wachtwoord zijn daarom niet verstuurd")
            << transcript;
        // The transcript holds only what the client said, so the relay's own "250-AUTH" offer
        // cannot match here.
        EXPECT_EQ(transcript.find("AUTH"), std::string::npos) << transcript;
        EXPECT_EQ(transcript.find("MAIL FROM"), std::string::npos) << transcript;
    }
}

TEST_F(smtp, relays_that_cannot_be_used_are_named)
{
    // An address that is well formed but not reachable gets another error than one that is
    // malformed. Each error repeats the relay text as it was set, so the user can find the wrong
    // setting.
    const struct
    {
        const char* why;
        std::string relay;
        std::string error;
    } cases[] = {
        {"nobody listens", "127.0.0.1:1", "De mailserver 127.0.0.1:1 is niet bereikbaar"},
        {"a path, not a host", "127.0.0.1/../x",
         "De mailserver 127.0.0.1/../x is geen geldig adres"},
        {"an address with a user", "jan@127.0.0.1",
         "De mailserver jan@127.0.0.1 is geen geldig adres"},
    };
    for (const auto& c : cases) {
        mail::settings s;
        s.smtp_from = "tarnok@example.nl";
        s.smtp_relay = c.relay;
        const mail::result r = mail::send_smtp(dutch(), s);
        EXPECT_EQ(r.how, mail::outcome::failed) << c.why;
        EXPECT_EQ(r.error, c.error) << c.why;
    }
}

TEST_F(smtp, without_relay_the_dialog_way)
{
    // Default settings name no relay.
    mail::settings none;
    const mail::result direct = mail::send_smtp(dutch(), none);
    EXPECT_EQ(direct.how, mail::outcome::failed);
    EXPECT_EQ(direct.error, "SMTP is niet beschikbaar: geen relay ingesteld");

    fake_launcher run;
    run.handler = "thunderbird.desktop";
    // With the same settings send() does not fail as send_smtp() does, but falls back to the
    // desktop's mail program.
    EXPECT_EQ(mail::send(dutch(), false, none, root / "bewaard", run).how,
              mail::outcome::handed_over);
    ASSERT_EQ(run.started.size(), 1u);
    EXPECT_EQ(run.started[0].first, "xdg-email");
}

} // namespace
