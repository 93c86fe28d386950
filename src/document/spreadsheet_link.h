#pragma once
// The document's quantities linked to a workbook's defined names, as the grid and the
// document window reach them; the window installs the exchange's link.

namespace xbase {
class table;
}

namespace tarnok {

class spreadsheet_link
{
public:
    virtual ~spreadsheet_link() = default;
    // F3 on a link row's quantity: the names of the document's workbook offered, the row's
    // own name chosen; a chosen name is written into `excelname` and that link updated at
    // once. True when a name was chosen; nothing happens when the document has no workbook.
    virtual bool choose_name(xbase::table& document) = 0;
    // The link icon: the current row's link updated.
    virtual void update_link(xbase::table& document) = 0;
};

// Until a window installs the link: no names and nothing updated.
class no_spreadsheet_link : public spreadsheet_link
{
public:
    bool choose_name(xbase::table&) override { return false; }
    void update_link(xbase::table&) override {}
};

} // namespace tarnok
