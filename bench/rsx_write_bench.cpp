// Writing a bestek of 5,000 items (head row, main text with a fill-in, a further text line
// and a deficode each) as a RAW XML file of format 1.71, beside reading that same file
// back into a working copy of the template.

#include "rawexchange/rawxml_reader.h"
#include "rawexchange/rsx_writer.h"

#include "../tests/rawexchange/xml_window.h"

#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using xbase::value;

constexpr int item_count = 5000;

struct bench_folder
{
    QTemporaryDir dir;
    fs::path root = dir.path().toStdString();
    fs::path program = root / "program";
    fs::path data = SAMPLE_DATA_DIR;

    bench_folder()
    {
        fs::create_directories(program);
        fs::copy(RSX_SOURCE_DIR, program / "RSX", fs::copy_options::recursive);
    }

    // The template copied and stripped to its settings records and part titles.
    xbase::table& stripped(xbase::session& s, const std::string& alias)
    {
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            if (fs::exists(data / ("dbstk2010" + std::string(ext))))
                fs::copy_file(data / ("dbstk2010" + std::string(ext)), root / (alias + ext),
                              fs::copy_options::overwrite_existing);
        xbase::table& t =
            s.open(root / (alias + ".dbf"), alias, {.mode = xbase::open_mode::exclusive});
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string part = text::rtrim(t.get("bestekdeel").as_string());
            if (part > "04" && !text::alltrim(t.get("indicatief").as_string()).empty()) t.remove();
        }
        t.pack();
        t.set_order("zp1");
        return t;
    }
};

void add(xbase::table& t, const std::string& part, const std::string& key, double line,
         const std::string& rtf, std::initializer_list<std::pair<const char*, value>> extra = {})
{
    t.append_blank();
    t.set("bestekdeel", value(part));
    t.set("indicatief", value(key));
    t.set("regelnr", value(line));
    t.set("tekstrtf", value(rtf));
    for (const auto& [f, v] : extra)
        t.set(f, v);
}

void fill(xbase::table& t)
{
    for (const char* part : {"11", "21", "22"}) {
        add(t, part, "01", 0, "TITEL");
        add(t, part, "01000000", 0, "TITEL");
        add(t, part, "01000000", 1, "Tekst van de paragraaf");
    }
    add(t, "23", "01    00", 0, "Grondwerk");
    add(t, "23", "01    00", 1, "Grondwerk\r\nvan de kade");
    for (int i = 0; i < item_count; ++i) {
        const std::string number = std::to_string(220000 + i * 10);
        const auto code = std::initializer_list<std::pair<const char*, value>>{
            {"hoofdcode", value("220101")}, {"eenheid", value("m3")},
            {"hoeveelhd", value(125.5)},    {"code_hvh", value("V")},
            {"aard_regel", value("1")},     {"jaarmaand", value("201501")}};
        add(t, "23", number + "00", 0, "Ontgraven van grond " + std::to_string(i), code);
        add(t, "23", number + "00", 1, "Ontgraven van grond in den droge volgens {tekening}",
            code);
        add(t, "23", number + "00", 2, "met een tweede regel tekst",
            {{"eenheid", value("m3")}, {"hoeveelhd", value(4.0)}});
        add(t, "23", number + "10", 1, "grondsoort: {klei}", {{"defi_inh", value("03")}});
    }
}

struct written_bestek
{
    bench_folder folder;
    xbase::session session;
    std::unique_ptr<rawexchange_test::xml_window> window;
    fs::path file = folder.root / "groot.rsx";

    written_bestek()
    {
        xbase::table& t = folder.stripped(session, "groot");
        fill(t);
        window = std::make_unique<rawexchange_test::xml_window>(session, "groot", folder.data);
        window->locals().s_versie = 2015;
        window->locals().s_isbstk = true;
    }

    bool write()
    {
        tarnok::raw::exchange_context ctx{session};
        ctx.data_folder = folder.data;
        tarnok::raw::rsx_write_context w{.exchange = ctx, .program_folder = folder.program};
        session.select("groot");
        return tarnok::raw::exp_rsx2015(w, *window, file);
    }
};

void write_rsx_5000(benchmark::State& state)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter guard(prompter);
    written_bestek b;
    for (auto _ : state)
        if (!b.write()) state.SkipWithError("not written");
    state.counters["bytes"] = double(fs::file_size(b.file));
}
BENCHMARK(write_rsx_5000)->Unit(benchmark::kMillisecond);

void read_written_rsx_5000(benchmark::State& state)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter guard(prompter);
    written_bestek b;
    if (!b.write()) state.SkipWithError("not written");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string alias = "terug" + std::to_string(++n);
        b.folder.stripped(b.session, alias);
        rawexchange_test::xml_window window(b.session, alias, b.folder.data);
        tarnok::raw::exchange_context ctx{b.session};
        ctx.data_folder = b.folder.data;
        state.ResumeTiming();
        const auto r = tarnok::raw::imp_rsx(ctx, window,
                                            {.file = b.file,
                                             .working = b.folder.root / alias,
                                             .program_folder = b.folder.program});
        state.PauseTiming();
        if (!r.result) state.SkipWithError("not read");
        b.session.close(alias);
        state.ResumeTiming();
    }
}
BENCHMARK(read_written_rsx_5000)->Unit(benchmark::kMillisecond);

} // namespace
