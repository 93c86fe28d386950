#pragma once
// The document kinds of the print dialog: for each kind its report name, its own pages,
// its layout family, whether it offers a cover page and attached documents, its preview
// action and title. Kinds are looked up in lower case; a view that is none of the four
// known ones prints at once.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

struct settings;

// What happens with the print.
enum class print_view { print, preview, pdf, pdfsend };
print_view view_of(std::string_view view);

struct print_kind
{
    std::string kind;
    std::string report_name;
    // The kind's own pages in front of the layout pages, by caption.
    std::vector<std::string> own_pages;
    int family = 0; // 1 bestek, 2 administration, 3 calculation reports, 0 none
    bool cover = false;
    bool documents = false;
    // Only "Kop- en voettekst" and "Pagina-instelling" are shown.
    bool layout_only = false;
    int action = 1;
    std::string title;
};

// The kind in lower case ("bestek" when empty); a composite element kind
// ("basiselementen|level name|...") gives the element kind with the level name as its page.
// Nothing when the kind is not in the table.
const print_kind* find_print_kind(std::string_view kind);
print_kind element_kind(std::string_view composite);
// The lower-case kind of an argument: "bestek" for an empty one, the first field of a
// composite element kind.
std::string kind_argument(std::string_view kind);

// The title the preview gets for the kind, by the options that choose between titles.
std::string kind_title(const print_kind& k, const settings& options);

// What the page arrangement needs besides the kind.
struct arrangement_inputs
{
    print_view view = print_view::preview;
    bool print_component = true; // `oapp.global.vsview`
    // `documenteninlezen`: the document has linked documents; asked only when they could
    // be offered.
    std::function<bool()> has_documents;
};

// The captions of the pages shown, in order.
std::vector<std::string> arrange_pages(const print_kind& k, const arrangement_inputs& in);

inline constexpr const char* page_opmaak = "Kop- en voettekst";
inline constexpr const char* page_pagina = "Pagina-instelling";
inline constexpr const char* page_voorblad = "Voorblad";
inline constexpr const char* page_documenten = "Documenten";
inline constexpr const char* page_bestek_layout = "Bestek-layout";

} // namespace tarnok
