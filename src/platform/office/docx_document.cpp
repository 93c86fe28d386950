/*
 * Loads a Word package into memory, strips its macro parts, and lets callers replace text, read
 * text and fill tables before writing it out again as a plain document. Loading keeps every
 * remaining part as raw bytes and also parses the main part and its headers and footers into
 * libxml2 trees. Edits touch those trees only, and saving puts their serialised form in place of
 * the raw bytes. Searches work on paragraph text joined from several runs, whose offsets are then
 * mapped back to the runs. Table objects hold a bare pointer into the main tree, so the document
 * must outlive them.
 */
#include "platform/office/docx_document.h"

#include "platform/office/zip_package_p.h"

#include "platform/xml/document.h"

#include <libxml/tree.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace office {

namespace {

const char* const w_ns = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const document_type =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";

// libxml2's option of xmlDOMWrapReconcileNamespaces that drops repeated declarations; its
// name is not in the public headers.
constexpr int remove_redundant_ns = 1;

// Compares the namespace address, not the prefix, since a file may bind any prefix to it. Text
// nodes and null give false.
bool is_w(const xmlNode* n, const char* local)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && n->ns->href &&
           xmlStrEqual(n->ns->href, BAD_CAST w_ns) && xmlStrEqual(n->name, BAD_CAST local);
}

// Ignores the namespace. It serves the content types and relationships parts, whose elements are
// told apart by local name alone.
bool is_named(const xmlNode* n, const char* local)
{
    return n && n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST local);
}

// A missing attribute and an empty one both give an empty string. libxml2 hands out a copy, which
// is freed here.
std::string attribute(const xmlNode* n, const char* name)
{
    xmlChar* v = xmlGetProp(n, BAD_CAST name);
    std::string s = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return s;
}

std::string content(const xmlNode* n)
{
    xmlChar* c = xmlNodeGetContent(n);
    std::string s = c ? reinterpret_cast<const char*>(c) : "";
    xmlFree(c);
    return s;
}

// Works byte by byte and so keeps the length. The search in `replace_in_paragraph` depends on
// that: an offset found in the lowered text is used on the original.
std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Controls that XML 1.0 forbids become blanks.
std::string xml_safe(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        // One byte is replaced by one byte, so lengths computed from the unsanitised text still
        // hold.
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
    }
    return out;
}

std::vector<std::string> lines_of(std::string_view text)
{
    // Starts with one line, so the result is never empty and callers may take `lines[0]`. "a\r\nb"
    // gives two lines, and a break at the end gives an empty last line.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

void set_text(xmlNode* t, std::string_view text)
{
    // Drops the old children first; the new text is added as a fresh node, or none when it is
    // empty.
    xmlNodeSetContent(t, nullptr);
    const std::string clean = xml_safe(text);
    // Added as a text node: what it holds is never read as markup.
    if (!clean.empty()) xmlNodeAddContentLen(t, BAD_CAST clean.data(), int(clean.size()));
    // Without xml:space="preserve" Word drops blanks at the edges of the text, and a replacement
    // often leaves such edges behind.
    xmlSetNsProp(t, xmlSearchNs(t->doc, t, BAD_CAST "xml"), BAD_CAST "space", BAD_CAST "preserve");
}

// The node comes back unlinked and shares the namespace pointer of `like`, so it must be placed
// where that declaration is in scope, such as next to `like`.
xmlNode* new_w(xmlNode* like, const char* local)
{
    return xmlNewDocNode(like->doc, like->ns, BAD_CAST local, nullptr);
}

// The text written into `t` between `prefix` and `suffix`, its line breaks as breaks in the
// same run.
void write_at(xmlNode* t, const std::string& prefix, std::string_view text,
              const std::string& suffix)
{
    // With prefix "A", text "x\ny" and suffix "B", `t` gets "Ax", followed by a break and a new
    // text element "yB". The suffix goes to the last line only, which is the first when there are
    // no breaks.
    const std::vector<std::string> lines = lines_of(text);
    set_text(t, prefix + lines[0] + (lines.size() == 1 ? suffix : ""));
    xmlNode* at = t;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        xmlNode* br = xmlAddNextSibling(at, new_w(t, "br"));
        xmlNode* nt = xmlAddNextSibling(br, new_w(t, "t"));
        set_text(nt, lines[i] + (i + 1 == lines.size() ? suffix : ""));
        at = nt;
    }
}

