#pragma once
// `cusword`: the estimate of the active document as an offer letter from a word-processor
// template. The values go into the work table `outpword`; a new document is made from the
// template (a .dot through LibreOffice Writer first), its bracketed names replaced, the
// item table between the two markers filled; the offer is saved in the temp folder and
// opened by the desktop's program for it.

#include "platform/office/docx_document.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

class calc_interface;

struct outpword_row
{
    std::string postnr, eenheid;
    double hoeveelhd = 0, bedrag = 0, ehprijs = 0;
    std::string code_hvh;
    std::string item; // the placeholder name; "bestek" on item rows
    std::string type; // "C" text, "N" number
    std::string inhoud;
};

// What the offer reads of the active document and how it talks to the user.
struct offer_environment
{
    xbase::session* session = nullptr;
    xbase::table* document = nullptr;
    double s_totaal = 0, s_subtot = 0;
    calc_interface* calc = nullptr; // the tariff table of the build-up lines
    std::filesystem::path temp_folder;
    int today = 0; // yyyymmdd: the window's date, which tells the high VAT rate
    std::function<void(const std::string&)> status; // the status bar; "" clears it
    std::function<void(const std::string&)> warn;   // a warning with the form's caption
    std::function<void(const std::filesystem::path&)> open; // the desktop's program
};

inline const char* const offer_table_start = "[bestek.tabel.start]";
inline const char* const offer_table_end = "[bestek.tabel.einde]";
inline const char* const offer_dot_message =
    "Sjablonen in het oude Word-formaat (.dot) kunnen alleen met LibreOffice Writer worden "
    "gebruikt; sla het sjabloon op als .dotx.";

class cusword
{
public:
    explicit cusword(offer_environment env);

    std::vector<outpword_row> outpword;
    std::optional<office::docx_document> oworddocument;
    // Where `makevisible` saved the offer.
    std::filesystem::path saved;

    // 1 tender form, 2 work descriptions; tail 1 leaves the tail items out.
    void filloutputtable(int text_choice = 1, int tail = 0);
    bool createinstance(const std::filesystem::path& template_file);
    void findandreplace(std::string_view text, std::string_view replacement);
    std::optional<office::docx_table> findtable(std::string_view start, std::string_view end);
    bool createtable(std::string_view start, std::string_view end,
                     const std::vector<std::string>& columns,
                     const std::vector<std::vector<std::string>>& rows);
    // Saved under a unique "Offerte <stem>.docx" in the temp folder and opened.
    bool makevisible();
    // Zero as 0,00.
    static std::string maakgetal(double value);

    // The form's "OK" after the work table is filled: the offer from the template.
    bool make_offer(const std::filesystem::path& template_file);

    // The column names of the item table, in the order of the item rows' values.
    static const std::vector<std::string>& column_names();

private:
    void warn(const std::string& text) const;
    void status(const std::string& text) const;
    offer_environment env_;
    std::string stem_;
};

} // namespace tarnok
