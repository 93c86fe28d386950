// Mail to a relay that offers STARTTLS: the conversation goes on encrypted with a relay
// whose certificate is trusted, and stops before the sender with one that is not.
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

} // namespace
