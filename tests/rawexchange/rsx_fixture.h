#pragma once
// A RAW XML file written by a test and read through `imp_rsx` into the working copy of a
// template as the opening keeps it, with our schemas in a program folder and the sample
// data's general bestek file for record "0010".

#include "fixture.h"
#include "xml_window.h"

#include "rawexchange/document_rows.h"
#include "rawexchange/rawxml_reader.h"
#include "rawexchange/rsx_template.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rawexchange_test {

class rsx_test : public exchange_test
{
protected:
    void SetUp() override
    {
        exchange_test::SetUp();
        program_ = root_ / "program";
        fs::create_directories(program_);
        fs::copy(RSX_SOURCE_DIR, program_ / "RSX", fs::copy_options::recursive);
    }

    // The working copy of the template `stem` under `alias`, kept to what the XML reader
    // starts from, as the opening of a RAW XML file keeps it.
    xbase::table& working_copy(const std::string& stem, const std::string& alias)
    {
        xbase::table& t = from_template(stem, alias);
        tarnok::raw::keep_settings_and_titles(t);
        return t;
    }

    // The general bestek file the program finds first on its search path, which record
    // "0010" is made from.
    static fs::path general_bestek() { return fs::path(SAMPLE_DATA_DIR) / "abb-2010-12.bst"; }

    // Every visible row of the table, field by field, with the field names.
    std::vector<std::vector<value>> snapshot(xbase::table& t)
    {
        std::vector<std::vector<value>> out;
        std::vector<value> names;
        for (int i = 0; i < t.field_count(); ++i)
            names.emplace_back(t.field(i).name);
        out.push_back(names);
        for (t.go_top(); !t.eof(); t.skip()) {
            std::vector<value> row;
            for (int i = 0; i < t.field_count(); ++i)
                row.push_back(t.get(i));
            out.push_back(row);
        }
        return out;
    }

    tarnok::raw::rsx_read_result read(const std::string& file_name, const std::string& xml,
                                      std::string template_stem = {})
    {
        write_bytes(path(file_name), xml);
        // The template is the one the program's open reads such a file into (none given:
        // that one; a file it cannot choose by stays in the bestek template).
        const auto chosen = tarnok::raw::rsx_template(path(file_name));
        if (template_stem.empty()) template_stem = chosen.value_or("dbstk2010");
        if (chosen && *chosen != template_stem)
            throw std::runtime_error("the open reads this file into " + *chosen + ", not " +
                                     template_stem);
        working_copy(template_stem, "werk");
        window_ = std::make_unique<xml_window>(session_, "werk", data_);
        return tarnok::raw::imp_rsx(context(), *window_,
                                    {.file = path(file_name),
                                     .working = root_ / "werk",
                                     .program_folder = program_,
                                     .general_bestek = general_bestek()});
    }

    // The setting with its texts trimmed on the right.
    std::optional<tarnok::raw::doc_row> setting(const std::string& part, const std::string& key)
    {
        auto r = tarnok::raw::find_setting(session_.select("werk"), part, key);
        if (r) {
            r->tekst = text::rtrim(r->tekst);
            r->wpakket = text::rtrim(r->wpakket);
        }
        return r;
    }

    bool xmllint_accepts(const std::string& file_name, const std::string& version)
    {
        const std::string cmd = "xmllint --noout --nonet --schema '" +
                                (program_ / "RSX" / version / "RAWSX.xsd").string() + "' '" +
                                path(file_name).string() + "' >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }

    fs::path program_;
    std::unique_ptr<xml_window> window_;
};

inline std::string contract_info(const std::string& element, const std::string& version,
                                 const std::string& year = "2010-12")
{
    std::string v = version.empty() ? "" : "<raw.xml.versie>" + version + "</raw.xml.versie>";
    return "<" + element + " tabposities=\"\"><versie.jaarversie>" + year +
           "</versie.jaarversie>" + v +
           "<raw.bestek.nr>B-2026-0042</raw.bestek.nr><raw.bestek.omschrijving>Onderhoud "
           "kade</raw.bestek.omschrijving><raw.opdrachtgever>Gemeente</raw.opdrachtgever></" +
           element + ">";
}

inline std::string file_of(const std::string& root, const std::string& info,
                           const std::string& body = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root +
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:noNamespaceSchemaLocation=\"RAWSX.xsd\">" +
           info + "<dlx.koptekst>Kop</dlx.koptekst>" + body + "</" + root + ">";
}

} // namespace rawexchange_test
