/*
 * Opens a document with its catalogue, lets a callback change rows through the content object, and
 * closes all tables when the callback returns. The two public functions that add rows both rest on
 * that one open-and-close path: one hands over typed numbers, the other catalogue items. Each call
 * opens the document anew, so calls share nothing but what stands in the file.
 */
#include "catalogue_items.h"

#include "../../opened_document.h"
#include "../../quiet_content_window.h"
#include "content/bestek_content.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/typed_item.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"

namespace {

// The content object with the window's settings read from the document.
void with_content(const std::filesystem::path& document, const std::filesystem::path& data,
                  const std::function<void(tarnok::bestek_content&, xbase::table&,
                                           const tarnok::locals&)>& write)
{
    opened_document opened(document, data);
    xbase::session& s = opened.s;
    tarnok::fixed_document_host& host = opened.host;
    tarnok::locals& l = *opened.l;
    xbase::table& doc = opened.doc();
    // The catalogue a document window opens for its year.
    s.open(data / ("cat" + std::to_string(l.s_versie) + ".dbf"), "cat");
    // The document's work area is made current again before the content object is built on the
    // session, since the catalogue was opened in between.
    s.select(host.alias);
    quiet_content_window window;
    tarnok::bestek_content content(s, host, l, window);
    write(content, doc, l);
    // Closes the document and the catalogue together, so `write` must not keep the table or
    // content references it was given.
    s.close_all();
}

} // namespace

void write_through_content(
    const std::filesystem::path& document, const std::filesystem::path& data,
    const std::function<void(tarnok::bestek_content&, xbase::table&)>& write)
{
    with_content(document, data,
                 [&](tarnok::bestek_content& content, xbase::table& doc, const tarnok::locals&) {
                     write(content, doc);
                 });
}

std::vector<std::string> typed_item_numbers(const std::filesystem::path& document,
                                            const std::filesystem::path& data,
                                            const std::vector<std::string>& typed)
{
    std::vector<std::string> refusals;
    with_content(
        document, data,
        [&](tarnok::bestek_content& content, xbase::table& doc, const tarnok::locals& l) {
            for (const std::string& keys : typed) {
                std::string entry = tarnok::document::item_entry(keys);
                // Pushed for each typed number, accepted or not, so the result lines up with
                // `typed` index by index; a heading refused later overwrites its own empty text.
                refusals.push_back(tarnok::document::item_entry_refusal(doc, l, false, entry));
                if (!refusals.back().empty()) continue;
                // Taken from `entry` after the check, not from `keys`. Trailing blanks are cut
                // first, so "01  " counts as two characters and goes the heading way, while
                // "710001" becomes an item.
                const std::string number = text::rtrim(entry);
                if (text::len(number) <= 4) {
                    // A heading is the content object's to add; it refuses one in use.
                    if (!content.addtussenhoofd(number)) {
                        refusals.back() = "in use";
                        continue;
                    }
                } else {
                    const bool notice = doc.field(doc.field_index("indicatief")).width == 9;
                    tarnok::document::write_new_item(doc, number, notice ? "1" : "");
                }
                content.legeregelsinvoegen();
                // Skipped, like the filler rows, when a number is refused; after an added one the
                // next number is checked under this order.
                doc.set_order(tarnok::document::tag_zp1);
            }
        });
    return refusals;
}

bool insert_from_catalogue(const std::filesystem::path& document,
                           const std::filesystem::path& data,
                           const std::vector<catalogue_item>& items)
{
    bool all = true;
    write_through_content(document, data, [&](tarnok::bestek_content& content, xbase::table& doc) {
        for (const catalogue_item& item : items) {
            content.insertbestekspost(item.number, item.code, {});
            // Judged by the row itself: 710001 is sought as "2371000100", and its main code need
            // only begin with the one asked for. After a first miss later items are still
            // inserted, but no longer looked up.
            all = all && tarnok::document::seek_row(doc, "23" + item.number + "00") &&
                  doc.get("hoofdcode").as_string().starts_with(item.code);
        }
    });
    return all;
}
