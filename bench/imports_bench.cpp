// Speed of the publisher's medium import: a product file of 20,000 tariffs and 5,000 work
// packages of four build-up lines each read into a set of an element table that holds
// 100,000 elements of other sets (target: under 5 s), the rows written with one keyed
// lookup each and the tags rebuilt once.

#include "app/datafolder/index_rebuild.h"
#include "imports/erp/kramel_import.h"
#include "imports/publisher/publisher_imports.h"
#include "master_rows.h"
#include "masterdata/data.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Hand-made: the publisher's product file, another party's delivery that the program only
// reads through its medium import.
std::string product_file()
{
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<!DOCTYPE Product SYSTEM \"Kostraster.dtd\">\n<Product><NormenEnPrijzenDeel>"
                    "<Hoofdstuk Code=\"10\"><Titel>Grondwerk</Titel>";
    // 20 paragraphs of 10 subparagraphs of 100 rows make the 20,000 tariffs.
    for (int p = 0; p < 20; ++p) {
        const std::string par = "10." + std::to_string(10 + p);
        x += "<Paragraaf Code=\"" + par + "\"><Titel>Paragraaf</Titel>";
        for (int s = 0; s < 10; ++s) {
            const std::string sub = par + "." + std::to_string(10 + s);
            x += "<SubParagraaf Code=\"" + sub + "\"><Titel>Sub</Titel>";
            // The code counts on without gaps or duplicates: p 3, s 4, r 5 gives 100000 + 3400 + 5
            // = 103405, and the last is 119999. The Sup tags are escaped, so an XML parser reads
            // them as text of the unit and not as child elements.
            for (int r = 0; r < 100; ++r)
                x += "<Regel><Code>" + std::to_string(100000 + (p * 10 + s) * 100 + r) +
                     "</Code><Eenheid>m&lt;Sup&gt;3&lt;/Sup&gt;</Eenheid><Omschrijving>Tarief "
                     "met een omschrijving</Omschrijving><ApplPrijs>1.234,50</ApplPrijs>"
                     "<Norm>0,5</Norm></Regel>";
            x += "</SubParagraaf>";
        }
        x += "</Paragraaf>";
    }
    x += "</Hoofdstuk></NormenEnPrijzenDeel><SpecificatieDeel><Hoofdstuk Code=\"S10\">"
         "<Titel>Bestek</Titel><Paragraaf Code=\"S10.1\"><Titel>Par</Titel>";
    for (int t = 0; t < 50; ++t) {
        x += "<SpecificatieTabel PublicatieCode=\"" + std::to_string(1000 + t) +
             "\"><Titel>Tabel</Titel>";
        // The package code restarts at 0 in each table, so a package is unique only together with
        // its table's PublicatieCode.
        for (int s = 0; s < 100; ++s) {
            x += "<Specificatie Code=\"" + std::to_string(s) +
                 "\" DeelFactor=\"100\"><Eenheid>m2</Eenheid><Omschrijving>Werkpakket"
                 "</Omschrijving><TotaalSpec><Totaal>2.500,00</Totaal></TotaalSpec>"
                 "<MateriaalGroep>";
            // Lines refer to tariff codes written above: t 1, s 2, l 3 gives 100411. The highest
            // sum is 19600 + 396 + 3 = 19999, so with these counts the modulo does not wrap and
            // each tariff is used once; with larger counts it keeps the codes within the existing
            // tariffs.
            for (int l = 0; l < 4; ++l)
                x += "<Regel><Code>" + std::to_string(100000 + (t * 400 + s * 4 + l) % 20000) +
                     "</Code><Hoeveelheid>4</Hoeveelheid></Regel>";
            x += "</MateriaalGroep></Specificatie>";
        }
        x += "</SpecificatieTabel>";
    }
    return x + "</Paragraaf></Hoofdstuk></SpecificatieDeel><PeilDatum><Dag>1</Dag><Maand>maart"
               "</Maand><Jaar>2025</Jaar></PeilDatum></Product>";
}

// A scratch tree for one process with the session that works in it. The paths are initialised in
// declaration order, so root must stay ahead of the three derived from it.
struct folder
{
    fs::path root = fs::temp_directory_path() / ("imports_bench_" + std::to_string(::getpid()));
    fs::path data = root / "data", temp = root / "temp", medium = root / "cd";
    xbase::session s;

    folder()
    {
        fs::create_directories(temp);
        fs::create_directories(medium);
        // The recursive copy makes the data folder itself but needs its parent, which creating
        // temp has already made.
        fs::copy(SAMPLE_DATA_DIR, data, fs::copy_options::recursive);
        // Both streams are temporaries, flushed and closed at the end of their statement, so the
        // files are complete before an import reads them.
        std::ofstream(medium / "Kostraster.dtd") << "<!ELEMENT Product ANY>";
        std::ofstream(medium / "GWW01_PRODUCT.XML") << product_file();
        // The elements of sets 1 to 9 entered as the element window enters them, in a
        // session of its own.
        {
            xbase::session window;
            window.open(data / "calcsets.dbf", "calcsets").set_order("nummer");
            window.open(data / "_element.dbf", "tari").set_order("tari_n");
            window.open(data / "_koppeling.dbf", "pm").set_order("pmn");
            // 1 + n % 9 spreads the elements over sets 1 to 9 and leaves 0, the number the import
            // is given, without generated ones.
            for (int n = 0; n < 100000; ++n)
                if (!master_rows::enter_element(window, 1 + n % 9, "00", "B" + std::to_string(n),
                                                {{"bedrag", master_rows::typed(n * 0.5)}}))
                    throw std::runtime_error("element B" + std::to_string(n) + " refused");
        }
        // Runs before s opens the tables below and after the filling session has gone out of
        // scope.
        tarnok::indexrebuild(s, "_element", false, {data, temp});
        s.open(data / "_element.dbf", "tari").set_order("tari_n");
        s.open(data / "_koppeling.dbf", "pm").set_order("pmn");
        s.open(data / "calcsets.dbf", "calcsets").set_order("nummer");
    }
    ~folder()
    {
        s.close_all();
        fs::remove_all(root);
    }
};

