#pragma once
// A document another party sent as a RAW XML exchange file, read in as the program opens
// one: a copy of an empty template of the data folder kept to its settings records, part
// titles and tender parts, the file read into it by the exchange reader with our schemas
// and the data folder's general bestek. The table is left in the data folder under `stem`,
// for a document to be made of it.

#include "rawexchange/exchange_context.h"
#include "rawexchange/rawxml_reader.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include "../../rawexchange/xml_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace received_document {

// The exchange file of a 2015 document of root `root` ("raw.raamovereenkomst" a framework
// agreement, "raw.deelopdracht.raamovereenkomst" a call-off order of one) whose parts are
// `body`; a bid form ("raw.inschrijvingsstaat") names its contract info `info`
// "raw.contractinfo.orig".
inline std::string contract_2015(const std::string& root, const std::string& body,
                                 const std::string& info = "raw.contractinfo")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root +
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:noNamespaceSchemaLocation=\"RAWSX.xsd\"><" +
           info +
           " tabposities=\"\">"
           "<versie.jaarversie>2015-01</versie.jaarversie><raw.xml.versie>1.71</raw.xml.versie>"
           "<raw.bestek.nr>RO-2015-07</raw.bestek.nr><raw.bestek.omschrijving>Onderhoud wegen"
           "</raw.bestek.omschrijving><raw.opdrachtgever>Provincie</raw.opdrachtgever></" +
           info + "><dlx.koptekst>Kop</dlx.koptekst>" + body + "</" + root + ">";
}

inline void read_in(const std::filesystem::path& data, const std::string& template_stem,
                    const std::string& stem, const std::string& xml)
{
    namespace fs = std::filesystem;
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        fs::copy_file(data / (template_stem + ext), data / (stem + ext),
                      fs::copy_options::overwrite_existing);
    const fs::path program = data.parent_path() / "program";
    fs::create_directories(program);
    if (!fs::exists(program / "RSX"))
        fs::copy(RSX_SOURCE_DIR, program / "RSX", fs::copy_options::recursive);
    const fs::path file = data / (stem + ".rsx");
    std::ofstream(file, std::ios::binary) << xml;
    xbase::session s;
    xbase::table& t =
        s.open(data / (stem + ".dbf"), stem, {.mode = xbase::open_mode::exclusive});
    tarnok::raw::keep_settings_and_titles(t);
    t.pack();
    t.set_order("zp1");
    tarnok::raw::exchange_context ctx{.session = s, .data_folder = data};
    rawexchange_test::xml_window window(s, stem, data);
    const tarnok::raw::rsx_read_result r =
        tarnok::raw::imp_rsx(ctx, window,
                             {.file = file,
                              .working = data / stem,
                              .program_folder = program,
                              .general_bestek = data / (template_stem + ".dbf")});
    EXPECT_TRUE(r.result) << file;
    s.close_all();
}

} // namespace received_document
