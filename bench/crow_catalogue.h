#pragma once
// Hand-made: a chapter of the catalogue as CROW delivers the RAW catalogue of 2010, one XML
// file per work category (another party's files, which the program only reads and
// converts with its RAW 2010 import).

#include <cstdio>
#include <string>

namespace bench {

// Work category `category` with `subs` subcategories numbered from `first_sub`, each of
// `mains` main codes numbered by `step` from 0; every main code has a main text and four
// lines of its text block.
inline std::string crow_chapter(int category, int first_sub, int subs, int mains, int step)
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
                 "</versie.informatie><hoofdcode.hoofdtekst>Tekstregel 0"
                 "</hoofdcode.hoofdtekst><hoofdcode.tekstblok>Tekstregel 1<br/>Tekstregel 2"
                 "<br/>Tekstregel 3<br/>Tekstregel 4</hoofdcode.tekstblok>"
                 "</cat.resultaatsbeschrijving>\n";
        }
        x += "</cat.subwerkcategorie>\n";
    }
    return x + "</catalogus>\n";
}

} // namespace bench
