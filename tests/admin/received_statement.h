#pragma once
// A progress statement run on a document read from a client's exchange file.

#include "statement_fixture.h"

#include "tests/content/received_bestek.h"

#include <filesystem>
#include <string>

namespace admin_test {

class received_statement_run : public statement_run
{
protected:
    // The next document a 2015 framework agreement or a call-off order of one
    // (`call_off_order`), as the program makes them: the client's exchange file opened. The
    // file brings those of `items` that have a mark in it, with their number, text and mark.
    void received(bool call_off_order, const std::vector<typed_item>& items = {})
    {
        const std::string kind = call_off_order ? ".do" : ".ro";
        std::string obligations;
        for (const typed_item& i : items)
            if (!i.mark_in_file.empty())
                obligations += xml_element(
                    "dl22.resultaatsverpl" + kind,
                    xml_element(
                        "dl22.bpost.6cijfer.0" + kind,
                        xml_element("dl22.bpost.nr6.0", i.number) +
                            xml_element("behoort.tot.raamovk", i.mark_in_file) +
                            xml_element("romptekst", "Post " + i.number) +
                            xml_element("hoofdcode.hoofdtekst",
                                        xml_element("alinea.hoofdcode", "Post " + i.number))));
        const std::string parts =
            obligations.empty()
                ? "<dl2.compleet" + kind + "/>"
                : xml_element("dl2.compleet" + kind,
                              xml_element("dl22.compleet" + kind,
                                          xml_element("dl22.vsub.compleet" + kind, obligations)));
        read_received(
            call_off_order ? call_off_order_with(parts) : framework_agreement_with(parts), "rsx");
    }
    // The next document a 2015 bid form, the client's exchange file opened; a bid form is a
    // document with open items.
    void received_bid_form()
    {
        read_received(exchange_file("raw.inschrijvingsstaat", "raw.contractinfo.orig", ""), "zsx");
    }

private:
    // The client's file `xml` of the extension `ext` read into a copy of its template and
    // started as the window starts the file it opened, left for the next document under the
    // name of a table.
    void read_received(const std::string& xml, const std::string& ext)
    {
        const std::filesystem::path working = data_ / "ontvangen.bst";
        received_as(working, xml, ext);
        received_ = data_ / "ontvangen.dbf";
        std::filesystem::rename(working, received_);
    }
};

} // namespace admin_test
