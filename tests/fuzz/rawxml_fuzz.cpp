// Fuzz target of the RAW XML reader: the input opened as an RSX file into a stripped
// template the way a document is opened, checked against our schemas. Nothing may escape
// the reader: a refusal is its message, never an exception.

#include "rawexchange_fuzz.h"
#include "xml_window.h"

#include "rawexchange/rawxml_reader.h"

#include "platform/text/strings.h"
#include "platform/xbase/session.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path& folder()
{
    static const fs::path p = [] {
        auto d = rawexchange_fuzz::make_folder("rawxml_fuzz", [](const fs::path& f) {
            const std::string stem = f.stem().string();
            return stem == "index" || stem == "dbstk2010" || stem.rfind("cat", 0) == 0 ||
                   stem.rfind("ins", 0) == 0 || f.extension() == ".xml";
        });
        fs::create_directories(d / "program");
        fs::copy(RSX_SOURCE_DIR, d / "program" / "RSX",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return d;
    }();
    return p;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    rawexchange_fuzz::start_application(argc, argv);
    folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path file = folder() / "in.rsx";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    xbase::session session;
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        if (fs::exists(folder() / "data" / (std::string("dbstk2010") + ext)))
            fs::copy_file(folder() / "data" / (std::string("dbstk2010") + ext),
                          folder() / (std::string("werk") + ext),
                          fs::copy_options::overwrite_existing);
    tarnok::raw::keep_settings_and_titles(
        session.open(folder() / "werk.dbf", "werk", {.mode = xbase::open_mode::exclusive}));
    tarnok::raw::exchange_context ctx{.session = session, .data_folder = folder() / "data"};
    rawexchange_test::xml_window window(session, "werk", folder() / "data");
    tarnok::raw::imp_rsx(
        ctx, window,
        {.file = file, .working = folder() / "werk", .program_folder = folder() / "program"});
    session.close_all();
    return 0;
}
