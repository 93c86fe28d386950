#pragma once
// tarnoklng.dbf of a program folder as an installation has it: the Dutch texts collected by
// the translator object, which adds each text it meets untranslated, and then the
// translations, which the translator fills in outside the program (the program only reads
// them).

#include "app/settings/vertaal.h"
#include "platform/xbase/table.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct collected_translation
{
    std::string shown; // the Dutch text as the program shows it
    std::string english = {}, german = {};
};

// The table made anew in `folder`, a row for every text in the order given (texts that
// collect to the same row must not be given twice); false when the rows differ from that.
inline bool collect_translations(const std::filesystem::path& folder,
                                 const std::vector<collected_translation>& texts)
{
    namespace fs = std::filesystem;
    for (const char* ext : {".dbf", ".cdx", ".fpt"})
        fs::remove(folder / (std::string("tarnoklng") + ext));
    {
        tarnok::vertaal collecting(folder, [](std::string_view section, std::string_view key) {
            if (section != "taal") return std::string();
            return std::string(key == "taal" ? "en" : key == "opbouwen" ? "1" : "");
        });
        for (const collected_translation& c : texts)
            collecting.vertalen(c.shown);
    }
    auto t = xbase::table::open(folder / "tarnoklng.dbf");
    if (t->reccount() != static_cast<long>(texts.size())) return false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        t->go(static_cast<long>(i) + 1);
        t->set("engels", xbase::value(texts[i].english));
        t->set("duits", xbase::value(texts[i].german));
    }
    return true;
}