// A paragraph's text as pieces: the runs' texts, which may be rewritten, and tabs and
// breaks, which a found text may not span.
struct piece
{
    xmlNode* t = nullptr; // nullptr: a tab or break
    std::string text;
};

// Walks in document order and descends into wrappers such as hyperlinks, so runs inside them count
// as part of the paragraph. Nested paragraphs are skipped because `body_blocks` lists them
// separately; collecting them here would handle their text twice.
void collect(xmlNode* n, std::vector<piece>& out)
{
    for (xmlNode* c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (is_w(c, "p") || is_w(c, "tbl")) continue; // a text box's own paragraphs
        if (is_w(c, "t") && is_w(c->parent, "r"))
            out.push_back({c, content(c)});
        else if (is_w(c, "tab"))
            out.push_back({nullptr, "\t"});
        else if (is_w(c, "br") || is_w(c, "cr"))
            out.push_back({nullptr, "\n"});
        else
            collect(c, out);
    }
}

std::vector<piece> pieces_of(xmlNode* p)
{
    std::vector<piece> out;
    collect(p, out);
    return out;
}

std::string paragraph_text(xmlNode* p)
{
    std::string s;
    for (const piece& x : pieces_of(p))
        s += x.text;
    return s;
}

// Replaces each match and returns how many were replaced. `find_lower` must be lower case and not
// empty; `replace_all` sees to both. A match may start in one run and end in another, because Word
// often splits a word over several runs.
int replace_in_paragraph(xmlNode* p, const std::string& find_lower, std::string_view replacement)
{
    std::size_t replacement_length = 0;
    {
        const auto lines = lines_of(replacement);
        for (const auto& l : lines)
            replacement_length += l.size();
        // Each line break counts as one, since a written break is read back as a single "\n". The
        // replacement "a\r\nb" therefore has length 3, not 4.
        replacement_length += lines.size() - 1;
    }
    int count = 0;
    std::size_t from = 0;
    for (;;) {
        // Collected afresh each round, because `write_at` may have added elements and the earlier
        // offsets no longer fit.
        const std::vector<piece> pieces = pieces_of(p);
        std::string all;
        std::vector<std::size_t> starts;
        for (const piece& x : pieces) {
            starts.push_back(all.size());
            all += x.text;
        }
        const std::size_t a = lower(all).find(find_lower, from);
        if (a == std::string::npos) return count;
        const std::size_t b = a + find_lower.size();
        // The piece where the found text's first character stands (never an empty one).
        std::size_t i = 0, j = 0;
        while (i + 1 < pieces.size() && starts[i] + pieces[i].text.size() <= a)
            ++i;
        // Take the runs "Dear {na" and "me}" and the search text "{name}". The starts are 0 and 8,
        // a is 5 and b is 11, so i is 0 and j becomes 1 because 8 < 11. The prefix is "Dear " and
        // the suffix is empty.
        j = i;
        while (j + 1 < pieces.size() && starts[j + 1] < b)
            ++j;
        bool editable = true;
        for (std::size_t k = i; k <= j; ++k)
            editable = editable && pieces[k].t;
        if (!editable) {
            // A match over a tab or break is left as it stands. Moving on by one character still
            // finds a later match that overlaps it.
            from = a + 1;
            continue;
        }
        const std::string prefix = pieces[i].text.substr(0, a - starts[i]);
        const std::string suffix = pieces[j].text.substr(b - starts[j]);
        if (i == j) {
            write_at(pieces[i].t, prefix, replacement, suffix);
        } else {
            // The whole replacement goes into the first run and takes its formatting. Runs in
            // between are emptied rather than removed, and the last keeps its remaining text in
            // its own formatting.
            write_at(pieces[i].t, prefix, replacement, "");
            for (std::size_t k = i + 1; k < j; ++k)
                set_text(pieces[k].t, "");
            set_text(pieces[j].t, suffix);
        }
        ++count;
        // Continues after the inserted text, so a replacement that contains the search text is not
        // replaced again: "a" by "aa" ends after one step for each original "a".
        from = a + replacement_length;
    }
}

