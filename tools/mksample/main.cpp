// mksample <data-dir>: the sample document voorbeeld.bst of the built data folder, written
// as a user writes it: a new document of the shipped template, its properties, paragraphs,
// a heading, catalogue and free items, their figures and build-up lines, claims and
// provisions through the program's own writers, saved as the program saves a document.

#include "admin/admi_object.h"
#include "admin/windowless_admi_view.h"
#include "app/datafolder/tabellenopenen.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "content/content_window.h"
#include "document/admi.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/normalise.h"
#include "document/properties_general.h"
#include "document/typed_cells.h"
#include "document/typed_item.h"
#include "document/undo_interface.h"
#include "document/writer.h"
#include "masterdata/data.h"
#include "platform/text/date.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QCoreApplication>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The window around the content object: no screen, no undo journal; the deficodes the
// explorer's choice hands the next catalogue item.
class sample_window : public tarnok::content_window
{
public:
    tarnok::undo_interface& getundo() override { return journal_; }
    tarnok::admi& getadmi() override { return administration_; }
    std::string& deficodesgeselecteerd() override { return chosen_; }
    std::string chosen_ = "XX";

private:
    tarnok::no_undo journal_;
    tarnok::neutral_admi administration_;
};

void check(bool ok, const std::string& what)
{
    if (!ok) throw std::runtime_error(what);
}

// The row `key` line `line` current; the refusal names what is missing.
void to_row(xbase::table& t, const std::string& key, double line)
{
    t.set_order(tarnok::document::tag_zp1);
    check(tarnok::document::seek_row(t, key), "no row " + key);
    while (!t.eof() &&
           text::rtrim(t.get("bestekdeel").as_string() + t.get("indicatief").as_string()) ==
               text::rtrim(key) &&
           t.get("regelnr").as_number() != line)
        t.skip(1);
    check(!t.eof() && t.get("regelnr").as_number() == line,
          "no line " + std::to_string(line) + " of " + key);
}

// What the text cell's editor stores of the text typed on a row: the row's text.
void type_text(xbase::table& t, const std::string& key, double line, const std::string& text)
{
    to_row(t, key, line);
    t.set("tekstrtf", xbase::value(text));
}

struct typed_item
{
    std::string number, catalogue, deficodes, free_code, unit, title, text;
    double quantity;
};

