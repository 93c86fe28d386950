// Generating the inspection plan of a document of 2,000 items with three work packages
// each, against 400 lines of the supervising authority and 600 main-code rows of the site
// inspector; and inserting a safety-and-health plan (design phase, both libraries, the
// risks of both taken) into 3,000 items against 1,500 risks and 4,000 links per library;
// merging a notice of information of 3,000 items, one in three changed, into a document
// of 3,000 items, the notice read from the NSX and from the NSU file the program writes of it.

#include "crow_catalogue.h"

#include "app/datafolder/master_layouts.h"
#include "content/references.h"
#include "document/document_table.h"
#include "document/risk_library.h"
#include "document/row_editor_text.h"
#include "document/typed_cells.h"
#include "platform/rtf/rich_edit.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/plans/dropped_packages.h"
#include "tests/plans/notice_files.h"
#include "tests/plans/plan_fixture.h"
#include "tests/plans/plan_master_entry.h"
#include "tests/plans/risk_entry.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// The document's catalogue of its year (2015) converted by the RAW 2010 import from the
// chapters `delivered`, in place of the sample's.
void import_year_catalogue(plan_fixture& f,
                           const std::vector<std::pair<int, std::string>>& delivered)
{
    f.session.close("cat");
    bench::import_catalogue(f.session, f.data, delivered, "cat2015", "cat2015");
    f.session.select(f.host.alias);
}

class plan_bench : public plan_fixture
{
public:
    // The plan masters of a large office, entered through their windows once the sample's
    // lines and codes are deleted there.
    plan_bench()
    {
        for (const bool opzichter : {false, true})
            plan_master_entry::empty_plan_master(data, opzichter);
        std::vector<plan_master_entry::line> dir_lines, opz_lines;
        const char* chapters[] = {"22", "31", "41", "51", "61"};
        for (int i = 1; i <= 400; ++i) {
            const std::string n = std::to_string(i / 10) + "." + std::to_string(i % 10 + 1);
            dir_lines.emplace_back(n, "Aandachtspunt van de directie nummer " + n, "D", "Vooraf");
            if (i % 2) dir_lines.back().codes.push_back(chapters[i % 5]);
        }
        for (int i = 1; i <= 200; ++i) {
            const std::string n = std::to_string(i / 10) + "." + std::to_string(i % 10 + 1);
            opz_lines.emplace_back(n, "Controle", "A", "Bij uitvoering",
                                   std::string(120, 'k').replace(40, 1, " ").replace(80, 1, " "),
                                   i % 7 == 0 ? "1" : "10", std::vector<std::string>{}, "foto");
        }
        // Most codes name one kind of item, a few a group of four digits.
        for (int i = 0; i < 600; ++i) {
            const std::string group =
                std::string(chapters[i % 5]) + "0" + std::to_string(i % 9 + 1);
            const std::string code = i % 10 == 0 ? group : group + "0" + std::to_string(i % 7 + 1);
            opz_lines[i % 200].codes.push_back(code);
        }
        plan_master_entry::enter_plan_lines(data, false, dir_lines);
        plan_master_entry::enter_plan_lines(data, true, opz_lines);
        // Items of main codes the sample catalogue lacks, dropped from a catalogue of the
        // RAW 2010 import of chapters that hold them, each with three work packages dropped
        // on it from the element list.
        std::vector<std::pair<int, std::string>> delivered;
        for (const char* chapter : chapters)
            delivered.emplace_back(std::stoi(chapter),
                                   bench::crow_chapter(std::stoi(chapter), 1, 9, 8, 1));
        import_year_catalogue(*this, delivered);
        package_drops drops(*this);
        for (int i = 0; i < 2000; ++i) {
            char number[12];
            std::snprintf(number, sizeof number, "%06d", 10 + i * 10);
            const std::string main = std::string(chapters[i % 5]) + "0" +
                                     std::to_string(i % 9 + 1) + "0" + std::to_string(i % 7 + 1);
            if (!plan->insertbestekspost(number, main, {}))
                throw std::runtime_error(std::string("item ") + number + " not put in");
            drops.drop(number, {main + "A", std::string(chapters[(i + 1) % 5]) + "1101B",
                                std::string(chapters[(i + 2) % 5]) + "0201C"});
        }
        table().flush();
    }
};