// Lists paragraphs and tables at every depth in document order, a table before the paragraphs in
// its cells. `table_between` compares positions in this list.
void body_blocks(xmlNode* n, std::vector<xmlNode*>& out)
{
    for (xmlNode* c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (is_w(c, "p") || is_w(c, "tbl")) out.push_back(c);
        body_blocks(c, out);
    }
}

// Null when the root has no body. `from_template` refuses such a file, so the other methods use
// the result for the main part unchecked.
xmlNode* body_of(const xml::document& d)
{
    xmlNode* root = xmlDocGetRootElement(d.raw());
    for (xmlNode* c = root ? root->children : nullptr; c; c = c->next)
        if (is_w(c, "body")) return c;
    return nullptr;
}

std::vector<xmlNode*> w_children(const xmlNode* n, const char* local)
{
    std::vector<xmlNode*> out;
    for (xmlNode* c = n->children; c; c = c->next)
        if (is_w(c, local)) out.push_back(c);
    return out;
}

// A paragraph gives one line and a table row gives one line with tabs between its cells: cells "a"
// and "b" become "a\tb\n". Other elements are only descended into. The text of a text box inside a
// paragraph is not included, since `collect` passes over nested paragraphs.
void text_of(xmlNode* n, std::string& out)
{
    for (xmlNode* c = n->children; c; c = c->next) {
        if (is_w(c, "p")) {
            out += paragraph_text(c) + "\n";
        } else if (is_w(c, "tbl")) {
            for (xmlNode* tr : w_children(c, "tr")) {
                std::string line;
                bool first = true;
                for (xmlNode* tc : w_children(tr, "tc")) {
                    std::string cell;
                    text_of(tc, cell);
                    // Removes the break that ends the cell's last paragraph, which would otherwise
                    // split the row. Breaks between paragraphs within the cell remain.
                    while (!cell.empty() && cell.back() == '\n')
                        cell.pop_back();
                    line += (first ? "" : "\t") + cell;
                    first = false;
                }
                out += line + "\n";
            }
        } else if (c->type == XML_ELEMENT_NODE) {
            text_of(c, out);
        }
    }
}

// The package's parts in their order, read whole. A part is read as far as it inflates,
// never by the size its directory claims, and the parts together are bounded.
std::vector<std::pair<std::string, std::string>> read_package(const std::filesystem::path& file)
{
    const std::string unreadable =
        "Het bestand " + file.string() + " is geen leesbaar Word-document.";
    constexpr std::size_t max_package_bytes = std::size_t(256) << 20;
    const detail::zip_package z(file);
    if (!z.open()) throw docx_error(unreadable);
    std::vector<std::pair<std::string, std::string>> parts;
    std::size_t total = 0;
    for (const std::string& name : z.names()) {
        // Directory entries carry no data and are left out, so they are not written back either.
        if (name.empty() || name.back() == '/') continue;
        auto data = z.member(name);
        // The running total is raised before it is compared, and the limit of 256 << 20 is
        // 268,435,456 bytes. One unreadable member fails the whole package.
        if (!data || (total += data->size()) > max_package_bytes) throw docx_error(unreadable);
        parts.emplace_back(name, std::move(*data));
    }
    return parts;
}

// A relationship's target as a part name, from the folder of the part that holds it.
std::string resolve(const std::string& rels_name, std::string target)
{
    // An absolute target counts from the package root, and part names are kept without the leading
    // slash.
    if (target.starts_with("/")) return target.substr(1);
    // "word/_rels/document.xml.rels" holds the relationships of "word/document.xml".
    std::string folder = rels_name.substr(0, rels_name.rfind("_rels/"));
    std::vector<std::string> segments;
    const std::string joined = folder + target;
    std::size_t at = 0;
    while (at <= joined.size()) {
        const std::size_t slash = std::min(joined.find('/', at), joined.size());
        const std::string seg = joined.substr(at, slash - at);
        // "../media/a.png" held by "word/_rels/document.xml.rels" is joined to
        // "word/../media/a.png" and comes out as "media/a.png". A ".." at the root has nothing to
        // remove and is ignored.
        if (seg == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!seg.empty() && seg != ".") {
            segments.push_back(seg);
        }
        at = slash + 1;
    }
    std::string out;
    for (const auto& s : segments)
        out += (out.empty() ? "" : "/") + s;
    return out;
}

