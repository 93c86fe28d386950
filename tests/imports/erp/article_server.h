#pragma once
// The customer's FTP server as the ERP link's article import meets it: its article file
// made of the data lines, and the import's settings for the server; and the import run
// from such a server.

#include "ftp_server.h"

#include "imports/erp/kramel_import.h"
#include "platform/text/cp1252.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace erp_test {

// `lines` as the data block of the article file in the server's `folder`.
inline void put_articles(const net_test::ftp_server& server, const std::string& folder,
                         const std::vector<std::string>& lines)
{
    std::string file = "Tavrik artikelen\r\nBEGIN\r\n";
    for (const std::string& line : lines)
        file += line + "\r\n";
    file += "end\r\n";
    std::filesystem::create_directories(server.root() / folder);
    std::ofstream(server.root() / folder / "vocabeheer.txt", std::ios::binary)
        << text::to_cp1252(file);
}

// The import's settings for the server's `folder`, fetched into `local` (made here).
inline tarnok::kramel_settings article_settings(const net_test::ftp_server& server,
                                                const std::string& user,
                                                const std::string& password,
                                                const std::string& folder,
                                                const std::filesystem::path& local)
{
    tarnok::kramel_settings k;
    k.host = server.address();
    k.require_tls = false; // the stand-in server has no TLS
    k.user = user;
    k.password = password;
    k.article_folder = folder + "/";
    k.local_folder = local;
    std::filesystem::create_directories(local);
    return k;
}

// The article import run as its command runs it on `env`'s master tables, `lines` the data
// block of the article file on a loopback server; the import's own copies go into the
// temp folder.
inline void import_articles(const tarnok::import_env& env, const std::vector<std::string>& lines)
{
    net_test::ftp_server server{"tavrik", "import wachtwoord"};
    put_articles(server, "artikelen", lines);
    tarnok::imp_kramel(env,
                       article_settings(server, "tavrik", "import wachtwoord", "artikelen",
                                        env.temp_folder / "tavrik"),
                       true);
}

} // namespace erp_test