void BM_invoegenkeuringsplan(benchmark::State& state)
{
    plan_bench f;
    for (auto _ : state) {
        f.prompts.answer(ui::button::yes);
        f.prompts.answer(ui::button::yes);
        benchmark::DoNotOptimize(f.plan->invoegenkeuringsplan(1));
    }
    state.counters["plan lines"] = static_cast<double>(f.plan_lines().size());
}
BENCHMARK(BM_invoegenkeuringsplan)->Unit(benchmark::kMillisecond)->Iterations(3);

// A main code of the 3,000 the items and links draw from: ten chapters of thirty
// paragraphs of ten codes.
std::string main_code(int i)
{
    char code[8];
    std::snprintf(code, sizeof code, "%02d%02d%02d", 20 + i % 10, 1 + (i / 10) % 30,
                  10 + (i / 300) % 10);
    return code;
}

// Link `i` of a library on `code`: most name the main code, some its paragraph, a few its
// chapter.
std::string linked(const std::string& code, int i)
{
    return i < 20 ? text::left(code, 2) : i < 320 ? text::left(code, 4) : code;
}

class safety_bench : public plan_fixture
{
public:
    safety_bench()
    {
        own_library();
        // Hand-made: the outside library (vgaboma) as another party's package lays it,
        // links repeated on a risk included; this program has no writer for it.
        const char* risk_fields = "nummer C(16); knelpunt M; verantw M; maatregel M; "
                                  "overleggen M; opmerking M; fase C(1); kop N(1)";
        std::vector<values> risks, links;
        for (int i = 1; i <= 1500; ++i)
            risks.push_back({std::to_string(i), "vgaboma risico " + std::to_string(i), "Aannemer",
                             "Maatregel tegen\nhet risico", "Directie", "", "O", 0.0});
        for (int i = 0; i < 4000; ++i)
            links.push_back({std::to_string(i % 1500 + 1), linked(main_code(i * 7 + 3), i), ""});
        make_table("vgaboma31", risk_fields, risks);
        make_table("vgaboma32", "nummer C(16); hoofdcode C(22); tekst C(50)", links);
        // The items dropped from a catalogue of the RAW 2010 import of chapters 20 to 29.
        std::vector<std::pair<int, std::string>> delivered;
        for (int chapter = 20; chapter < 30; ++chapter)
            delivered.emplace_back(chapter, bench::crow_chapter(chapter, 1, 30, 20, 1));
        import_year_catalogue(*this, delivered);
        for (int i = 0; i < 3000; ++i) {
            char number[12];
            std::snprintf(number, sizeof number, "%06d", 10 + i * 10);
            if (!plan->insertbestekspost(number, main_code(i * 13), {}))
                throw std::runtime_error(std::string("item ") + number + " not put in");
        }
        table().flush();
        plan_face.dialog_answer = "31";
    }
    // The own library (vgplan) as the data-folder upgrade makes it, then its 1,500 risks
    // of the design phase and 4,000 links entered through its screen's stores. Link i
    // belongs to risk i % 1500 + 1; a risk's third link is one code on, since the screen
    // refuses the code of its first again.
    void own_library()
    {
        for (const char* stem : {"vgplan31", "vgplan32"})
            tarnok::create_master_table(data, stem);
        xbase::open_options risk_options, link_options;
        risk_options.tags = {{"vg_nummer", "nummer"}};
        link_options.tags = {{"vg_code", "hoofdcode"}, {"vg_nummer", "nummer"}};
        xbase::table* links =
            tarnok::document::open_risk_links(session, data, false, link_options);
        xbase::table* risks =
            tarnok::document::open_risk_library(session, data, false, risk_options);
        for (xbase::table* t : {risks, links})
            t->set_buffering(true);
        for (int i = 0; i < 1500; ++i) {
            const std::string number = std::to_string(i + 1);
            // The details' box hands its lines over ending in CR LF.
            risk_entry risk{number,
                            "O",
                            {{"knelpunt", "vgplan risico " + number},
                             {"verantw", "Aannemer"},
                             {"maatregel", "Maatregel tegen\r\nhet risico"},
                             {"overleggen", "Directie"}},
                            {}};
            for (int link = i; link < 4000; link += 1500)
                risk.links.emplace_back(linked(main_code(link * 7 + link / 3000), link), "");
            if (!enter_risk(*risks, *links, risk)) throw std::runtime_error("refused: " + number);
        }
        session.close("vgplan");
        session.close("vgplan32");
        session.select(host.alias);
    }
    long risk_rows()
    {
        long n = 0;
        xbase::table& t = table();
        for (t.go_top(); !t.eof(); t.skip())
            n += text::rtrim(t.get("indicatief").as_string()).ends_with("VG");
        return n;
    }
};

