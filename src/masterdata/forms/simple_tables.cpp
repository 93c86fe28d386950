/*
 * Describes eight small master-data windows as rows of one table and builds each of them with a
 * single window class. The constructor turns a row into a window in a fixed sequence: title and
 * rules, the tariff table where needed, the main table, the detail boxes, and last the columns of
 * the list. A new window of this kind therefore needs a new row, and code only when a field wants
 * a special box.
 */
#include "masterdata/forms/simple_tables.h"

#include "masterdata/forms/lookup_boxes.h"

#include <QFormLayout>
#include <QLabel>

#include <algorithm>
#include <filesystem>

namespace tarnok {

const std::vector<simple_table>& simple_tables()
{
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid.
    static const std::vector<simple_table> all = {
        {"frmmedewerker",
         "frmMedewerker",
         "Stamgegevens ",
         "medew",
         true,
         true,
         {{"nummer", "Nummer", "Nummer"},
          {"omschrijf", "Omschrijving", "Omschrijving"},
          {"tarief_gr", "Tarief", "Tarief"}}},
        {"frmproject",
         "frmMedewerker",
         "Stamgegevens ",
         "project",
         true,
         false,
         {{"nummer", "Nummer", "Nummer"}, {"omschrijf", "Omschrijving", "Omschrijving"}}},
        {"frmwerksoort",
         "frmWerksoort",
         "Stamgegevens werksoorten",
         "werksrt",
         true,
         false,
         {{"nummer", "Werksoort:", "Werksoort"}, {"omschrijf", "Omschrijving:", "Omschrijving"}}},
        {"frmleverancier",
         "frmWerksoort",
         "Stamgegevens ",
         "reken",
         true,
         false,
         {{"nummer", "Nummer", "Nummer"}, {"omschrijf", "Omschrijving", "Omschrijving"}}},
        {"frmmachine",
         "frmMedewerker",
         "Stamgegevens ",
         "machine",
         true,
         true,
         {{"nummer", "Nummer", "Nummer"},
          {"omschrijf", "Omschrijving", "Omschrijving"},
          {"tarief_gr", "Tarief", "Tarief"}}},
        {"frmbedrijfsonderdelen",
         "Frmstamgegevens1",
         "Stamgegevens bedrijfsonderdelen",
         "bedrijfson",
         true,
         false,
         {{"nummer", "Nummer:", "Nummer"},
          {"omschrijf", "Omschrijving:", "Omschrijving"},
          {"opslag1", "Opslagperc. uren:", "Opslag uren"},
          {"opslag2", "Opslagperc. materialen:", "Opslag materialen"},
          {"opslag3", "Opslagperc. diensten:", "Opslag diensten"},
          {"vast1", "Opslag uren vast:", "Opslag uren vast"}},
         {"nummer", "omschrijf", "vast1", "opslag1", "opslag2", "opslag3"}},
        {"frmkostenplaatsen",
         "frmWerksoort",
         "Stamgegevens kostenplaatsen",
         "kostplaats",
         false,
         false,
         {{"nummer", "Kostenplaats:", "Kostenplaats"},
          {"omschrijf", "Omschrijving:", "Omschrijving"}}},
        {"frmkostensoorten",
         "frmWerksoort",
         "Stamgegevens kostensoorten",
         "kostsoort",
         false,
         false,
         {{"nummer", "Kostensoort:", "Kostensoort"},
          {"omschrijf", "Omschrijving:", "Omschrijving"}}},
    };
    return all;
}

frmsimpel::frmsimpel(kelm& menus, stam_env env, const simple_table& layout, QWidget* parent)
    : frmstamgegevens(menus, std::move(env), parent)
{
    setObjectName(QString::fromStdString(layout.object));
    setWindowTitle(QString::fromStdString(layout.caption));
    unique_numbers = true;
    // The tariff box is given the same workspace, so the element table is opened there under the
    // alias tari before the box is made. The order is set only when the index has that tag.
    if (layout.tariff && std::filesystem::exists(data_folder() / "_element.dbf")) {
        xbase::table& tari = workspace().open(data_folder() / "_element.dbf", "tari");
        if (tari.has_tag("tari_c")) tari.set_order("tari_c");
    }
    open_table(layout.table, layout.table, "nummer", layout.buffered);
    for (const auto& f : layout.fields) {
        // Both conditions must hold: a tarief_gr field in a layout without the tariff flag would
        // become a plain text box.
        if (f.field == "tarief_gr" && layout.tariff) {
            auto* box = new zplookuptaritxt(workspace());
            // This is the object name given to the label below; the two must stay equal.
            box->cobjectomschrijving = "lblTarief";
            add_field(f.details, f.field, "txtTarief", box);
            auto* label = new QLabel(box->parentWidget());
            label->setObjectName("lblTarief");
            // The cast relies on add_field having placed the box in a widget whose layout is a
            // QFormLayout. Another layout there would make this cast invalid.
            static_cast<QFormLayout*>(box->parentWidget()->layout())->addRow("", label);
            // Comes last, when the box has its place on the form and the label it names exists.
            box->init();
            continue;
        }
        // Only these two fields get a fixed object name; the others pass none.
        const std::string name = f.field == "nummer"      ? "txtNummer"
                                 : f.field == "omschrijf" ? "txtOmschrijf"
                                                          : "";
        add_field(f.details, f.field, name);
    }
    // Just one of the two loops below adds columns: the first when no order is given, the second
    // otherwise.
    const std::vector<std::string> order = layout.list_order;
    for (const auto& f : layout.fields)
        if (order.empty() && !f.list.empty()) {
            list_fields.push_back(f.field);
            list_captions.push_back(f.list);
        }
    // The order leads here, not the fields. For the company units vast1 is the last detail box but
    // the third list column. A name that matches no field is skipped without a message.
    for (const auto& name : order)
        for (const auto& f : layout.fields)
            if (f.field == name) {
                list_fields.push_back(f.field);
                list_captions.push_back(f.list);
            }
}

} // namespace tarnok
