/*
 * Reads XML into a libxml2 tree, lets callers walk and change it, and writes it back as UTF-8 or
 * windows-1252. Text and files both go through parse_raw, which refuses a DOCTYPE or, where one is
 * accepted, entity declarations, and reports failures as a parse_error. A document owns its tree
 * and frees it; a node points into that tree, so it must not outlive the document or the removal
 * of its element. Names and contents are copied out as strings, and text and attribute values set
 * through a node pass xml_text first.
 */
#include "platform/xml/document.h"

#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include "platform/text/strings.h"
#include "platform/xml/error_text.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>

namespace xml {

namespace {

// libxml2 sets its globals up on first use; two threads doing that at once (a schema check
// beside serialising) race and leak, so it is done before anything else runs.
[[maybe_unused]] const bool library_ready = [] {
    xmlInitParser();
    return true;
}();

constexpr int libxml_error_number =
    1881; // the program's number for a document that does not parse

// Refusing the DOCTYPE when it is seen stops the parser before any declaration of the
// internal subset (entities above all) is read.
void refuse_doctype(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    // libxml2 hands its callbacks the parser context itself unless other user data is set, hence
    // the cast.
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    ctxt->_private = ctxt; // marks the refusal for the caller
    xmlStopParser(ctxt);
}

// Takes the place of the handler that would store the entity. The first declaration ends the parse
// with the same mark as a refused DOCTYPE, so a DOCTYPE without entities still passes.
void refuse_entity(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    ctxt->_private = ctxt;
    xmlStopParser(ctxt);
}

// Unparsed (NDATA) entities arrive through a callback of their own and need the same refusal.
void refuse_unparsed_entity(void* context, const xmlChar*, const xmlChar*, const xmlChar*,
                            const xmlChar*)
{
    refuse_entity(context, nullptr, 0, nullptr, nullptr, nullptr);
}

// The external DTD a DOCTYPE names is never loaded.
void no_external_subset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}

std::string as_string(const xmlChar* s)
{
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

bool same_name(const xmlChar* a, std::string_view b)
{
    // The lengths must agree as well, so "ab" does not match "abc"; a null name matches nothing,
    // not even an empty one.
    const auto* s = reinterpret_cast<const char*>(a);
    return s && std::strlen(s) == b.size() && b.compare(0, b.size(), s, b.size()) == 0;
}

// The element's name as name() gives it ("prefix:local" with a prefix), compared without
// making a string of it.
bool element_named(const xmlNode* c, std::string_view name)
{
    if (c->type != XML_ELEMENT_NODE) return false;
    if (!c->ns || !c->ns->prefix) return same_name(c->name, name);
    const std::string_view prefix = reinterpret_cast<const char*>(c->ns->prefix);
    // With prefix "soap", the name "soap:Body" passes as 9 > 4, the first four characters agree,
    // name[4] is the colon and the rest is "Body". Plain "Body" does not find such an element.
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name[prefix.size()] == ':' && same_name(c->name, name.substr(prefix.size() + 1));
}

// Takes over a string that libxml2 allocated: it is copied and then released with libxml2's own
// xmlFree. Null gives an empty string.
std::string owned_string(xmlChar* s)
{
    std::string out = as_string(s);
    xmlFree(s);
    return out;
}

// Releases the context on each way out of parse_raw, throws included. The tree is not freed with
// it, which is why parse_raw frees that by hand before it throws.
struct context_deleter
{
    void operator()(xmlParserCtxtPtr c) const { xmlFreeParserCtxt(c); }
};

// The NOERROR and NOWARNING options keep messages from being printed; the last error stays in the
// context, where parse_raw reads it.
int options_of(const parse_options& options)
{
    // Deliberately absent: XML_PARSE_NOENT, XML_PARSE_DTDLOAD, XML_PARSE_DTDATTR,
    // XML_PARSE_DTDVALID, XML_PARSE_XINCLUDE and XML_PARSE_HUGE.
    int o = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOXINCNODE;
    if (options.drop_blank_text) o |= XML_PARSE_NOBLANKS;
    return o;
}

// libxml2 does not apply its text-node limit to every input path; it is applied here so
// that no file carries one text larger than that limit into the program.
const xmlNode* text_over_limit(const xmlNode* n)
{
    // Walks siblings in the loop and children by recursion, so the first text over the limit in
    // document order is returned. The recursion is as deep as the elements are nested, which
    // libxml2 caps while XML_PARSE_HUGE is off.
    for (; n; n = n->next) {
        if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content &&
            static_cast<std::size_t>(xmlStrlen(n->content)) > XML_MAX_TEXT_LENGTH)
            return n;
        if (n->type == XML_ELEMENT_NODE)
            if (const xmlNode* found = text_over_limit(n->children)) return found;
    }
    return nullptr;
}

const xmlChar* xc(const std::string& s)
{
    // The pointer is that of the string's own buffer, so the string must outlive the call it is
    // passed to; callers therefore keep a named copy.
    return reinterpret_cast<const xmlChar*>(s.c_str());
}

bool allowed(char32_t c)
{
    if (c == 0x9 || c == 0xA || c == 0xD) return true;
    if (c < 0x20) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// The text with every character that XML 1.0 forbids replaced by a blank.
std::string xml_text(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    std::size_t at = 0;
    while (at < s.size()) {
        const std::size_t from = at;
        const char32_t c = text::decode_utf8(s, at);
        // Ensures progress: if the decoder did not move, one byte is passed over, so the loop ends
        // on all input.
        if (at <= from) at = from + 1;
        // U+FFFD that was not spelled as its own three bytes is taken for a failed decode, and the
        // bytes read become one blank. A real U+FFFD in the text is kept.
        if (c == 0xFFFD && s.substr(from, at - from) != "\xEF\xBF\xBD") {
            out += ' ';
            continue;
        }
        if (allowed(c))
            out.append(s.substr(from, at - from));
        else
            out += ' ';
    }
    return out;
}

// libxml2 takes the length of a text as an int.
constexpr std::size_t max_parse_bytes = std::numeric_limits<int>::max();

constexpr const char* xsi_namespace = "http://www.w3.org/2001/XMLSchema-instance";

} // namespace

// Returns a tree that the caller must own. Checks made after the parse free it before they throw.
_xmlDoc* document::parse_raw(std::string_view text, const char* url, const parse_options& options)
{
    std::unique_ptr<xmlParserCtxt, context_deleter> ctxt(xmlNewParserCtxt());
    if (!ctxt) throw parse_error(0, 0, "Onvoldoende geheugen voor het lezen van XML");
    // With a DOCTYPE accepted, its internal subset is read, so entities are stopped at their
    // declarations. Otherwise the parse ends at the DOCTYPE itself and the declarations are not
    // reached.
    if (options.accept_doctype) {
        ctxt->sax->externalSubset = no_external_subset;
        ctxt->sax->entityDecl = refuse_entity;
        ctxt->sax->unparsedEntityDecl = refuse_unparsed_entity;
    } else {
        ctxt->sax->internalSubset = refuse_doctype;
    }
    // Cleared before the parse, so that finding the context's own address here afterwards means a
    // handler refused something.
    ctxt->_private = nullptr;
    if (text.size() > max_parse_bytes)
        throw parse_error(0, 0, "Het bestand is groter dan de toegestane omvang");
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), text.data(), static_cast<int>(text.size()), url,
                                      nullptr, options_of(options));
    // Tested first, as a stopped parse leaves no complete tree and a later check would report it
    // with another reason.
    if (ctxt->_private == ctxt.get()) {
        xmlFreeDoc(doc);
        throw parse_error(ctxt->input ? ctxt->input->line : 0, 0,
                          options.accept_doctype ? "Een entiteit is niet toegestaan"
                                                 : "Een DOCTYPE is niet toegestaan");
    }
    if (!doc || !ctxt->wellFormed) {
        xmlFreeDoc(doc);
        const xmlError* e = xmlCtxtGetLastError(ctxt.get());
        if (!e) throw parse_error(0, 0, "Geen XML");
        // libxml2 calls bytes without any markup an empty document; only no bytes are.
        const bool bytes = text.find_first_not_of(" \t\r\n") != std::string_view::npos;
        // Input such as "hello" gets the first reason; input of blanks and line ends alone keeps
        // the translated reason of libxml2.
        const std::string reason = e->code == XML_ERR_DOCUMENT_EMPTY && bytes
                                       ? std::string("Het bestand is geen XML-bestand")
                                       : dutch_reason(*e);
        // For a parser error libxml2 keeps the column in int2.
        throw parse_error(e->line, e->int2, reason, english_message(*e));
    }
    if (!xmlDocGetRootElement(doc)) {
        xmlFreeDoc(doc);
        throw parse_error(0, 0, "Geen hoofdelement");
    }
    if (const xmlNode* big = text_over_limit(xmlDocGetRootElement(doc))) {
        // The line reported is that of the element around the text. It is read before the tree is
        // freed, since the found node lies in that tree.
        const int line = big->parent ? static_cast<int>(xmlGetLineNo(big->parent)) : 0;
        xmlFreeDoc(doc);
        throw parse_error(line, 0, "Een tekst is groter dan de toegestane omvang");
    }
    return doc;
}

