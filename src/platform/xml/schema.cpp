#include "platform/xml/schema.h"

#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <memory>

namespace xml {

namespace {

struct first_error
{
    bool seen = false;
    int line = 0;
    int column = 0;
    std::string reason;
};

void keep_first(void* data, xmlErrorPtr e)
{
    auto* first = static_cast<first_error*>(data);
    if (first->seen || !e) return;
    first->seen = true;
    first->line = e->line;
    first->column = e->int2;
    first->reason = e->message ? e->message : "";
    while (!first->reason.empty() && (first->reason.back() == '\n' || first->reason.back() == ' '))
        first->reason.pop_back();
}

// Errors of compiling the schema itself are not the document's; they are dropped.
void ignore(void*, xmlErrorPtr) {}

struct schema_parser_deleter
{
    void operator()(xmlSchemaParserCtxtPtr p) const { xmlSchemaFreeParserCtxt(p); }
};
struct schema_deleter
{
    void operator()(xmlSchemaPtr s) const { xmlSchemaFree(s); }
};
struct valid_deleter
{
    void operator()(xmlSchemaValidCtxtPtr v) const { xmlSchemaFreeValidCtxt(v); }
};

} // namespace

validation validate(const document& doc, const std::filesystem::path& xsd_file)
{
    validation out;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(xsd_file, ec)) {
        out.result = validation::outcome::schema_unusable;
        out.reason = "Het schema bestaat niet";
        return out;
    }
    std::unique_ptr<xmlSchemaParserCtxt, schema_parser_deleter> parser(
        xmlSchemaNewParserCtxt(xsd_file.string().c_str()));
    if (!parser) {
        out.result = validation::outcome::schema_unusable;
        return out;
    }
    xmlSchemaSetParserStructuredErrors(parser.get(), ignore, nullptr);
    std::unique_ptr<xmlSchema, schema_deleter> schema(xmlSchemaParse(parser.get()));
    if (!schema) {
        out.result = validation::outcome::schema_unusable;
        out.reason = "Het schema kan niet worden gelezen";
        return out;
    }
    std::unique_ptr<xmlSchemaValidCtxt, valid_deleter> valid(xmlSchemaNewValidCtxt(schema.get()));
    if (!valid) {
        out.result = validation::outcome::schema_unusable;
        return out;
    }
    first_error first;
    xmlSchemaSetValidStructuredErrors(valid.get(), keep_first, &first);
    const int rc = xmlSchemaValidateDoc(valid.get(), doc.raw());
    if (rc == 0) return out;
    out.result = rc < 0 ? validation::outcome::schema_unusable : validation::outcome::invalid;
    out.line = first.line;
    out.column = first.column;
    out.reason = first.reason;
    return out;
}

} // namespace xml
