#pragma once
// `bestek`, the content object of a document window: the instruction rows, the deficode
// rows of items (shown, chosen, hidden), the folding of an item, the rich text of newly
// inserted catalogue lines, the filler rows, the company unit, the header-line keys,
// the framework-agreement status and the check for post numbers that occur twice.
// Every operation works on the window's document table and leaves the selected table,
// its order and filter as it found them; the current record is said per operation.

#include "content/content_window.h"
#include "document/bestek.h"
#include "document/locals.h"

#include <memory>
#include <string>
#include <vector>

namespace rtf {
class rich_edit;
}

namespace tarnok {

class bestek_content : public instruction_rows
{
public:
    // `catalogue`: the alias of the document year's RAW catalogue (tags cat_d, cat_a).
    bestek_content(xbase::session& s, document_host& host, locals& l, content_window& w,
                   std::string catalogue = "cat");
    ~bestek_content() override;

    // From catalogue 2015 on: `inraam` of every unmarked item head of part "23"
    // (position "00", line 0 or 1) becomes the agreement's `statusraam`, or 3 in a
    // sub-order. The current record stays.
    void zetraamovereenkomststatus() override;
    // The first item number that heads two posts of part "23" (changed versions and
    // "TAB" rows left out) is said, and true answered.
    bool checkdubbeleposten() override;

    // On a variation form's row the other two forms take its lines, all three recorded
    // in the open undo step first.
    void gelijk60() override;

    // Every filler row of part "23" made again: one "ZZ" row after each head row of an
    // item or heading. Record and filter stay.
    void legeregelsinvoegen() override;
    // The same for one item only: what the whole rebuild gives that item's rows.
    void legeregelsinvoegen(const std::string& item);
    // With the ERP switch on: the item's head and text row take the `sapbo` of the
    // heading above it. The current record stays.
    void setbedrijfsonderdeel(const std::string& item);
    void setbedrijfsonderdeel() override;
    void kopregelcode(const std::string& part, std::string& key, std::string& caption,
                      bool footer = false) override;

    // Deficode choices: shown for all items or the current row's item (offered rows,
    // `defisel` 2), one offered row added, hidden again, one offered content chosen
    // (undoable), and the item's choices folded open or shut.
    void adddeficodes(bool current_item = false) override;
    void adddeficodes_inh(const std::string& item, const std::string& notice,
                          const std::string& main, const std::string& present,
                          const std::string& position, const std::string& content,
                          const std::string& text);
    void removedeficodes(bool current_item = false) override;
    void selecteerdeficode() override;
    // The explorer on the deficode choices of the current item row; on other rows the
    // explorer plainly.
    void showdeficodes() override;
    void postklappen() override;

    // `addfromcatalogus`: the rows of a catalogue main code's own text (position "00") or
    // of one of its deficodes added to the item; `tcdefiinh9` given: the deficode as the
    // user's own text. The caller has opened the undo step; when the code can be neither
    // taken nor made free, the step numbered `caller_step` (when it is still the last)
    // is taken back and false answered. False too, changing nothing, under an
    // administration without a contract variation and in a read-only document.
    bool addfromcatalogus(const std::string& tchoofdcode, const std::string& tcdefipos,
                          const std::string& tcdefiinh, const std::string& tcpostnr,
                          std::string tcromptekst = {}, const std::string& tcdefiinh9 = {},
                          int caller_step = 0);
    // The item built from the catalogue with the deficodes the explorer or the settings
    // choose, its filler row and company unit; false after saying why a euro item is
    // refused in an agreement or call-off order.
    bool insertbestekspost(const std::string& item, const std::string& code,
                           const std::string& tekst) override;

    // The new-item command: a number proposed from the current row and asked in the
    // number dialog (then the heading, budget item, calculation-only item, variation or
    // catalogue item is made here) or handed to the item-number cell of two new screen
    // rows. `addtussenhoofd`: the heading pair of a short number, false when it exists;
    // `setcodehvh`: the settlement code of the item's head and first text row.
    void addbestekspost() override;
    bool addtussenhoofd(const std::string& number) override;
    // Every risk of the library open as `vgplan` with that number and a phase letter in
    // `phase` (default: the window's plan phase, "U" or "O") added to the item (key as
    // `vg_key` makes it) as five safety-and-health rows; a number the item's risks
    // already begin with gets the first free suffix. No undo step, no redraw; `vgplan` is
    // left selected.
    void addvgplanknelpunt(const std::string& risk, const std::string& item,
                           const std::string& text1, const std::string& text2, int width,
                           const std::string& phase = {}) override;
    bool setcodehvh(const std::string& item, const std::string& code) override;

