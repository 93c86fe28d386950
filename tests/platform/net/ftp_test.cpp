// The FTP client against a loopback server: the log-in, folders, listing by a mask
// case-blind, fetching over a file that is there, storing, and TLS before the log-in when
// the server wants it.
#include "platform/net/ftp.h"

#include "ftp_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, because an ofstream makes none itself. Binary mode keeps
// "\r\n" byte for byte, and a file already there is replaced.
void write(const fs::path& file, const std::string& content)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// A file that cannot be opened reads as an empty string, so comparing with non-empty text also
// proves that the file exists.
std::string read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Equal to the default password of net_test::ftp_server, so a server built without arguments
// accepts it; change the two together.
const std::string password = "geheim wachtwoord";

// The mask has to cover the whole name, so "a.txt.bak" fails "*.txt". A star may stand for nothing
// (".txt"), but a question mark takes exactly one character: in "a.txt" it would use up the point
// and leave "txt" against ".txt".
TEST(ftp_mask, matches_case_blind_with_stars_and_marks)
{
    struct row
    {
        const char *name, *mask;
        bool match;
    } rows[] = {{"VOCABEHEER1.TXT", "*.txt", true},
                {"a.txt.bak", "*.txt", false},
                {"x.xml", "*.XML", true},
                {"ab.txt", "a?.txt", true},
                {"a.txt", "a?.txt", false},
                {".txt", "*.txt", true},
                {"abc", "*", true}};
    for (const row& r : rows)
        EXPECT_EQ(net::matches_mask(r.name, r.mask), r.match) << r.name << " " << r.mask;
}

TEST(ftp_session, a_wrong_password_is_refused_without_showing_it)
{
    net_test::ftp_server server;
    // With false the client may log in unencrypted. By default it would stop before sending the
    // password, and the refusal tested here would not come about.
    net::ftp_client ftp({}, false); // the server has no TLS
    EXPECT_FALSE(ftp.connect(server.address(), "gebruiker", "fout-wachtwoord-123"));
    EXPECT_FALSE(ftp.connected());
    EXPECT_NE(ftp.last_error_code(), 0);
    EXPECT_FALSE(ftp.last_error().empty());
    // Searches for the front part only, so a message that quotes the password cut short is caught
    // too.
    EXPECT_EQ(ftp.last_error().find("fout-wachtwoord"), std::string::npos);
    EXPECT_FALSE(ftp.list("*").has_value()) << "nothing goes on without a log-in";
}