parse_error::parse_error(int line, int column, std::string reason, std::string detail)
    : tarnok::runtime_error(libxml_error_number,
                            "regel " + std::to_string(line) + ", kolom " + std::to_string(column) +
                                ": " + reason,
                            "xml"),
      line_(line), column_(column), reason_(std::move(reason)), detail_(std::move(detail))
{
}

document document::parse_text(std::string_view text, const parse_options& options)
{
    return document(parse_raw(text, nullptr, options));
}

document document::parse_file(const std::filesystem::path& file, const parse_options& options)
{
    // With an error code, file system failures do not throw their own exception type but become a
    // parse_error like the others, with line and column 0.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status))
        throw parse_error(0, 0, "Het bestand kan niet worden gelezen");
    if (!std::filesystem::is_regular_file(status)) throw parse_error(0, 0, "Dit is geen bestand");
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) throw parse_error(0, 0, "Het bestand kan niet worden gelezen");
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > options.max_file_bytes || size > max_parse_bytes)
        throw parse_error(0, 0, "Het bestand is groter dan de toegestane omvang");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw parse_error(0, 0, "Het bestand kan niet worden gelezen");
    // Read whole in one go: character by character costs more than the parse.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // The file may have changed since its size was asked: if it shrank the read fails, if it grew
    // the peek finds another byte. An empty file passes here and is left to the parser.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        in.peek() != std::char_traits<char>::eof())
        throw parse_error(0, 0, "Het bestand kan niet worden gelezen");
    // The URL only names the document in libxml2's errors; nothing is fetched by it.
    return document(parse_raw(bytes, file.string().c_str(), options));
}

