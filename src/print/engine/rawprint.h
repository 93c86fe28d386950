#pragma once
// `rawprint`, the page-layout object of one print job: the state that all its printers
// share (options, column tables, page length, mode, footer lines, report-cell types), the
// recording of printed texts as report cells, the page break and the printers of a
// specification's free text. It draws on the job's surface and reads the job's current
// print row; it reports no errors (margins that leave no room for text stop the job, see
// `marges_ontoereikend`).

#include "print/engine/stops.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

class print_job;
class vsview;
struct settings;
struct print_row;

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

    // Appends one report cell for a text drawn while the report cells are open.
    void report2xmlfilltable(std::string_view text, double x, double width, std::string_view sheet,
                             int page, double y, std::string_view fontname, double fontsize,
                             bool bold, bool underline, bool italic);

private:
    print_job& job_;
};

} // namespace tarnok
