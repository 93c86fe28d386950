#pragma once
// The RAW catalogue of 2010 as the standards body delivers it into a data folder: a folder
// of XML files, one per work category (files from outside, so written here), converted by
// the program's catalogue import into `tempcat`, placed in the data folder as cat2010, and
// indexed by the start's check of the catalogues with the start's index rebuild.

#include "app/datafolder/index_rebuild.h"
#include "rawexchange/catalogue2010.h"
#include "shipped_tables.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace delivered_catalogue_2010 {

struct catalogue_file
{
    std::string name, xml;
};

// The file of one work category with one sub-category and one result description, its
// version "definitief vastgesteld" of December 2010: `code` the description's main code (two
// digits each for category, sub-category and serial number), `elements` what follows its
// version (main text, text block, deficode positions).
inline catalogue_file category_file(const std::string& code, const std::string& category,
                                    const std::string& sub, const std::string& skeleton,
                                    const std::string& unit, const std::string& elements)
{
    return {"cat_" + code.substr(0, 2) + ".xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalogus><werkcategorie.nr>" +
                code.substr(0, 2) + "</werkcategorie.nr><werkcategorie.naam>" + category +
                "</werkcategorie.naam><cat.subwerkcategorie><subwerkcategorie.nr>" +
                code.substr(2, 2) + "</subwerkcategorie.nr><subwerkcategorie.naam>" + sub +
                "</subwerkcategorie.naam><cat.resultaatsbeschrijving><hoofdcode.volgnr>" +
                code.substr(4, 2) + "</hoofdcode.volgnr><romptekst>" + skeleton +
                "</romptekst><eenheid>" + unit +
                "</eenheid><versie.informatie><versie.jaarversie>2010-12</"
                "versie.jaarversie><versie.datum>2010-12-01</versie.datum><versie.status>"
                "definitief vastgesteld</versie.status><versie.laatste.mutatie>2010-11-15</"
                "versie.laatste.mutatie></versie.informatie>" +
                elements + "</cat.resultaatsbeschrijving></cat.subwerkcategorie></catalogus>\n"};
}

// Replaces the folder's cat2010, which no session may hold open.
inline void install(const std::filesystem::path& data_folder,
                    const std::vector<catalogue_file>& files)
{
    namespace fs = std::filesystem;
    QTemporaryDir delivery, current;
    const fs::path from = delivery.path().toStdString(), temp = current.path().toStdString();
    for (const catalogue_file& f : files)
        std::ofstream(from / f.name, std::ios::binary) << f.xml;
    xbase::session s;
    tarnok::raw::raw2010_context c{.session = s, .temp_folder = temp};
    c.choose_folder = [&]() -> std::optional<fs::path> { return from; };
    const tarnok::raw::raw2010_result converted = tarnok::raw::imp_raw2010(c);
    if (!converted.converted || !converted.problems.empty() ||
        converted.read.size() != files.size())
        throw std::logic_error("the delivered catalogue did not convert");
    for (const char* ext : {".dbf", ".cdx", ".fpt"})
        fs::remove(data_folder / (std::string("cat2010") + ext));
    for (const char* ext : {".dbf", ".fpt"})
        fs::copy_file(temp / (std::string("tempcat") + ext),
                      data_folder / (std::string("cat2010") + ext));
    if (!fs::exists(data_folder / "index.dbf")) copy_shipped_tables(data_folder, {"index"});
    xbase::session start;
    const int runs = tarnok::catalogue_index_check(data_folder, [&] {
        tarnok::indexrebuild(start, "", true, tarnok::index_folders{data_folder, temp});
    });
    if (runs != 1 || !fs::exists(data_folder / "cat2010.cdx"))
        throw std::logic_error("the start did not index the delivered catalogue");
}

} // namespace delivered_catalogue_2010
