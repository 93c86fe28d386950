// Speed of the document-structure tree's refresh (mode 0, as every paste and renumbering
// asks) on a generated document of at least 20,000 rows with 20 nodes open at three depths.
// Target: under 50 ms.

#include "tests/app/program/catalogue_items.h"

#include "content/bestek_content.h"
#include "document/fixed_document_host.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "explorer/bestektree.h"
#include "explorer/bestektree_host.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string digits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The program's windowless host of the document.
tarnok::fixed_document_host named_host()
{
    tarnok::fixed_document_host h;
    h.alias = "bestek1";
    h.original = "/tmp/bench.bst";
    return h;
}

struct window : tarnok::bestektree_host
{
    window(xbase::session& s, tarnok::locals& l) : s_(s), l_(l) {}
    xbase::session& session() override { return s_; }
    std::string name() const override { return "bestek1"; }
    tarnok::locals& locals() override { return l_; }
    std::string originalfilename() const override { return "/tmp/bench.bst"; }
    fs::path bestekdirectory() const override { return "/tmp"; }
    xbase::session& s_;
    tarnok::locals& l_;
};

struct document
{
    fs::path dir = fs::temp_directory_path() / ("bestektree_bench_" + std::to_string(::getpid()));
    xbase::session s;
    tarnok::fixed_document_host host = named_host();
    tarnok::document_settings settings;
    tarnok::locals l{s, host, settings};
    window w{s, l};

    document()
    {
        fs::create_directories(dir);
        // A new document from the 2010 template: chapters of 5 headings of 5 items, the
        // headings typed into the item-number column and the items inserted from the
        // catalogue (some 80 rows each), until the document holds 20,000 rows.
        for (const std::string ext : {".dbf", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / ("dbstk2010" + ext),
                          dir / ("doc" + (ext == ".dbf" ? std::string(".bst") : ext)));
        static constexpr std::array<const char*, 3> codes{"711010", "721010", "711020"};
        write_through_content(dir / "doc.bst", SAMPLE_DATA_DIR,
                              [](tarnok::bestek_content& c, xbase::table& t) {
                                  for (int ch = 1; ch <= 99 && t.reccount() < 20000; ++ch) {
                                      c.addtussenhoofd(digits(ch));
                                      for (int h = 1; h <= 5 && t.reccount() < 20000; ++h) {
                                          const std::string heading = digits(ch) + digits(h);
                                          c.addtussenhoofd(heading);
                                          for (int i = 1; i <= 5; ++i)
                                              c.insertbestekspost(heading + digits(i),
                                                                  codes[std::size_t(i) % 3], {});
                                      }
                                  }
                              });
        s.open(dir / "doc.bst", "bestek1").set_order("zp1");
    }
    ~document()
    {
        s.close_all();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void refresh(benchmark::State& state)
{
    document doc;
    tarnok::bestektree tree(doc.w, "tvInhoud");
    tree.Init();
    tree.set_expanded(tree.find("23_"), true);
    int open = 1;
    // Chapters, their first headings, and items' parents: 20 nodes at three depths.
    for (int c = 1; c <= 6; ++c) {
        tree.set_expanded(tree.find("23" + digits(c) + "_"), true);
        tree.set_expanded(tree.find("23" + digits(c) + "01_"), true);
        tree.set_expanded(tree.find("23" + digits(c) + "02_"), true);
        open += 3;
    }
    tree.set_expanded(tree.find("2307_"), true);
    ++open;
    state.counters["open"] = open;
    state.counters["rows"] = static_cast<double>(doc.s.find("bestek1")->reccount());
    for (auto _ : state)
        tree.bijwerken();
}
BENCHMARK(refresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
