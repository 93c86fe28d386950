// Generating the inspection plan of a document of 2,000 items with three work packages
// each, against 400 lines of the supervising authority and 600 main-code rows of the site
// inspector; and inserting a safety-and-health plan (design phase, both libraries, the
// risks of both taken) into 3,000 items against 1,500 risks and 4,000 links per library;
// merging a notice of information of 3,000 items, one in three changed, into a document
// of 3,000 items.

#include "app/datafolder/master_layouts.h"
#include "content/references.h"
#include "document/document_table.h"
#include "document/risk_library.h"
#include "document/row_editor_text.h"
#include "document/typed_cells.h"
#include "platform/rtf/rich_edit.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/plans/dropped_packages.h"
#include "tests/plans/plan_master_entry.h"
#include "tests/plans/plan_fixture.h"
#include "tests/plans/risk_entry.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

class plan_bench : public plan_fixture
{
public:
    // The sample's lines of a plan master and their codes taken away.
    void empty_master(const std::string& stem)
    {
        xbase::open_options exclusive;
        exclusive.mode = xbase::open_mode::exclusive;
        xbase::table::open(data / (stem + ".dbf"), exclusive)->zap();
    }
    // The plan masters of a large office, entered through their windows.
    plan_bench()
    {
        for (const char* stem : {"plandir", "plandirh", "planopz", "planopzh"})
            empty_master(stem);
        std::vector<plan_master_entry::line> dir_lines, opz_lines;
        const char* chapters[] = {"22", "31", "41", "51", "61"};
        for (int i = 1; i <= 400; ++i) {
            const std::string n = std::to_string(i / 10) + "." + std::to_string(i % 10 + 1);
            dir_lines.emplace_back(n, "Aandachtspunt van de directie nummer " + n, "D", "Vooraf");
            if (i % 2) dir_lines.back().codes.push_back(chapters[i % 5]);
        }
        for (int i = 1; i <= 200; ++i) {
            const std::string n = std::to_string(i / 10) + "." + std::to_string(i % 10 + 1);
            opz_lines.emplace_back(
                n, "Controle", "A", "Bij uitvoering",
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
        // Items of main codes the sample catalogue lacks, as an exchange file carries them,
        // each with three work packages dropped on it from the element list.
        package_drops drops(*this);
        for (int i = 0; i < 2000; ++i) {
            char number[8];
            std::snprintf(number, sizeof number, "%06d", 10 + i * 10);
            const std::string main = std::string(chapters[i % 5]) + "0" +
                                     std::to_string(i % 9 + 1) + "0" + std::to_string(i % 7 + 1);
            imported_item(number, main);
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
        for (int i = 0; i < 3000; ++i) {
            char number[8];
            std::snprintf(number, sizeof number, "%06d", 10 + i * 10);
            imported_item(number, main_code(i * 13));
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

// A document of 3,000 items (head, text line, one deficode of two lines) and a notice that
// holds each item as it was and as it becomes, every third one changed in its quantity and
// its deficode.
class notice_bench : public plan_fixture
{
public:
    notice_bench()
    {
        const std::string notice = dir.filePath("nota.bst").toStdString();
        tarnok::document::create_document_table(notice, tarnok::document::document_fields(true));
        xbase::table& n = session.open(notice, "NOTA");
        auto add = [](xbase::table& t, const std::string& key, double line,
                      const std::string& text, double quantity) {
            t.append_blank();
            t.set("bestekdeel", xbase::value(std::string("23")));
            t.set("indicatief", xbase::value(key));
            t.set("regelnr", xbase::value(line));
            t.set("tekstrtf", xbase::value(text));
            t.set("hoofdcode", xbase::value(std::string("221010")));
            t.set("eenheid", xbase::value(std::string("m2")));
            t.set("hoeveelhd", xbase::value(quantity));
        };
        for (int i = 0; i < 3000; ++i) {
            char number[8];
            std::snprintf(number, sizeof number, "%06d", 10 + i * 10);
            const std::string item = number;
            add(table(), item + "00", 0, "Kop " + item, 10);
            add(table(), item + "00", 1, "Tekst van post " + item, 10);
            add(table(), item + "10", 1, "deficode", 0);
            add(table(), item + "10", 2, "tweede regel", 0);
            const bool changed = i % 3 == 0;
            add(n, item + "000", 0, "Kop " + item, 10);
            add(n, item + "100", 0, "Kop " + item, changed ? 12 : 10);
            add(n, item + "100", 1, "Tekst van post " + item, changed ? 12 : 10);
            add(n, item + "110", 1, changed ? "andere deficode" : "deficode", 0);
            add(n, item + "110", 2, "tweede regel", 0);
        }
        table().flush();
        session.close("NOTA");
        session.select(host.alias);
        plan_face.file_answer = notice;
    }
};

void BM_invoegennota(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<notice_bench>();
        f->prompts.answer(ui::button::ok);
        f->prompts.answer(ui::button::ok);
        state.ResumeTiming();
        benchmark::DoNotOptimize(f->plan->invoegennota());
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_invoegennota)->Unit(benchmark::kMillisecond)->Iterations(3);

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
