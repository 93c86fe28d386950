#pragma once
// What the files of the element window share: the list's columns and the small
// conversions between fields, boxes and choices.

#include "masterdata/element_details.h"
#include "masterdata/element_key.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <QComboBox>
#include <QString>

#include <string>

namespace tarnok::element_window_detail {

using xbase::table;
using xbase::value;

inline const int top_band = 30; // the class's toolbar band
inline const int choice_band = 30;

inline const char* const kostentypes[] = {"arbeid", "materieel", "materiaal", "onderaanneming",
                                          "kosten"};

inline std::string date_text(const table& t, const std::string& field)
{
    if (!t.has_field(field)) return {};
    const value v = t.get(field);
    if (v.is_null() || v.kind() != xbase::value_kind::date || v.as_date().empty()) return {};
    // Day-month-year with a two-digit year, as the window shows dates.
    const std::string dmy = v.as_date().dmy();
    return text::left(dmy, 6) + text::right(dmy, 2);
}

// The value a choice box holds for a typed description or number.
inline double choice_value(const QComboBox* box, const std::string& typed)
{
    const QString t = QString::fromStdString(text::alltrim(typed));
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(t, Qt::CaseInsensitive) == 0)
            return box->itemData(i).toDouble();
    return text::typed_number(typed);
}

inline QString choice_text(const QComboBox* box, double v)
{
    const int i = box->findData(v);
    return i >= 0 ? box->itemText(i) : QString();
}

inline void select_data(QComboBox* box, const QVariant& v)
{
    box->setCurrentIndex(box->findData(v));
}

struct list_column
{
    const char* header;
    const char* field;
};

inline const list_column list_columns[] = {
    {"Kop", "kop"},           {"Nummer", "nummer"},         {"Omschrijving", "opmerking"},
    {"Eenheid", "eenheid_c"}, {"Brutoprijs", "bedragex"},   {"Opslag", "opslag"},
    {"Nettoprijs", "bedrag"}, {"BTW", "btw_code"},          {"Prijsindex", "prijsindex"},
    {"Tariefsoort", "type"},  {"Kostentype", "kostentype"}, {"Datum", "datum"},
};
inline const int btw_column = 7;

} // namespace tarnok::element_window_detail
