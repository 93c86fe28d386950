#pragma once
// The explorer's search over one source: the catalogue, the risk libraries, a document's
// read copy, a master table, the IMAG norms or an element set. The typed text is compared
// as data (see search_match.h). The tables searched stand where they stood afterwards,
// except that the risk library stays open as `vgplan`.

#include <filesystem>
#include <string>
#include <vector>

namespace xbase {
class session;
}

namespace tarnok {

struct search_choices
{
    std::string code; // the source code: "CAT", "VGPLAN", "BESTEK1", "TARI", ...
    std::string text; // upper-cased, without trailing blanks
    std::string zoeken_in = "Omschrijving";
    std::string waar{};
    // Element sources: the third list on its second choice (the selected group).
    bool in_group = false;
    std::string level = "00";
    // The group's number (empty: the selected node is a level node).
    std::string group_number{};
    double calcset = 0;
    int sort = 0; // sorteermodezoeken
    bool extelementnr = false;
    // The read copy of a document source.
    std::string document_alias{};
    std::filesystem::path data_folder{};
};

struct search_outcome
{
    // Per result its columns: shown number, description, then the hidden ones.
    std::vector<std::vector<std::string>> rows;
    // "Waar" as the search left it (an asterisk switches element searches).
    std::string waar;
    // A refusal to show ("Deze catalogus is niet beschikbaar in versie 8.").
    std::string message;
};

search_outcome run_search(xbase::session& s, const search_choices& c);

// The history rule: the text at the top, later entries that begin with it removed (the
// paste compares without regard to case).
void put_in_history(std::vector<std::string>& history, const std::string& text, bool ignore_case);

} // namespace tarnok
