// Speed of the tender documents and of the inspection plan within the bestek on 5,000
// items: the generated estimate's tender documents in the calculation module (form filled,
// schedule of about 5,000 lines) saved as PDF, and the plan within the bestek of a
// document with two plan points under every item, saved as PDF.
// Targets (Release): the tender documents under 2 s, the plan under 3 s.

#include "print/engine/print_job.h"
#include "report_host.h"
#include "reports/bestek/bestek_print.h"

#include "document/document_table.h"
#include "document/settings_rows.h"
#include "platform/files/folders.h"

namespace {

namespace fs = std::filesystem;
using xbase::field_type;

// The real driver on the options `o` (report code in `afdruk`), saved as PDF to `file`.
void print_and_save(benchmark::State& state, tarnok::print_host& host, tarnok::settings o,
                    const char* file)
{
    for (auto _ : state) {
        tarnok::report_cells cells;
        tarnok::print_rows rows;
        tarnok::print_job job(o, &host, cells, rows);
        tarnok::bestek_window_state window;
        tarnok::maakrapport(job, window);
        const std::string error = job.printcontrol.savepdf(file, "Bestek", "");
        if (!error.empty()) state.SkipWithError(error.c_str());
        state.counters["pages"] = job.printcontrol.totalpages();
    }
}

// The estimate calculated, its item rows given a description of three lines in the
// schedule, and a tender form with tenderer A, the sum and the VAT markers.
bench::estimate_document& tender_estimate()
{
    bench::estimate_document& d = bench::shared_estimate();
    static const bool once = [&] {
        d.engine->inschrijfprijzenrefresh("", "", true, "", false);
        d.engine->recalcall();
        xbase::table& t = d.s.get(d.host.alias);
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string ind = t.get("indicatief").as_string();
            if (t.get("bestekdeel").as_string() != "23" || ind.size() < 8 || ind.substr(6, 2) != "00" ||
                t.get("regelnr").as_number() > 1)
                continue;
            const std::string text = "Post " + ind.substr(0, 6) +
                                     ": leveren en aanbrengen van materiaal volgens de tekeningen, "
                                     "met alle bijkomende werkzaamheden, afvoeren van vrijkomende "
                                     "grond en het herstellen van de omgeving na afloop van het werk.";
            t.set("tekst", text);
            t.set("tekstrtf", text);
        }
        const auto form = [&](const std::string& ind, const std::string& text,
                              const std::string& unit) {
            t.append_blank();
            t.set("bestekdeel", "40");
            t.set("indicatief", ind);
            t.set("regelnr", 1);
            t.set("tekst", text);
            t.set("tekstrtf", text);
            t.set("eenheid", unit);
        };
        form("01    01", "INSCHRIJVINGSBILJET", "");
        form("01    02", "A) .............", "1)");
        form("01    03", "Aannemingssom ..........", "4)");
        form("01    04", "In letters", "5)");
        form("01    05", "Omzetbelasting ........", "6)");
        form("01    06", "In letters", "7)");
        tarnok::document::ensure_settings_row(t, "02010001");
        t.set("tekst", "Bouw Noord");
        return true;
    }();
    (void)once;
    return d;
}

void tender_documents(benchmark::State& state)
{
    bench::report_host host;
    host.d = &tender_estimate();
    host.d->l->fold_mode = "CALC";
    tarnok::settings o;
    o.afdruk = "inschrijfstaat";
    o.dubbelzijdig = 0;
    o.printinschrijfbiljet = 1;
    o.printinschrijfstaat = 1;
    print_and_save(state, host, o, "/tmp/tender_print_bench_tender.pdf");
}

// A bestek of 5,000 items in part 23, each with two points of the inspector's section,
// and the plan master tables in its data folder.
struct plan_document
{
    fs::path dir = fs::temp_directory_path() / ("tender_print_bench_" + std::to_string(::getpid()));
    xbase::session s;
    tarnok::fixed_document_host host;
    std::unique_ptr<tarnok::locals> l;

