#pragma once
// `vertaal`, the translator of `oapp.vertaal`: Dutch captions and messages into the
// installation's language through tarnoklng.dbf in the program folder, collecting the
// texts that have no record yet when so set. Its operation is `vertalen`, since a C++
// member cannot carry the name of its class.

#include "platform/xbase/table.h"
#include "settings_store/table_lock_file.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tarnok {

class vertaal
{
public:
    // Reads [taal] taal and opbouwen through `ini` (leesrawini) and opens the table.
    vertaal(const std::filesystem::path& program_folder,
            const std::function<std::string(std::string_view, std::string_view)>& ini);
    ~vertaal();

    // The text in the configured language, or unchanged. Numbers after the keywords
    // ("post", "artikel", …) travel as placeholders %1, %2, …; line breaks as "<br>".
    std::string vertalen(std::string_view text);

    std::string taal;       // "engels", "duits", "frans", "spaans"; empty: no translation
    bool open = false;      // the table is open
    bool toevoegen = false; // texts without a record are added

private:
    void collect(const std::string& looked_up);
    void open_table();

    std::filesystem::path file_;
    std::unique_ptr<xbase::table> table_;
    std::unique_ptr<table_lock_file> lock_;
};

} // namespace tarnok
