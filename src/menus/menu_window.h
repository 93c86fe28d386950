#pragma once
// What the menus and toolbars read of a document window when they refresh for it: its
// settings values, the current row of its document table, its part titles and the format
// at its caret. The document window implements it; a refresh never writes through it.

#include <optional>
#include <string>
#include <vector>

namespace tarnok {

// The settings values of the document (`locals`) that the refreshes read.
struct menu_locals
{
    std::string fold_mode = "BSTK";
    bool isreadonly = false;
    bool s_tari_aut = true; // false once the estimate is fixed
    bool s_admin = false;   // the administration is definitive
    bool s_nota = false, s_overeenkomst = false;
    int s_versie = 0;
    bool level = false;
    int fold_all = 1, fold_romp = 1, fold_calc = 0, fold_vgplan = 0, fold_risico = 0;
    bool showaanwijzing = false;
    bool bestektree = false;
    int kantlijn = 0;
    bool isvgplan = false, iskeuringsplan = false;
    bool isregistratie = false, isregistratie2 = false;
    bool admi_isrisico = false, admi_isrisicoraam = false;
    std::string ukrs_project;
    // Empty while the document has no total.
    std::optional<double> s_totaal;
    double s_subtot = 0, s_totaaladmi = 0, s_subtotadmi = 0;
};

// The current row of the document table; a field the table lacks is empty.
struct menu_line
{
    std::optional<std::string> bestekdeel, indicatief, aard_regel, eenheid, hoofdcode, wpakket;
    std::optional<std::string> versie_rb, defi_inh;
    std::optional<double> regelnr, afgerond;
    bool has_level = false;   // the table has a `level` field
    int defi_inh_width = 0;   // 3 in a stand-alone estimate, 2 in a bestek
    int indicatief_width = 0; // 9 in a notice of information
};

// A part title row: its part and its plain text.
struct part_title
{
    std::string bestekdeel;
    std::string text;
};

// The format of the text at the caret of the line editor and the pending format of the
// screen manager.
struct caret_format
{
    std::string fontname{};
    bool bold = false, italic = false, underline = false, strikethru = false;
    bool subscript = false, superscript = false, list = false;
    int forceopmaak = 0; // the pending format bits
    std::string forceopmaakfontname{};
};

// The undo journal: its switch, the last step done and recorded, and the captions of the
// step that undo and redo would take.
struct undo_state
{
    bool isundo = true;
    int undonummer = 0, undolaatste = 0;
    std::string undo_text{}, redo_text{};
};

// What cut, copy and paste would act on: the text selection in the line, the key of a
// line selection's first line, the system clipboard's text and the first row of the
// program's clipboard table (none while that table is not open).
struct copy_state
{
    long sellength = 0;
    std::string selstart;
    bool ispostenkopieren = false;
    std::string clipboard;
    std::optional<menu_line> copied;
};

class menu_window
{
public:
    virtual ~menu_window() = default;
    virtual menu_locals menu_state() const = 0;
    virtual menu_line current_line() const = 0;
    // The part title rows in the title order, without moving the table.
    virtual std::vector<part_title> part_titles() const = 0;
    // The style of the selection, or of the character before the caret when nothing is
    // selected and the caret is not at the start of the line.
    virtual caret_format format_at_caret() const = 0;
    virtual undo_state undo_steps() const = 0;
    virtual copy_state copy_paste() const = 0;
    // The id of the sheet's current column; empty when none.
    virtual std::string current_column_id() const { return {}; }
    // Whether the current line's element has a note of the code ("OB", "OC", "OA"): one
    // index look-up in the main order, the record pointer back afterwards.
    virtual bool has_note(const std::string&) const { return false; }
};

} // namespace tarnok
