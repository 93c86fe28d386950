#pragma once
// What a document window's start does beside its document: it opens the price-index
// tables, the work kinds and the catalogue of the document's year from the data folder,
// and recognises the general bestek file, which opens read-only.

#include "document/document_settings.h"
#include "platform/xbase/session.h"

#include <filesystem>
#include <string>

namespace tarnok {

class locals;

// When stanpl40.dbf is in `data_folder`: stanpl50 is made as a copy of every stanpl40
// file when stanpl50.dbf is missing, stanpl51 of the stanpl41 files likewise; then
// stanpl50 is open under the alias "stanpl" and stanpl51 under "stanpl51" (tables
// already open stay as they are; a table that is not there is not opened).
void open_price_index_tables(xbase::session& s, const std::filesystem::path& data_folder);

// The order the program reads a working price-index table in (stanpl50 by code, stanpl51
// by year, month and code); its index file is made to hold it when the table opens.
xbase::open_options price_index_options(const std::string& stem);

// The working price-index table `to` (stanpl50, stanpl51) made as a copy of every file of
// the delivered `from` (stanpl40, stanpl41) in `data_folder`, index and memo with it, when
// `to` is missing and `from` is there.
void make_price_index_table(const std::filesystem::path& data_folder, const std::string& from,
                            const std::string& to);

// With `iswerksrt` on and werksrt.dbf in `data_folder`, the table "werksrt" is open
// afterwards; otherwise `iswerksrt` is switched off.
void open_work_kinds(xbase::session& s, const std::filesystem::path& data_folder, bool& iswerksrt);

// The catalogue a document of that year uses: "cat2015" … "cat2000", "cat" for 90 and
// "cat95" for any other year.
std::string catalogue_of_year(int year);

// The catalogue of a bestek of `year` 2015, 2010, 2005 or 2000 (cat<year>.dbf in
// `data_folder`) open under the alias "cat"; an open "cat" of another file is closed
// first, the same file stays open. Another year, or no such file: nothing changes.
void open_year_catalogue(xbase::session& s, const std::filesystem::path& data_folder, int year);

// Whether `originalfilename`, in capitals, holds the file name of the newest general
// bestek file present or of its template form.
bool is_general_bestek_file(const std::string& originalfilename,
                              const document_settings& settings);

// The general bestek file opens protected: `l` read-only when `originalfilename` is it;
// answers whether it was.
bool protect_general_bestek_file(locals& l, const std::string& originalfilename,
                                 const document_settings& settings);

} // namespace tarnok