// The moved-from document holds null, which its destructor can pass to xmlFreeDoc without effect.
document::document(document&& other) noexcept : d_(std::exchange(other.d_, nullptr)) {}

document& document::operator=(document&& other) noexcept
{
    // Without this test, moving a document onto itself would free the tree it is to keep.
    if (this != &other) {
        xmlFreeDoc(d_);
        d_ = std::exchange(other.d_, nullptr);
    }
    return *this;
}

document::~document()
{
    xmlFreeDoc(d_);
}

node document::root() const
{
    return node(xmlDocGetRootElement(d_));
}

document document::create(std::string_view root_name)
{
    xmlDocPtr d = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    // libxml2 wants a terminated string, which a string_view need not be.
    const std::string name(root_name);
    xmlDocSetRootElement(d, xmlNewDocNode(d, nullptr, xc(name), nullptr));
    return document(d);
}

std::string document::serialise_without_declaration() const
{
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL);
    xmlSaveDoc(save, d_);
    // Closing flushes what the save context still holds, so the buffer is read after this and not
    // before.
    xmlSaveClose(save);
    std::string out = as_string(xmlBufferContent(buffer));
    xmlBufferFree(buffer);
    return out;
}

std::string document::serialise() const
{
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(d_, &out, &size, "UTF-8");
    std::string s(reinterpret_cast<const char*>(out), static_cast<std::size_t>(size));
    xmlFree(out);
    return s;
}

std::string document::serialise_cp1252() const
{
    xmlChar* out = nullptr;
    int size = 0;
    // A character that windows-1252 lacks is written as a numeric reference: U+2192 becomes
    // &#8594;.
    xmlDocDumpMemoryEnc(d_, &out, &size, "windows-1252");
    // Stays null when libxml2 could not produce the text, for instance without a converter for
    // this encoding; the result is then empty.
    if (!out) return {};
    std::string s(reinterpret_cast<const char*>(out), static_cast<std::size_t>(size));
    xmlFree(out);
    return s;
}

void document::add_processing_instruction(std::string_view target, std::string_view content)
{
    const std::string t(target), c(content);
    xmlNodePtr pi = xmlNewDocPI(d_, xc(t), xc(c));
    // Each instruction goes directly before the root element, so several of them stand in the
    // order in which they were added.
    xmlAddPrevSibling(xmlDocGetRootElement(d_), pi);
}

