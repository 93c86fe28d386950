#pragma once
// A new document as the program makes one (a copy of the data folder's 2010 template, its
// indexes with it) for a recording window, and rows of a part as the program's writers
// add them there.

#include "../quiet_content_window.h"
#include "content/bestek_content.h"
#include "document/document_table.h"
#include "document/typed_item.h"
#include "recording_window.h"

#include <QTemporaryDir>

#include <filesystem>
#include <stdexcept>
#include <string>

// The template copied as "<dir>/new.bst" with its memo and index files; answers the path.
inline std::filesystem::path new_document(const QTemporaryDir& dir)
{
    namespace fs = std::filesystem;
    const fs::path data = SAMPLE_DATA_DIR, target = dir.filePath("new.bst").toStdString();
    for (const auto& [from, to] : {std::pair{".dbf", ".bst"}, {".fpt", ".fpt"}, {".cdx", ".cdx"}}) {
        fs::path t = target;
        fs::copy_file(data / (std::string("dbstk2010") + from), t.replace_extension(to));
    }
    return target;
}

// Item 010010 typed into the item-number column; its first text row left current.
inline void write_item_row(recording_window& w)
{
    xbase::table& t = w.document_table();
    tarnok::document::write_new_item(t, "010010", "");
    if (!tarnok::document::seek_row(t, "2301001000")) throw std::logic_error("no item 010010");
    t.skip(1);
}

// Chapter 01 of the provisions as "Hoofdstuk toevoegen" adds it; its row left current.
inline void write_provision_row(recording_window& w)
{
    quiet_content_window view;
    tarnok::bestek_content content(w.session(), w.host(), w.getlocals(), view);
    if (!content.insertbepaling("01", "")) throw std::logic_error("no provision chapter 01");
    w.session().select(w.host().name());
}
