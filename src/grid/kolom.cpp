/*
 * Creates grid columns from a table of factories keyed by class name and supplies the base
 * column's drawing and edit start.
 */
#include "grid/kolom.h"

#include "grid/sheet.h"

#include <map>

namespace tarnok {

namespace {

// The map is built on first use, so column classes may register during static initialisation in
// any order.
std::map<std::string, kolom_factory, std::less<>>& factories()
{
    static std::map<std::string, kolom_factory, std::less<>> registered;
    return registered;
}

} // namespace

void kolom::afdrukken(int y)
{
    if (parent) parent->base_afdrukken(*this, y);
}

void kolom::startedit(std::string_view)
{
    opgeslagen = false;
}

std::unique_ptr<kolom> make_kolom(std::string_view classname)
{
    std::unique_ptr<kolom> k;
    if (auto it = factories().find(classname); it != factories().end()) k = it->second();
    // Also covers a factory that returns null, so the caller always gets a column.
    if (!k) k = std::make_unique<kolom>();
    k->classname = std::string(classname);
    return k;
}

void register_kolom_class(std::string classname, kolom_factory factory)
{
    factories()[std::move(classname)] = std::move(factory);
}

} // namespace tarnok
