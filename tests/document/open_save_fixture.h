#pragma once
// Documents in a scratch document folder, a data folder and a temp folder, and windows
// that open them.

#include "app/datafolder/index_rebuild.h"
#include "document/container.h"
#include "document/document_table.h"
#include "document/row_editor_text.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"
#include "window_double.h"

#include "../app/program/catalogue_items.h"
#include "../content/received_bestek.h"
#include "../started_document.h"

#include "content/bestek_content.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace doc_test {

namespace fs = std::filesystem;

class open_save : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        docs = root / "docs";
        // The temp folder lies in the user's cache folder.
        temp = root / "cache" / "tarnok" / "temp";
        data = root / "data";
        build = root / "build";
        for (const auto& d : {docs, temp, data, build})
            fs::create_directories(d);
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    }

    window_double window(const std::string& identity = "pc1#anna")
    {
        return window_double(docs, data, temp, identity);
    }

    // A working set under `stem` in the build folder of one heading whose text is `marker`:
    // added as the item-number column has the content object add it, its text typed and
    // stored as the text editor stores it, the head row kept equal: a new document that
    // "Nieuw bestek" makes of the data folder's template `templ`, or with none a client's
    // 2010 bestek read in (the dialog offers no 2010 bestek), each started as its window
    // starts it.
    std::string make_set(const std::string& stem, const std::string& marker,
                         const std::string& templ = {})
    {
        const std::string set = (build / stem).string();
        if (templ.empty())
            received_2010_bestek(set + ".bst");
        else
            started_document::new_of_template(templ, SAMPLE_DATA_DIR, set + ".bst");
        with_heading(set, marker);
        return set;
    }
    // The same on a bare document table, without the settings rows and part titles that
    // every document of ours holds: only where what the opening adds is what is checked.
    std::string bare_set(const std::string& stem, const std::string& marker)
    {
        const std::string set = (build / stem).string();
        tarnok::document::create_document_table(set + ".bst");
        with_heading(set, marker);
        return set;
    }
    void with_heading(const std::string& set, const std::string& marker)
    {
        {
            xbase::session s;
            xbase::open_options o;
            o.mode = xbase::open_mode::exclusive;
            s.open(set + ".bst", "doc", o);
            tarnok::indexbst(s, tarnok::index_folders{SAMPLE_DATA_DIR, {}});
        }
        write_through_content(set + ".bst", SAMPLE_DATA_DIR,
                              [&](tarnok::bestek_content& content, xbase::table& t) {
                                  EXPECT_TRUE(content.addtussenhoofd("1"));
                                  for (t.go_top(); !t.eof(); t.skip())
                                      if (t.get("bestekdeel").as_string() == "23")
                                          tarnok::document::store_row_text(t, t.recno(), marker);
                              });
    }

    // A document container `docs/<stem>.bst` (or `file` given in full).
    fs::path make_document(const std::string& stem, const std::string& marker = "origineel",
                           const std::string& templ = {})
    {
        tarnok::zipfll zip;
        EXPECT_TRUE(zip.inpakken(make_set("_SET" + stem, marker, templ), (docs / stem).string()));
        return docs / (stem + ".bst");
    }

    // A document in the documents folder, a plain table, whose lock's name is one character
    // too long for the file system, even for root: its open takes it read-only. The answer
    // is its stem.
    std::string unlockable_document()
    {
        const std::string stem(251, 'w');
        const std::string set = make_set("_LONG", "origineel");
        fs::copy_file(set + ".bst", docs / (stem + ".bst"));
        fs::copy_file(set + ".fpt", docs / (stem + ".fpt"));
        return stem;
    }

    // The text of the first item row of a working copy or plain table.
    static std::string marker_of(const std::string& table)
    {
        auto t = xbase::table::open(table);
        for (long n = 1; n <= t->reccount(); ++n) {
            t->go(n);
            if (!t->deleted() && t->get("bestekdeel").as_string() == "23")
                return t->get("tekstrtf").as_string();
        }
        return {};
    }

    // The working copy started as the window starts it, over the sample data folder, with
    // the program's engine.
    static tarnok::normalise_result start(window_double& w, bool nieuw = false)
    {
        w.settings.data_folder = SAMPLE_DATA_DIR;
        return started_document::started(w, nieuw);
    }
    static tarnok::normalise_result start(window_double& w, tarnok::calc_interface& calc,
                                          bool nieuw = false)
    {
        w.settings.data_folder = SAMPLE_DATA_DIR;
        return w.start(calc, nieuw);
    }

    QTemporaryDir dir;
    fs::path root, docs, temp, data, build;
    ui::scripted_prompter prompts;
    ui::scoped_prompter use_prompts{prompts};
};

} // namespace doc_test
