// Speed of the table engine on a document table of the twenty core fields: sequential
// scan, append, tag build, seek, opening a 50,000-record table with its tags (built at
// open, or read from its index file), seek and skip in tag order, appends with four tags
// kept current, alone and with a second process holding the table shared.

#include "platform/xbase/dbf_format.h"
#include "platform/xbase/table.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace xbase;

const char* const core_fields =
    "bestekdeel C(2); indicatief C(8); regelnr N(6,2); tekst C(100); hoofdcode C(22); "
    "defi_inh C(2); eenheid C(4); hoeveelhd N(10,2); code_hvh C(1); code_aanw C(1); "
    "aard_regel C(1); opmaakcode C(1); versie_rb C(1); selected L; wpakket C(12); "
    "calcset N(6); ehprijs N(15,2); inspring N(1); btw N(1); jaarmaand C(6)";

const char* const zp1_key = "bestekdeel+indicatief+iif(versie_rb='*','1','0')+wpakket+"
                            "hoofdcode+str(regelnr,6,2)";

std::filesystem::path folder()
{
    static const auto dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("xbase_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

struct cleanup
{
    std::filesystem::path dir = folder(); // made first, so it outlives the folder's name
    ~cleanup() { std::filesystem::remove_all(dir); }
} cleanup_at_exit;

std::unique_ptr<table> open_exclusive(const std::filesystem::path& p,
                                      std::vector<tag_def> tags = {})
{
    open_options o;
    o.mode = open_mode::exclusive;
    o.tags = std::move(tags);
    return table::open(p, o);
}

// Fills `count` rows of document-like content. Laid by hand: the subject is the table
// engine itself, which takes any rows; no program writer is measured here.
void fill(table& t, long count)
{
    std::mt19937 rng(42);
    const int f_deel = t.require_field("bestekdeel"), f_ind = t.require_field("indicatief"),
              f_nr = t.require_field("regelnr"), f_tekst = t.require_field("tekst"),
              f_code = t.require_field("hoofdcode"), f_hvh = t.require_field("hoeveelhd");
    const char* parts[] = {"10", "21", "23", "30"};
    for (long i = 0; i < count; ++i) {
        t.append_blank();
        t.set(f_deel, value(parts[rng() % 4]));
        t.set(f_ind, value(std::to_string(100000 + rng() % 900000) + "00"));
        t.set(f_nr, value(static_cast<double>(i % 20)));
        t.set(f_tekst, value("Regel " + std::to_string(rng()) + " van de beschrijving"));
        t.set(f_code, value(std::to_string(rng() % 1000000)));
        t.set(f_hvh, value(static_cast<double>(rng() % 100000) / 100.0));
    }
}

const std::filesystem::path& million()
{
    static const auto p = [] {
        auto f = folder() / "million.dbf";
        table::create(f, parse_field_list(core_fields));
        fill(*open_exclusive(f), 1000000);
        return f;
    }();
    return p;
}

void scan(benchmark::State& state)
{
    auto t = open_exclusive(million());
    const int a = t->require_field("bestekdeel"), b = t->require_field("indicatief"),
              c = t->require_field("hoeveelhd");
    long records = 0;
    for (auto _ : state) {
        double sum = 0;
        for (t->go_top(); !t->eof(); t->skip()) {
            value x = t->get(a), y = t->get(b), z = t->get(c);
            sum +=
                z.as_number() + static_cast<double>(x.as_string().size() + y.as_string().size());
            ++records;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(records);
}
BENCHMARK(scan)->Unit(benchmark::kMillisecond)->UseRealTime();

void append(benchmark::State& state)
{
    const auto f = folder() / "append.dbf";
    long records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        table::create(f, parse_field_list(core_fields));
        auto t = open_exclusive(f);
        state.ResumeTiming();
        fill(*t, state.range(0));
        t->flush();
        records += state.range(0);
    }
    state.SetItemsProcessed(records);
}
BENCHMARK(append)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void tag_build(benchmark::State& state, const char* key)
{
    auto t = open_exclusive(million());
    long keys = 0;
    for (auto _ : state) {
        t->add_tag({"k", key});
        keys += t->reccount();
    }
    state.SetItemsProcessed(keys);
}
// A sum of fields (copied as stored) and an evaluated key, both 30 characters.
BENCHMARK_CAPTURE(tag_build, fields_30, "indicatief+hoofdcode")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(tag_build, left_30, "left(tekst,30)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(tag_build, document_main_key, zp1_key)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void seek(benchmark::State& state)
{
    auto t = open_exclusive(million(), {{"k", "indicatief+hoofdcode"}});
    t->set_order("k");
    std::mt19937 rng(7);
    std::vector<std::string> probes;
    for (int i = 0; i < 4096; ++i)
        probes.push_back(std::to_string(100000 + rng() % 900000));
    std::size_t i = 0;
    long hits = 0;
    for (auto _ : state) {
        hits += t->seek(value(probes[i++ & 4095]));
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(seek)->UseRealTime();

void open_with_tags(benchmark::State& state)
{
    const auto f = folder() / "fifty.dbf";
    table::create(f, parse_field_list(core_fields));
    fill(*open_exclusive(f), 50000);
    const std::vector<tag_def> tags = {
        {"zp1", zp1_key},
        {"zp2", zp1_key, "empty(indicatief) and regelnr=1"},
        {"zp5", "bestekdeel+indicatief+iif(versie_rb='*','1','0')+wpakket"},
    };
    for (auto _ : state) {
        auto t = open_exclusive(f, tags);
        benchmark::DoNotOptimize(t->reccount());
    }
}
BENCHMARK(open_with_tags)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::vector<tag_def>& document_tags()
{
    static const std::vector<tag_def> tags = {
        {"zp1", zp1_key},
        {"zp2", zp1_key, "empty(indicatief) and regelnr=1"},
        {"zp3", "hoofdcode+str(regelnr,6,2)"},
        {"zp5", "bestekdeel+indicatief+iif(versie_rb='*','1','0')+wpakket"},
    };
    return tags;
}

// A 50,000-row document table with its four tags in its index file.
const std::filesystem::path& fifty_indexed()
{
    static const auto p = [] {
        auto f = folder() / "fifty_indexed.dbf";
        table::create(f, parse_field_list(core_fields));
        auto t = open_exclusive(f);
        fill(*t, 50000);
        t->replace_tags(document_tags());
        return f;
    }();
    return p;
}

void four_tags_50k(benchmark::State& state)
{
    auto t = open_exclusive(fifty_indexed());
    for (auto _ : state)
        t->replace_tags(document_tags());
    state.SetItemsProcessed(state.iterations() * 4 * t->reccount());
}
BENCHMARK(four_tags_50k)->Unit(benchmark::kMillisecond)->UseRealTime();

void open_with_index_file(benchmark::State& state)
{
    const auto& f = fifty_indexed();
    for (auto _ : state) {
        auto t = table::open(f);
        benchmark::DoNotOptimize(t->reccount());
    }
}
BENCHMARK(open_with_index_file)->Unit(benchmark::kMillisecond)->UseRealTime();

// A second process holding the table shared for as long as it lives. It is this program
// started again, not a fork: a forked holder would share the writer's memory copy-on-write,
// and every page the writer touches first would cost it a fault that another workstation
// never causes.
class shared_holder
{
public:
    explicit shared_holder(const std::filesystem::path& f)
    {
        int ready[2], stop[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(stop, O_CLOEXEC) != 0) std::abort();
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_adddup2(&io, stop[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&io, ready[1], STDOUT_FILENO);
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string table = f.string();
        char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(hold_flag),
                        const_cast<char*>(table.c_str()), nullptr};
        if (::posix_spawn(&pid_, self.c_str(), &io, nullptr, argv, environ) != 0) std::abort();
        posix_spawn_file_actions_destroy(&io);
        ::close(stop[0]);
        ::close(ready[1]);
        char c;
        if (::read(ready[0], &c, 1) != 1) std::abort();
        ::close(ready[0]);
        stop_ = stop[1];
    }
    ~shared_holder()
    {
        ::close(stop_); // the holder reads end of file and leaves
        ::waitpid(pid_, nullptr, 0);
    }

    static constexpr const char* hold_flag = "--hold-shared";

    // The holder's side: opens the table, says so on standard output, waits for its input
    // to end.
    static int hold(const char* table_path)
    {
        auto t = table::open(table_path);
        if (::write(STDOUT_FILENO, "x", 1) != 1) return 1;
        char c;
        while (::read(STDIN_FILENO, &c, 1) > 0) {
        }
        return 0;
    }

private:
    pid_t pid_ = -1;
    int stop_ = -1;
};

void append_four_tags(benchmark::State& state)
{
    const bool second_process = state.range(0) != 0;
    const auto f = folder() / "append_tags.dbf";
    long records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        table::create(f, parse_field_list(core_fields));
        open_exclusive(f)->replace_tags(document_tags());
        std::unique_ptr<shared_holder> holder;
        if (second_process) holder = std::make_unique<shared_holder>(f);
        open_options o;
        o.mode = second_process ? open_mode::shared : open_mode::exclusive;
        auto t = table::open(f, o);
        state.ResumeTiming();
        fill(*t, 10000);
        t->flush();
        records += 10000;
        state.PauseTiming();
        t.reset();
        holder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(records);
}
BENCHMARK(append_four_tags)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("second_process")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Seek and 20 skips in tag order, alone (0) or with a second process holding the table (1).
void seek_and_skip(benchmark::State& state)
{
    std::optional<shared_holder> holder;
    if (state.range(0) != 0) holder.emplace(fifty_indexed());
    auto t = table::open(fifty_indexed());
    t->set_order("zp3");
    std::mt19937 rng(9);
    long moved = 0;
    for (auto _ : state) {
        t->seek(value(std::to_string(rng() % 1000000)), {false, true});
        for (int i = 0; i < 20 && !t->eof(); ++i, ++moved)
            t->skip();
    }
    state.SetItemsProcessed(moved);
}
BENCHMARK(seek_and_skip)->Arg(0)->Arg(1)->ArgName("second_process")->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == shared_holder::hold_flag)
        return shared_holder::hold(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
