// Fuzz target of the RAW text reader: the input opened as an RSU, NSU or ZSU file the way a
// document is opened, or pasted as clipboard text into a document. The first byte chooses
// which; the rest is the text.

#include "rawexchange_fuzz.h"

#include "rawexchange/exchange_context.h"
#include "rawexchange/reader.h"

#include "platform/xbase/session.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path& folder()
{
    static const fs::path p = rawexchange_fuzz::make_folder("rawtext_fuzz", [](const fs::path& f) {
        const std::string stem = f.stem().string();
        return stem == "index" || stem == "dbstk" || stem == "dnota" || stem == "dinschr" ||
               stem.rfind("cat", 0) == 0;
    });
    return p;
}

} // namespace

// The indentation of item lines is measured in the program's font.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    rawexchange_fuzz::start_application(argc, argv);
    folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const int road = data[0] % 4;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    xbase::session session;
    tarnok::raw::exchange_context ctx{.session = session, .data_folder = folder() / "data"};
    ctx.get_clipboard = [&text] { return text; };
    ctx.pick_rsu_part = [](const fs::path&) { return std::optional<fs::path>(); };
    const fs::path working = folder() / "werk";
    if (road == 3) {
        tarnok::raw::prepare_working_copy(ctx, tarnok::raw::rsu_kind::rsu, working);
        tarnok::raw::imp_rsu(ctx, {.tcrsufile = "_cliptext", .tctmppathfile = working.string()});
    } else {
        static const char* const ext[] = {".rsu", ".nsu", ".zsu"};
        const fs::path file = folder() / (std::string("in") + ext[road]);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        tarnok::raw::open_rsu(ctx, file, working);
    }
    session.close_all();
    return 0;
}
