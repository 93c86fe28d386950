#pragma once
// A new document of the sample's template "2015 bestek" as the new-document dialog makes
// one, open in its main order zp1 as a print job's document window holds it, its header
// texts stored as the header-lines editor stores them.

#include "content/header_lines.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>

#include <filesystem>
#include <string>

namespace tarnok {

struct headed_document
{
    QTemporaryDir dir;
    xbase::session session;
    xbase::table* t = nullptr;

    headed_document()
    {
        namespace fs = std::filesystem;
        const fs::path from = fs::path(SAMPLE_DATA_DIR) / "2015 bestek.zps";
        const fs::path file = fs::path(dir.path().toStdString()) / "dijk.dbf";
        fs::copy_file(from, file);
        for (const char* ext : {".fpt", ".cdx"})
            fs::copy_file(fs::path(from).replace_extension(ext),
                          fs::path(file).replace_extension(ext));
        t = &session.open(file, "dijk");
        t->set_order("zp1");
    }
    ~headed_document() { session.close_all(); }

    // The header text of a part ("00", "03") under a header key ("2051"), typed in the
    // editor and stored.
    void header(const std::string& part, const std::string& key, const std::string& text)
    {
        write_header(*t, part + key + "0000", rtf::write(rtf::read_plain(text)));
    }
};

} // namespace tarnok
