#pragma once
// A notice of information read in from a client's file, and as exchange files: the document
// window's face to the RAW writers and readers, and a notice document saved as NSX by the
// RAW XML writer and as NSU by the RAW writer, as the window's "Opslaan als" saves them.

#include "../content/received_content.h"
#include "../grid/exchange_document.h"
#include "plan_fixture.h"

#include "rawexchange/rawxml_reader.h"
#include "rawexchange/reader.h"
#include "rawexchange/rsx_writer.h"
#include "rawexchange/writer.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

// The document window's face to the RAW writers and readers: its table's alias and a copy
// of its settings object, which a reading leaves the window's untouched.
class notice_window : public tarnok::raw::exchange_window
{
public:
    notice_window(std::string alias, const tarnok::locals& l)
        : alias_(std::move(alias)), locals_(l)
    {
    }
    std::string alias() const override { return alias_; }
    tarnok::locals& locals() override { return locals_; }
    std::string name() const override { return alias_; }
    tarnok::raw::registration registration_values() const override { return reg_; }
    void set_registration_values(const tarnok::raw::registration& r) override { reg_ = r; }

private:
    std::string alias_;
    tarnok::locals locals_;
    tarnok::raw::registration reg_;
};

struct notice_files
{
    std::filesystem::path nsx, nsu;
};

// The notice document of `principal` saved in `folder` as nota.nsx and, its items put in a
// copy of the sample's empty notice (whose settings rows give the file its header), as
// nota.nsu; the RSX layouts come from `rsx`, the tables from the data folder `data`. The
// writers lay texts out in fonts, so a QGuiApplication must run.
inline notice_files write_notice_files(plan_fixture& principal,
                                       const std::filesystem::path& folder,
                                       const std::filesystem::path& rsx,
                                       const std::filesystem::path& data)
{
    namespace fs = std::filesystem;
    const fs::path program = folder / "schrijver";
    fs::create_directories(program);
    fs::copy(rsx, program / "RSX", fs::copy_options::recursive);
    tarnok::raw::exchange_context c{principal.session};
    c.data_folder = data;
    notice_window window(principal.host.alias, *principal.loc);
    tarnok::raw::rsx_write_context w{.exchange = c, .program_folder = program};
    notice_files out{folder / "nota.nsx", {}};
    principal.session.select(principal.host.alias);
    if (!tarnok::raw::exp_rsx2015(w, window, out.nsx))
        throw std::runtime_error("the notice was not written as NSX");
    xbase::session s;
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        fs::copy_file(data / (std::string("dnota") + ext),
                      folder / (std::string("nsubron") + ext));
    xbase::table& n =
        s.open(folder / "nsubron.dbf", "nsubron", {.mode = xbase::open_mode::exclusive});
    principal.doc->flush();
    xbase::append_from(n, *principal.doc, [](const xbase::table& r) {
        return r.get("bestekdeel").as_string() == "23";
    });
    tarnok::raw::exchange_context nc{s};
    nc.data_folder = data;
    tarnok::locals copy_locals = *principal.loc;
    notice_window nsu_window("nsubron", copy_locals);
    const auto written = tarnok::raw::save_as_rsu(nc, nsu_window, folder / "nota.nsu");
    s.close_all();
    fs::remove_all(program);
    if (!written) throw std::runtime_error("the notice was not written as NSU");
    out.nsu = *written;
    return out;
}

// A notice file read into the working table `working` as the document window hands it on:
// an NSU by the RAW reader, an NSX by the XML reader with the RSX layouts under `program`.
inline bool read_notice_rsu(tarnok::raw::exchange_context& reading, const std::string& given,
                            const std::string& working)
{
    tarnok::raw::rsu_read_args a;
    a.tcrsufile = given;
    a.tctmppathfile = working;
    return tarnok::raw::imp_rsu(reading, a).result;
}
inline bool read_notice_rsx(tarnok::raw::exchange_context& reading, const tarnok::locals& l,
                            const std::string& given, const std::string& working,
                            const std::filesystem::path& program)
{
    notice_window target(std::filesystem::path(working).filename().string(), l);
    tarnok::raw::rsx_read_args a;
    a.file = given;
    a.working = working;
    a.program_folder = program;
    const tarnok::raw::rsx_read_result r = tarnok::raw::imp_rsx(reading, target, a);
    return r.result && r.llsucces;
}
