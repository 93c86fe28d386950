#pragma once
// What both KPD readers share: the file read through a copy in the temp folder, the
// document rows written field by field, the currency of the settings object and the
// closing list of what was skipped.

#include "exchange/kpd_context.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <string>

namespace tarnok {
class locals;
}

namespace tarnok::kpd {

// The copy of `file` in the temp folder and the database on it, both gone with the object.
// When the file cannot be opened as a database the user is told so and `db()` is null.
class kpd_copy
{
public:
    kpd_copy(const kpd_context& c, const std::string& file);
    ~kpd_copy();
    kpd_copy(const kpd_copy&) = delete;
    kpd_copy& operator=(const kpd_copy&) = delete;
    accessdb::database* db() const { return db_.get(); }

private:
    std::filesystem::path path_;
    std::unique_ptr<accessdb::database> db_;
};

// A text into a field, cut to the width of a character field; a field the table lacks
// is passed over.
void put_text(xbase::table& t, const char* field, const std::string& value);
void put_number(xbase::table& t, const char* field, double value);

// The template's rows that a read replaces: parts "05" and higher with a key, part "00"
// keys beginning with "20", part "03" keys "000001" and "000002"; purged.
void clear_template(xbase::table& t);

// One step of a read: a step that throws is named with its reason in `log` and the read
// goes on. False when it threw.
template <class F> bool logged_step(std::string& log, const std::string& what, F f)
{
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        log += what + ": " + e.what() + "\r\n";
        return false;
    }
}

// Euro: "EUR", "euro", "EUR", 2 decimals, the rate kept; else guilders at rate 1.
void set_currency(tarnok::locals& l, bool euro);

// The end of a read: status text and progress cleared, what was skipped shown.
void finish_read(const kpd_context& c, const std::string& skipped);

} // namespace tarnok::kpd
