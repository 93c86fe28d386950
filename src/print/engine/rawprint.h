#pragma once
// `rawprint`, the page-layout object of one print job: the state that all its printers
// share (options, column tables, page length, mode, footer lines, report-cell types), the
// recording of printed texts as report cells, the page break and the printers of a
// bestek's free text. It draws on the job's surface and reads the job's current
// print row; it reports no errors (margins that leave no room for text stop the job, see
// `marges_ontoereikend`).

#include "print/engine/stops.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

class print_job;
class vsview;
struct settings;
struct print_row;
struct print_rows;
struct heading_table;

// Whether a column table is stretched or shrunk to the printable width.
enum class column_fit { yes, no, when_too_wide };

class rawprint
{
public:
    explicit rawprint(print_job& job);

    vsview* printcontrol = nullptr;
    settings* settings_ = nullptr;
    double twipspercm = 566.9291338583;
    double paginalengte = 14340;
    stops tabs10, tabs30, tabs23;
    int iclose = 0, ipostnr = 0, ipostext = 0, ihoofdcode = 0, idefi1 = 0, idefi2 = 0, idefi3 = 0,
        idefi4 = 0, idefi5 = 0, idefi6 = 0, i23tekst = 0, ieenheid = 0, ihoeveelhd = 0,
        icode_hvh = 0, ihvhbouwstof = 0, icodebouwstof = 0, iprijs = 0, ibedrag = 0,
        ibedragminder = 0, ihvhtarief = 0, iaantaltarief = 0, iprodkader = 0, iproductie = 0,
        iopslagpercentage = 0, ikostprijs = 0, ikosten = 0, ideelprijs = 0, ibtw = 0;
    std::string fold_mode;
    int fold_all = 1;
    std::string besteksoort, jaarversie;
    bool inschrijfstaat = false, printbestek = false;
    int rawlogopagina = -1;
    std::vector<std::string> ainhoud;
    std::string voet1, voet2, voet3;
    int voetaantal = 0;
    bool voetparafen = false;
    std::string reportdeel, report2xmlpersistenttype, report2xmltype;
    // The next line is the first on a fresh page; the printers that break a page set it.
    bool eerstelijn = false;
    // Set when the margins leave no usable page; the job then stops (see print_job).
    bool marges_ontoereikend = false;

    double calcx(double cm) const { return cm * twipspercm; }

    // The column headings of the report kind or the part, with the frame of the page for
    // framed tables; y stands where the first body line goes afterwards, the font size as
    // before. Every text is recorded as a report cell of type "kopregels". Without a part
    // the current print row's ("xx" without one); `printheading` is only read by the
    // provision and paragraph headings (by default false in a notice printed on).
    void lijnen();
    void lijnen(const std::string& part);
    void lijnen(const std::string& part, bool printheading);
    // Draws one heading table at the current y, rules down to `bottom` (twips).
    void draw_heading(const heading_table& t, const std::string& part, bool printheading,
                      double bottom);

    // The page header of the page being drawn: logo room, title, the document's header
    // text, date, concept mark, sub-heading and footer; sets the margins of double-sided
    // pages and `settings.ypagnr`. Leaves y one text height below it, the caller's font
    // size and the job's font, plain. Nothing drawn by it is recorded as a report cell.
    // Without a part the current print row's part.
    void kopregels();
    void kopregels(const std::string& part);
    // The logo picture of a page, drawn by the numbering pass.
    void logo(int page);
    // `voet1` to `voet3`, `voetaantal` and `voetparafen` from the document's administration
    // footer rows.
    void leesvoetregels();

    // The line printer of an item row (part "23") of the print table: number, main code,
    // deficode values, text, unit, quantity and code, and in priced prints unit price,
    // amount, settlement price and VAT code. Returns the line's amount (0 but on the first
    // line of an item); with `admi` 1 the amounts are the administration's. A text that
    // passes `paginalengte` goes on under a fresh header and sets `eerstelijn`.
    double werkbeschrijving(int admi = 0);
    // The settlement surcharges of the administration, within and outside the framework.
    double rv_verrekn = 0, rv_verrekn2 = 0;

