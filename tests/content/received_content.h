#pragma once
// Documents as the program reads them in from a client's exchange file, for the content
// fixture and beside it.

#include "content_fixture.h"
#include "received_bestek.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The client's file `xml` read in as above, as a notice's file (`notice`, an NSX) or an RSX,
// into the template the open chooses for it.
inline document_maker read_in(const std::string& xml, bool notice = false)
{
    return
        [=](const std::filesystem::path& file) { received_as(file, xml, notice ? "nsx" : "rsx"); };
}

// A content fixture on the document of `xml` read in as above.
inline std::unique_ptr<content_fixture> received(const std::string& xml, bool notice = false)
{
    return std::make_unique<content_fixture>(read_in(xml, notice));
}

// A client's notice of information of a bestek of 2015 (another party's NSX file, which only
// another party's package writes) opened as the program opens one and started as the window
// starts it, at `file`.
inline void received_notice(const std::filesystem::path& file)
{
    read_in(closed_notice_file(), true)(file);
}
