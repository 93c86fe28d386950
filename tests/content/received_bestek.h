#pragma once
// A client's exchange file read in as the program opens one and started as the window starts
// it: the documents only another party's file brings.

#include "../grid/exchange_document.h"
#include "../started_document.h"
#include "platform/ui/scripted_prompter.h"

#include <filesystem>
#include <string>
#include <vector>

// The client's exchange file `xml` of extension `ext` read into its template as the
// program opens it, at `file`, and started as the window starts it.
inline void received_as(const std::filesystem::path& file, const std::string& xml,
                        const std::string& ext)
{
    // What the reading shows is the other party's session, not the test's.
    ui::scripted_prompter other_session;
    ui::scoped_prompter shown{other_session};
    read_exchange_document_as(file, xml, ext);
    started_document::opened_from(file, SAMPLE_DATA_DIR, "aangeleverd." + ext);
}

// A client's bestek of catalogue 2010 with no parts of its own, read in: the dialog offers no
// 2010 bestek template, so a 2010 bestek comes from another party's file.
inline void received_2010_bestek(const std::filesystem::path& file)
{
    received_as(file, exchange_file("raw.bestek", "raw.contractinfo", "", "2010-01"), "rsx");
}

// The client's RAW text bestek of catalogue 2005 or 1995 read in: no template of those years
// is shipped, so a document of them comes only from another party's older file.
// Both started as the window starts a document it read in.
inline void received_raw_text(const std::filesystem::path& file,
                              const std::vector<std::string>& records)
{
    ui::scripted_prompter other_session;
    ui::scoped_prompter shown{other_session};
    read_raw_text_document_as(file, records);
    started_document::opened_from(file, SAMPLE_DATA_DIR, "aangeleverd.rsu");
}
inline void received_2005_bestek(const std::filesystem::path& file)
{
    received_raw_text(file, bestek_2005_records());
}
inline void received_1995_bestek(const std::filesystem::path& file)
{
    received_raw_text(file, bestek_1995_records());
}