TEST(ftp_session, folders_listing_fetch_and_store)
{
    net_test::ftp_server server;
    // The upper-case name has to be found by "*.txt", while lees.xml has to be left out. The
    // backslash in the third name is an ordinary character, not a folder separator.
    write(server.root() / "artikelen" / "VOCABEHEER1.TXT", "nieuw");
    write(server.root() / "artikelen" / "lees.xml", "<a/>");
    write(server.root() / "artikelen" / "a\\b.txt", "schuin");
    fs::create_directories(server.root() / "leeg");
    fs::create_directories(server.root() / "uit");

    net::ftp_client ftp({}, false);
    ASSERT_TRUE(ftp.connect(server.address(), "gebruiker", password)) << ftp.last_error();
    EXPECT_FALSE(ftp.change_folder("bestaat-niet"));
    EXPECT_NE(ftp.last_error_code(), 0);

    // The refused change before this leaves the session usable.
    ASSERT_TRUE(ftp.change_folder("/leeg/"));
    const auto none = ftp.list("*.txt");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
    // No match is no failure: the list is there but empty, and only the code tells it from a
    // folder with hits. A failed listing has no value at all.
    EXPECT_EQ(ftp.last_error_code(), net::ftp_client::no_match);

    // A new session starts in the log-in folder again; the relative "artikelen" would not be found
    // from /leeg.
    ftp.disconnect();
    ASSERT_TRUE(ftp.connect(server.address(), "gebruiker", password));
    ASSERT_TRUE(ftp.change_folder("artikelen")) << ftp.last_error();
    auto names = ftp.list("*.txt");
    ASSERT_TRUE(names.has_value()) << ftp.last_error();
    // The order of a server's listing is not fixed. Sorting goes by byte, so the capital V comes
    // before the small a.
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<std::string>{"VOCABEHEER1.TXT", "a\\b.txt"}));
    EXPECT_EQ(ftp.last_error_code(), 0);

    QTemporaryDir local;
    const fs::path target = fs::path(local.path().toStdString()) / "VOCABEHEER1.TXT";
    // Longer than the new content on purpose: writing over it without cutting it off would leave
    // the old tail behind "nieuw".
    write(target, "oud en langer dan het nieuwe");
    // The bound of 5 is exactly the length of "nieuw", so a file as large as its bound is still
    // fetched.
    ASSERT_TRUE(ftp.fetch("VOCABEHEER1.TXT", target, 5)) << ftp.last_error();
    EXPECT_EQ(read(target), "nieuw");
    EXPECT_TRUE(ftp.fetch("a\\b.txt", target.parent_path() / "b.txt", 1024)) << ftp.last_error();
    EXPECT_EQ(read(target.parent_path() / "b.txt"), "schuin");

    EXPECT_FALSE(ftp.fetch("weg.txt", target, 1024));
    EXPECT_EQ(read(target), "nieuw") << "a failed fetch leaves the file";
    // The two are VOCABEHEER1.TXT and b.txt. Count before the csv below is written into the same
    // folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), {}), 2)
        << "no temporary file left";

    write(target.parent_path() / "4711_01.csv", "regel;1\r\n");
    // The session stands in artikelen, yet the file is expected in uit under the root: the path of
    // a store counts from the log-in folder, whereas a fetch takes its name from the current one.
    ASSERT_TRUE(ftp.store(target.parent_path() / "4711_01.csv", "uit/4711_01.csv"))
        << ftp.last_error();
    EXPECT_EQ(read(server.root() / "uit" / "4711_01.csv"), "regel;1\r\n");
    // A store makes no missing folder on the server; it fails.
    EXPECT_FALSE(ftp.store(target.parent_path() / "4711_01.csv", "geen-map/4711_01.csv"));
    ftp.disconnect();
    EXPECT_EQ(server.said().find(password), std::string::npos);
}

// A file past the size its caller expects, or a listing past 16 MiB, is refused with a
// message; the file fetched over stays as it was and nothing is left beside it.
TEST(ftp_session, a_fetch_or_listing_past_its_bound_is_refused)
{
    net_test::ftp_server server;
    write(server.root() / "groot" / "ARTIKELEN.TXT", std::string(300000, 'a'));
    // Names of 250 characters: some 70,000 make a listing of 17 MiB.
    const std::string stem(240, 'n');
    fs::create_directories(server.root() / "vol");
    // Counting from 1000000 keeps the number at seven digits, so each name is 240 + 7 + 3 = 250
    // characters. The names alone come to 17,500,000 bytes, over the 16,777,216 of 16 MiB.
    for (int i = 0; i < 70000; ++i)
        std::ofstream(server.root() / "vol" / (stem + std::to_string(1000000 + i) + ".tx"));
    net::ftp_client ftp({}, false);
    ASSERT_TRUE(ftp.connect(server.address(), "gebruiker", password)) << ftp.last_error();
    ASSERT_TRUE(ftp.change_folder("groot"));
    QTemporaryDir local;
    const fs::path target = fs::path(local.path().toStdString()) / "ARTIKELEN.TXT";
    write(target, "vorige");
    struct bound
    {
        std::uint64_t bytes;
        bool fetched;
    };
    // One byte under the size, far under it, and exactly the size. The accepted bound has to come
    // last, since it replaces "vorige", which the refused ones must leave in place.
    for (const bound& b : {bound{299999, false}, bound{1000, false}, bound{300000, true}}) {
        SCOPED_TRACE(b.bytes);
        EXPECT_EQ(ftp.fetch("ARTIKELEN.TXT", target, b.bytes), b.fetched);
        EXPECT_EQ(read(target), b.fetched ? std::string(300000, 'a') : "vorige");
        EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), {}), 1)
            << "no temporary file left";
        if (!b.fetched) {
            EXPECT_EQ(ftp.last_error(), "Het bestand ARTIKELEN.TXT op de FTP-server is groter "
                                        "dan " +
                                            std::to_string(b.bytes) +
                                            " bytes en is niet opgehaald.");
        }
    }
    // Back to the log-in folder, from where "vol" can be reached by its bare name.
    ftp.disconnect();
    ASSERT_TRUE(ftp.connect(server.address(), "gebruiker", password));
    ASSERT_TRUE(ftp.change_folder("vol"));
    // No value rather than the part read so far, so a caller cannot take a cut-off list for a full
    // one.
    EXPECT_FALSE(ftp.list("*.tx").has_value());
    EXPECT_EQ(ftp.last_error(), "De lijst van bestanden op de FTP-server is groter dan 16 MB.");
}