bool is_macro_type(const std::string& type)
{
    // Looks for the word anywhere in the content type, so the different types that contain it all
    // match.
    for (const char* kind : {"vbaProject", "vbaData", "keyMapCustomizations", "attachedToolbars"})
        if (type.find(kind) != std::string::npos) return true;
    return false;
}

} // namespace

// After loading, `main` and `margins` are the current content, and their entries in `parts` are
// the bytes as first read. Code that hands out or writes a part must look at the trees first. The
// entries in `parts` stay because they fix which parts exist and in what order.
struct docx_document::state
{
    std::vector<std::pair<std::string, std::string>> parts;
    std::string main_name;
    std::optional<xml::document> main;
    // The headers and footers of the main part, which a replacement reaches as well.
    std::vector<std::pair<std::string, xml::document>> margins;

    // The pointer leads into `parts` and is good only until an entry is added or removed.
    std::string* find(const std::string& name)
    {
        for (auto& [n, data] : parts)
            if (n == name) return &data;
        return nullptr;
    }
};

// These members stand after the definition of `state`, because destroying or moving the
// `unique_ptr` needs the complete type.
docx_document::docx_document(std::unique_ptr<state> s) : s_(std::move(s)) {}
docx_document::docx_document(docx_document&&) noexcept = default;
docx_document& docx_document::operator=(docx_document&&) noexcept = default;
docx_document::~docx_document() = default;

