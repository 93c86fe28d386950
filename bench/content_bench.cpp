// Copying 1,000 catalogue items with their texts and build-up lines and pasting them,
// renumbered and recorded in the journal, into a document of about 50,000 rows, after its items and onto
// a number in use; one catalogue item with its default deficodes inserted into such a
// document.

#include "master_rows.h"

#include "app/datafolder/temp_tables.h"
#include "calc/calc.h"
#include "content/program_clipboard.h"
#include "masterdata/data.h"
#include "tests/calc/dropped_tariff.h"
#include "tests/content/content_fixture.h"
#include "tests/temp_table_paths.h"
#include "tests/window/journal/journal_fixture.h"
#include "window/deletion/tverw.h"
#include "window/numbering/numbering.h"
#include "window/selection/line_selection.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// The window as the clipboard sees it, over the journal fixture's document.
class bench_window : public tarnok::clipboard_window
{
public:
    explicit bench_window(journal_fixture& f) : f_(f) {}
    std::string alias() const override { return f_.host.alias; }
    xbase::session& session() override { return f_.session; }
    tarnok::locals& window_locals() override { return *f_.loc; }
    tarnok::undo_interface& getundo() override { return *f_.journal; }
    tarnok::calc_interface& getcalc() override { return calc_; }
    std::string clipboard_text() override { return clipboard_; }
    void set_clipboard_text(const std::string& t) override { clipboard_ = t; }
    void clear_cliptext() override {}
    long sellength() override { return 0; }
    void tekstkopieren(bool) override {}
    std::string& selstart() override { return selstart_; }
    std::string& selend() override { return selend_; }
    void myselect(bool) override {}
    void clear_selection() override { selstart_.clear(); }
    void statusbar(const std::string&) override {}
    void checkkopiebuffer(const std::string&, int) override {}
    bool copy_raw_text() override { return false; }
    bool read_raw_text(const std::string&) override { return false; }
    bool conversion2015(int) override { return true; }
    void selectieplakken() override {}
    bool testforeditobject() override { return false; }
    std::string getnewpostnr(bool follow_on) override
    {
        auto c = numbering();
        return tarnok::getnewpostnr(c, follow_on);
    }
    bool insertpost(const std::string& start, int step) override
    {
        auto c = numbering();
        return tarnok::insertpost(c, start, step);
    }
    bool insertposts(const std::vector<std::pair<std::string, int>>& places) override
    {
        auto c = numbering();
        return tarnok::insertposts(c, places);
    }
    void set_ispostenkopieren(bool) override {}
    void set_kopierenmetopslag(bool) override {}
    std::string getnewbepalingnr() override { return {}; }
    bool insertbepaling(const std::string&, int) override { return false; }
    bool insertlid(const std::string&, int) override { return false; }
    std::string getnewtussenbepalingnr(const std::string&) override { return {}; }
    bool tverw_silent() override
    {
        tarnok::tverw_context c{*f_.doc, *f_.loc, *f_.journal, calc_};
        return tarnok::tverw(c, "no");
    }
    std::string createguid() override
    {
        char id[40];
        std::snprintf(id, sizeof id, "%032d", ++guid_);
        return id;
    }

private:
    tarnok::numbering_context numbering() { return {*f_.doc, *f_.loc, *f_.journal, calc_}; }
    journal_fixture& f_;
    // The window's engine, which the numbering and the delete ask as in the program.
    tarnok::data master_{f_.session, f_.settings.data_folder};
    tarnok::calc calc_{f_.session, f_.host.alias, *f_.loc, master_, tarnok::calc_settings{}};
    std::string clipboard_, selstart_ = "2301000000", selend_;
    int guid_ = 0;
};

// The live rows of part "23".
long part_23_rows(content_fixture& f)
{
    long rows = 0;
    for (f.doc->go_top(); !f.doc->eof(); f.doc->skip())
        rows += f.doc->get("bestekdeel").as_string() == "23";
    return rows;
}

// The selection cleared, then the first `count` items selected one by one as the user
// selects them.
void select_items(content_fixture& f, int count)
{
    tarnok::line_selection selection;
    selection.myselect(*f.doc, *f.loc, {}, true);
    char number[12];
    for (int i = 0; i < count; ++i) {
        std::snprintf(number, sizeof number, "%06d", 10000 + i * 10);
        f.go("23" + std::string(number) + "00");
        selection.myselect(*f.doc, *f.loc, {}, false, false);
    }
}

