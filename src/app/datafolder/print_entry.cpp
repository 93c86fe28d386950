/*
 * Prepares the print copy `zp` and opens the print dialog for a report kind. The kind is
 * translated to a dialog kind, while `afdruk` reports the original one for as long as the dialog
 * is open. The print line table is deleted before the dialog and again after it. `context.session`
 * must be set and must hold `zp`.
 */
#include "app/datafolder/print_entry.h"

#include "app/procedures/questions.h"
#include "platform/text/strings.h"

#include <array>
#include <optional>
#include <utility>

namespace tarnok {

namespace {

std::string current_afdruk;

// The kinds are compared exactly, case included. The size must follow the number of rows: too
// large a size would leave empty pairs that match an empty kind.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> dialog_kinds{{
    {"inschrijfprijzen", "inschrijfprijzen"},
    {"postenboek", "postenboek"},
    {"kostenverdeling", "kostenverdeling"},
    {"admibudget", "admibudget"},
    {"invullijst", "invullijst"},
    {"dagrapport", "dagrapport"},
    {"extradeclaraties", "extradeclaraties"},
    {"weekrapport", "weekrapport"},
    {"termijnstaat", "termijnstaat"},
    {"termijnstaat2", "termijnstaat"},
    {"afrekenstaat", "afrekenstaat"},
    {"eindafrekening", "eindafrekening"},
    {"nacalculatie", "nacalculatie"},
    {"nacalculatie2", "nacalculatie2"},
    {"tarievensamenvatting", "tarievensamenvatting"},
    {"risicoverreken", "risicoregeling"},
    {"risicoverrekenraambestek", "risicoregelingraam"},
    {"ovtermijnen", "overzichttermijnen"},
}};

std::optional<std::string> dialog_kind(std::string_view report_kind)
{
    for (const auto& [kind, dialog] : dialog_kinds)
        if (kind == report_kind) return std::string(dialog);
    return std::nullopt;
}

// The row of the print copy to return to.
class remembered_row
{
public:
    explicit remembered_row(xbase::table& t) : t_(t), recno_(t.recno()), eof_(t.eof()) {}
    void restore() const
    {
        if (!eof_ && recno_ >= 1 && recno_ <= t_.reccount()) {
            t_.go(recno_);
            return;
        }
        // Without a valid row to return to, the table is put past its end, where it stood. In an
        // empty table `go_bottom` already ends there, so no skip follows.
        t_.go_bottom();
        if (!t_.eof()) t_.skip();
    }

private:
    xbase::table& t_;
    long recno_;
    bool eof_;
};

// Moves `zp` to the row sought, so the caller has to restore its position. Only the length is
// tested: ten characters from position 23 count as a date.
bool has_start_date(xbase::table& zp)
{
    if (!zp.seek(xbase::value("03020005"))) return false;
    const std::string date = text::alltrim(text::substr(zp.get("tekst").as_string(), 23, 10));
    return text::len(date) >= 10;
}

class afdruk_scope
{
public:
    // Keeps the previous kind and puts it back on leaving, also after an exception, so a nested
    // print does not clear the outer one.
    explicit afdruk_scope(std::string_view kind) : previous_(std::exchange(current_afdruk, kind))
    {
    }
    ~afdruk_scope() { current_afdruk = std::move(previous_); }
    afdruk_scope(const afdruk_scope&) = delete;
    afdruk_scope& operator=(const afdruk_scope&) = delete;

private:
    std::string previous_;
};

} // namespace

const std::string& afdruk()
{
    return current_afdruk;
}

void print(const print_context& context, std::string_view report_kind, std::string_view view_mode)
{
    if (context.delrawtemp) context.delrawtemp(context.session);
    xbase::session& s = *context.session;
    xbase::table& zp = s.select("zp");
    zp.set_order("zp1");
    const remembered_row row(zp);

    if (context.fold_mode == "ADMI") {
        if (!has_start_date(zp)) {
            xmess("FOUT,U heeft nog geen aanvangsdatum ingevoerd bij [Bestand: info]");
            row.restore();
            return;
        }
        if (xbase::table* admi = s.find("admi")) admi->set_order("dp");
    }
    row.restore();

    const auto kind = dialog_kind(report_kind);
    if (!kind) return;
    {
        // Holds the kind asked for, not the dialog kind: for "termijnstaat2" the dialog gets
        // "termijnstaat" and `afdruk` still tells them apart.
        afdruk_scope open(report_kind);
        if (context.frmafdrukraw) context.frmafdrukraw(*kind, std::string(view_mode));
    }
    if (context.delrawtemp) context.delrawtemp(context.session);
}

} // namespace tarnok
