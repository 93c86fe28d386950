#include "document/document_settings.h"

#include "app/rawglobals.h"

namespace tarnok {

document_settings document_settings_of(const rawglobals& g)
{
    document_settings s;
    s.ishoeveelhedenonderbouwing3cijfers = g.ishoeveelhedenonderbouwing3cijfers;
    s.issap = g.issap;
    s.meetstaat = g.meetstaat;
    s.isvorda = g.isvorda;
    s.isdirectaccess = g.isdirectaccess;
    s.crowlicentienr = g.crowlicentienr;
    s.geenkeuzenieuwtariefkoppelen = g.geenkeuzenieuwtariefkoppelen;
    s.romptekstenaan = g.romptekstenaan;
    s.isaanwijzingenaan = g.isaanwijzingenaan;
    s.bestektree = g.bestektree;
    s.isadmi3 = g.isadmi3;
    s.isregistratie = g.isregistratie;
    s.isregistratie2 = g.isregistratie2;
    return s;
}

} // namespace tarnok
