#pragma once
// XML documents parsed into a tree that callers walk node by node. Parsing is hardened
// for files from outside: no DTD is loaded, no entity is substituted or fetched, nothing
// goes to the network, XInclude is off, a DOCTYPE refuses the document (unless the options
// accept it, entities still refused), and libxml2's
// default size limits stay in force. A node is a handle into its document and is valid
// as long as the document lives.

#include "platform/base/runtime_error.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _xmlNode;
struct _xmlDoc;

namespace xml {

// Why a text is not a document: the place (1-based; 0 when unknown), the reason in Dutch,
// and libxml2's own text when the reason came from it.
class parse_error : public tarnok::runtime_error
{
public:
    parse_error(int line, int column, std::string reason, std::string detail = {});
    int line() const noexcept { return line_; }
    int column() const noexcept { return column_; }
    const std::string& reason() const noexcept { return reason_; }
    const std::string& detail() const noexcept { return detail_; }

private:
    int line_;
    int column_;
    std::string reason_;
    std::string detail_;
};

enum class node_kind { element, text, cdata, comment, other };

class node
{
public:
    node_kind kind() const noexcept;
    bool is_element() const noexcept { return kind() == node_kind::element; }
    // The element's name as written (with its prefix); empty for other kinds.
    std::string name() const;
    // The element's name without its namespace prefix; empty for other kinds.
    std::string local_name() const;
    // The attribute's value, nothing when the element lacks it.
    std::optional<std::string> attribute(std::string_view name) const;
    int attribute_count() const noexcept;
    // Every attribute as name and value, in the order the text gives them.
    std::vector<std::pair<std::string, std::string>> attributes() const;
    // The text of the node and everything under it, in document order.
    std::string text() const;
    // The node written back as XML (the element's own tags included).
    std::string markup() const;
    // Child nodes in document order, comments and text included.
    std::vector<node> children() const;
    // The first child node of any kind, and the first and every child element by name.
    std::optional<node> first_child() const;
    std::optional<node> child(std::string_view name) const;
    std::vector<node> elements(std::string_view name) const;
    int line() const noexcept;
    // The element at a path of child names relative to this node ("a/b/c"; "" is the
    // node itself), and every element at that path in document order.
    std::optional<node> select(std::string_view path) const;
    std::vector<node> select_all(std::string_view path) const;
    // Gives the element another name; its attributes and content stay as they are.
    void rename(std::string_view new_name);

    // Building: names are taken as given at run time. Text is UTF-8; characters that
    // XML 1.0 forbids (controls other than tab, LF and CR, U+FFFE, U+FFFF, broken
    // sequences) become blanks, so that no text can make the document unreadable.
    node append_element(std::string_view name);
    // The new text node; an empty text adds nothing and gives this element.
    node append_text(std::string_view text);
    void set_attribute(std::string_view name, std::string_view value);
    // An attribute in the XML Schema instance namespace ("nil", "noNamespaceSchemaLocation"),
    // declared as xmlns:xsi on the document's root element.
    void set_xsi_attribute(std::string_view local_name, std::string_view value);
    // A deep copy of an element of any document, appended as the last child.
    node append_copy(const node& from);
    // The same at the front of the element's content (a text joins a text standing there).
    node prepend_element(std::string_view name);
    node prepend_text(std::string_view text);
    // A new element just before this node, under the same parent.
    node insert_element_before(std::string_view name);
    // Removes the node and everything under it from its document.
    void remove();

private:
    friend class document;
    explicit node(_xmlNode* n) : n_(n) {}
    _xmlNode* n_;
};

struct parse_options
{
    // Drop text nodes of blanks only between elements (the usual parser default of
    // documents read without preserving white space).
    bool drop_blank_text = false;
    // A file larger than this is refused before it is read: it is read whole into memory.
    std::uintmax_t max_file_bytes = std::uintmax_t{512} << 20;
    // Files of outside programs that name their DTD: the DOCTYPE is accepted, but the DTD
    // is never read and nothing is substituted; an internal subset that declares an
    // entity still refuses the document.
    bool accept_doctype = false;
};

class document
{
public:
    // Throw parse_error; a file that cannot be read, is no regular file or is larger than
    // the options allow is one too (line 0).
    static document parse_file(const std::filesystem::path& file,
                               const parse_options& options = {});
    static document parse_text(std::string_view text, const parse_options& options = {});

    document(document&&) noexcept;
    document& operator=(document&&) noexcept;
    ~document();

    node root() const;
    // A new document holding only its root element.
    static document create(std::string_view root_name);

    // The whole document written as XML text (UTF-8, with its declaration).
    std::string serialise() const;
    // The same without the XML declaration, as exchange files are written.
    std::string serialise_without_declaration() const;
    // Written in code page 1252 (declared "windows-1252"); a character the code page lacks
    // as a character reference.
    std::string serialise_cp1252() const;
    // A processing instruction before the root element, after those added before it.
    void add_processing_instruction(std::string_view target, std::string_view content);
    _xmlDoc* raw() const noexcept { return d_; }

private:
    explicit document(_xmlDoc* d) : d_(d) {}
    static _xmlDoc* parse_raw(std::string_view text, const char* url,
                              const parse_options& options);
    _xmlDoc* d_;
};

} // namespace xml
