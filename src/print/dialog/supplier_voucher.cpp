/*
 * Fills the supplier and project values of a voucher in the print run. `voucher_values` looks the
 * supplier up by number in an Access database through `relation_of`, which has `addressee` compose
 * the contact's name, and takes the project values from the `zp` table. The two sources are
 * independent: without a supplier the project values are still set.
 */
#include "print/dialog/supplier_voucher.h"

#include "platform/access/database.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/dialog/rawtemp_rows.h"
#include "print/engine/print_job.h"

#include <system_error>

namespace tarnok {

namespace {

// The key holds part and `indicatief` in one: "03000001" means part 03, row 000001. The part is
// fixed at 03 here, so only the last six characters of the key select. A missing table or row
// gives an empty text.
std::string setting_text(xbase::session& s, const char* key)
{
    xbase::table* zp = s.find("zp");
    if (!zp) return {};
    const xbase::position_guard keep(*zp);
    zp->set_filter(nullptr);
    for (zp->go_top(); !zp->eof(); zp->skip())
        if (text::alltrim(row_field(*zp, "bestekdeel")) == "03" &&
            text::rtrim(row_field(*zp, "indicatief")) == text::substr(key, 3, 6))
            return text::rtrim(row_field(*zp, "tekst"));
    return {};
}

} // namespace

std::string addressee(std::string_view salutation, std::string_view middle, std::string_view last)
{
    const std::string s = text::rtrim(salutation);
    // Compared by beginning, so text after one of these words makes no difference. The names are
    // then ignored.
    for (const char* unknown : {"Onbekend", "--", "L.S."})
        if (s.starts_with(unknown)) return "L.S.";
    const std::string m = text::rtrim(middle);
    // The middle part brings its own blank, so without it a single blank separates salutation and
    // last name.
    return s + " " + (m.empty() ? std::string() : m + " ") + text::rtrim(last);
}

std::optional<voucher_supplier> relation_of(const accessdb::database& db, std::string_view number)
{
    const auto table = db.read("blad1");
    if (!table) return std::nullopt;
    const int key = table->column_of("relatie");
    if (key < 0) return std::nullopt;
    const std::string wanted = text::alltrim(number);
    const std::vector<std::string>* found = nullptr;
    for (const auto& row : table->rows) {
        if (text::alltrim(accessdb::table_data::value(row, key)) != wanted) continue;
        // A number that occurs twice does not identify a supplier, so the result is the same as
        // for none found.
        if (found) return std::nullopt;
        found = &row;
    }
    if (!found) return std::nullopt;
    auto column = [&](const char* name) {
        return accessdb::table_data::value(*found, table->column_of(name));
    };
    voucher_supplier v;
    v.naam = column("NAAM");
    v.adres = column("ADRESREGEL");
    v.postcode = column("POSTCODE");
    v.plaats = column("PLAATS");
    v.btw = column("BTW_NUMMER");
    v.fax = column("FAX");
    v.persoon = addressee(column("OMSCHRIJVI"), column("CNT_M_NAME"), column("CNT_L_NAME"));
    return v;
}

void voucher_values(const std::filesystem::path& relations, std::string_view number,
                    xbase::session& s, report_context& run)
{
    // With an error code, `exists` reports a failing path as not found instead of throwing.
    std::error_code ec;
    std::unique_ptr<accessdb::database> db;
    if (std::filesystem::exists(relations, ec)) db = accessdb::open_mdb(relations);
    if (db) {
        // Without a unique match the supplier fields keep what the run already held.
        if (const auto v = relation_of(*db, number)) {
            run.nc_levnaam = v->naam;
            run.nc_levadres = v->adres;
            run.nc_levpostcode = v->postcode;
            run.nc_levplaats = v->plaats;
            run.nc_levbtw = v->btw;
            run.nc_levfax = v->fax;
            run.nc_levpersoon = v->persoon;
        }
    }
    run.nc_projectnaam = setting_text(s, "03000001");
    run.nc_projectplaats = setting_text(s, "03000030");
    run.nc_contactpersoon = setting_text(s, "03000031");
}

} // namespace tarnok
