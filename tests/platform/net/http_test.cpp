/*
 * Runs the web client against HTTPS servers on loopback and checks both the answers and what the
 * servers logged. The tests share one server, started at first use, and start a second one where
 * another certificate, a redirect target or a proxy is needed. Requests succeed only with options
 * that name the server's self-signed certificate. A response carries a transport error, an HTTP
 * status and a body, and the tests pin down how these combine when a request is refused, cut off
 * or redirected.
 */
#include "platform/net/http.h"

#include "loopback_server.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct http_test : net_test::suite_loopback
{
    // Fresh options on each call, so a test can change its copy without touching another request.
    net::options trusted() const
    {
        net::options o;
        o.ca_file = server().ca_file();
        return o;
    }
    // Made anew for each test, as gtest builds a fixture object per test, and removed with it.
    QTemporaryDir dir;
};

TEST_F(http_test, get_and_post_over_https_with_the_trusted_certificate)
{
    const net::response r = net::get(server().url("/hello"), trusted());
    EXPECT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hallo wereld");

    net::options o = trusted();
    // Passed as a complete header line. The quotes belong to the value, as the echoed answer below
    // shows.
    o.headers.push_back("SOAPAction: \"urn:x\"");
    const net::response p = net::post(server().url("/echo"), "<a/>", "text/xml; charset=utf-8", o);
    EXPECT_TRUE(p.ok());
    EXPECT_EQ(p.body, "text/xml; charset=utf-8|\"urn:x\"|<a/>");

    const net::response missing = net::get(server().url("/weg"), trusted());
    // A 404 is an answer, so there is no transport error, yet ok() is false. Testing error alone
    // would take the page for a success.
    EXPECT_EQ(missing.error, net::failure::none);
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.ok());
}

TEST_F(http_test, an_untrusted_certificate_or_host_is_refused)
{
    const net::response r = net::get(server().url("/hello"), {}); // the system store only
    EXPECT_EQ(r.error, net::failure::untrusted) << r.message;
    EXPECT_TRUE(r.body.empty());

    net_test::loopback other("andere.example"); // trusted, but for another name
    net::options o;
    o.ca_file = other.ca_file();
    EXPECT_EQ(net::get(other.url("/hello"), o).error, net::failure::untrusted);
}

TEST_F(http_test, only_web_addresses_are_asked)
{
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "javascript:x", ""})
        EXPECT_EQ(net::get(url, trusted()).error, net::failure::bad_address) << url;
    EXPECT_EQ(net::get(server().url("/to-ftp"), trusted()).error, net::failure::bad_address)
        << "nor followed to by a redirect";
    EXPECT_TRUE(net::is_web_address("HTTPS://x"));
    EXPECT_FALSE(net::is_https_address("http://x"));
}

TEST_F(http_test, no_connection_and_time_out)
{
    net::options o = trusted();
    o.connect_timeout_ms = 2000;
    // Counts on nothing listening on port 1 of loopback.
    EXPECT_EQ(net::get("https://127.0.0.1:1/x", o).error, net::failure::no_connection);
    // Here the connection is made and the answer is what takes too long, so the limit on the whole
    // request ends it.
    o.timeout_ms = 500;
    EXPECT_EQ(net::get(server().url("/slow"), o).error, net::failure::timed_out);
}

