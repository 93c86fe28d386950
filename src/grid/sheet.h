#pragma once
// `sheet`, the owner-drawn grid of a document window: the catalogue of 27 layouts and
// their columns, the choice of the current line's layout and columns, the colours and
// state the other grid objects read, and the one drawing primitive, `printex`, through
// which everything the grid shows is drawn into the window's device context
// (`document_window::hdc`). Arrays of columns count from 1, as positions do (index 0 is
// unused); they refer to the catalogue's objects, never copies.
//
// The sheet keeps exactly one font of its own selected in the context and deletes
// only fonts it made; pens and brushes live for one action. A failed drawing step is
// left undone and nothing is reported.

#include "grid/document_window.h"
#include "grid/indeling.h"
#include "grid/kolom.h"
#include "platform/gdi/device_context.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarnok {

class schermmanager;
class scrollbarh;

// An argument of printex: text, whole number, number or logical, as callers pass them.
using printex_value = std::variant<std::string, long long, double, bool>;

class sheet
{
public:
    // Takes the window's device context from its view control, selects the base font
    // and measures the pixels per centimetre.
    explicit sheet(document_window& window);
    ~sheet();
    sheet(const sheet&) = delete;
    sheet& operator=(const sheet&) = delete;

    // Actions: 1 text in a fresh font, 2 header text (tnkop 1) or highlighted text,
    // 3 fill (tnkop 1) or erase in the background colour, 4 and 7 a line, 5 an icon
    // from the temp folder, 6 an inverted band, 21 and 22 the document font name and
    // size, 23 to 25 bold, italic and underline, 26 the text colour. Any other: nothing.
    void printex(int tnactie, const printex_value& tctekst = std::string(), double tnx1 = 0,
                 double tny1 = 0, double tnx2 = 0, double tny2 = 0, long long tnkop = 0);
    // The base font at `lngrootte` points (default the document font size).
    void sethfont(std::optional<double> lngrootte = {});
    // Width in pixels in the font selected now; 0 for an empty text.
    int textwidth(const std::string& ctext) const;
    // Colour components of a Windows or OLE system colour; unchanged on failure.
    void translatecolor(long lncolor, int& tnr, int& tng, int& tnb) const;
    void getpixelspercm();

