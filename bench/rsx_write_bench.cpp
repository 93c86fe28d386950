// Writing a bestek of 5,000 catalogue items (head row, main text with its fill-ins, further
// text lines and default deficodes each) as a RAW XML file of format 1.71, beside reading
// that same file back into a working copy of the template.

#include "rawexchange/rawxml_reader.h"
#include "rawexchange/rsx_writer.h"

#include "../tests/calc/typed_item_figures.h"
#include "../tests/quiet_content_window.h"
#include "../tests/rawexchange/xml_window.h"

#include "content/bestek_content.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"

#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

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

// The content object's window: the number dialog of a part-2.2 paragraph answered "01".
struct numbering_window : quiet_content_window
{
    std::string frmpostnummer_deel(const std::string&, const std::string&) override { return "01"; }
};

// The bestek open as `alias` written as a user writes one: a paragraph added in parts 11,
// 21 and 22, and the items dropped from the catalogue of the template's year (their main
// texts with fill-ins, further lines and default deficodes).
void fill(xbase::session& s, const std::string& alias, const fs::path& document,
          const fs::path& data)
{
    tarnok::fixed_document_host host;
    host.alias = alias;
    host.original = document.string();
    host.temporary = (document.parent_path() / document.stem()).string();
    tarnok::document_settings settings;
    settings.data_folder = data;
    tarnok::locals l(s, host, settings);
    l.Init();
    // The catalogue a document window opens for its year.
    s.open(data / ("cat" + std::to_string(l.s_versie) + ".dbf"), "cat");
    s.select(alias);
    numbering_window window;
    tarnok::bestek_content c(s, host, l, window);
    for (const char* part : {"11", "21", "22"})
        c.insertparagraaf(part);
    for (int i = 0; i < item_count; ++i)
        c.insertbestekspost(std::to_string(220000 + i * 10), i % 2 ? "711020" : "711010", {});
    s.close("cat");
    s.select(alias);
}

struct written_bestek
{
    bench_folder folder;
    xbase::session session;
    std::unique_ptr<rawexchange_test::xml_window> window;
    fs::path file = folder.root / "groot.rsx";

    written_bestek()
    {
        folder.stripped(session, "groot");
        fill(session, "groot", folder.root / "groot.dbf", folder.data);
        window = std::make_unique<rawexchange_test::xml_window>(session, "groot", folder.data);
        window->locals().s_versie = 2015;
        window->locals().s_isbstk = true;
        // Each item's quantity typed in its quantity column.
        tarnok::typed_item_figures figures(session, "groot", window->locals(), folder.data);
        for (int i = 0; i < item_count; ++i)
            figures.type_quantity(std::to_string(220000 + i * 10), 125.5);
        session.select("groot");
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
