/*
 * Compiles an XSD file once and checks parsed documents against it, reporting the first error of
 * each check. A schema that cannot be loaded is not thrown as an error: the constructor stores
 * that outcome and every later check returns it. During validation libxml2 calls back into a local
 * record, from which the result is then filled.
 */
#include "platform/xml/schema.h"

#include "platform/xml/error_text.h"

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
    std::string reason, detail;
};

// The data pointer must be the first_error registered in check(). Later errors are ignored, so the
// place and both texts always belong to the same error.
void keep_first(void* data, xmlErrorPtr e)
{
    auto* first = static_cast<first_error*>(data);
    if (first->seen || !e) return;
    first->seen = true;
    first->line = e->line;
    // libxml2 carries the column in int2, with 0 when it has none.
    first->column = e->int2;
    first->reason = dutch_reason(*e);
    first->detail = english_message(*e);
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

struct compiled_schema::impl
{
    std::unique_ptr<xmlSchema, schema_deleter> schema;
    validation unusable; // the outcome when there is no schema
};

compiled_schema::compiled_schema(const std::filesystem::path& xsd_file) : d_(new impl)
{
    // Set before anything can fail, so each early return leaves a usable outcome behind.
    d_->unusable.result = validation::outcome::schema_unusable;
    std::error_code ec;
    // With an error code the test returns false instead of throwing, so a path that cannot be
    // examined counts as missing.
    if (!std::filesystem::is_regular_file(xsd_file, ec)) {
        d_->unusable.reason = "Het schema bestaat niet";
        return;
    }
    std::unique_ptr<xmlSchemaParserCtxt, schema_parser_deleter> parser(
        xmlSchemaNewParserCtxt(xsd_file.string().c_str()));
    if (!parser) return;
    xmlSchemaSetParserStructuredErrors(parser.get(), ignore, nullptr);
    d_->schema.reset(xmlSchemaParse(parser.get()));
    if (!d_->schema) d_->unusable.reason = "Het schema kan niet worden gelezen";
}

compiled_schema::~compiled_schema() = default;

validation compiled_schema::check(const document& doc) const
{
    if (!d_->schema) return d_->unusable;
    validation out;
    std::unique_ptr<xmlSchemaValidCtxt, valid_deleter> valid(
        xmlSchemaNewValidCtxt(d_->schema.get()));
    if (!valid) {
        out.result = validation::outcome::schema_unusable;
        return out;
    }
    first_error first;
    xmlSchemaSetValidStructuredErrors(valid.get(), keep_first, &first);
    const int rc = xmlSchemaValidateDoc(valid.get(), doc.raw());
    // Zero means valid, a positive code an invalid document, and a negative one a failure inside
    // libxml2, which says nothing about the document.
    if (rc == 0) return out;
    out.result = rc < 0 ? validation::outcome::schema_unusable : validation::outcome::invalid;
    out.line = first.line;
    out.column = first.column;
    out.reason = first.reason;
    out.detail = first.detail;
    return out;
}

validation validate(const document& doc, const std::filesystem::path& xsd_file)
{
    // Compiles the schema anew on each call; for many documents, keep one compiled_schema.
    return compiled_schema(xsd_file).check(doc);
}

} // namespace xml
