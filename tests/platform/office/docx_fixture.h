/*
 * Assembles a minimal Word package in memory and writes it as a zip with libzip. A test makes body
 * markup with paragraph() and table() and hands it to write(), which adds the content types,
 * relationships and styles around it. The pieces depend on each other: a part needs its content
 * type, a relationship naming it and, for a header or footer, a reference in the section. The
 * strings for these are therefore gathered first, and the archive is written last from one list.
 */
#pragma once
// Word templates written by the tests: a package of the parts a word processor needs, the
// body given as WordprocessingML, a macro project for a .dotm.

#include <zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace docx_fixture {

// A paragraph of runs, each run's text as given (a placeholder may be split over runs).
inline std::string paragraph(const std::vector<std::string>& runs, bool bold_first = false)
{
    // The run texts go in unescaped, so a caller has to escape "<" and "&" itself.
    std::string p = "<w:p>";
    // Without xml:space="preserve" a word processor may drop blanks at the ends of a run, such as
    // the one after "Totaal: ".
    for (std::size_t i = 0; i < runs.size(); ++i)
        p += std::string("<w:r>") + (i == 0 && bold_first ? "<w:rPr><w:b/></w:rPr>" : "") +
             "<w:t xml:space=\"preserve\">" + runs[i] + "</w:t></w:r>";
    return p + "</w:p>";
}

// Makes each cell a single bold run, so that a test can see whether formatting is kept. There must
// be at least one row: the first one sets the number of grid columns.
inline std::string table(const std::vector<std::vector<std::string>>& rows)
{
    std::string t = "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid>";
    for (std::size_t c = 0; c < rows.front().size(); ++c)
        t += "<w:gridCol w:w=\"1500\"/>";
    t += "</w:tblGrid>";
    for (const auto& r : rows) {
        t += "<w:tr>";
        for (const auto& cell : r)
            t += "<w:tc><w:tcPr><w:tcW w:w=\"1500\" w:type=\"dxa\"/></w:tcPr>" +
                 paragraph({cell}, true) + "</w:tc>";
        t += "</w:tr>";
    }
    return t + "</w:tbl>";
}

// Decides the content type of the main part; dotm also brings the macro parts with their types and
// relationships.
enum class kind { dotx, dotm, docx };

// `header` and `footer`: the paragraphs of a header and a footer part, none when empty.
inline void write(const std::filesystem::path& file, const std::string& body, kind k = kind::dotx,
                  const std::string& header = {}, const std::string& footer = {})
{
    // Header and footer parts have their own root element, so each has to declare these namespaces
    // again.
    const char* w_ns =
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const std::string main_type =
        k == kind::dotm ? "application/vnd.ms-word.template.macroEnabledTemplate.main+xml"
        : k == kind::dotx
            ? "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"
            : "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
    // The parts enter the archive in the order they are added here, which puts [Content_Types].xml
    // first.
    std::vector<std::pair<std::string, std::string>> parts;
    std::string types =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)";
    // The default for .bin covers vbaProject.bin. vbaData.xml needs an override, as the default
    // for .xml would make it plain XML.
    if (k == kind::dotm)
        types +=
            R"(<Default Extension="bin" ContentType="application/vnd.ms-office.vbaProject"/>)"
            R"(<Override PartName="/word/vbaData.xml" ContentType="application/vnd.ms-word.vbaData+xml"/>)";
    types +=
        R"(<Override PartName="/word/document.xml" ContentType=")" + main_type +
        R"("/>)"
        R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)";
    if (!header.empty())
        types +=
            R"(<Override PartName="/word/header1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"/>)";
    if (!footer.empty())
        types +=
            R"(<Override PartName="/word/footer1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml"/>)";
    types += R"(</Types>)";
    parts.emplace_back("[Content_Types].xml", types);
    // The entry point of the package: a reader finds the main document through this relationship,
    // not by its file name.
    parts.emplace_back(
        "_rels/.rels",
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
        R"(</Relationships>)");
    std::string rels =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
    if (k == kind::dotm)
        rels +=
            R"(<Relationship Id="rId9" Type="http://schemas.microsoft.com/office/2006/relationships/vbaProject" Target="vbaProject.bin"/>)";
    // Filled by margin() and used in document.xml, so both calls of margin() have to come before
    // that part is built and before rels is closed.
    std::string references;
    // A header or footer part: its relationship, its reference in the section, its text.
    const auto margin = [&](const std::string& paragraphs, const std::string& kind,
                            const std::string& element, const std::string& id) {
        if (paragraphs.empty()) return;
        rels += "<Relationship Id=\"" + id +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" +
                kind + "\" Target=\"" + kind + "1.xml\"/>";
        references += "<w:" + kind + "Reference w:type=\"default\" r:id=\"" + id + "\"/>";
        parts.emplace_back("word/" + kind + "1.xml",
                           R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:)" +
                               element + " " + w_ns + ">" + paragraphs + "</w:" + element + ">");
    };
    // The ids have to differ from each other and from rId1 and rId9, which this relationship part
    // also uses.
    margin(header, "header", "hdr", "rId7");
    margin(footer, "footer", "ftr", "rId8");
    rels += "</Relationships>";
    parts.emplace_back("word/_rels/document.xml.rels", rels);
    // The section properties close the body, and within them the schema wants the header and
    // footer references before the page size.
    parts.emplace_back(
        "word/document.xml",
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><w:body>)" +
            body + "<w:sectPr>" + references +
            R"(<w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:body></w:document>)");
    parts.emplace_back(
        "word/styles.xml",
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style></w:styles>)");
    if (k == kind::dotm) {
        // The length counts four escaped bytes and the five letters after them.
        parts.emplace_back("word/vbaProject.bin", std::string("\xd0\xcf\x11\xe0macro", 9));
        // vbaData.xml hangs from the macro project and not from the document, so whoever removes
        // the macros has to follow two steps of relationships.
        parts.emplace_back(
            "word/_rels/vbaProject.bin.rels",
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.microsoft.com/office/2006/relationships/wordVbaData" Target="vbaData.xml"/>)"
            R"(</Relationships>)");
        parts.emplace_back(
            "word/vbaData.xml",
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<wne:vbaSuppData xmlns:wne="http://schemas.microsoft.com/office/word/2006/wordml"/>)");
    }
    int error = 0;
    // ZIP_TRUNCATE drops what an existing file held, so no member of an earlier package remains.
    zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // With 0 as its last argument zip_source_buffer neither copies nor frees the data. libzip
    // reads it in zip_close, so the loop binds references into parts, which outlives that call;
    // copies made per turn would be gone by then.
    for (const auto& [name, data] : parts)
        zip_file_add(za, name.c_str(), zip_source_buffer(za, data.data(), data.size(), 0),
                     ZIP_FL_OVERWRITE);
    zip_close(za);
}

} // namespace docx_fixture
