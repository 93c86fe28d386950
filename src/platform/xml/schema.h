#pragma once
// XSD validation of a parsed document against a schema file. The schema is read from the
// file it is given and from nothing else: a document's own schema location is never
// followed, and the network is never used.

#include "platform/xml/document.h"

#include <filesystem>
#include <memory>
#include <string>

namespace xml {

struct validation
{
    enum class outcome { valid, invalid, schema_unusable };
    outcome result = outcome::valid;
    // The first error: its line, its character position on that line (0 when libxml2
    // does not tell it), its reason in Dutch and libxml2's own text of it.
    int line = 0;
    int column = 0;
    std::string reason;
    std::string detail;
    bool valid() const noexcept { return result == outcome::valid; }
};

// Validates the tree as parsed, elements without a namespace against `xsd_file`. A schema
// that is missing or cannot be compiled gives schema_unusable.
validation validate(const document& doc, const std::filesystem::path& xsd_file);

// A schema compiled once, so that its compiling can run beside other work and several
// documents can be checked against it, from any thread.
class compiled_schema
{
public:
    explicit compiled_schema(const std::filesystem::path& xsd_file);
    ~compiled_schema();
    compiled_schema(const compiled_schema&) = delete;
    compiled_schema& operator=(const compiled_schema&) = delete;

    // The same outcome as `validate` with the schema's file.
    validation check(const document& doc) const;

private:
    struct impl;
    std::unique_ptr<impl> d_;
};

} // namespace xml