    // The 27 layouts and their base columns; made once by the constructor.
    void zetbasiskolommen();
    // Chooses and applies the current record's layout; false (nothing done) when its
    // part key equals `bestekdeel`. Without `tngeenkop` also the header step.
    bool zethuidigeindeling(bool tngeenkop = false);
    // Switches a column in the current module's or part's saved list (an empty id
    // resets list and widths), chooses the layout anew and repaints.
    void zetkolomaanuit(const std::string& tckolomid, bool tluit = false);
    // The shown column whose id begins with the name (case-blind); nullptr for none.
    tarnok::kolom* getkolom(std::string_view tckolom) const;
    // Scrolls the band from tntop to tnbottom by tnhoogte (default a row): up when
    // tnrichting > 0. The uncovered strip is left to the caller.
    void scrollen(int tntop, int tnbottom, int tnrichting, std::optional<int> tnhoogte = {});
    // A pending paint of the window processed with the grid's paint handling suppressed.
    void updatewindow();
    // The colour members from the user's settings and the document's state.
    void initkleur();
    // The horizontal scroll bar for the columns' right edge: shown with a range when the
    // columns do not fit, else hidden with value 0; `margelinks` follows its value.
    void zethorizontalescrollbar();
    // Cell editing. `startedit` stores the open cell and opens the cell of `kolomnr` on
    // the current record; "xx" only ends editing, a column id or an entry word
    // ("nieuwbestekspost", "tekst", ...) says how it opens (`initial` is the entry's
    // first text). A fixed document opens no cell in BSTK, CALC and KEUR.
    void startedit(std::string_view word = {}, const std::string& initial = {});
    // One key (view-control code) into the open non-text cell; true when its text was
    // changed (or an earlier change undone by Esc) and drawn again. The first accepted
    // key opens the undo step "Intypen" and disables further steps until the store.
    bool invoer(int key);
    // 1 and -1: the next or previous editable column of the line (past either end the
    // text column); 2 and -2: the same column on a following or preceding line within
    // 19 lines, else the starting cell again. Stores the open cell first.
    void volgendekolom(int direction);
    // May the column's cell be edited now: never on a fixed document in BSTK and CALC,
    // otherwise only when the column answers a logical true.
    bool wijzigbaar(tarnok::kolom& k);
    // A right-click on the column headers: the column chooser in CALC, KEUR, the
    // administration's weekly view and the tariff list, else the question whether the
    // widths go back to the standard.
    void menukolommen();
    // The horizontal bar, when the window has one; opening a cell scrolls through it.
    tarnok::scrollbarh* hbar = nullptr;
    // The figures a calculation line or a tariff-list row shows, for the current row;
    // the current record is the same afterwards.
    void berekentarief();
    // The executed quantities of the current item row in the administration.
    void berekenverwerkt();
    // Draws the current record as the screen line at y: every cell (tncol 0) or one;
    // `llnoprint` only computes each cell's text and x.
    void afdrukken(int tnrow, int tncol = 0, bool llnoprint = false, bool llwissen = false,
                   bool lltariefberekenen = true);
    // Places a text in a cell by alignment (default the column's), cut to fit.
    void afdrukkenitem(const std::string& tctekst, int tnrow, tarnok::kolom& tokolom,
                       std::optional<int> tnalignment = {}, int tnextra = 0, bool tltab = false);
    // A 12 x 12 state icon from the temp folder in a cell.
    void afdrukkenico(const std::string& tcico, int tnrow, const tarnok::kolom& tokolom,
                      std::optional<int> tnalignment = {}, int tnextra = 0);
    // Inverts a band over the cell's input field, tnx1 to tnx2 after its left edge.
    void afdrukkeninvoerveld(const tarnok::kolom& tokolom, int tnx1, int tnx2, int tnrow,
                             long tnkleur = 12320767);
    // The current record's rich text drawn as a title across the line at y, after the
    // band is erased. Asked by a column while the whole line is drawn, it is drawn once
    // the line's last cell is, so that no later cell erases it.
    void afdrukkentitel(int tnrow);
    // The text cursor's selection within the cell's text, highlighted.
    void afdrukkenselectie(const std::string& tctekst, int tnrow, const tarnok::kolom& tokolom);
    // Repaints the window after a store and keeps the cell being edited.
    void postafdrukken(int tnrow = 0, const std::string& tctarief = {});
    // The default text colour of the current record's screen line.
    long regelkleur() const;
    // A text cell of the current record: the display line of the screen line being drawn
    // (`regelnr`, `eerste`: the record's first display line) through the formatter, by
    // the row's kind.
    void tekstcel_afdrukken(tarnok::kolom& k, int y);
    // The screen line being drawn (`scm.regels(scm.index)`): its display line and
    // whether it is the record's first; the screen manager sets them.
    int scherm_regelnr = 0;
    bool scherm_eerste = true;
    // The header band of the current layout: captions in 8 points (7 for rows taller
    // than 15 pixels) and separators; afterwards the document font size again.
    void kopafdrukken();
    // Rules screen lines tnstart to tnend (with tnalle 1 or more: the first ruled block
    // on the screen) with the columns of the start line's part; only the vertical lines
    // with tngeenhorizontale. The current record is the same afterwards.
    void afdrukkenlijnen(int tnstart, int tnend, int tnalle = 0, bool tngeenhorizontale = false);
    // Stores the open cell when it was changed (else draws it plain again) and closes
    // it; the current record and caret row are those of before unless the column
    // positioned the record itself (`huidigerecordgezet`).
    void opslaan();
    // The window's screen manager (its screen lines); the manager sets it.
    tarnok::schermmanager* scm = nullptr;
    // Erases a column's cell on the row at y in the background colour, unless
    // `celnietwissen`.
    void wiscel(const tarnok::kolom& k, int y);
    // The base column's drawing (see kolom::afdrukken).
    void base_afdrukken(tarnok::kolom& k, int y);
    // A layout's position in `indelingen` by exact id; 0 none.
    int indeling_index(std::string_view id) const;
    // Width and position of the right edge of the shown columns.
    double rechterrand() const;

