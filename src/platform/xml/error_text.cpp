/*
 * Turns one libxml2 error record into a Dutch sentence for the user and a tidied copy of the
 * English message. The error's domain chooses between two tables, one for schema validation and
 * one for everything else, and the error code then picks the sentence. Related codes share a
 * sentence, and an unlisted code gets a general one with its number, so a reason is never empty.
 * No state is kept between calls, and the results are strings of their own that do not depend on
 * the error record afterwards.
 */
#include "platform/xml/error_text.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

namespace xml {

namespace {

// A null pointer gives just the two quotes, because building a std::string from null is undefined
// and libxml2 leaves strings it does not use null.
std::string quoted(const char* s)
{
    return std::string("'") + (s ? s : "") + "'";
}

std::string element_of(const xmlError& e)
{
    // The pointer is untyped in xmlError. libxml2's node, attribute and document structs share
    // their leading fields, so the type can be read first; only an element's name may be put after
    // the word "Element".
    const auto* n = static_cast<const xmlNode*>(e.node);
    if (n && n->type == XML_ELEMENT_NODE && n->name)
        return "Element " + quoted(reinterpret_cast<const char*>(n->name)) + ": ";
    return {};
}

// The value a facet or type check refused; libxml2 gives it as the first string.
std::string value_of(const xmlError& e)
{
    // The leading space belongs to the value, so a sentence without one still reads with single
    // spaces: "de waarde is hier niet geldig" against "de waarde 'abc' is hier niet geldig".
    return e.str1 ? " " + quoted(e.str1) : std::string();
}

// Each sentence starts in lower case because it follows the element prefix: for an element Bedrag
// with the value abc, a facet error reads "Element 'Bedrag': de waarde 'abc' is hier niet geldig".
// Without an element node the prefix is empty and the sentence stands alone.
std::string schema_reason(const xmlError& e)
{
    const std::string where = element_of(e);
    const std::string message = e.message ? e.message : "";
    switch (e.code) {
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_2:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_3:
    case XML_SCHEMAV_CVC_TYPE_3_1_1:
    case XML_SCHEMAV_CVC_TYPE_3_1_2:
    case XML_SCHEMAV_CVC_FACET_VALID:
        return where + "de waarde" + value_of(e) + " is hier niet geldig";
    case XML_SCHEMAV_CVC_PATTERN_VALID:
        return where + "de waarde" + value_of(e) + " heeft niet de vereiste vorm";
    case XML_SCHEMAV_CVC_ENUMERATION_VALID:
        return where + "de waarde" + value_of(e) + " is niet een van de toegestane waarden";
    case XML_SCHEMAV_CVC_LENGTH_VALID:
    case XML_SCHEMAV_CVC_MINLENGTH_VALID:
    case XML_SCHEMAV_CVC_MAXLENGTH_VALID:
        return where + "de waarde" + value_of(e) + " heeft niet de toegestane lengte";
    case XML_SCHEMAV_CVC_MININCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MAXINCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MINEXCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MAXEXCLUSIVE_VALID:
        return where + "de waarde" + value_of(e) + " valt buiten het toegestane bereik";
    case XML_SCHEMAV_CVC_TOTALDIGITS_VALID:
    case XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID:
        return where + "de waarde" + value_of(e) + " heeft te veel cijfers";
    case XML_SCHEMAV_CVC_ELT_1:
        return where + "dit element is onbekend";
    case XML_SCHEMAV_CVC_ELT_3_1:
        return where + "dit element mag niet zonder waarde (xsi:nil) staan";
    case XML_SCHEMAV_CVC_ELT_2:
    case XML_SCHEMAV_CVC_ELT_4_1:
    case XML_SCHEMAV_CVC_ELT_4_2:
    case XML_SCHEMAV_CVC_ELT_4_3:
        return where + "dit element is hier niet toegestaan";
    case XML_SCHEMAV_CVC_ATTRIBUTE_1:
    case XML_SCHEMAV_CVC_ATTRIBUTE_2:
    case XML_SCHEMAV_CVC_ATTRIBUTE_3:
    case XML_SCHEMAV_CVC_ATTRIBUTE_4:
    case XML_SCHEMAV_CVC_AU:
        return where + "een attribuut heeft geen geldige waarde";
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_3_1:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_1:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_2:
        return where + "het attribuut " + quoted(e.str1) + " is hier niet toegestaan";
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_4:
        return where + "het verplichte attribuut " + quoted(e.str1) + " ontbreekt";
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_1:
        return where + "dit element moet leeg zijn";
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_2:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_3:
        return where + "tekst is hier niet toegestaan";
    case XML_SCHEMAV_ELEMENT_CONTENT:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_4:
        // One code for both; libxml2's text tells them apart.
        if (message.find("Missing child element") != std::string::npos)
            return where + "een verplicht onderdeel ontbreekt";
        // Taken for every other message under these codes, an empty one included. The search above
        // depends on the exact English wording, so if libxml2 phrased it differently, a missing
        // part would be reported with this sentence.
        return where + "dit element wordt hier niet verwacht";
    default:
        return where + "voldoet niet aan het schema (fout " + std::to_string(e.code) + ")";
    }
}

// Takes errors of every domain except schema validation, so codes from outside the XML parser can
// arrive here too and end in the default. No element prefix is added, hence the capitals.
std::string parser_reason(const xmlError& e)
{
    switch (e.code) {
    case XML_ERR_DOCUMENT_EMPTY:
        return "Het bestand is leeg";
    case XML_ERR_DOCUMENT_END:
        return "Er staat nog inhoud na het einde van het document";
    case XML_ERR_TAG_NAME_MISMATCH:
        // libxml2 passes the opening name first and the closing name second: an element opened as
        // a and closed as b gives "Het element 'a' wordt afgesloten met 'b'".
        return "Het element " + quoted(e.str1) + " wordt afgesloten met " + quoted(e.str2);
    case XML_ERR_TAG_NOT_FINISHED:
        return "Het element " + quoted(e.str1) + " is niet afgesloten";
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_HEX_CHARREF:
        return "Het bestand bevat een ongeldig teken";
    case XML_ERR_INVALID_ENCODING:
    case XML_ERR_UNSUPPORTED_ENCODING:
    case XML_ERR_UNKNOWN_ENCODING:
        return "De tekenset van het bestand is onjuist of onbekend";
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY:
        return "De verwijzing " + quoted(e.str1) + " is onbekend";
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
    case XML_ERR_ENTITYREF_NO_NAME:
        return "Een '&' staat niet voor een geldige verwijzing";
    case XML_ERR_LT_IN_ATTRIBUTE:
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
    case XML_ERR_ATTRIBUTE_NOT_FINISHED:
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
    case XML_ERR_ATTRIBUTE_REDEFINED:
    case XML_ERR_LT_REQUIRED:
        return "Een attribuut is onjuist geschreven";
    case XML_ERR_GT_REQUIRED:
    case XML_ERR_LTSLASH_REQUIRED:
    case XML_ERR_NAME_REQUIRED:
    case XML_ERR_SPACE_REQUIRED:
    case XML_ERR_EQUAL_REQUIRED:
        return "Een element is onjuist geschreven";
    case XML_ERR_INTERNAL_ERROR:
    case XML_ERR_NO_MEMORY:
        return "Het bestand is te groot of te diep genest om te lezen";
    default:
        return "Het bestand is geen geldige XML (fout " + std::to_string(e.code) + ")";
    }
}

} // namespace

std::string dutch_reason(const xmlError& e)
{
    return e.domain == XML_FROM_SCHEMASV ? schema_reason(e) : parser_reason(e);
}

std::string english_message(const xmlError& e)
{
    std::string text = e.message ? e.message : "";
    // The empty test must come first, since back() on an empty string is undefined; a message of
    // blanks only ends up empty. Line breaks inside the message stay.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace xml