TEST(ftp_session, a_server_that_refuses_tls_gets_no_password_unless_plain_is_allowed)
{
    net_test::ftp_server server;
    // Built without arguments, the client insists on TLS: it asks with AUTH TLS and gives up at
    // the refusal, before USER.
    net::ftp_client ftp;
    EXPECT_FALSE(ftp.connect(server.address(), "gebruiker", password));
    EXPECT_EQ(ftp.last_error(), "De FTP-server weigert een beveiligde verbinding (TLS); "
                                "gebruikersnaam en wachtwoord zijn daarom niet verstuurd.");
    std::string said = server.said();
    EXPECT_NE(said.find("AUTH TLS"), std::string::npos) << said;
    EXPECT_EQ(said.find("PASS"), std::string::npos) << said;
    EXPECT_EQ(said.find("USER"), std::string::npos) << said;

    net::ftp_client plain({}, false);
    EXPECT_TRUE(plain.connect(server.address(), "gebruiker", password)) << plain.last_error();
    // The log is read again from its start and now holds both sessions. The newline in the search
    // ties PASS to the start of a line, which means it came unencrypted.
    said = server.said();
    EXPECT_NE(said.find("\nPASS ***"), std::string::npos) << said;
}

TEST(ftp_session, a_server_that_wants_tls_gets_the_log_in_only_encrypted)
{
    net_test::ftp_server server("gebruiker", password, true);
    write(server.root() / "x.txt", "versleuteld");
    net::options o;
    // The certificate is self-signed, so the client can trust it only through this file.
    o.ca_file = server.ca_file();
    net::ftp_client ftp(o);
    ASSERT_TRUE(ftp.connect(server.address(), "gebruiker", password)) << ftp.last_error();
    QTemporaryDir local;
    const fs::path target = fs::path(local.path().toStdString()) / "x.txt";
    ASSERT_TRUE(ftp.fetch("x.txt", target, 1024)) << ftp.last_error();
    EXPECT_EQ(read(target), "versleuteld");
    const std::string said = server.said();
    EXPECT_NE(said.find("AUTH TLS"), std::string::npos) << said;
    // The log puts "tls " before a command that came encrypted; a USER at the start of a line
    // would have come in the clear.
    EXPECT_NE(said.find("tls USER gebruiker"), std::string::npos) << said;
    EXPECT_EQ(said.find("\nUSER"), std::string::npos) << said;

    // Same server, but without the certificate file: the connection has to fail even though the
    // password is right.
    net::ftp_client untrusting;
    EXPECT_FALSE(untrusting.connect(server.address(), "gebruiker", password));
}

} // namespace
