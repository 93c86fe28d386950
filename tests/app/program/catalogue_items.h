#pragma once
// Items inserted into a document before the program opens it, as the new-item command and
// the explorer's drop of a catalogue code insert them: the document window's content
// object on the catalogue of the document's year gives each item its texts, settlement
// code, default deficodes, filler row and the catalogue row's stamp. The document table
// is its own file: what is inserted is saved.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarnok {
class bestek_content;
}
namespace xbase {
class table;
}

// An item number and the catalogue main code it is made of.
struct catalogue_item
{
    std::string number, code;
};

// The items inserted into the document `document` from the catalogue in the data folder
// `data`, in order; false when one of them did not come to stand in the document.
bool insert_from_catalogue(const std::filesystem::path& document,
                           const std::filesystem::path& data,
                           const std::vector<catalogue_item>& items);

// The numbers typed into the item-number column of new rows of the document `document`, in
// order, as the column checks them and writes the new items' rows (the tail items' numbers
// completed as it completes them) or has the content object add a heading of a number of up
// to four characters, the filler rows made again after each; for each the refusal's text
// ("in use" for a heading that is there), empty when the item or heading was added.
std::vector<std::string> typed_item_numbers(const std::filesystem::path& document,
                                            const std::filesystem::path& data,
                                            const std::vector<std::string>& typed);

// The document window's content object on the document `document` and the catalogue of its
// year in the data folder `data`, before the program opens it: `write` makes rows through
// it (paragraphs, items) and reads them in the document's table, saved when it returns.
void write_through_content(
    const std::filesystem::path& document, const std::filesystem::path& data,
    const std::function<void(tarnok::bestek_content&, xbase::table&)>& write);