void BM_invoegenvgplan(benchmark::State& state)
{
    safety_bench f;
    for (auto _ : state) {
        f.loc->isvgplan = false;
        benchmark::DoNotOptimize(f.plan->invoegenvgplan(1));
    }
    state.counters["risk rows"] = static_cast<double>(f.risk_rows());
}
BENCHMARK(BM_invoegenvgplan)->Unit(benchmark::kMillisecond)->Iterations(3);

std::string notice_item(int i)
{
    char number[16]; // room for any int, though the bench keeps to six digits
    std::snprintf(number, sizeof number, "%06d", 10 + i * 10);
    return number;
}

// `count` items dropped from the 2015 catalogue as the explorer's drop puts them in (an
// excavation with its text and default deficodes), each one's quantity of 10 typed; with
// `changed` every third one's 12 instead and a deficode more added from the catalogue.
void catalogue_items(plan_fixture& into, int count, bool changed)
{
    const std::string excavation = "711010";
    tarnok::typed_item_figures figures(into.session, into.host.alias, *into.loc, SAMPLE_DATA_DIR);
    for (int i = 0; i < count; ++i) {
        const std::string item = notice_item(i);
        if (!into.plan->insertbestekspost(item, excavation, {}))
            throw std::runtime_error("item " + item + " not put in");
        const bool other = changed && i % 3 == 0;
        if (other && !into.plan->addfromcatalogus(excavation, "10", "02", item, "", {}, 0))
            throw std::runtime_error("no deficode added to " + item);
        // A notice's items carry the notice character.
        figures.type_quantity(into.loc->s_nota ? item + "1" : item, other ? 12 : 10);
    }
    into.session.select(into.host.alias);
}

// The principal's notice of information of 3,000 items written in this program, one in
// three changed, saved as NSX by the RAW XML writer and as NSU by the RAW writer (the
// notice's items in the empty notice, whose settings rows give the file its header).
struct written_notice
{
    QTemporaryDir dir;
    fs::path nsx, nsu;

    written_notice()
    {
        static int argc = 1;
        static char name[] = "plans_bench";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
        plan_fixture principal{received_notice};
        if (principal.loc->s_versie != 2015 || !principal.loc->s_nota)
            throw std::runtime_error("the notice template read as no notice of 2015");
        catalogue_items(principal, 3000, true);
        const notice_files files = write_notice_files(principal, dir.path().toStdString(),
                                                      RSX_SOURCE_DIR, SAMPLE_DATA_DIR);
        nsx = files.nsx;
        nsu = files.nsu;
    }
};

const written_notice& notice()
{
    static const written_notice n;
    return n;
}

// A document of the same 3,000 items as the notice had them before, and the notice's
// file `file` handed to the RAW readers as the document window hands it on.
class notice_bench : public plan_fixture
{
public:
    explicit notice_bench(const fs::path& file)
    {
        if (loc->s_versie != 2015) throw std::runtime_error("the template read as no 2015 bestek");
        catalogue_items(*this, 3000, false);
        table().flush();
        copy_shipped_tables(data, {"dnota"});
        program = fs::path(dir.path().toStdString()) / "programma";
        fs::create_directories(program);
        fs::copy(RSX_SOURCE_DIR, program / "RSX", fs::copy_options::recursive);
        plan_face.file_answer = file.string();
        plan_face.read_rsu = [this](const std::string& given, const std::string& working) {
            return read_notice_rsu(reading, given, working);
        };
        plan_face.read_rsx = [this](const std::string& given, const std::string& working) {
            return read_notice_rsx(reading, *loc, given, working, program);
        };
        session.select(host.alias);
    }
    fs::path program;
    tarnok::raw::exchange_context reading{session, data};
};

