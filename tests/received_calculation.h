#pragma once
// A stand-alone estimate in Dutch as a user gets one: the program makes no empty estimate of
// its own, so it comes from another party's calculation read in by the document open, here a
// Lorvik calculation (W01), which leaves the document Dutch (21 % VAT) where a GAEB bill
// (`received_estimate`) leaves it German; then started as the window starts a document it
// read in.

#include "document/file_formats.h"
#include "document/open_document.h"
#include "exchange/w01_reader.h"
#include "started_document.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace received_calculation_test {

// A Lorvik calculation `file` as Lorvik writes one of a work without items yet: only its work
// record (1020), in fixed columns, each line ended by CR LF. Answers `file`.
inline std::filesystem::path write_lorvik_calculation(const std::filesystem::path& file)
{
    std::string work(272, ' ');
    const auto put = [&work](std::size_t column, const std::string& text) {
        work.replace(column - 1, text.size(), text);
    };
    put(2, "1020");
    put(7, "W0815");
    put(13, "Herinrichting Dorpsstraat");
    put(83, "Gouda");
    put(253, "Onderhands");
    std::ofstream(file, std::ios::binary) << work << "\r\n";
    return file;
}

} // namespace received_calculation_test

// The estimate read in, put at `file` (".bst" with its memo and index) and started by a window
// opened with `as` (its ERP switches) over the sample data folder.
inline void received_calculation(const std::filesystem::path& file,
                                 const tarnok::document_settings& as = {})
{
    namespace fs = std::filesystem;
    QTemporaryDir temp;
    const fs::path folder = temp.path().toStdString();
    doc_test::window_double w(folder, SAMPLE_DATA_DIR, folder, "pc#gebruiker");
    w.settings = as;
    w.settings.data_folder = SAMPLE_DATA_DIR;
    // The reader as the window's composition registers it: its engine step waits for the
    // engine, which the window makes once the working copy is open.
    std::optional<tarnok::estimates::estimate_engine_steps> steps;
    tarnok::register_format("implorvikcalc4", [&steps](tarnok::backup_host& h,
                                                       const std::string& read) {
        steps = tarnok::estimates::implorvikcalc4(tarnok::estimates::estimate_context{h.session()},
                                                  h, h.window_locals(), read);
        return steps.has_value();
    });
    const fs::path calculation = received_calculation_test::write_lorvik_calculation(
        folder / (file.stem().string() + ".w01"));
    const bool opened = tarnok::openbestek(w, calculation.string());
    tarnok::unregister_format("implorvikcalc4");
    if (!opened || !steps) throw std::runtime_error("the calculation was refused");
    {
        tarnok::open_working_table(w, w.settings, false);
        tarnok::data master(w.s, w.settings.data_folder);
        tarnok::calc_settings engine_settings;
        engine_settings.data_folder = w.settings.data_folder;
        tarnok::calc engine(w.s, w.alias, w.window_locals(), master, engine_settings);
        if (!steps->apply(w.s, w.alias, engine))
            throw std::runtime_error("the engine refused the calculation");
        w.start(engine);
    }
    w.s.close_all();
    started_document::take_working_set(w, file);
}