// 10,000 items dropped from the 2015 catalogue, each with the tariff T1 dropped on it
// through the engine, the first `selected` of them selected as a user selects them one by
// one; about 50,000 rows. The last number.
std::string add_items(content_fixture& f, int selected)
{
    static constexpr const char* codes[] = {"711010", "711020", "721010"};
    const std::filesystem::path masters = f.dir.path().toStdString();
    master_rows::master_tables(f.session, masters);
    if (!master_rows::enter_element(f.session, 0, "00", "T1",
                                    {{"opmerking", "Tarief"}, {"eenheid_c", "u"}, {"bedragex", "45"}}))
        throw std::runtime_error("tariff T1 refused");
    f.session.select(f.host.alias);
    tarnok::data lookup(f.session, masters);
    tarnok::calc_settings settings;
    settings.data_folder = masters;
    tarnok::calc engine(f.session, f.host.alias, *f.loc, lookup, settings);
    engine.geenrecalcopslagelementen = true; // the document holds no surcharge elements
    char number[12];
    for (int i = 0; i < 10000; ++i) {
        std::snprintf(number, sizeof number, "%06d", 10000 + i * 10);
        if (!f.bestek->insertbestekspost(number, codes[i % 3], {}))
            throw std::runtime_error(std::string("item ") + number + " not inserted");
        if (!drop_tariff(engine, f.session, f.host.alias, "T1", number, 3.0))
            throw std::runtime_error(std::string("T1 not dropped on ") + number);
    }
    select_items(f, selected);
    for (const char* alias : {"tari", "pm", "calcsets"})
        if (f.session.used(alias)) f.session.close(alias);
    f.session.select(f.host.alias);
    f.doc->flush();
    std::snprintf(number, sizeof number, "%06d", 10000 + 9999 * 10);
    return number;
}

void BM_copy_and_paste_1000_items(benchmark::State& state)
{
    content_fixture f;
    const scoped_temp_table_paths paths(f.dir.path().toStdString());
    // 1,000 selected items to copy, then 9,000 more.
    const std::string number = add_items(f, 1000);
    const long before = part_23_rows(f);
    bench_window w(f);
    for (auto _ : state) {
        w.selstart() = "2301000000";
        f.go("2301000000");
        tarnok::copy_rows(w, "C");
        // After the last item's text line: the pasted items take free numbers.
        f.go("23" + number);
        f.doc->skip();
        const bool pasted = tarnok::paste_rows(w);
        state.PauseTiming();
        state.counters["pasted"] = double(part_23_rows(f) - before);
        if (!pasted) state.counters["pasted"] = -1;
        f.journal->maakongedaan();
        // The copied items selected again for the next round.
        select_items(f, 1000);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(f.doc->reccount());
    tarnok::delrawcopytemp(&f.session);
}
BENCHMARK(BM_copy_and_paste_1000_items)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same 1,000 items pasted onto a number in use, the last item's, which makes room
// for them.
void BM_paste_1000_items_on_a_taken_number(benchmark::State& state)
{
    content_fixture f;
    const scoped_temp_table_paths paths(f.dir.path().toStdString());
    const std::string last = add_items(f, 1000);
    bench_window w(f);
    w.selstart() = "2301000000";
    f.go("2301000000");
    tarnok::copy_rows(w, "C");
    for (auto _ : state) {
        // At the last item's number, as a drag onto it chooses.
        f.go("2301000000");
        f.doc->skip();
        const bool pasted = tarnok::paste_rows(w, {"", "", last + "00"});
        state.PauseTiming();
        if (!pasted) state.SkipWithError("nothing was pasted");
        f.journal->maakongedaan();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(f.doc->reccount());
    tarnok::delrawcopytemp(&f.session);
}
BENCHMARK(BM_paste_1000_items_on_a_taken_number)->Unit(benchmark::kMillisecond)->Iterations(3);

// One main code of the 2015 catalogue inserted as a new item, as the new-item command
// does it in its own undo step, into a document of 50,000 rows; undone between rounds.
void BM_insert_catalogue_item(benchmark::State& state)
{
    content_fixture f;
    add_items(f, 0);
    long rows = 0;
    for (auto _ : state) {
        f.journal->nieuw("Bestekspost 220010 toevoegen");
        f.journal->nieuweactie("NIEUWPOST", "23", "220010");
        const bool done = f.bestek->insertbestekspost("220010", "711010", "");
        f.journal->nieuwafsluiten();
        state.PauseTiming();
        if (!done) state.SkipWithError("the item was not inserted");
        rows = 0;
        for (f.doc->go_top(); !f.doc->eof(); f.doc->skip())
            rows += f.doc->get("indicatief").as_string().starts_with("220010");
        f.journal->maakongedaan();
        state.ResumeTiming();
    }
    state.counters["item rows"] = double(rows);
}
BENCHMARK(BM_insert_catalogue_item)->Unit(benchmark::kMillisecond);

} // namespace
