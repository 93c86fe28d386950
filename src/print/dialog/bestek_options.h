#pragma once
// The print options of the bestek kinds (`bestek`, `inschrijfstaat`, `bouwstoffen`,
// `foutrapport`) without their widgets: what each option starts from when the dialog opens
// (user defaults, the document window's print memory, the document itself), the page
// "Bestek" with its part boxes and its item and provision lists, a start position from the
// document-structure tree, and what "Afdrukken" hands on and remembers.

#include "platform/text/date.h"

#include <array>
#include <string>
#include <vector>

namespace xbase {
class table;
}

namespace tarnok {

struct settings;
class option_store;

// One row of the document table in its main order under its current filter, as the
// bestek kinds read it; texts as stored (padded), `plain_text` the row's plain text.
struct bestek_row
{
    std::string bestekdeel, indicatief, opmaakcode, postext;
    int regelnr = 0;
    std::string plain_text;
};

// The rows of document table `t` the bestek kinds read: the items' and the provisions'
// rows in the main order (when `t` has it), the plain text of each row of line 0. The
// table's record and order stay.
std::vector<bestek_row> bestek_rows_of(xbase::table& t);

// What the bestek kinds read of the document besides its rows.
struct bestek_document
{
    int catalogue_year = 2016;      // `locals.s_versie`
    int indicatief_width = 8;       // 9 for a notice of information
    bool d831 = false;              // a document from the D83 import
    bool postext_field = false;     // the document table has `postext`
    std::string fold_mode = "BSTK"; // `locals.fold_mode`
    bool trans_dbf = false;         // the printed-text translation table is in the data folder
    bool layered = false;           // a layered estimate (`locals.level`)
};

bool is_notice(const bestek_document& d);

class locals;
// What the bestek kinds read of a document window: its settings `l` and its document table
// `t` (none: the table's part left at its defaults); `trans_dbf` as above.
bestek_document bestek_document_of(const locals& l, const xbase::table* t, bool trans_dbf);

// The document window's print memory and print dates (kept in its `locals`), also those of
// the safety-and-health plan.
struct bestek_print_memory
{
    int print_vrij1 = 1, print_deel0 = 1, print_deel1 = 1, print_deel21 = 1;
    int print_verklaring = 1, print_deel22 = 1, print_deel3 = 1, print_vrij2 = 1;
    int print_vrij3 = 1, print_biljet = 1, print_inschrijfstaat = 1;
    std::string print_vanpost, print_tmpost, print_vanbepaling, print_tmbepaling;
    int print_vg1 = 1, print_vg2 = 1, print_vg3 = 1, print_vg4 = 1;
    int print_vgfase = 1, print_vgdatum = 0, print_vgconcept = 0;
    std::string print_vgvan, print_vgtm;
    // "dd-mm-yyyy" followed by hhmm.
    std::string afdrukdatum_bstk, afdrukdatum_inschr, afdrukdatum_calc;
    int b_deel0nietafdrukken = 0;
};

struct list_entry
{
    std::string code, text;
};

// The item and provision lists of the page "Bestek".
std::vector<list_entry> item_entries(const std::vector<bestek_row>& rows);
std::vector<list_entry> provision_entries(const std::vector<bestek_row>& rows);

// The check boxes of the page "Bestek", in page order.
enum bestek_box {
    box_vrij1,
    box_deel0,
    box_deel1,
    box_deel21,
    box_verklaring,
    box_deel22,
    box_deel3,
    box_vrij2,
    box_vrij3,
    box_biljet,
    box_inschrijfstaat,
    box_inhoudsopgave,
    box_bijdrageformulier,
    bestek_box_count
};
const char* bestek_box_caption(bestek_box b);

struct check_control
{
    bool checked = false, enabled = true, visible = true;
};

// The page "Bestek" as the user sees it.
struct bestek_page
{
    std::array<check_control, bestek_box_count> boxes;
    std::vector<list_entry> posten, bepalingen;
    // Chosen entries; -1 for none (an empty list).
    int vanpost = -1, tmpost = -1, vanbepaling = -1, tmbepaling = -1;
    // "Nota van inlichtingen zonder pagina-overgangen afdrukken" on "Bestek-layout".
    bool nota_shown = false;

    // "Alles selecteren" and "Alles deselecteren".
    void select_all();
    void deselect_all();
    // Picking an entry in a list ticks the part the list belongs to.
    void pick_vanpost(int index);
    void pick_tmpost(int index);
    void pick_vanbepaling(int index);
    void pick_tmbepaling(int index);
};

// Opening the kind `bestek`: user defaults, fixed values, the page from the print memory,
// the catalogue year and the document's rows. May clear `print_deel0` of the memory.
void open_bestek(settings& o, bestek_page& page, option_store& store, const bestek_document& doc,
                 const std::vector<bestek_row>& rows, bestek_print_memory& memory,
                 const text::date& today, const std::string& now);
// A start position of the document-structure tree (part code and position).
void apply_start(bestek_page& page, const std::string& start, const bestek_document& doc);
// "Afdrukken" for `bestek`, up to the layout options, which the caller stores last.
void save_bestek(settings& o, const bestek_page& page, const std::string& cstart,
                 const std::string& cend, option_store& store, const bestek_document& doc,
                 bestek_print_memory& memory);

// The page "Inschrijvingsstaat": which controls exist and show, by the document and the
// options as they stand.
struct inschrijf_controls
{
    bool blanco_shown = true, metasom_shown = false, gedaante_shown = true, de_shown = true;
    bool taal_shown = true, duitse_shown = false, postext_shown = true;
};
inschrijf_controls inschrijf_visibility(const bestek_document& doc, const settings& o);
// The languages of "Taal:" with their numbers.
struct language_entry
{
    const char* caption;
    int code;
};
const std::array<language_entry, 3>& print_languages();

// A date in Dutch words: "5 maart 2011".
std::string date_in_words(const text::date& d);

void open_inschrijfstaat(settings& o, option_store& store, const bestek_document& doc,
                         const bestek_print_memory& memory, const text::date& today,
                         const std::string& now);
void save_inschrijfstaat(settings& o, option_store& store, const bestek_document& doc,
                         bestek_print_memory& memory);
void open_bouwstoffen(settings& o);

// "Deze afdrukdatum gebruiken:" ticked copies the page's date and time into the print
// date of "Kop- en voettekst" and ticks it; cleared, the print date becomes today and now.
void use_alternative_date(settings& o, bool on, const text::date& today, const std::string& now);

// 1 when an item of part "23" carries an alternative item number, else 0.
int initpostext(const std::vector<bestek_row>& rows);

} // namespace tarnok
