/*
 * Fetches a WSDL from the loopback server, reads it into a service description and makes SOAP
 * calls with that. Tests that need another kind of answer overwrite the endpoint in their copy and
 * keep the namespace and actions. A result, a fault and the state of the HTTP exchange are
 * reported apart from each other.
 */
#include "platform/net/soap.h"

#include "loopback_server.h"

#include <gtest/gtest.h>

namespace {

struct soap_test : net_test::suite_loopback
{
    net::options trusted() const
    {
        net::options o;
        o.ca_file = server().ca_file();
        return o;
    }
    net::soap_service service()
    {
        const net::response wsdl = net::get(server().url("/wsdl"), trusted());
        EXPECT_TRUE(wsdl.ok()) << wsdl.message;
        // An unreadable WSDL gives an empty service, so a test fails on its expectations and not
        // on an empty optional.
        return net::read_wsdl(wsdl.body).value_or(net::soap_service{});
    }
};

TEST_F(soap_test, the_wsdl_names_endpoint_namespace_and_actions)
{
    const net::soap_service s = service();
    EXPECT_EQ(s.endpoint, server().url("/soap"));
    EXPECT_EQ(s.target_namespace, "http://tarnok.test/");
    EXPECT_EQ(s.actions.at("GetVersie"), "http://tarnok.test/GetVersie");
    EXPECT_FALSE(net::read_wsdl("<html/>").has_value());
    EXPECT_FALSE(net::read_wsdl("geen xml").has_value());
}

TEST_F(soap_test, a_call_posts_the_envelope_and_reads_the_result)
{
    // The argument holds "<" and "&", which have to be escaped or the envelope would be broken
    // XML.
    const net::soap_answer a =
        net::soap_call(service(), "GetVersie", {{"code", "a<b&c"}}, trusted());
    ASSERT_TRUE(a.result.has_value()) << a.http.message;
    // The server echoes the SOAPAction header and the envelope it got.
    EXPECT_EQ(a.result->find("\"http://tarnok.test/GetVersie\" "), 0u) << *a.result;
    EXPECT_NE(a.result->find("<GetVersie xmlns=\"http://tarnok.test/\"><code>a&lt;b&amp;c</code>"
                             "</GetVersie>"),
              std::string::npos)
        << *a.result;
}

TEST_F(soap_test, the_results_child_elements_come_as_xml)
{
    net::soap_service s = service();
    s.endpoint = server().url("/soap-list");
    const net::soap_answer a = net::soap_call(s, "GetVersie", {}, trusted());
    ASSERT_TRUE(a.result.has_value()) << a.http.message;
    ASSERT_EQ(a.elements.size(), 2u) << "the text between them is no element";
    EXPECT_NE(a.elements[0].find("<a>x &amp; y</a>"), std::string::npos) << a.elements[0];
    // Position 0 means the element comes with its own tag and without the text before it.
    EXPECT_EQ(a.elements[0].rfind("<regel", 0), 0u) << a.elements[0];
    EXPECT_EQ(a.elements[1].rfind("<regel", 0), 0u) << a.elements[1];
    s.endpoint = server().url("/soap");
    EXPECT_TRUE(net::soap_call(s, "GetVersie", {}, trusted()).elements.empty())
        << "a text result has no elements";
}

TEST_F(soap_test, bad_answers_give_no_result)
{
    net::soap_service s = service();
    for (const char* path : {"/soap-bad", "/soap-entity"}) {
        s.endpoint = server().url(path);
        const net::soap_answer a = net::soap_call(s, "GetVersie", {}, trusted());
        // The HTTP exchange succeeds and only the content is unusable, so callers have to look at
        // result and not at http.ok().
        EXPECT_TRUE(a.http.ok()) << path;
        EXPECT_FALSE(a.result.has_value()) << path;
    }
    s.endpoint = server().url("/soap-fault");
    const net::soap_answer fault = net::soap_call(s, "GetVersie", {}, trusted());
    EXPECT_FALSE(fault.result.has_value());
    // A fault leaves result empty and gives the server's text here.
    EXPECT_EQ(fault.fault, "Onbekende gebruiker");
}

} // namespace
