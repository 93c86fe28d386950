#pragma once
// The print dialog's view of a document the session holds open under its window's alias:
// its rows, attached-document links, registration text and print memory, and the position
// kept while the dialog prepares. The document window adds what only it knows (an open
// cell editor, the content's duplicate check, the catalogue tree).

#include "print/dialog/print_dialog.h"

#include <memory>
#include <string>

namespace xbase {
class session;
class position_guard;
class table;
} // namespace xbase

namespace tarnok {

class locals;

class session_document : public print_dialog_document
{
public:
    // `font` the window's text font; `trans_dbf` whether the data folder holds "trans.dbf".
    session_document(xbase::session& s, std::string alias, locals& l, std::string file,
                     std::string font, bool trans_dbf);
    ~session_document() override;

    document_fonts fonts() const override;
    std::vector<document_link_row> document_links() const override;
    std::string document_file() const override { return file_; }
    std::vector<bestek_row> bestek_rows() const override;
    bestek_document bestek_info() const override;
    bestek_print_memory print_memory() const override;
    void set_print_memory(const bestek_print_memory& m) override;
    std::optional<std::string> version_register() const override;
    void set_version_register(const std::string& text) override;
    void remember_record() override;
    void restore_record() override;
    // "01 Grondwerk": the item number and the first 50 characters of the text of the head
    // row at `position` (part and key); the position itself when there is none.
    std::string getbestekpositionastext(const std::string& position) override;

protected:
    xbase::session& s_;
    std::string alias_;
    locals& l_;

private:
    std::string file_, font_;
    bool trans_dbf_;
    std::unique_ptr<xbase::position_guard> kept_;
};

} // namespace tarnok
