#pragma once
// Hand-made: a chapter of the catalogue as CROW delivers the RAW catalogue of 2010, one XML
// file per work category (another party's files, which the program only reads and
// converts with its RAW 2010 import); and such chapters converted by that import.

#include "app/datafolder/index_rebuild.h"
#include "platform/xbase/session.h"
#include "rawexchange/catalogue2010.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// Work category `category` with `subs` subcategories numbered from `first_sub`, each of
// `mains` main codes numbered by `step` from 0; every main code has a main text and four
// lines of its text block, or the main text and text block `texts` gives its code.
inline std::string crow_chapter(int category, int first_sub, int subs, int mains, int step,
                                const std::function<std::string(const std::string&)>& texts = {})
{
    const auto two = [](int n) {
        char s[12];
        std::snprintf(s, sizeof s, "%02d", n);
        return std::string(s);
    };
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalogus>\n"
                    "<werkcategorie.nr>" + two(category) + "</werkcategorie.nr>\n"
                    "<werkcategorie.naam>Hoofdstuk " + two(category) + "</werkcategorie.naam>\n";
    for (int p = first_sub; p < first_sub + subs; ++p) {
        const std::string paragraph = two(category) + two(p);
        x += "<cat.subwerkcategorie><subwerkcategorie.nr>" + two(p) +
             "</subwerkcategorie.nr><subwerkcategorie.naam>Paragraaf " + paragraph +
             "</subwerkcategorie.naam>\n";
        for (int m = 0; m < mains; ++m) {
            const std::string number = two(m * step);
            x += "<cat.resultaatsbeschrijving><hoofdcode.volgnr>" + number +
                 "</hoofdcode.volgnr><romptekst>Hoofdcode " + paragraph + number +
                 "</romptekst><eenheid>m2</eenheid><versie.informatie>"
                 "<versie.jaarversie>2015-07</versie.jaarversie>"
                 "<versie.datum>2015-07-01</versie.datum>"
                 "<versie.status>definitief vastgesteld</versie.status>"
                 "<versie.laatste.mutatie>2015-06-15</versie.laatste.mutatie>"
                 "</versie.informatie>" +
                 (texts ? texts(paragraph + number)
                        : "<hoofdcode.hoofdtekst>Tekstregel 0</hoofdcode.hoofdtekst>"
                          "<hoofdcode.tekstblok>Tekstregel 1<br/>Tekstregel 2<br/>Tekstregel 3"
                          "<br/>Tekstregel 4</hoofdcode.tekstblok>") +
                 "</cat.resultaatsbeschrijving>\n";
        }
        x += "</cat.subwerkcategorie>\n";
    }
    return x + "</catalogus>\n";
}

// The chapters (category number and file text) delivered in `folder`/raw2010, converted by
// the RAW 2010 import in `folder` and kept there as `stem`.dbf, open in `s` as "cat" with the
// tags the definitions of `definitions` (a catalogue's stem) in `folder`'s index give it.
inline void import_catalogue(xbase::session& s, const std::filesystem::path& folder,
                             const std::vector<std::pair<int, std::string>>& chapters,
                             const std::string& stem, const std::string& definitions)
{
    namespace fs = std::filesystem;
    const fs::path delivered = folder / "raw2010";
    fs::create_directories(delivered);
    for (const auto& [category, file] : chapters)
        std::ofstream(delivered / ("cat_" + std::to_string(category) + ".xml")) << file;
    tarnok::raw::raw2010_context ctx{.session = s, .temp_folder = folder};
    ctx.choose_folder = [&]() -> std::optional<fs::path> { return delivered; };
    const tarnok::raw::raw2010_result r = tarnok::raw::imp_raw2010(ctx);
    if (!r.converted || !r.problems.empty())
        throw std::runtime_error("the catalogue was not converted");
    for (const char* ext : {".dbf", ".fpt"})
        if (fs::exists(folder / ("tempcat" + std::string(ext))))
            fs::rename(folder / ("tempcat" + std::string(ext)), folder / (stem + ext));
    s.open(folder / (stem + ".dbf"), "cat");
    if (tarnok::ensure_tags(s, "cat", definitions, folder) == 0)
        throw std::runtime_error("the catalogue has no tags");
}

} // namespace bench
