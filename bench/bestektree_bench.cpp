// Speed of the document-structure tree's refresh (mode 0, as every paste and renumbering
// asks) in the document window's own structure pane, on a generated document of some
// 12,700 rows with 20 nodes open at three depths. Target: under 50 ms.

#include "tests/window/open_window_fixture.h"

#include "explorer/bestek_panes.h"
#include "explorer/bestektree.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string digits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// A new document of the 2015 template: chapters of 5 headings of 5 items, the headings
// made by the new-heading command and the items inserted from the catalogue (some 80 rows
// each), up to 99 chapters or 20,000 rows; opened by the form manager in a window whose
// structure pane is shown.
class structure_window : public window_test::open_window_test
{
public:
    structure_window()
    {
        SetUp();
        static constexpr std::array<const char*, 3> codes{"711010", "721010", "711020"};
        const fs::path doc = make_document(
            "bench", {}, window_test::new_bestek_template, [this](const fs::path& bst) {
                write_through_content(
                    bst, SAMPLE_DATA_DIR, [](tarnok::bestek_content& c, xbase::table& t) {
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
                xbase::session s;
                written = s.open(bst, "written").reccount();
            });
        window = &open_file(doc);
        window->initbestektree(true);
    }
    ~structure_window() override { TearDown(); }
    void TestBody() override {}

    // The rows the document was written with, before the window's open adds its own.
    long written = 0;
    tarnok::frmbestek* window = nullptr;
};

void refresh(benchmark::State& state)
{
    structure_window w;
    tarnok::bestektree* shown =
        w.window->cntZoeken() ? w.window->cntZoeken()->gettvinhoud() : nullptr;
    if (!shown || !w.window->window_locals().bestektree) {
        state.SkipWithError("the window shows no structure tree");
        return;
    }
    tarnok::bestektree& tree = *shown;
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
    state.counters["rows"] = static_cast<double>(w.written);
    for (auto _ : state)
        w.window->cntzoeken_bijwerken(0);
    int still = 0;
    for (const treeview::node* n : tree.nodes())
        still += tree.is_expanded(n) && treeview::tree_view::key(n) != "root";
    if (still != open) state.SkipWithError("the refresh did not keep the open nodes open");
}
BENCHMARK(refresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    test_application();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
