#pragma once
// Rows of a document table as the RAW text procedures read them, in the table's order,
// and the RAW catalogue of a catalogue year under the shared alias `cat`.

#include "platform/xbase/session.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnok::raw {

// The fields of a document row that the exchange reads; character fields trimmed on the
// right except `indicatief`, which keeps the table's width.
struct doc_row
{
    long recno = 0;
    std::string bestekdeel, indicatief, tekst, tekstrtf, hoofdcode, defi_inh, eenheid, code_hvh,
        code_aanw, aard_regel, opmaakcode, versie_rb, wpakket, jaarmaand;
    double regelnr = 0, hoeveelhd = 0, calcset = 0, calcbedrag = 0, defisel = 0;
    int inspring = 0;
};

// Every visible row of `t` in its current order that `keep` accepts (all when empty).
std::vector<doc_row> read_rows(xbase::table& t,
                               const std::function<bool(const doc_row&)>& keep = {});

// Text of the first visible row of part and key (trimmed, compared without the table's
// padding), nothing when there is none.
std::optional<doc_row> find_setting(xbase::table& t, std::string_view part, std::string_view key);

// The catalogue table of a catalogue year in the data folder: 2010 and later cat2010,
// 2005 cat2005, 2000 cat2000, 90 cat (the 1990 one) when present, else cat95.
std::filesystem::path catalogue_file(const std::filesystem::path& data_folder, int year);

// Opens a catalogue under `cat` for the life of the object and puts back the table that
// was there before (or none). A missing catalogue leaves `cat` closed: open() is false.
class catalogue_alias
{
public:
    catalogue_alias(xbase::session& s, const std::filesystem::path& file);
    ~catalogue_alias();
    catalogue_alias(const catalogue_alias&) = delete;
    catalogue_alias& operator=(const catalogue_alias&) = delete;
    bool open() const { return table_ != nullptr; }
    xbase::table* table() const { return table_; }

private:
    xbase::session& s_;
    std::filesystem::path previous_;
    std::string previous_order_;
    std::string selected_;
    xbase::table* table_ = nullptr;
};

} // namespace tarnok::raw
