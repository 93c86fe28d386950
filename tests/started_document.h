#pragma once
// A document file as a document window leaves it once started: a new one that "Nieuw bestek"
// makes of a template of the data folder, or a working copy an open already made (a client's
// file read in), each started by the program's own start with the program's engine over the
// data folder's master tables, then closed.

#include "calc/calc.h"
#include "document/save_document.h"
#include "document/window_double.h" // tests/document, beside this file
#include "masterdata/data.h"

#include <QTemporaryDir>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace started_document {

// The working copy of `w` started as the window starts it, with the program's engine over the
// master tables of the window's data folder; the document stays open.
inline tarnok::normalise_result started(doc_test::window_double& w, bool nieuw = false)
{
    tarnok::data master(w.s, w.settings.data_folder);
    tarnok::calc_settings settings;
    settings.data_folder = w.settings.data_folder;
    tarnok::calc engine(w.s, w.alias, w.window_locals(), master, settings);
    return w.start(engine, nieuw);
}

// The working copy of `w` started as the window starts it, then closed.
inline void start(doc_test::window_double& w, bool nieuw)
{
    started(w, nieuw);
    w.s.close_all();
}

// The working set of `w` (table, memo, index) put in place of the document `file`'s.
inline void take_working_set(const doc_test::window_double& w, const std::filesystem::path& file)
{
    namespace fs = std::filesystem;
    for (const char* ext : {".bst", ".fpt", ".cdx"}) {
        fs::path to = file;
        to.replace_extension(ext);
        const fs::path from = w.working + ext;
        fs::remove(to);
        if (fs::exists(from)) fs::copy_file(from, to);
    }
}

// The new document of the data folder `data`'s template `name` ("2015 bestek.zps") that
// "Nieuw bestek" makes and the window starts, put at `file`; with `as`, the window's
// settings (the ERP switches) are those, over `data`.
inline void new_of_template(const std::string& name, const std::filesystem::path& data,
                            const std::filesystem::path& file,
                            const tarnok::document_settings* as = nullptr)
{
    QTemporaryDir temp;
    doc_test::window_double w(temp.path().toStdString(), data, temp.path().toStdString(),
                              "pc#gebruiker");
    if (as) {
        w.settings = *as;
        w.settings.data_folder = data;
    }
    if (!tarnok::newbestek(w, (data / name).string()))
        throw std::runtime_error("no new document of " + name);
    start(w, true);
    take_working_set(w, file);
}

// The working copy that "Nieuw bestek" copies of the data folder `data`'s template `name`, put
// at `file` as it stands before the window starts it.
inline void copied_of_template(const std::string& name, const std::filesystem::path& data,
                               const std::filesystem::path& file)
{
    QTemporaryDir temp;
    doc_test::window_double w(temp.path().toStdString(), data, temp.path().toStdString(),
                              "pc#gebruiker");
    if (!tarnok::newbestek(w, (data / name).string()))
        throw std::runtime_error("no new document of " + name);
    take_working_set(w, file);
}

// The working copy `file` started in its place as the window starts one of the document
// `original` (the window's name for it).
inline void started_in_place(const std::filesystem::path& file, const std::filesystem::path& data,
                             const std::string& original)
{
    doc_test::window_double w(file.parent_path(), data, file.parent_path(), "pc#gebruiker");
    w.working = (file.parent_path() / file.stem()).string();
    w.original = original;
    start(w, false);
}

// The document `file`, which an open of another party's file left as its working copy, started
// in its place as the window starts one opened from `original`.
inline void opened_from(const std::filesystem::path& file, const std::filesystem::path& data,
                        const std::string& original)
{
    started_in_place(file, data, "NIEUW: " + std::filesystem::path(original).stem().string());
}

// The user's own document `file` started as the window starts one it opened.
inline void opened(const std::filesystem::path& file, const std::filesystem::path& data)
{
    started_in_place(file, data, file.string());
}

} // namespace started_document