// The order matters: find the main part, decide which parts are macros, correct the content types,
// erase the parts, clean the relationships, and only then parse the trees to be edited. Parse
// errors and missing pieces alike end in a `docx_error`.
docx_document docx_document::from_template(const std::filesystem::path& file)
{
    auto s = std::make_unique<state>();
    s->parts = read_package(file);
    const std::string unreadable =
        "Het bestand " + file.string() + " is geen leesbaar Word-document.";
    try {
        // Both pointers are used only before parts are erased below; the new content types are
        // written back through `types` ahead of that.
        std::string* rels = s->find("_rels/.rels");
        std::string* types = s->find("[Content_Types].xml");
        if (!rels || !types) throw docx_error(unreadable);
        const xml::document package_rels = xml::document::parse_text(*rels);
        // Only the end of the relationship type is compared. Should several match, the last one
        // counts.
        for (const xml::node& r : package_rels.root().elements("Relationship"))
            if (r.attribute("Type").value_or("").ends_with("/officeDocument"))
                s->main_name = resolve("_rels/.rels", r.attribute("Target").value_or(""));
        if (s->main_name.empty() || !s->find(s->main_name)) throw docx_error(unreadable);

        // The macro parts, by their content type.
        xml::document type_doc = xml::document::parse_text(*types);
        xmlNode* troot = xmlDocGetRootElement(type_doc.raw());
        std::map<std::string, std::string> defaults, overrides;
        for (xmlNode* c = troot->children; c; c = c->next) {
            if (is_named(c, "Default"))
                defaults[lower(attribute(c, "Extension"))] = attribute(c, "ContentType");
            else if (is_named(c, "Override"))
                overrides[resolve("", attribute(c, "PartName"))] = attribute(c, "ContentType");
        }
        // A type given for the part itself goes before the one for its extension. A part with
        // neither has an empty type and is kept.
        const auto type_of = [&](const std::string& name) {
            if (auto o = overrides.find(name); o != overrides.end()) return o->second;
            const auto dot = name.rfind('.');
            if (dot == std::string::npos) return std::string();
            const auto d = defaults.find(lower(name.substr(dot + 1)));
            return d == defaults.end() ? std::string() : d->second;
        };
        std::set<std::string> dropped;
        for (const auto& [name, data] : s->parts)
            if (is_macro_type(type_of(name))) dropped.insert(name);
        // Iterates over a copy because the loop inserts into `dropped`. Each macro part takes its
        // own relationships part along: "word/vbaProject.bin" adds
        // "word/_rels/vbaProject.bin.rels".
        for (const std::string& name : std::set<std::string>(dropped)) {
            const auto slash = name.rfind('/');
            const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
            dropped.insert(folder + "_rels/" + name.substr(slash + 1) + ".rels");
        }

        bool has_main_override = false;
        for (xmlNode* c = troot->children; c;) {
            // Taken before the node may be freed, as its `next` cannot be read afterwards.
            xmlNode* next = c->next;
            if (is_named(c, "Override")) {
                const std::string name = resolve("", attribute(c, "PartName"));
                if (dropped.count(name)) {
                    xmlUnlinkNode(c);
                    xmlFreeNode(c);
                } else if (name == s->main_name) {
                    // The main part is declared an ordinary document whatever it was before, so a
                    // template or macro-enabled file is saved as a plain .docx.
                    xmlSetProp(c, BAD_CAST "ContentType", BAD_CAST document_type);
                    has_main_override = true;
                }
            } else if (is_named(c, "Default") && is_macro_type(attribute(c, "ContentType"))) {
                // No remaining part relies on this default: one that took its type from it has
                // been marked as dropped, and one with its own Override does not need it.
                xmlUnlinkNode(c);
                xmlFreeNode(c);
            }
            c = next;
        }
        // The main part may have had its type from an extension default. Changing that default
        // would affect other parts, so it gets an Override of its own, with the leading slash that
        // part names carry there.
        if (!has_main_override) {
            xmlNode* o = xmlNewChild(troot, troot->ns, BAD_CAST "Override", nullptr);
            xmlSetProp(o, BAD_CAST "PartName", BAD_CAST("/" + s->main_name).c_str());
            xmlSetProp(o, BAD_CAST "ContentType", BAD_CAST document_type);
        }
        *types = type_doc.serialise();

        // Relationships that lead to a dropped part go with it.
        std::erase_if(s->parts, [&](const auto& p) { return dropped.count(p.first) > 0; });
        for (auto& [name, data] : s->parts) {
            if (!name.ends_with(".rels")) continue;
            xml::document rd = xml::document::parse_text(data);
            xmlNode* rroot = xmlDocGetRootElement(rd.raw());
            bool changed = false;
            for (xmlNode* c = rroot->children; c;) {
                xmlNode* next = c->next;
                // An external target is an address outside the package and is not resolved as a
                // part name. A relationship of a vbaProject type goes even when its target is not
                // among the dropped parts.
                if (is_named(c, "Relationship") && attribute(c, "TargetMode") != "External" &&
                    (dropped.count(resolve(name, attribute(c, "Target"))) ||
                     attribute(c, "Type").find("vbaProject") != std::string::npos)) {
                    xmlUnlinkNode(c);
                    xmlFreeNode(c);
                    changed = true;
                }
                c = next;
            }
            // Written back only when something was removed; other relationship parts keep their
            // original bytes.
            if (changed) data = rd.serialise();
        }
        s->main = xml::document::parse_text(*s->find(s->main_name));
        if (!body_of(*s->main)) throw docx_error(unreadable);
        // "word/document.xml" gives the folder "word/" and the relationships part
        // "word/_rels/document.xml.rels". For a name without a slash, npos + 1 is 0 and the folder
        // is empty.
        const std::string slash_main = s->main_name.substr(0, s->main_name.rfind('/') + 1);
        const std::string main_rels =
            slash_main + "_rels/" + s->main_name.substr(slash_main.size()) + ".rels";
        if (const std::string* rels = s->find(main_rels)) {
            const xml::document rd = xml::document::parse_text(*rels);
            for (const xml::node& r : rd.root().elements("Relationship")) {
                const std::string type = r.attribute("Type").value_or("");
                if (!type.ends_with("/header") && !type.ends_with("/footer")) continue;
                const std::string name = resolve(main_rels, r.attribute("Target").value_or(""));
                // A header or footer that the relationships name but the package lacks is passed
                // over; the document still opens.
                if (const std::string* data = s->find(name))
                    s->margins.emplace_back(name, xml::document::parse_text(*data));
            }
        }
    } catch (const xml::parse_error&) {
        // Callers thus see one exception type for a damaged file, whichever part failed to parse.
        throw docx_error(unreadable);
    }
    return docx_document(std::move(s));
}

docx_document docx_document::open(const std::filesystem::path& file)
{
    // An existing document goes through the same steps, so opening one also drops its macros and
    // resets its main content type.
    return from_template(file);
}

