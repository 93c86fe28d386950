#pragma once
// What the administration kinds' pages share: check boxes named after their option field
// and kept by that name, shown from and read into the options object, and the text of a
// billing period in a period list.

#include "document/admi.h"
#include "print/engine/settings.h"

#include <QCheckBox>
#include <QLayout>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

namespace tarnok {

using option_boxes = std::map<std::string, QCheckBox*>;

// The flag of the administration kinds' options object by its field name; none for
// another name.
inline int* admin_option(settings& o, const std::string& field)
{
    static const std::map<std::string, int settings::*> fields = {
        {"a_btw", &settings::a_btw},
        {"a_legeregel", &settings::a_legeregel},
        {"a_termijnapartover", &settings::a_termijnapartover},
        {"a_termijnapartstaart", &settings::a_termijnapartstaart},
        {"a_termijnapartwijziging", &settings::a_termijnapartwijziging},
        {"a_opmerkingen", &settings::a_opmerkingen},
        {"a_samenvatting", &settings::a_samenvatting},
        {"a_postext", &settings::a_postext},
        {"a_overdik", &settings::a_overdik},
        {"a_overzichtbetalingen", &settings::a_overzichtbetalingen},
        {"a_afrekengeen10procent", &settings::a_afrekengeen10procent},
        {"a_afrekenverklaringbtw", &settings::a_afrekenverklaringbtw},
        {"a_verwachting", &settings::a_verwachting},
        {"a_vapart", &settings::a_vapart},
        {"a_overzichtafreken", &settings::a_overzichtafreken},
        {"a_weekapartover", &settings::a_weekapartover},
        {"a_weekvoorblad", &settings::a_weekvoorblad},
        {"a_weekapartstaart", &settings::a_weekapartstaart},
        {"a_weekapartwijziging", &settings::a_weekapartwijziging},
        {"a_keetkosten", &settings::a_keetkosten},
        {"a_weekvoorbladalleen", &settings::a_weekvoorbladalleen},
        {"a_dagvoorblad", &settings::a_dagvoorblad},
        {"a_invulvoorblad", &settings::a_invulvoorblad},
        {"a_invulapartstaart", &settings::a_invulapartstaart},
        {"a_inschralleenvoorblad", &settings::a_inschralleenvoorblad},
        {"a_budgetbesteksposten", &settings::a_budgetbesteksposten},
        {"a_budgetapart", &settings::a_budgetapart},
    };
    const auto f = fields.find(field);
    return f == fields.end() ? nullptr : &(o.*(f->second));
}

inline QCheckBox* add_option_box(QWidget* page, option_boxes& boxes, const char* field,
                                 const char* caption)
{
    auto* b = new QCheckBox(QString::fromUtf8(caption), page);
    b->setObjectName(field);
    page->layout()->addWidget(b);
    boxes[field] = b;
    return b;
}

// Every box with a field that `option_of` knows shows or takes that field (1 ticked).
inline void show_option_boxes(const option_boxes& boxes, settings& o,
                              const std::function<int*(settings&, const std::string&)>& option_of)
{
    for (const auto& [field, b] : boxes)
        if (int* v = option_of(o, field)) b->setChecked(*v == 1);
}

inline void read_option_boxes(const option_boxes& boxes, settings& o,
                              const std::function<int*(settings&, const std::string&)>& option_of)
{
    for (const auto& [field, b] : boxes)
        if (int* v = option_of(o, field)) *v = b->isChecked() ? 1 : 0;
}

// Number, first day, last day and statement date.
inline QString period_text(const termijn& t)
{
    return QString::number(t.nummer) + "   " + QString::fromStdString(t.start.dmy()) + "   " +
           QString::fromStdString(t.eind.dmy()) + "   " +
           QString::fromStdString(t.printdatum.empty() ? std::string() : t.printdatum.dmy());
}

} // namespace tarnok