// Built on the first call and kept until the program ends. Both benchmarks work on the same
// session and tables, so the later one starts from what the earlier one left.
folder& shared_folder()
{
    static folder f;
    return f;
}

void product_file_into_a_set_of_100000_elements(benchmark::State& state)
{
    folder& f = shared_folder();
    tarnok::data lookup(f.s, f.data);
    const tarnok::import_env env{f.s, lookup, f.data, f.temp};
    for (auto _ : state) {
        // Collected anew in each iteration, since rows carried over would break the count checked
        // below. Reading the file is part of the measured time.
        tarnok::product_rows rows;
        for (const fs::path& file : tarnok::product_files(f.medium))
            tarnok::read_product_file(file, rows);
        const bool done = tarnok::write_product_rows(env, 0, rows, tarnok::elsevier_title());
        benchmark::DoNotOptimize(done);
        // 50 tables of 100 packages with four lines each make 20,000 links.
        if (!done || rows.links.size() != 20000) state.SkipWithError("the import did not run");
    }
}
// A fixed count replaces the library's own search for one. Nothing is reset in between, so the
// second and third iterations meet the rows of the one before.
BENCHMARK(product_file_into_a_set_of_100000_elements)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The ERP link's passes over 50,000 article lines: 20 pairs of set code and region, 25,000
// tariffs, 5,000 packages of four build-up lines, 500 of those naming an article of
// another set (target: under 5 s).
std::vector<std::string> article_lines()
{
    std::vector<std::string> lines{"BEGIN"};
    // Maps 0 to 19 onto distinct pairs of four R codes and five CS codes: 7 gives R3 and CS1.
    const auto pair = [](int p) {
        return ";R" + std::to_string(p % 4) + ";Regio;CS" + std::to_string(p / 4) + ";0007;Werk;";
    };
    // An article's pair is its index modulo 20, which gives each pair 1,250 articles; the package
    // lines below rely on this.
    for (int n = 0; n < 25000; ++n) {
        const int p = n % 20;
        lines.push_back("A;" + std::to_string(100000 + n) + ";Artikel" + pair(p) + "Groep" +
                        std::to_string(n % 7) + ";Sub" + std::to_string(n % 3) + ";;;12,50;m3;;");
    }
    for (int k = 0; k < 5000; ++k) {
        const int p = k % 20;
        lines.push_back("H;" + std::to_string(500000 + k) + ";Pakket" + pair(p) + "Pakketten;;;;" +
                        "300;;2;m2");
        // A P line carries no package number: it belongs to the H line it follows, so the order of
        // the lines matters.
        for (int l = 0; l < 4; ++l) {
            // Articles of the package's own pair, and every tenth package one of another.
            const int own = (k * 4 + l) % 1250 * 20 + p;
            // Own articles keep remainder p modulo 20, so the next index falls in the next pair.
            // For k 10 and l 3, own is 43 * 20 + 10 = 870 and other is 871, which has R3 in place
            // of R2. The modulo turns 25000 back into 0.
            const int other = (own + 1) % 25000;
            const int article = (l == 3 && k % 10 == 0) ? other : own;
            lines.push_back("P;" + std::to_string(100000 + article) + ";Deel;0.5;m3");
        }
    }
    lines.push_back("END");
    return lines;
}

void erp_article_lines_rebuild_20_sets(benchmark::State& state)
{
    folder& f = shared_folder();
    // The shared folder opened these tables in the default mode, so they are closed before being
    // opened exclusively. The order is set again on each, and the session stays this way for
    // whatever runs later.
    f.s.close_all();
    for (const auto& [file, alias, order] :
         {std::tuple{"_element.dbf", "tari", "tari_n"}, std::tuple{"_koppeling.dbf", "pm", "pmn"},
          std::tuple{"calcsets.dbf", "calcsets", "nummer"}})
        f.s.open(f.data / file, alias, {.mode = xbase::open_mode::exclusive}).set_order(order);
    tarnok::data lookup(f.s, f.data);
    const tarnok::import_env env{f.s, lookup, f.data, f.temp};
    // Made once ahead of the loop, so that only the rebuild is timed.
    const std::vector<std::string> lines = article_lines();
    for (auto _ : state) {
        tarnok::kramel_rebuild(env, lines, {}, true);
        // 5,000 packages of four lines; a lower bound, as the table may hold other rows too.
        if (f.s.get("pm").reccount() < 20000) state.SkipWithError("the rebuild made no build-up");
    }
}
BENCHMARK(erp_article_lines_rebuild_20_sets)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