TEST_F(http_test, a_download_reports_progress_and_leaves_no_file_when_it_fails)
{
    const fs::path target = fs::path(dir.path().toStdString()) / "update.bin";
    std::uint64_t last = 0, total = 0;
    const net::response r = net::download(
        server().url("/file"), target,
        [&](std::uint64_t now, std::uint64_t expected) {
            last = now;
            total = expected;
            return true;
        },
        trusted());
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(fs::file_size(target), 256u * 80);
    EXPECT_EQ(last, 256u * 80);
    EXPECT_EQ(total, 256u * 80);
    std::ifstream in(target, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Byte 255 has to arrive unchanged. Without the cast it would compare as -1 where char is
    // signed.
    EXPECT_EQ(static_cast<unsigned char>(bytes.str()[255]), 255);

    // The target still holds the finished download from above, so a failed download also removes
    // an earlier file, unlike an FTP fetch.
    EXPECT_FALSE(net::download(server().url("/weg"), target, {}, trusted()).ok());
    EXPECT_FALSE(fs::exists(target)) << "a 404 leaves no file";
    const net::response stopped = net::download(
        server().url("/file"), target, [](auto, auto) { return false; }, trusted());
    EXPECT_EQ(stopped.error, net::failure::cancelled);
    EXPECT_FALSE(fs::exists(target));
    // The folder does not exist and is not made, which counts as a file error and not as a network
    // error.
    EXPECT_EQ(net::download(server().url("/file"), dir.path().toStdString() + "/no/such/x", {},
                            trusted())
                  .error,
              net::failure::file);
}

TEST_F(http_test, an_answer_past_its_bound_is_refused)
{
    const fs::path target = fs::path(dir.path().toStdString()) / "groot.bin";
    net::options small = trusted();
    // 1 MiB, for the download only; the other cases run into the bound that the options have by
    // themselves.
    small.max_download = 1 << 20;
    struct refused
    {
        const char* why;
        // Holds the request back until the loop calls it, so that each one is timed on its own.
        std::function<net::response()> ask;
    };
    const refused cases[] = {
        {"a GET whose body has no length",
         [&] { return net::get(server().url("/endless"), trusted()); }},
        {"a POST whose body has no length",
         [&] { return net::post(server().url("/endless"), "<x/>", "text/xml", trusted()); }},
        {"a Content-Length past the bound",
         [&] { return net::get(server().url("/declared"), trusted()); }},
        {"a download past the bound its caller set",
         [&] { return net::download(server().url("/endless"), target, {}, small); }},
    };
    for (const refused& c : cases) {
        SCOPED_TRACE(c.why);
        const auto started = std::chrono::steady_clock::now();
        const net::response r = c.ask();
        EXPECT_EQ(r.error, net::failure::too_large) << r.message;
        EXPECT_TRUE(r.message.starts_with("Het antwoord van de server is groter dan "))
            << r.message;
        // What came in before the bound was passed is dropped, not handed over as a short answer.
        EXPECT_TRUE(r.body.empty());
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4))
            << "refused on the length, not after the server gave up";
    }
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(http_test, a_post_follows_no_redirect_and_a_get_stays_on_https)
{
    const fs::path log = fs::path(dir.path().toStdString()) / "elders.log";
    net_test::loopback other("localhost", log.string());
    const auto reached = [&] {
        std::ifstream in(log);
        std::stringstream lines;
        lines << in.rdbuf();
        return lines.str();
    };
    // Both servers trusted: a followed redirect would get through.
    net::options o = trusted();
    // A PEM file may hold several certificates one after the other, so joining the two files makes
    // both servers trusted.
    o.ca_file = fs::path(dir.path().toStdString()) / "beide.pem";
    {
        std::ofstream both(o.ca_file);
        for (const fs::path& f : {server().ca_file(), other.ca_file()})
            both << std::ifstream(f).rdbuf();
    }
    // A client that follows a 307 repeats the POST with its body, and after a 302 it commonly
    // turns to a GET. Neither may happen, and the status stays readable beside the error.
    for (const char* status : {"307", "302"}) {
        SCOPED_TRACE(status);
        const net::response r =
            net::post(server().url(std::string("/redirect") + status + "?" + other.url("/record")),
                      "<wachtwoord>geheim</wachtwoord>", "text/xml", o);
        EXPECT_EQ(r.error, net::failure::redirected);
        EXPECT_EQ(r.status, std::stol(status));
        EXPECT_NE(r.message.find(status), std::string::npos) << r.message;
    }
    // A log that was not made reads as empty too, so this holds whether or not the server has
    // opened it.
    EXPECT_EQ(reached(), "") << "nothing reaches the other address";

    EXPECT_EQ(
        net::get(server().url("/redirect302?http://" + other.address() + "/record"), o).error,
        net::failure::bad_address)
        << "from https never on to http";
    const net::response followed =
        net::get(server().url("/redirect302?" + other.url("/record")), o);
    EXPECT_TRUE(followed.ok()) << followed.message;
    EXPECT_EQ(followed.body, "ontvangen");
    // Compared as a whole: the followed GET is the only request that arrived, with nothing from
    // the POSTs or the http address.
    EXPECT_EQ(reached(), "GET /record \n");
}

TEST_F(http_test, a_proxy_gets_the_credentials_and_they_never_show)
{
    // The second argument only picks the proxy constructor; its value is not used.
    net_test::loopback proxy("jan:ge$heim", true);
    net::options o = trusted();
    o.via = net::proxy{proxy.address(), "jan", "ge$heim"};
    const net::response r = net::get(server().url("/hello"), o);
    EXPECT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.body, "hallo wereld");
    // The first CONNECT asks the proxy's method, the second answers it.
    std::ifstream log(proxy.log());
    std::stringstream lines;
    lines << log.rdbuf();
    EXPECT_NE(lines.str().find(server().address() + " Basic amFuOmdlJGhlaW0="), std::string::npos)
        << lines.str();

    // Only the password changes; the refusal has to come back as the proxy's and not as an answer
    // from the server behind it.
    o.via->password = "fout";
    const net::response refused = net::get(server().url("/hello"), o);
    EXPECT_EQ(refused.error, net::failure::proxy_refused) << refused.message;
    EXPECT_EQ(refused.message.find("fout"), std::string::npos);
}

} // namespace