    // A paragraph added after the last one of a paragraph part, or asked for a plan
    // document part, with its standard title; one undo step.
    void insertparagraaf(const std::string& part) override;
    // A chapter (`chapter` and its title) or, at `level` 2 to 4, a paragraph, article or
    // clause after the block of the current row, added to the provisions; false after a
    // refusal.
    bool insertbepaling(const std::string& chapter, const std::string& title);
    bool insertbepaling(int level);

    // `controlehoofdbestek`: the head document of a new notice or call-off order read
    // (shared, read-only; a container's unpacked copy removed afterwards): true after
    // refusing a head of the wrong kind or one that cannot be opened, under "Aanmaken
    // bestek"; false when accepted, a notice then taking the head's number and
    // description.
    bool controlehoofdbestek(const std::string& path);

    // The current item's main code replaced by one chosen in the tree picker, its rows
    // built anew; the current row's text group rewritten from the catalogue. Both are
    // one undo step each.
    void vervanghoofdcode();
    void overschrijfmetcatalogustekst();

    // The rich text of every row of the table under `alias` in the window's font (part
    // "23" at `fontsize23`, others at `fontsizeoverig`), not bold or underlined; the
    // table ends after its last row.
    void zetfont(const std::string& alias);
    // `splitsvrijepost`: the current row's text split where the caret's display line
    // begins; the rest becomes a new row after it (a fill-in reopened when the first
    // part had one), which is current. False, changing nothing, on the first line.
    bool splitsvrijepost() override;
    // `raamovereenkomststatus`: the items stamped, then the agreement made definitive or
    // provisional again on Yes; true when the status changed.
    bool raamovereenkomststatus();

    // The plain text of a rich or plain text (paragraphs end in CR LF); without a text,
    // that of the text given last.
    std::string rtf2tekst(const std::string& text);
    std::string rtf2tekst();
    // The lines of part "23" that still have their text in `tekst` (of one item, or of
    // all with an empty number) brought to `tekstrtf` with their fill-in lengths;
    // continuation lines are joined into the line they continue; those under a line that
    // is rich already start a line of their own. The current record stays. Any other
    // part: nothing.
    void postnaarrtf(const std::string& part, const std::string& item);

protected:
    // `addvgplanknelpunt` from the risk table given, whatever its alias; the selection
    // is left as it was. `numbers`, when given, holds the risk numbers the item has now
    // (a caller that adds to many items keeps them, so that the table is not searched for
    // every risk) and gets the new ones.
    void add_library_risk(xbase::table& library, const std::string& risk, const std::string& item,
                          const std::string& phase = {},
                          std::vector<std::string>* numbers = nullptr);

private:
    xbase::table& doc();
    std::string unit_rule(const xbase::table& cat, const std::string& item) const;
    bool main_code_row(const std::string& main);
    std::string settlement_code(const std::string& item, const std::string& main);
    void catalogue_text(xbase::table& t, const xbase::table& cat, bool with_bouwstof);
    void new_item_row(xbase::table& t, const std::string& key, double line,
                      const std::string& main);
    void default_deficodes(const std::string& main, const std::string& item);
    bool number_in_use(const std::string& number);
    void item_pair(const std::string& number, const std::string& main, const std::string& text,
                   const char* kind);
    void new_item_by_dialog(long start);
    void new_catalogue_item(const std::string& number, long start);
    bool check_head(xbase::table& head);
    std::string standard_title(const std::string& part, const std::string& number);
    bool add_provision(const std::string& number, const std::string& undo_caption,
                       const char* action, const std::string& text, bool clause);
    bool seek_near(xbase::table& t, const std::string& key);
    void show_item_choices(xbase::table& t, long head);
    void to_row_after_head(xbase::table& t, const std::string& item, long fallback);

    xbase::session& s_;
    document_host& host_;
    locals& l_;
    content_window& w_;
    std::string catalogue_;
    std::unique_ptr<rtf::rich_edit> rtftmp_;
};

// The key of an item's safety-and-health rows: the item's key (its position code without
// the last two characters) followed by "VG". A bare six-character item number in a notice
// of information takes the key character of the current row.
std::string vg_key(const xbase::table& t, const std::string& item);

// The number proposed after an item with the key's first six characters: "1" and five
// blanks for none, a heading's digits over "000010", a follow-up number plus 1, else
// the number plus 10.
std::string proposed_item_number(const std::string& key);

// What the caption needs beside the settings: the application object exists, the
// document is calculation-only, its file is read-only, and the name of its calculation
// set when sets are in use (number, a blank, description; empty otherwise).
struct caption_facts
{
    bool application = true;
    bool calculation_only = false;
    bool read_only_file = false;
    std::string calcset_name;
};

// The caption: the file name of `originalfilename`, in the bestek and calculation modules
// the kind of document, and whether it is read-only.
std::string bestek_caption(const std::string& originalfilename, const locals& l,
                           const caption_facts& facts = {});

} // namespace tarnok
