#pragma once
// A supplier's NRE price list as the supplier sends it, and its import into one calculation
// set as the import dialog starts it. Its elements come without a VAT code, as the import
// leaves it.

#include "imports/tariff_imports.h"
#include "masterdata/data.h"
#include "platform/text/cp1252.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace imports_test {

// `lines` ("group|group text|number|description|price|unit") as the supplier's
// "artikelen.txt" in the temp folder, imported into set `set` of `env`'s master tables: the
// file chosen in the import's file dialog, its done message answered. True when the import
// ran to that message.
inline bool import_price_list(const tarnok::import_env& env, double set,
                              const std::vector<std::string>& lines)
{
    // The supplier's file, which no path of this program writes.
    std::string file;
    for (const std::string& l : lines)
        file += l + "\r\n";
    std::filesystem::create_directories(env.temp_folder);
    const std::filesystem::path source = env.temp_folder / "artikelen.txt";
    std::ofstream(source, std::ios::binary) << text::to_cp1252(file);
    ui::scripted_prompter answers;
    answers.answer_file(ui::file_choice{source.string()});
    answers.answer(ui::button::ok);
    const ui::scoped_prompter answering(answers);
    return tarnok::imp_nre(env, set);
}

// The same on the master tables of `data_folder`, opened shared in a session of their own as
// the program opens them; the import keeps its copies in the folder's "temp" beside it.
inline bool import_price_list(const std::filesystem::path& data_folder, double set,
                              const std::vector<std::string>& lines)
{
    xbase::session s;
    s.open(data_folder / "_element.dbf", "tari").set_order("tari_n");
    s.open(data_folder / "_koppeling.dbf", "pm").set_order("pmn");
    s.open(data_folder / "calcsets.dbf", "calcsets").set_order("nummer");
    tarnok::data lookup(s, data_folder);
    return import_price_list({s, lookup, data_folder, data_folder.parent_path() / "temp"}, set,
                             lines);
}

} // namespace imports_test
