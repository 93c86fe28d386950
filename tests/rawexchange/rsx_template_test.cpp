// The template an opened RAW XML file is read into, by its root and format version.

#include "rawexchange/rsx_template.h"

#include "../grid/exchange_document.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Each row's XML is written to disk and its path handed to `rsx_template`, whose answer must equal
// the expected stem exactly. The rows built by `of` change year and version together; the row laid
// out over lines names no year, so there 1.6 alone has to lead to "dbstk2015".
TEST(rsx_template, chosen_by_the_root_and_the_format_version)
{
    struct template_case
    {
        const char* why;
        std::string xml;
        // `std::nullopt` stands for a file that gets no template, which differs from an empty
        // name.
        std::optional<std::string> stem;
    };
    // The name of the first part is an argument because it differs by root: some rows need
    // "raw.contractinfo", others "raw.contractinfo.orig".
    const auto of = [](const std::string& root, const std::string& info, const std::string& year,
                       const std::string& version) {
        return exchange_file(root, info, "", year, version);
    };
    // For a bestek or bid form 1.4 and 1.5 give the 2010 template, 1.6 and 1.71 the 2015 one; the
    // notices give "dnota" whatever the version.
    const template_case cases[] = {
        {"a bestek of 2010", of("raw.bestek", "raw.contractinfo", "2010-01", "1.5"), "dbstk2010"},
        {"format 1.4", of("raw.bestek", "raw.contractinfo", "2010-01", "1.4"), "dbstk2010"},
        {"a bestek of 2015", of("raw.bestek", "raw.contractinfo", "2015-01", "1.71"), "dbstk2015"},
        {"format 1.6", of("raw.bestek", "raw.contractinfo", "2015-01", "1.6"), "dbstk2015"},
        {"a bid form of 2010",
         of("raw.inschrijvingsstaat", "raw.contractinfo.orig", "2010-01", "1.5"), "dinschr2010"},
        {"a bid form of 2015",
         of("raw.inschrijvingsstaat", "raw.contractinfo.orig", "2015-01", "1.71"), "dinschr2015"},
        {"a framework bid form",
         of("raw.inschrijvingsstaat.raamovereenkomst", "raw.contractinfo", "2015-01", "1.71"),
         "dinschr2015"},
        {"a framework notice", of("raw.nvi.ro", "raw.contractinfo.orig", "2015-01", "1.71"),
         "dnota"},
        {"a notice of 2010", of("raw.nvi", "raw.contractinfo.orig", "2010-01", "1.5"), "dnota"},
        {"an open notice of 2015", of("raw.nvi.mop", "raw.contractinfo.orig", "2015-01", "1.6"),
         "dnota"},
        {"an agreement of 2015", of("raw.overeenkomst", "raw.contractinfo", "2015-01", "1.71"),
         "dbstk2015"},
        // Only the first part counts: a version named further on does not.
        {"the version outside the first part",
         "<raw.bestek><dlx.koptekst>Kop</dlx.koptekst><raw.contractinfo><raw.xml.versie>1.71"
         "</raw.xml.versie></raw.contractinfo></raw.bestek>",
         "dbstk2010"},
        // Blanks between the elements are no part.
        {"laid out over lines",
         "<raw.bestek>\n  <raw.contractinfo><raw.xml.versie>1.6</raw.xml.versie>"
         "</raw.contractinfo>\n</raw.bestek>\n",
         "dbstk2015"},
        {"not well-formed", "<raw.bestek><raw.contractinfo>", std::nullopt},
        {"an empty root", "<raw.bestek/>", std::nullopt},
    };
    QTemporaryDir dir;
    for (const template_case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::filesystem::path file = dir.filePath("aangeleverd.rsx").toStdString();
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the next line reads it. Truncating clears the former case's text, as all cases
        // share one path.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.xml;
        EXPECT_EQ(tarnok::raw::rsx_template(file), c.stem);
    }
}

} // namespace
