/*
 * Checks the exchange with the cost-data library in two halves. The first covers plain functions
 * on addresses: building the page's address with the log-in in it, and recognising the signal in
 * an address that the basket is ready. The second runs the basket service against a loopback
 * server, where open reads the WSDL before clearbasket and getbasket can be called, and the
 * server's log shows what was sent.
 */
#include "visi/reed_basket.h"

#include "loopback_service.h"

#include <gtest/gtest.h>

namespace {

using tarnok::is_basket_ready;
using tarnok::reed_page_address;

TEST(reed_basket, the_page_address_encodes_its_values_and_wants_a_web_address)
{
    // Without the encoding, the & in the password would start a new parameter and the # would cut
    // off the rest of the address.
    EXPECT_EQ(reed_page_address("https://bieb.test/start", "jan de vries", "a&b#c"),
              "https://bieb.test/start?username=jan%20de%20vries&password=a%26b%23c"
              "&swh_identifier=ZPRAW");
    // The scheme counts in any case, and an empty password keeps its parameter.
    EXPECT_EQ(reed_page_address("HTTP://bieb.test/", "j", ""),
              "HTTP://bieb.test/?username=j&password=&swh_identifier=ZPRAW");
    // Anything that does not start as a web address gives an empty string.
    for (const char* refused : {"", "file:///etc/passwd", "javascript:alert(1)", "bieb.test"})
        EXPECT_EQ(reed_page_address(refused, "j", "p"), "") << refused;
}

TEST(reed_basket, the_ready_signal_is_found_in_any_case_and_with_blanks)
{
    const struct
    {
        const char* address;
        bool ready;
    } cases[] = {
        {"https://bieb.test/mand?basketready=1", true},
        {"https://bieb.test/mand?x=2&BasketReady=1", true},
        {"https://bieb.test/mand?basketready = 1", true},
        {"https://bieb.test/mand?basketready=0", false},
        {"https://bieb.test/mand?basket=1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_basket_ready(c.address), c.ready) << c.address;
}

TEST(reed_basket, the_service_empties_and_hands_over_the_first_node)
{
    visi_test::library_server server;
    const auto basket = tarnok::reed_basket::open(server.url("/wsdl"), {});
    ASSERT_TRUE(basket.has_value());
    basket->clearbasket("jan", {});
    const auto node = basket->getbasket("jan", {});
    ASSERT_TRUE(node.has_value());
    EXPECT_EQ(node->rfind("<mand>", 0), 0u) << *node;
    EXPECT_NE(node->find("<Specificatie Code=\"WP7\""), std::string::npos) << *node;
    EXPECT_EQ(node->find("tweede"), std::string::npos) << "only the first node";
    // The log proves both calls arrived, in this order and with the user's name.
    EXPECT_EQ(server.log(), "SOAP /soap clearbasket ZPRAW jan\nSOAP /soap getbasket ZPRAW jan\n");

    const auto text_only = tarnok::reed_basket::open(server.url("/wsdl-text"), {});
    ASSERT_TRUE(text_only.has_value());
    EXPECT_FALSE(text_only->getbasket("jan", {}).has_value()) << "a text is no list of nodes";
    EXPECT_FALSE(tarnok::reed_basket::open(server.url("/wsdl-geen"), {}).has_value());
    // Nothing is expected to listen on port 1, so this is the unreachable service.
    EXPECT_FALSE(tarnok::reed_basket::open("http://127.0.0.1:1/wsdl", {}).has_value());
}

} // namespace