node_kind node::kind() const noexcept
{
    switch (n_->type) {
    case XML_ELEMENT_NODE:
        return node_kind::element;
    case XML_TEXT_NODE:
        return node_kind::text;
    case XML_CDATA_SECTION_NODE:
        return node_kind::cdata;
    case XML_COMMENT_NODE:
        return node_kind::comment;
    // Processing instructions and entity references, among others, end up here.
    default:
        return node_kind::other;
    }
}

std::string node::name() const
{
    if (n_->type != XML_ELEMENT_NODE) return {};
    std::string local = as_string(n_->name);
    // An element in a default namespace has no prefix and gives its local name alone.
    if (n_->ns && n_->ns->prefix) return as_string(n_->ns->prefix) + ":" + local;
    return local;
}

std::string node::local_name() const
{
    if (n_->type != XML_ELEMENT_NODE) return {};
    return as_string(n_->name);
}

std::optional<std::string> node::attribute(std::string_view name) const
{
    if (n_->type != XML_ELEMENT_NODE) return std::nullopt;
    // By its local name, whatever its namespace, as xmlGetProp finds it (no DTD gives
    // defaults here).
    for (const xmlAttr* a = n_->properties; a; a = a->next) {
        // If two attributes share a local name under different namespaces, the first in document
        // order is returned.
        if (!same_name(a->name, name)) continue;
        // The usual value is one text node: taken as it stands, without a copy in between.
        if (a->children && !a->children->next && a->children->type == XML_TEXT_NODE)
            return as_string(a->children->content);
        // A value of several nodes is joined by libxml2. An attribute that is present but empty
        // gives an empty string, while an absent one gives nullopt.
        return owned_string(xmlNodeListGetString(n_->doc, a->children, 1));
    }
    return std::nullopt;
}

int node::attribute_count() const noexcept
{
    int n = 0;
    if (n_->type == XML_ELEMENT_NODE)
        for (const xmlAttr* a = n_->properties; a; a = a->next)
            ++n;
    return n;
}

// Pairs of local name and value in document order: the prefix is dropped, so xsi:type is listed as
// "type".
std::vector<std::pair<std::string, std::string>> node::attributes() const
{
    std::vector<std::pair<std::string, std::string>> out;
    if (n_->type != XML_ELEMENT_NODE) return out;
    for (const xmlAttr* a = n_->properties; a; a = a->next)
        out.emplace_back(as_string(a->name),
                         owned_string(xmlNodeListGetString(n_->doc, a->children, 1)));
    return out;
}

std::string node::text() const
{
    // A text, and an element holding one text, without the copy libxml2 makes.
    if (n_->type == XML_TEXT_NODE || n_->type == XML_CDATA_SECTION_NODE)
        return as_string(n_->content);
    if (n_->type == XML_ELEMENT_NODE) {
        if (!n_->children) return {};
        const xmlNode* c = n_->children;
        if (!c->next && (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE))
            return as_string(c->content);
    }
    // Joins the text of all descendants in document order: "a", a child element holding "b", then
    // "c" gives "abc".
    return owned_string(xmlNodeGetContent(n_));
}

std::string node::markup() const
{
    xmlBufferPtr buffer = xmlBufferCreate();
    // Level 0 and format 0: the node with its own tags, without added indentation.
    xmlNodeDump(buffer, n_->doc, n_, 0, 0);
    std::string out = as_string(xmlBufferContent(buffer));
    xmlBufferFree(buffer);
    return out;
}

// Gives nodes of all kinds, text and comments included. The list is taken beforehand, so a caller
// may add or remove siblings while going through it, as long as it does not use a removed node
// again.
std::vector<node> node::children() const
{
    std::vector<node> out;
    std::size_t n = 0;
    for (xmlNodePtr c = n_->children; c; c = c->next)
        ++n;
    out.reserve(n);
    for (xmlNodePtr c = n_->children; c; c = c->next)
        out.push_back(node(c));
    return out;
}

std::optional<node> node::first_child() const
{
    if (!n_->children) return std::nullopt;
    return node(n_->children);
}

std::optional<node> node::child(std::string_view name) const
{
    for (xmlNodePtr c = n_->children; c; c = c->next)
        if (element_named(c, name)) return node(c);
    return std::nullopt;
}

std::vector<node> node::elements(std::string_view name) const
{
    std::vector<node> out;
    for (xmlNodePtr c = n_->children; c; c = c->next)
        if (element_named(c, name)) out.push_back(node(c));
    return out;
}

