#pragma once
// The calculation engine over a journal fixture's document, as the document window
// installs it, with the sample's master tables (elements, links, calculation sets) copied
// into the fixture's own data folder and open under the aliases the engine reads.

#include "../shipped_tables.h"
#include "../window/journal/journal_fixture.h"
#include "calc/calc.h"
#include "masterdata/data.h"

#include <filesystem>
#include <memory>

class sample_engine
{
public:
    explicit sample_engine(journal_fixture& f)
        : f_(f), data_(std::filesystem::path(f.dir.filePath("data").toStdString()))
    {
        std::filesystem::create_directories(data_);
        copy_shipped_tables(data_, {"_element", "_koppeling", "calcsets"});
        xbase::session& s = f.session;
        s.open(data_ / "_element.dbf", "tari").set_order("tari_n");
        s.open(data_ / "_koppeling.dbf", "pm").set_order("pmn");
        s.open(data_ / "calcsets.dbf", "calcsets").set_order("nummer");
        s.select(f.host.alias);
        lookup_ = std::make_unique<tarnok::data>(s, data_);
        tarnok::calc_settings settings;
        settings.data_folder = data_;
        engine_ = std::make_unique<tarnok::calc>(s, f.host.alias, *f.loc, *lookup_, settings);
    }

    ~sample_engine()
    {
        engine_.reset();
        for (const char* alias : {"tari", "pm", "calcsets"})
            f_.session.close(alias);
        f_.session.select(f_.host.alias);
    }
    sample_engine(const sample_engine&) = delete;
    sample_engine& operator=(const sample_engine&) = delete;

    tarnok::calc& engine() { return *engine_; }

private:
    journal_fixture& f_;
    std::filesystem::path data_;
    std::unique_ptr<tarnok::data> lookup_;
    std::unique_ptr<tarnok::calc> engine_;
};
