// Mail to a relay that offers STARTTLS: the conversation goes on encrypted with a relay
// whose certificate is trusted, and stops before the sender with one that is not. A relay
// that asks a log-in gets it only over TLS.
#include "platform/net/smtp.h"

#include "loopback_server.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string said(const net_test::loopback& relay)
{
    std::ifstream in(relay.log());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string message = "From: a@example.nl\r\nTo: b@example.nl\r\nSubject: x\r\n\r\n"
                            "regel\r\n.\r\neind\r\n";

TEST(smtp_tls, a_trusted_relay_gets_the_message_encrypted)
{
    net_test::loopback relay{net_test::loopback::smtp_relay{}};
    net::options o;
    o.ca_file = relay.ca_file();
    const net::smtp_result r =
        net::send_mail(relay.address(), "a@example.nl", {"b@example.nl"}, message, o);
    EXPECT_TRUE(r.sent) << r.message << " " << r.reply;
    const std::string log = said(relay);
    EXPECT_NE(log.find("STARTTLS\n"), std::string::npos) << log;
    EXPECT_NE(log.find("tls MAIL FROM:<a@example.nl>"), std::string::npos) << log;
    EXPECT_NE(log.find("tls RCPT TO:<b@example.nl>"), std::string::npos);
    EXPECT_NE(log.find("tls ..\n"), std::string::npos) << "a lone point travels escaped";
    EXPECT_EQ(log.find("\nMAIL FROM"), std::string::npos) << "nothing in the clear";
}

TEST(smtp_tls, an_untrusted_relay_gets_nothing)
{
    net_test::loopback relay{net_test::loopback::smtp_relay{}};
    const net::smtp_result r =
        net::send_mail(relay.address(), "a@example.nl", {"b@example.nl"}, message, {});
    EXPECT_FALSE(r.sent);
    EXPECT_EQ(r.error, net::failure::untrusted) << r.message;
    EXPECT_EQ(said(relay).find("MAIL FROM"), std::string::npos) << said(relay);
}

// The log-in: taken over TLS and the mail arrives; a wrong password is refused at the
// log-in; a relay that offers no TLS gets neither user nor password.
TEST(smtp_tls, a_log_in_goes_only_over_tls)
{
    const struct
    {
        const char* why;
        bool tls;
        std::string password;
        bool sent;
        net::failure error;
    } cases[] = {
        {"over tls", true, "geheim", true, net::failure::none},
        {"wrong password", true, "fout", false, net::failure::other},
        {"no tls offered", false, "geheim", false, net::failure::no_tls},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        net_test::loopback relay{net_test::loopback::smtp_relay_with_login{"jan:geheim", c.tls}};
        net::options o;
        o.ca_file = relay.ca_file();
        const net::smtp_result r = net::send_mail(
            relay.address(), "a@example.nl", {"b@example.nl"}, message, o, {"jan", c.password});
        EXPECT_EQ(r.sent, c.sent) << r.message << " " << r.reply;
        EXPECT_EQ(r.error, c.error) << r.message;
        const std::string log = said(relay);
        EXPECT_EQ(log.find("\nAUTH"), std::string::npos) << "no log-in in the clear: " << log;
        EXPECT_EQ(log.rfind("AUTH", 0), std::string::npos) << log;
        if (c.tls) {
            EXPECT_NE(log.find("tls AUTH PLAIN"), std::string::npos) << log;
        }
        EXPECT_EQ(log.find("tls MAIL FROM") != std::string::npos, c.sent) << log;
        if (!c.sent && c.tls) {
            EXPECT_EQ(r.refused, "de aanmelding");
        }
    }
}

} // namespace
