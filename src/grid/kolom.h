#pragma once
// `kolom`, the base of every column of the grid: what the layout catalogue sets on a
// column, what the layout choice writes on it, the fields the sheet reads while a cell is
// drawn or edited, and the five operations in slot order. Columns are made by class name
// through `make_kolom`; the column classes register themselves there, and a class name
// nobody registered gives a base `kolom`.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarnok {

class sheet;

class kolom
{
public:
    virtual ~kolom() = default;

    // Draws the column's cell of the current record on the screen line at y. The base
    // erases the cell and, in a text column, draws the row's display line as the item
    // text column does; other cells stay empty.
    virtual void afdrukken(int y);
    // Whether the cell may be edited; no answer is not a logical one (the base answers
    // the number 1), which the sheet takes as "no".
    virtual std::optional<bool> wijzigbaar() { return std::nullopt; }
    virtual void startedit(std::string_view word);
    virtual void opslaan() {}
    virtual void escape() {}

    sheet* parent = nullptr;
    std::string classname;

    // Set by the catalogue.
    std::string id;
    double breedte = 100;
    std::optional<std::string> caption, caption2; // not set: a one-line header
    std::string captionadmi, caption2admi;
    int captionalignment = 1;
    bool istekst = false;
    std::string editextra, editkarakters;
    int editdecimalen = 0, editlengte = 0;
    bool editdatum = false, editbepaling = false, opslaanmoet = false;
    long achtergrondkleur = -1;
    int uitlijnen = 1;

    // Set each time the layout is applied.
    int basisnr = 0, kolomnr = 0;
    double width = 0, x = 0;

    // Drawing and editing state.
    std::string afdruk, bewaar;
    int afdrukx = 0, afdruky = 0;
    bool edit = false, nieuw = false, gewijzigd = false, geenundo = false, opgeslagen = false;
    bool huidigerecordgezet = false, editobject = false, editnumeriek = false;
    bool isbestekeenheid = false, editwerkpakket = false;
    long recno = 0;
    std::string editobjectname, extrainfo4, extrainfo5;
};

using kolom_factory = std::function<std::unique_ptr<kolom>()>;

// Makes a column of the class; a class without a registered factory gives a base kolom.
// The class name is kept in `classname` either way.
std::unique_ptr<kolom> make_kolom(std::string_view classname);
// Registers (or replaces) the factory of a column class.
void register_kolom_class(std::string classname, kolom_factory factory);

} // namespace tarnok