int docx_document::replace_all(std::string_view find, std::string_view replacement)
{
    // An empty text would match at every position, and with an empty replacement the search would
    // never advance.
    if (find.empty()) return 0;
    std::vector<xmlNode*> blocks;
    body_blocks(body_of(*s_->main), blocks);
    for (auto& [name, part] : s_->margins)
        body_blocks(xmlDocGetRootElement(part.raw()), blocks);
    const std::string find_lower = lower(find);
    int count = 0;
    // The list stays valid during the replacements, since they change text inside runs and add
    // siblings there but never remove a paragraph. A text that spans two paragraphs is not found.
    for (xmlNode* b : blocks)
        if (is_w(b, "p")) count += replace_in_paragraph(b, find_lower, replacement);
    return count;
}

std::optional<docx_table> docx_document::table_between(std::string_view start,
                                                       std::string_view end)
{
    std::vector<xmlNode*> blocks;
    body_blocks(body_of(*s_->main), blocks);
    // Case is ignored and the search starts at the first block each time, so `end` means its first
    // occurrence in the whole body. Paragraphs inside table cells take part as well.
    const auto first_with = [&](std::string_view what) -> std::optional<std::size_t> {
        const std::string l = lower(what);
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (is_w(blocks[i], "p") &&
                lower(paragraph_text(blocks[i])).find(l) != std::string::npos)
                return i;
        return std::nullopt;
    };
    const auto a = first_with(start), b = first_with(end);
    // Nothing is returned when either text is missing or `end` first occurs before `start`. When
    // both are in the same paragraph the loop below has no blocks to look at.
    if (!a || !b || *b < *a) return std::nullopt;
    // A table that encloses the start paragraph comes before it in the list and is therefore not a
    // candidate.
    for (std::size_t i = *a + 1; i < *b; ++i)
        if (is_w(blocks[i], "tbl")) return docx_table(blocks[i]);
    return std::nullopt;
}

// Covers the body only; headers and footers are not part of the result, although `replace_all`
// changes them.
std::string docx_document::text() const
{
    std::string out;
    text_of(body_of(*s_->main), out);
    return out;
}

std::vector<std::string> docx_document::part_names() const
{
    std::vector<std::string> out;
    for (const auto& p : s_->parts)
        out.push_back(p.first);
    return out;
}

std::optional<std::string> docx_document::part(const std::string& name) const
{
    // The parsed trees are asked before the raw bytes, which do not show edits.
    if (name == s_->main_name) return s_->main->serialise();
    for (const auto& [margin, doc] : s_->margins)
        if (margin == name) return doc.serialise();
    if (const std::string* p = s_->find(name)) return *p;
    return std::nullopt;
}

void docx_document::save(const std::filesystem::path& file) const
{
    const std::string failed = "Het bestand " + file.string() + " kan niet worden aangemaakt.";
    // Holds the serialised trees until the function returns. libzip reads the buffers in
    // `zip_close`, not when they are added, so these strings and those in `parts` must stay in
    // place until then.
    std::vector<std::pair<std::string, std::string>> written = {
        {s_->main_name, s_->main->serialise()}};
    for (const auto& [name, doc] : s_->margins)
        written.emplace_back(name, doc.serialise());
    const auto data_of = [&](const std::pair<std::string, std::string>& p) -> const std::string& {
        for (const auto& [name, data] : written)
            if (name == p.first) return data;
        return p.second;
    };
    int error = 0;
    // An existing file of that name is replaced, not added to.
    zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) throw docx_error(failed);
    // The content types first, as readers of the package expect.
    std::vector<const std::pair<std::string, std::string>*> order;
    for (const auto& p : s_->parts)
        if (p.first == "[Content_Types].xml")
            order.insert(order.begin(), &p);
        else
            order.push_back(&p);
    for (const auto* p : order) {
        const std::string& data = data_of(*p);
        // The final 0 tells libzip not to free the buffer, which belongs to a string here.
        zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
        if (!src ||
            zip_file_add(za, p->first.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            // A source passes to the archive only when adding it succeeds, so on failure it is
            // freed here. `zip_discard` then drops the archive without writing it.
            if (src) zip_source_free(src);
            zip_discard(za);
            throw docx_error(failed);
        }
    }
    if (zip_close(za) != 0) {
        // A failed `zip_close` leaves the archive open, so it still has to be discarded.
        zip_discard(za);
        throw docx_error(failed);
    }
}

// Read from the tree on each call, so rows just added are seen. Only direct children count: rows
// of a table nested in a cell are not included.
std::vector<_xmlNode*> docx_table::row_nodes() const
{
    return w_children(t_, "tr");
}