    plan_document()
    {
        fs::create_directories(dir);
        for (const char* f : {"index.dbf", "index.cdx", "index.fpt"})
            if (fs::exists(fs::path(BENCH_DATA_DIR) / f))
                fs::copy_file(fs::path(BENCH_DATA_DIR) / f, dir / f,
                              fs::copy_options::overwrite_existing);
        master("plandir", "RAW 01.02 directie");
        master("planopz", "RAW 22.02 opzichter");
        files::set_data_folder(dir);
        host.alias = "_PLAN";
        host.temporary = (dir / "_plan").string();
        std::vector<xbase::field_def> f = tarnok::document::document_fields();
        for (const char* name : {"kptijdstip", "kpopmerk"})
            f.push_back({name, field_type::character, 50, 0});
        for (const char* name : {"kpfreq", "kpverslag", "kpuser", "kpartikel", "kphandel"})
            f.push_back({name, field_type::character, 25, 0});
        f.push_back({"kpactie", field_type::character, 5, 0});
        f.push_back({"kpdatum", field_type::character, 10, 0});
        f.push_back({"kpafwijk", field_type::character, 10, 0});
        f.push_back({"kpcontrole", field_type::logical, 1, 0});
        tarnok::document::create_document_table(dir / "_plan.bst", f);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        fill(s.open(dir / "_plan.bst", host.alias, o));
        tarnok::indexbst(s, tarnok::index_folders{dir, {}});
        s.select(host.alias);
        l = std::make_unique<tarnok::locals>(s, host, tarnok::document_settings{});
    }
    ~plan_document()
    {
        s.close_all();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void master(const std::string& name, const std::string& source)
    {
        const fs::path file = dir / (name + ".dbf");
        const std::vector<xbase::field_def> f = {{"volgnummer", field_type::character, 6, 0},
                                                 {"omschr", field_type::character, 100, 0},
                                                 {"bron", field_type::character, 100, 0}};
        xbase::table::create(file, f);
        auto t = xbase::table::open(file);
        for (int n = 1; n <= 9; ++n) {
            t->append_blank();
            t->set("volgnummer", "3." + std::to_string(n));
            t->set("bron", source);
        }
        t->flush();
    }
    static void row(xbase::table& t, const std::string& ind, int regelnr, const std::string& text)
    {
        t.append_blank();
        t.set("bestekdeel", "23");
        t.set("indicatief", ind);
        t.set("regelnr", regelnr);
        t.set("tekst", text);
        t.set("tekstrtf", text);
    }
    static void fill(xbase::table& t)
    {
        row(t, "", 1, "titel 23");
        for (int i = 0; i < 5000; ++i) {
            const std::string item = bench::item_number(i);
            for (int r : {0, 1}) {
                row(t, item + "00", r, "Post " + item + " met een omschrijving");
                t.set("hoofdcode", item);
            }
            for (int k = 1; k <= 2; ++k) {
                const std::string number = "3." + std::to_string(k);
                row(t, item + "KP", 1, "Controlepunt " + std::to_string(k) + " van post " + item);
                t.set("hoofdcode", number);
                t.set("wpakket", number);
                t.set("kpactie", "A");
                t.set("kpfreq", "wekelijks");
                t.set("kptijdstip", "Tijdens uitvoering");
                t.set("kpverslag", "rapport");
            }
        }
    }
};

struct plan_host : tarnok::print_host
{
    plan_document* d = nullptr;
    std::string originalfilename() const override { return "NIEUW: plan"; }
    std::string view_font_name() const override { return "Arial"; }
    tarnok::print_document_values values() const override { return {}; }
    xbase::session* document_session() const override { return &d->s; }
    std::string document_alias() const override { return d->host.alias; }
    tarnok::calc_interface* calc() const override { return nullptr; }
    tarnok::locals* print_locals() const override { return d->l.get(); }
};

void plan_within_the_bestek(benchmark::State& state)
{
    static plan_document d;
    plan_host host;
    host.d = &d;
    tarnok::settings o;
    o.afdruk = "keuringsplanbestek";
    o.dubbelzijdig = 0;
    o.keur_documenten = 0;
    print_and_save(state, host, o, "/tmp/tender_print_bench_plan.pdf");
}

BENCHMARK(tender_documents)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(plan_within_the_bestek)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_report_benchmarks(argc, argv);
}
