#pragma once
// The stored versions of the registration forms: the companion table versie.bwk of a
// document (the working-copy path followed by "versie.bwk"), one row per form group and
// version, its `inhoud` the group's rows. Each row of a content ends in the character 1;
// within it every field is the character 0, the field name, "=" and the value.

#include "platform/text/date.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok::document {

struct stored_form_version
{
    std::string bestekdeel, indicatief; // "60" and the group code, trailing blanks cut
    int versie = 0;
    text::date datum;
    std::string inhoud;
};

// The version group of a form code as the store keeps it: "10" for 10, 12, 15, 17, 20 and
// 22, "45" for 45, 47 and 49, "70" for 70 and 72, any other code its own.
std::string form_version_group(const std::string& code);

// The versions in the file, in order of part, group and number (record order within
// that); none when the file is missing or cannot be read. An already open table under
// `alias` in `session` is read in place instead, its record kept.
std::vector<stored_form_version> read_form_versions(const std::filesystem::path& file,
                                                    xbase::session* session = nullptr,
                                                    std::string_view alias = {});

// The content of the last stored version of part "60", `group` and `number`.
std::optional<std::string> stored_form_content(const std::vector<stored_form_version>& versions,
                                               const std::string& group, int number);

// The rows of a content: per row its fields by name in capitals and their texts. A field
// without "=" is passed over; the last row may lack its end mark.
std::vector<std::map<std::string, std::string>> form_content_rows(std::string_view inhoud);

// The current record of `t` as one row of a content, its end mark included: character
// fields without trailing blanks and memo fields whole (both without the bytes 0 and 1,
// which would break the row), logical fields "-1" or "0", numbers in 15 characters with 5
// decimals (fewer when the whole part needs the room); fields of other kinds are left out.
std::string form_content_row(const xbase::table& t);

// The file `file` made empty with the fields of the versions, in their order; its index is
// the caller's to build.
void create_form_versions(const std::filesystem::path& file);

// The rows `rows` of the document table `t` (a group's, in key order) stored in `store` as
// version `version` of `group`: the number written into `jaarmaand` of their head rows
// (line number 0), an earlier record of that group and version replaced by one dated
// today, on which `store` is left; `t` stays on its record.
void store_form_version(xbase::table& t, const std::vector<long>& rows, xbase::table& store,
                        const std::string& group, int version);

// A stored number ("15-character numbers with 5 decimals"); nothing when it does not read
// as one.
std::optional<double> stored_number(std::string_view s);

} // namespace tarnok::document
