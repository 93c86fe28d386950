#include "app/settingsdialog/pages.h"

namespace tarnok {

std::vector<std::unique_ptr<settings_page>> program_pages()
{
    std::vector<std::unique_ptr<settings_page>> pages;
    pages.push_back(make_algemeen_page());
    pages.push_back(make_locaties_page());
    pages.push_back(make_weergave_page());
    pages.push_back(make_verkenner_page());
    pages.push_back(make_bestek_page());
    pages.push_back(make_administratie_page());
    pages.push_back(make_calculatie_page());
    pages.push_back(make_autocorrectie_page());
    pages.push_back(make_bibliotheek_page());
    pages.push_back(make_visi_page());
    pages.push_back(make_bol_page());
    pages.push_back(make_reed_page());
    pages.push_back(make_internet_page());
    pages.push_back(make_ini_page());
    return pages;
}

} // namespace tarnok