// The merge of the notice read from its NSX (the XML reader says once that the data folder
// lacks the tender tables) or its NSU; the items the merge's log names changed in their
// quantity. (Its log names the catalogue's main texts of more than one line and their
// deficodes of every item too: those are always taken over.)
void BM_invoegennota(benchmark::State& state, bool xml)
{
    static const std::string quantity_changed = "andere romptekst, eenheid code hoveelheid";
    const fs::path file = xml ? notice().nsx : notice().nsu;
    double changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<notice_bench>(file);
        for (int n = 0; n < (xml ? 3 : 2); ++n)
            f->prompts.answer(ui::button::ok);
        state.ResumeTiming();
        if (!f->plan->invoegennota()) state.SkipWithError("the notice was not merged");
        state.PauseTiming();
        changed = 0;
        for (const std::string& memo : f->plan_face.memos)
            for (std::size_t at = memo.find(quantity_changed); at != std::string::npos;
                 at = memo.find(quantity_changed, at + 1))
                ++changed;
        f.reset();
        state.ResumeTiming();
    }
    state.counters["changed quantities"] = changed;
}
BENCHMARK_CAPTURE(BM_invoegennota, nsx, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_invoegennota, nsu, false)->Unit(benchmark::kMillisecond)->Iterations(3);

// A registration-form group of about 5,000 rows stored as a version and brought back: the
// standard forms put in from the sample folder's master, 1,666 entries added to form 10 by
// "Nieuw" on its head row and then on each new entry (beside the master's example entry),
// their text, unit and quantity typed
// in their columns, and forms 15 and 20 made equal to it as those columns' stores make
// them; once, after the last entry, as each store makes them equal to the same rows again.
class form_version_bench : public plan_fixture
{
public:
    form_version_bench()
    {
        sample_tables({"registratieformulieren"});
        if (!plan->invoegenregistratieformulieren()) throw std::runtime_error("no forms");
        tarnok::typed_item_figures figures(session, host.alias, *loc, data);
        xbase::table& t = table();
        if (!tarnok::document::seek_row(t, "6010")) throw std::runtime_error("no form 10");
        for (int i = 0; i < 1666; ++i) {
            const long rows = table().reccount();
            plan->addregistratiemeerminder();
            xbase::table& entry = table();
            const long at = entry.recno();
            if (entry.reccount() != rows + 1 ||
                !text::rtrim(entry.get("indicatief").as_string()).starts_with("10"))
                throw std::runtime_error("entry " + std::to_string(i) + " not added");
            rtf::rich_edit edit;
            tarnok::document::load_row_text(edit, entry.get("tekstrtf").as_string(), "Arial", 10);
            edit.replace_selection("Meerwerk " + std::to_string(i));
            tarnok::document::store_row_text(entry, at, edit.rtf());
            entry.go(at);
            tarnok::document::store_unit(entry, "m2");
            entry.go(at);
            figures.engine().sethoeveelheid(entry, entry.get("hoeveelhd").as_number(), 12.5 + i,
                                            {});
            session.select(host.alias).go(at);
        }
        tarnok::gelijk60(table(), *journal);
        table().flush();
        table().set_order("zp1");
    }
};

void BM_formulierversie_vastleggen_en_ophalen(benchmark::State& state)
{
    form_version_bench f;
    for (auto _ : state) {
        xbase::table& t = f.table();
        tarnok::document::seek_row(t, "6015");
        f.plan->formuliervastleggen("xx", true);
        f.plan->formulierophalen("10", 1);
    }
    long rows = 0;
    xbase::table& t = f.table();
    for (t.go_top(); !t.eof(); t.skip())
        rows += text::rtrim(t.get("bestekdeel").as_string()) == "60";
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_formulierversie_vastleggen_en_ophalen)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
