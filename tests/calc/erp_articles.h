#pragma once
// The ERP link's article import into the fixture's data folder: the customer's article
// lines put on a loopback FTP server as its article file and fetched by the import, which
// gives the element and link tables the link's fields and makes the sets from 10 up anew.

#include "calc_fixture.h"

#include "tests/imports/erp/article_server.h"

#include <string>
#include <vector>

namespace calc_test {

// `lines` as the data block of the article file; `temp` takes the import's own copies.
inline void import_articles(xbase::session& s, tarnok::master_data& lookup, const fs::path& data,
                            const fs::path& temp, const std::vector<std::string>& lines)
{
    erp_test::import_articles({s, lookup, data, temp}, lines);
}

} // namespace calc_test