int docx_table::rows() const
{
    return int(row_nodes().size());
}

// The width of the widest row. A shorter row has fewer cells, so an index below this number can
// still have no cell.
int docx_table::columns() const
{
    std::size_t n = 0;
    for (xmlNode* tr : row_nodes())
        n = std::max(n, w_children(tr, "tc").size());
    return int(n);
}

// Null for a negative or too large index, with the column checked against that row's own cells.
_xmlNode* docx_table::cell(int row, int column) const
{
    const auto trs = row_nodes();
    if (row < 0 || row >= int(trs.size())) return nullptr;
    const auto tcs = w_children(trs[row], "tc");
    if (column < 0 || column >= int(tcs.size())) return nullptr;
    return tcs[column];
}

std::string docx_table::cell_text(int row, int column) const
{
    xmlNode* tc = cell(row, column);
    // A cell that does not exist reads the same as an empty one.
    if (!tc) return {};
    std::string out;
    text_of(tc, out);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

namespace {

const xmlNode* first_run_format(const xmlNode* n)
{
    for (const xmlNode* c = n->children; c; c = c->next) {
        if (is_w(c, "r")) {
            for (const xmlNode* rc = c->children; rc; rc = rc->next)
                if (is_w(rc, "rPr")) return rc;
            // A run directly at this level settles the matter even when it has no formatting;
            // later runs beside it are not consulted.
            return nullptr;
        }
        if (c->type == XML_ELEMENT_NODE && !is_w(c, "pPr"))
            if (const xmlNode* f = first_run_format(c)) return f;
    }
    return nullptr;
}

// The cell emptied to its first paragraph with one run in the first run's formatting.
xmlNode* clear_cell(xmlNode* tc)
{
    auto paragraphs = w_children(tc, "p");
    // A cell must hold at least one paragraph, so one is made when there is none.
    xmlNode* p =
        paragraphs.empty() ? xmlNewChild(tc, tc->ns, BAD_CAST "p", nullptr) : paragraphs[0];
    for (std::size_t i = 1; i < paragraphs.size(); ++i) {
        xmlUnlinkNode(paragraphs[i]);
        xmlFreeNode(paragraphs[i]);
    }
    xmlNode* run_format = nullptr;
    // Copied before the loop below frees the runs that hold the original.
    if (const xmlNode* format = first_run_format(p))
        run_format = xmlCopyNode(const_cast<xmlNode*>(format), 1);
    for (xmlNode* c = p->children; c;) {
        xmlNode* next = c->next;
        // The paragraph's own properties stay, so alignment and style survive the new text.
        if (!is_w(c, "pPr")) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        c = next;
    }
    xmlNode* r = xmlNewChild(p, p->ns, BAD_CAST "r", nullptr);
    if (run_format) {
        xmlAddChild(r, run_format);
        // Run once the copy is in the tree, so that its namespace references are tied to
        // declarations in scope and repeated ones are dropped.
        xmlDOMWrapReconcileNamespaces(nullptr, run_format, remove_redundant_ns);
    }
    // Returns the empty text element, ready for `write_at` or `set_text` to fill.
    return xmlNewChild(r, p->ns, BAD_CAST "t", nullptr);
}

} // namespace

void docx_table::set_cell_text(int row, int column, std::string_view text)
{
    xmlNode* tc = cell(row, column);
    // A position outside the table is silently ignored; the table does not grow. Call `add_row`
    // first for a new row.
    if (!tc) return;
    write_at(clear_cell(tc), "", text, "");
}

void docx_table::add_row()
{
    const auto trs = row_nodes();
    // Without a row there is no layout to copy, so the table stays empty.
    if (trs.empty()) return;
    // A deep copy of the last row brings its cell widths, borders and text formatting along. In a
    // table of three rows the copy becomes row 3, counted from 0.
    xmlNode* copy = xmlDocCopyNode(trs.back(), trs.back()->doc, 1);
    xmlAddNextSibling(trs.back(), copy);
    xmlDOMWrapReconcileNamespaces(nullptr, copy, remove_redundant_ns);
    // The copied text is cleared cell by cell, while each cell keeps one run in the old formatting
    // for `set_cell_text` to take over.
    for (xmlNode* tc : w_children(copy, "tc"))
        set_text(clear_cell(tc), "");
}

} // namespace office
