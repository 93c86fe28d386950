#pragma once
// A progress statement run on a document read from a client's exchange file.

#include "statement_fixture.h"

#include "tests/reports/bestek/received_document.h"

#include <filesystem>
#include <string>

namespace admin_test {

class received_statement_run : public statement_run
{
protected:
    // The next document a 2015 framework agreement or a call-off order of one
    // (`call_off_order`), as the program makes them: read from the client's exchange file
    // into the sample's empty template. The file brings those of `items` that have a mark
    // in it, with their number, text and mark.
    void received(bool call_off_order, const std::vector<typed_item>& items = {})
    {
        const std::string kind = call_off_order ? ".do" : ".ro";
        const auto element = [](const std::string& name, const std::string& content) {
            return "<" + name + ">" + content + "</" + name + ">";
        };
        std::string obligations;
        for (const typed_item& i : items)
            if (!i.mark_in_file.empty())
                obligations +=
                    element("dl22.resultaatsverpl" + kind,
                            element("dl22.bpost.6cijfer.0" + kind,
                                    element("dl22.bpost.nr6.0", i.number) +
                                        element("behoort.tot.raamovk", i.mark_in_file) +
                                        element("romptekst", "Post " + i.number) +
                                        element("hoofdcode.hoofdtekst",
                                                element("alinea.hoofdcode", "Post " + i.number))));
        const std::string parts =
            obligations.empty()
                ? "<dl2.compleet" + kind + "/>"
                : element("dl2.compleet" + kind,
                          element("dl22.compleet" + kind,
                                  element("dl22.vsub.compleet" + kind, obligations)));
        read_received("dbstk2015", received_document::contract_2015(
                                       call_off_order ? "raw.deelopdracht.raamovereenkomst"
                                                      : "raw.raamovereenkomst",
                                       parts));
    }
    // The next document a 2015 bid form, read from the client's exchange file into the
    // sample's empty bid form; a bid form is a document with open items.
    void received_bid_form()
    {
        read_received("dinschr2015", received_document::contract_2015("raw.inschrijvingsstaat", "",
                                                                      "raw.contractinfo.orig"));
    }

private:
    void read_received(const std::string& template_stem, const std::string& xml)
    {
        namespace fs = std::filesystem;
        // The empty template and the tender documents' standard table the reader takes.
        for (const std::string& stem :
             {template_stem, std::string("insbestek2015"), std::string("insomop2015")})
            for (const char* ext : {".dbf", ".fpt", ".cdx"})
                if (fs::exists(fs::path(SAMPLE_DATA_DIR) / (stem + ext)))
                    fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (stem + ext), data_ / (stem + ext),
                                  fs::copy_options::overwrite_existing);
        received_document::read_in(data_, template_stem, "ontvangen", xml);
        received_ = data_ / "ontvangen.dbf";
    }
};

} // namespace admin_test
