#pragma once
// Documents as the program makes them, for the content fixture and beside it: read in from
// a client's exchange file, or new of a template of the data folder.

#include "../grid/exchange_document.h"
#include "content_fixture.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using document_maker = std::function<void(const std::filesystem::path&)>;

// The client's exchange file `xml` read in as the program opens it: a notice's (`notice`)
// into the notice template, any other into the 2010 bestek template (its own year counts).
inline document_maker read_in(const std::string& xml, bool notice = false)
{
    return [=](const std::filesystem::path& file) {
        read_exchange_document_as(file, xml, notice ? "nsx" : "rsx",
                                  notice ? "dnota" : "dbstk2010");
    };
}

// The new document of the data folder's template `name` as the new-document dialog copies it
// and the window opens it.
inline document_maker new_of_template(const std::string& name)
{
    return [=](const std::filesystem::path& file) {
        copy_template(name, file);
        opened_as_new(file);
    };
}

// A content fixture on the document of `xml` read in as above.
inline std::unique_ptr<content_fixture> received(const std::string& xml, bool notice = false)
{
    return std::make_unique<content_fixture>(read_in(xml, notice));
}