    std::vector<tarnok::indeling> indelingen{1};                               // 1 .. 27
    std::vector<std::vector<std::unique_ptr<tarnok::kolom>>> basiskolommen{1}; // [layout][pos]
    std::vector<tarnok::kolom*> kolom{nullptr};                                // 1 .. kolomaantal
    // Per part number 0 .. 99, positions 1 .. 100 of the columns last applied there.
    std::array<std::array<tarnok::kolom*, 101>, 100> bestekdeelkolommen{};

    int indeling = 0;
    std::string bestekdeel = "xx";
    int tekstkolom = 0, kolomaantal = 0, kolomnr = 0, invoerkolomnr = 0;
    int bewaarkolomnr = 0;
    long bewaarrecno = 0;
    int bewaarafdruky = 0, bewaarregelnummer = 0;
    long oldrecno = 0;
    int oldcursortop = 0;
    int verschuifkolom = 0, verschuifpositie = 0, verschuiftab = 0;
    bool tariefafprijzen = true, nietafdrukken = false, forceerafdrukken = false;
    long kopachtergrond = 0, koplijnkleur = 0; // header background and line colour
    bool celnietwissen = false, noprint = false;
    bool geenselect = false, huidigerecordgezet = false, kolomhoofdcode = false;
    std::string kolommenalle;
    int xpixeltocol = 7, xpixeltocolbold = 8;
    long kleuredit = 0, kleurlocked = 0, kleurtarief = 0, kleurtariefedit = 0;
    long kleurtariefgeenedit = 0, kleurwerkpakket = 0, kleurinschrijfprijs = 0;
    long kleurkeuringsplan = 0, kleuraanwijzing = 0, kleurlijnen = 0;
    double tariefprijs = 0, tariefbedrag = 0, tariefdeelprijs = 0;
    std::string tarieftekst, tariefeenheid;
    bool tariefedittekst = false, tariefeditbedrag = false; // the text, the amount may change
    double verwerktdag = 0, verwerkttotaal = 0, verwerkttotaaltot = 0, verwerktprijs = 0;
    std::string verwerktgereed;

    document_window& window() const { return window_; }

    int ypixeltorow = 15;
    bool fontbold = false, fontunderline = false, fontitalic = false;
    // The pen of the line being drawn and the one it replaced.
    std::optional<gdi::device_context::pen> hpen;
    gdi::device_context::pen hpenold;
    double pixelspercm = 0;
    int kantlijn = 0;   // left edge of the grid in the view
    int margelinks = 0; // horizontal scroll offset

    // The last font the sheet made (and selected); empty before the first.
    const gdi::font_handle& grid_font() const noexcept { return grid_font_; }

private:
    gdi::device_context* dc() const { return window_.hdc; }
    // A look-up through the modal picker; a chosen entry becomes the buffer and is stored.
    // Brings the opened cell of an item line into view (the text column scrolls home).
    void scroll_to_cell(const tarnok::kolom& k);
    void look_up(tarnok::kolom& k, const std::string& source, const std::string& start,
                 const std::string& extra);
    // Steps of the layout choice.
    std::string module_list(const locals& l, const xbase::table& t) const;
    std::string items_selection(locals& l, const xbase::table& t);
    std::string tariff_selection(locals& l);
    void apply_layout(int layout, const std::string& list, bool items, bool full);
    double saved_width(const tarnok::kolom& k, bool items) const;
    // Makes a font of the window's face at `pixels` and selects it as the grid font.
    void select_grid_font(int pixels, int weight, bool italic, bool underline);
    void line(const printex_value& colour, double x1, double y1, double x2, double y2,
              bool keep_in_hpen);

    void draw_title(int y);

    document_window& window_;
    gdi::font_handle grid_font_;
    // What grid_font_ was made of: a text drawn in the same face keeps the font made.
    struct grid_font_key
    {
        std::string name;
        int pixels = 0, weight = 0;
        bool italic = false, underline = false;
        bool operator==(const grid_font_key&) const = default;
    };
    grid_font_key grid_font_key_;
    bool drawing_line_ = false;
    std::optional<int> pending_title_;
};

} // namespace tarnok