void write_sample(const fs::path& data, const fs::path& work, const fs::path& target)
{
    // "Nieuw bestek" on the standard template of catalogue 2015 the dialog lists: its
    // working copy, with the template's index.
    fs::create_directories(work);
    for (const char* ext : {".zps", ".fpt", ".cdx"})
        fs::copy_file(data / (std::string("2015 bestek") + ext),
                      work /
                          (std::string("voorbeeld") + (std::string(ext) == ".zps" ? ".bst" : ext)),
                      fs::copy_options::overwrite_existing);
    const fs::path working = work / "voorbeeld";

    // The master tables the program opens at its start.
    xbase::session s;
    tarnok::tabellen_context tables;
    tables.data_folder = data;
    tables.temp_folder = work / "temp";
    fs::create_directories(tables.temp_folder);
    tarnok::tabellenopenen(s, tables);
    tarnok::fixed_document_host host;
    host.alias = "bestek1";
    host.original = target.string() + ".bst";
    host.temporary = working.string();
    tarnok::document_settings settings;
    settings.data_folder = data;
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    xbase::table& t = s.open(working.string() + ".bst", host.alias, o);
    t.set_order(tarnok::document::tag_zp1);
    tarnok::locals l(s, host, settings);
    l.Init();
    {
        tarnok::no_calc none;
        tarnok::testbestek(s, host, l, settings, none, {}, true, true);
    }
    xbase::table& doc = s.get(host.alias);
    doc.set_order(tarnok::document::tag_zp1);
    // The catalogue a document window opens for its year.
    if (s.find("cat")) s.close("cat");
    s.open(data / ("cat" + std::to_string(l.s_versie) + ".dbf"), "cat");
    s.select(host.alias);

    // The properties dialog's OK.
    {
        doc.clear_filter();
        tarnok::general_properties p = tarnok::read_general_properties(doc, l, false);
        p.omschrijving = "Reconstructie Dorpsstraat";
        p.besteknummer = "2026-014";
        tarnok::write_general(doc, l, p, false);
        tarnok::write_tender_form(doc, p);
        doc.set_order(tarnok::document::tag_zp1);
    }

    sample_window window;
    tarnok::bestek_content content(s, host, l, window);
    tarnok::data master(s, data);
    tarnok::calc_settings cs;
    cs.data_folder = data;
    tarnok::calc engine(s, host.alias, l, master, cs);

    // A paragraph in each general part, its standard title and a text typed.
    const struct
    {
        const char* part;
        const char* title;
        const char* text;
    } paragraphs[] = {
        {"05", "INLEIDING",
         "Dit bestek beschrijft de reconstructie van de Dorpsstraat te Voorbeeld, met "
         "het vervangen van de riolering, de verharding en de openbare verlichting."},
        {"11", "BEGRIPPEN", "De dorpskern is het gebied binnen de bebouwde kom van Voorbeeld."},
        {"21", "OMSCHRIJVING VAN HET WERK",
         "Het werk omvat het vervangen van de riolering en de verharding van de "
         "Dorpsstraat tussen de Kerkweg en de Molenstraat."},
    };
    for (const auto& p : paragraphs) {
        content.insertparagraaf(p.part);
        type_text(doc, std::string(p.part) + "01000000", 0, p.title);
        type_text(doc, std::string(p.part) + "01000000", 1, p.text);
    }

    // The heading and its items: one from the catalogue with the deficodes chosen, the
    // others of a free code with their texts typed; the units and quantities typed in their
    // columns.
    check(content.addtussenhoofd("010"), "heading 010");
    type_text(doc, "23010   00", 1, "Grondwerk");
    type_text(doc, "23010   00", 0, "Grondwerk");
    const std::vector<typed_item> items = {
        {"010010", "711010", "10022001", "", "", "",
         "Ontgraven van grond in den droge, volgens tekening {RI-01}.", 1250},
        {"010020", "", "", "711099", "m3", "Aanvullen",
         "Aanvullen van de sleuf met de in depot gezette grond, in lagen van ten hoogste "
         "dertig centimeter, elke laag verdicht tot de dichtheid die de directie voorschrijft.",
         300},
        {"010030", "", "", "711099", "m2", "Proefsleuven", "Proefsleuven graven", 80},
    };
    for (const typed_item& i : items) {
        if (!i.catalogue.empty()) {
            window.chosen_ = i.deficodes;
            check(content.insertbestekspost(i.number, i.catalogue, {}), "item " + i.number);
            if (!i.text.empty()) type_text(doc, "23" + i.number + "00", 1, i.text);
        } else {
            // A free main code of the catalogue's group typed in the main-code column: the
            // item's title asked, its text and unit typed.
            check(content.insertbestekspost(i.number, i.free_code, i.title), "item " + i.number);
            type_text(doc, "23" + i.number + "00", 1, i.text);
            tarnok::document::store_unit(
                doc, tarnok::document::typed_unit(i.unit, doc.get("indicatief").as_string()));
        }
        to_row(doc, "23" + i.number + "00", 1);
        engine.sethoeveelheid(doc, doc.get("hoeveelhd").as_number(), i.quantity, {});
        s.select(host.alias);
        doc.set_order(tarnok::document::tag_zp1);
    }

    // The build-up of the first item: a crane and a ground worker dropped from the
    // master's tariff list.
    for (const char* tariff : {"T200", "T100"}) {
        tarnok::calc::tariff_insertion drop;
        drop.number = tariff;
        drop.item = "010010";
        drop.quantity = 40;
        drop.regelnr = 1;
        drop.no_paint = true;
        engine.addfromtarieven(drop);
        s.select(host.alias);
        doc.set_order(tarnok::document::tag_zp1);
    }

    // Two extra claims, each "Extra declaratie toevoegen..." on its day, its cells typed.
    {
        tarnok::quiet_admi_view view;
        tarnok::admi_object administration(s, host, l, view, settings);
        const struct
        {
            int day, month;
            const char* text;
        } claims[] = {
            {16, 3,
             "Verkeersmaatregelen tijdens de avonduren, in overleg met de gemeente en "
             "de hulpdiensten"},
            {2, 4, "Extra proefsleuven bij de kruising met de Kerkweg"},
        };
        for (const auto& c : claims) {
            view.clock = text::date::from_ymd(2026, c.month, c.day);
            administration.addextradeclaratie();
            xbase::table& row = s.select(host.alias);
            check(row.get("regelnr").as_number() == 1, "claim text line");
            tarnok::document::store_unit(
                row, tarnok::document::typed_unit("post", row.get("indicatief").as_string()));
            engine.sethoeveelheid(row, row.get("hoeveelhd").as_number(), 1, {});
            s.select(host.alias);
            row.set("tekstrtf", xbase::value(std::string(c.text)));
        }
        doc.set_order(tarnok::document::tag_zp1);
    }

    // The provisions: a chapter, then a paragraph, an article and a clause under it, their
    // titles and the clause's text typed on the row each leaves current.
    check(content.insertbepaling("01", "ALGEMEEN"), "chapter 01");
    const struct
    {
        int level;
        const char* text;
    } provisions[] = {
        {2, "WERKTERREIN"},
        {3, "TOEGANG"},
        {4, "Het werkterrein is toegankelijk van maandag tot en met vrijdag van zeven tot "
            "negentien uur; buiten die tijden alleen na toestemming van de directie."},
    };
    for (const auto& p : provisions) {
        check(content.insertbepaling(p.level), "provision level " + std::to_string(p.level));
        xbase::table& row = s.select(host.alias);
        row.set("tekstrtf", xbase::value(std::string(p.text)));
    }

    // "Opslaan": the free rows and deleted rows purged as the save of a window purges
    // them, the settings records, then the working set written to the document.
    {
        xbase::table& t = s.select(host.alias);
        t.clear_filter();
        t.set_order("");
        tarnok::document::purge_free_rows(t);
        t.set_order(tarnok::document::tag_zp1);
        t.go_top();
    }
    l.save();
    s.close_all();
    tarnok::save_environment env;
    env.datadirectory = data;
    env.xakkoord = [](const std::string& text, const std::string&, int) {
        std::fprintf(stderr, "mksample: %s\n", text.c_str());
    };
    check(tarnok::bestekopslaan(nullptr, working.string(), target.string(), false, false, 1, env),
          "save");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mksample <data-dir>\n");
        return 2;
    }
    const fs::path data = argv[1];
    const fs::path work = data / ".mksample";
    try {
        write_sample(data, work, data / "voorbeeld");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mksample: %s\n", e.what());
        return 1;
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    return 0;
}
