#pragma once
// What a document window hands its document's properties, made as the window makes it: the
// program's settings as it reads them at its start (`chosen` written where it finds them),
// the master data of the data folder the document's settings name, the window's engine over
// both, and the dialog's switches and calculation sets of the same. `Engine` is the
// engine's class, or one that notes calls before it passes them on.

#include "tests/chosen_settings.h"
#include "tests/shipped_tables.h"

#include "app/datafolder/tabellenopenen.h"
#include "app/settings/rawglobals.h"
#include "calc/calc.h"
#include "document/document_settings.h"
#include "document/properties_ok.h"
#include "masterdata/data.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The shipped master tables the properties and the engine read, copied into `data_folder`
// and opened as the program opens them at its start; `selected` selected again after.
inline void started_master_tables(xbase::session& s, const std::filesystem::path& data_folder,
                                  const std::filesystem::path& temp_folder,
                                  const std::string& selected)
{
    copy_shipped_tables(data_folder,
                        {"_element", "_koppeling", "calcsets", "levprijs", "prijsidx", "ptari"});
    tarnok::tabellen_context tables;
    tables.data_folder = data_folder;
    tables.temp_folder = temp_folder;
    tarnok::tabellenopenen(s, tables);
    s.select(selected);
}

template <class Engine = tarnok::calc> class properties_engine
{
public:
    properties_engine(xbase::session& s, const std::string& alias, tarnok::locals& l,
                      const tarnok::document_settings& settings,
                      tarnok::calc_window* window = nullptr, const chosen_settings& chosen = {})
        : global_(read(chosen)),
          master_(s, tarnok::data_folder_of(settings), [this] { return global_->extelementnr; }),
          engine_(s, alias, l, master_,
                  tarnok::calc_settings_of(&*global_, tarnok::data_folder_of(settings)), window)
    {
    }
    properties_engine(const properties_engine&) = delete;
    properties_engine& operator=(const properties_engine&) = delete;

    Engine& engine() { return engine_; }
    tarnok::data& master() { return master_; }
    const tarnok::rawglobals& global() const { return *global_; }
    tarnok::properties_modes modes() const
    {
        return {global_->isvaluta, global_->issap, global_->isrvld};
    }
    // The calculation sets the window hands the dialog.
    std::vector<std::pair<double, std::string>> calcsets() { return tarnok::calcsets_of(master_); }
    // Their numbers, as the dialog hands them on when it reads the properties.
    std::vector<double> calcset_numbers()
    {
        std::vector<double> out;
        for (const auto& [number, name] : calcsets())
            out.push_back(number);
        return out;
    }

private:
    static std::optional<tarnok::rawglobals> read(const chosen_settings& chosen)
    {
        std::optional<tarnok::rawglobals> g;
        read_chosen_settings(chosen, [&g](const tarnok::rawglobals& read) { g.emplace(read); });
        return g;
    }

    std::optional<tarnok::rawglobals> global_;
    tarnok::data master_;
    Engine engine_;
};
