#pragma once
// The supplier and project of the post-calculation's supplier voucher: the chosen
// supplier's relation in the customer's relation database (table blad1, read through the
// access layer and matched on `relatie` here, so that no statement is built from the
// number), and the document's description, place and contact person from the print copy.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace accessdb {
class database;
}
namespace xbase {
class session;
}

namespace tarnok {

struct report_context;

struct voucher_supplier
{
    std::string naam, adres, postcode, plaats, btw, fax, persoon;
};

// The relation whose `relatie` equals the number (both trimmed); nothing when the table is
// missing or holds no row or several rows for it.
std::optional<voucher_supplier> relation_of(const accessdb::database& db, std::string_view number);
// "L.S." for a salutation beginning with "Onbekend", "--" or "L.S."; otherwise the
// salutation, the middle name and the last name, each trimmed, with blanks between.
std::string addressee(std::string_view salutation, std::string_view middle, std::string_view last);

// The voucher's values into the print-run values: the supplier's from the relation
// database file (left empty when it cannot be opened or the relation is not one row),
// the project's from the settings records 03000001, 03000030 and 03000031 of `zp`.
void voucher_values(const std::filesystem::path& relations, std::string_view number,
                    xbase::session& s, report_context& run);

} // namespace tarnok