int node::line() const noexcept
{
    return static_cast<int>(xmlGetLineNo(n_));
}

std::vector<node> node::select_all(std::string_view path) const
{
    // Each step replaces the level by the matching children of all its nodes: "a/b" goes from this
    // node to its "a" children and then to their "b" children. An empty path returns the node
    // itself.
    std::vector<node> level{*this};
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty steps are skipped, so "/a//b" means the same as "a/b"; a double slash does not
        // search deeper, as it would in XPath.
        if (step.empty()) continue;
        std::vector<node> next;
        for (const node& n : level)
            for (node& c : n.elements(step))
                next.push_back(c);
        level = std::move(next);
    }
    return level;
}

std::optional<node> node::select(std::string_view path) const
{
    auto all = select_all(path);
    if (all.empty()) return std::nullopt;
    return all.front();
}

// Replaces the local name and leaves the namespace, so an element with a prefix keeps it.
void node::rename(std::string_view new_name)
{
    const std::string name(new_name);
    xmlNodeSetName(n_, reinterpret_cast<const xmlChar*>(name.c_str()));
}

node node::append_element(std::string_view name)
{
    const std::string n(name);
    // Given no namespace, xmlNewChild lets the new element inherit that of its parent.
    return node(xmlNewChild(n_, nullptr, xc(n), nullptr));
}

node node::append_text(std::string_view text)
{
    // An empty text adds no node; the element itself is returned instead of a text node.
    if (text.empty()) return *this;
    const std::string t = xml_text(text);
    // If the last child is already a text, libxml2 merges the new one into it and frees the new
    // node, so the result of xmlAddChild is what must be returned. The text goes in unescaped;
    // serialising escapes it.
    return node(xmlAddChild(n_, xmlNewDocTextLen(n_->doc, xc(t), static_cast<int>(t.size()))));
}

void node::set_attribute(std::string_view name, std::string_view value)
{
    const std::string n(name), v = xml_text(value);
    // Replaces the value if the attribute is there already.
    xmlSetProp(n_, xc(n), xc(v));
}

void node::set_xsi_attribute(std::string_view local_name, std::string_view value)
{
    xmlNodePtr root = xmlDocGetRootElement(n_->doc);
    xmlNsPtr ns =
        xmlSearchNsByHref(n_->doc, root, reinterpret_cast<const xmlChar*>(xsi_namespace));
    // Declared once on the root, so that later calls find it there and share one declaration.
    if (!ns)
        ns = xmlNewNs(root, reinterpret_cast<const xmlChar*>(xsi_namespace),
                      reinterpret_cast<const xmlChar*>("xsi"));
    const std::string n(local_name), v = xml_text(value);
    xmlSetNsProp(n_, ns, xc(n), xc(v));
}

node node::append_copy(const node& from)
{
    // A deep copy made for this document: the source may belong to another document and stays as
    // it was.
    xmlNodePtr copy = xmlDocCopyNode(from.n_, n_->doc, 1);
    return node(xmlAddChild(n_, copy));
}

node node::prepend_element(std::string_view name)
{
    // Without children there is nothing to stand before, and appending gives the same place.
    if (!n_->children) return append_element(name);
    const std::string n(name);
    return node(xmlAddPrevSibling(n_->children, xmlNewDocNode(n_->doc, nullptr, xc(n), nullptr)));
}

node node::prepend_text(std::string_view text)
{
    if (text.empty()) return *this;
    if (!n_->children) return append_text(text);
    const std::string t = xml_text(text);
    // Before an existing text, libxml2 puts the new text at the front of that node and returns it,
    // so no two text nodes stand side by side.
    return node(xmlAddPrevSibling(n_->children,
                                  xmlNewDocTextLen(n_->doc, xc(t), static_cast<int>(t.size()))));
}

node node::insert_element_before(std::string_view name)
{
    const std::string n(name);
    // The element is made without a namespace, unlike one from append_element.
    return node(xmlAddPrevSibling(n_, xmlNewDocNode(n_->doc, nullptr, xc(n), nullptr)));
}

void node::remove()
{
    // Unlinked first, because xmlFreeNode does not take the node out of its parent's list. The
    // whole subtree goes with it: other nodes pointing into it are then invalid, and this one
    // holds null.
    xmlUnlinkNode(n_);
    xmlFreeNode(n_);
    n_ = nullptr;
}

} // namespace xml
