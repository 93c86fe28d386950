#pragma once
// Clients' bestekken read in for the print fixture: the new-document dialog offers no bestek
// template of 2010 or before, so such a bestek comes from another party's file.

#include "bestek_fixture.h"
#include "tests/grid/exchange_document.h"

#include <QTemporaryDir>

namespace tarnok {

// The fixture's document made again as a client's 2010 bestek with no parts of its own,
// read in and opened as the window opens a document it read in.
inline void make_received_2010(bestek_fixture& f)
{
    QTemporaryDir read;
    f.make_from_read_copy(read_client_bestek(read, ""));
}

// The same of a client's RAW text bestek of catalogue 2005, which has no tender form: no
// template of that year is shipped, so such a document comes only from another party's file.
inline void make_received_2005(bestek_fixture& f)
{
    QTemporaryDir read;
    f.make_from_read_copy(read_raw_text_document(read, bestek_2005_records()));
}

// The same of a client's notice of information of a bestek, which only another party's
// package writes.
inline void make_received_notice(bestek_fixture& f)
{
    QTemporaryDir read;
    f.make_from_read_copy(read_exchange_document(read, closed_notice_file(), "nsx"));
}

} // namespace tarnok