    // The clean-ups of a print copy before it is drawn. They take the print line table,
    // never a document window's own table, whose rows they would delete for good; removed
    // rows are gone for every later read. `del_hekje` cuts bracketed instruction text out
    // of item lines (unless instructions print), `removeemptystaartposten` drops tail items
    // and tail headings with nothing under them, `del_empty` drops parts without text of
    // their own and the filler rows ("QQ", "ZZ"); `del_emptyhulp` does one part.
    void del_hekje(print_rows& t) const;
    void removeemptystaartposten(print_rows& t) const;
    void del_empty(print_rows& t) const;
    void del_emptyhulp(print_rows& t, const std::string& part) const;
    // The largest item font size from `fontgrootte23` down at which item numbers and the
    // item lines of the job's print table fit their columns; never below 8.
    double bepaalfontgrootte();
    // A text at a stop in centimetres on the current line; the x of such a stop.
    void printtekst(double cm, const std::string& text);
    double calcxtekst(double cm) const { return cm * twipspercm; }

    // One column-heading cell at the current y: alignment 1 at the column's stop, 2 centred
    // over `span` columns, 3 ending 0.15 cm left of the next stop.
    void lijnencel(const std::string& text, int column, int alignment = 1, int span = 1);
    // The rules that close a table ruled only across its heading: verticals at every stop
    // from `top` down to y, then the bottom rule; `sheetlijnen` draws the bottom rule first.
    void lijnensluiten(double top);
    void sheetlijnen(double top);

    // A page break with the header and column headings of the part (by default the
    // current row's); y stands below them afterwards.
    void newpage();
    void newpage(const std::string& part);
    // The printers of the current print row.
    void emptyindicatief();
    void titels();
    void aanwijzingen();
    void paragraaf();
    void bepalingen();
    void inschrijfbiljet();

    // Margins, usable page length and the column table of the report kind `afdruk`; the
    // form code chooses among the registration forms. A kind without a table keeps the
    // previous one. Margins that leave no usable page stop the job with a message.
    void settabs(const std::string& form = {});

    // The height of the next rich-text line of `rtfprint`.
    double regelhoogte() const;
    // The height of display line n of `rtfprint`: the above with the space its
    // paragraph's spacing adds.
    double regelhoogte(int n) const;
    // Draws line n of `rtfprint` at an absolute x on the current y, each piece of a line
    // with tabs recorded at its own x.
    void tekstafdrukken(int n, double x);
    // An amount in the print currency of the current print row.
    double getbedragvaluta(double amount) const;
    // The printed text in a language (31, 49, 44), or the default; with a line number
    // the text of that number in the entry's "|"-separated list.
    std::string gettekst(const std::string& standaard, const std::string& key, int taal,
                         int regel = 0) const;

    // Appends one report cell for a text drawn while the report cells are open.
    void report2xmlfilltable(std::string_view text, double x, double width, std::string_view sheet,
                             int page, double y, std::string_view fontname, double fontsize,
                             bool bold, bool underline, bool italic);

private:
    bool choose_table(const std::string& form, double& first, column_fit& fit);
    void build_tabs23(const std::vector<double>& widths, int close, double first);
    void clear_indexes();
    void tender_schedule_table();
    void calculation_table(bool layout_2015);
    // A call-off order, or an agreement of catalogue year 2015 or later.
    bool layout_2015() const;
    // The page-break rule of every line: a new page once y has reached the usable length.
    void breek(bool first_line_flag);
    void draw_header(const std::string& part, bool given);
    double logo_room();
    double text_logo(const std::string& file);
    std::string header_text(const std::string& part) const;
    void footer();
    void closing_verticals(double top);
    void draw_at(double x, const std::string& text);
    double printable_width() const;
    bool nota_inline() const;

    print_job& job_;
};

} // namespace tarnok
