#pragma once
// What the files of the element window share: the list's columns and the small
// conversions between fields, boxes and choices.

#include "masterdata/element_key.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <QComboBox>
#include <QString>

#include <functional>
#include <string>

namespace tarnok::element_window_detail {

using xbase::field_type;
using xbase::table;
using xbase::value;

inline const int top_band = 30; // the class's toolbar band
inline const int choice_band = 30;

inline const char* const kostentypes[] = {"arbeid", "materieel", "materiaal", "onderaanneming",
                                          "kosten"};

// The rules look elements up across sets and levels: the list's filter is lifted for them.
class filter_lift
{
public:
    explicit filter_lift(table& t) : t_(t), filter_(t.filter()) { t_.clear_filter(); }
    ~filter_lift()
    {
        if (filter_) t_.set_filter(filter_);
    }
    filter_lift(const filter_lift&) = delete;
    filter_lift& operator=(const filter_lift&) = delete;

private:
    table& t_;
    std::function<bool()> filter_;
};

inline std::string number_text(double v, int decimals)
{
    return text::alltrim(text::str(v, 20, decimals));
}

inline std::string date_text(const table& t, const std::string& field)
{
    if (!t.has_field(field)) return {};
    const value v = t.get(field);
    if (v.is_null() || v.kind() != xbase::value_kind::date || v.as_date().empty()) return {};
    // Day-month-year with a two-digit year, as the window shows dates.
    const std::string dmy = v.as_date().dmy();
    return text::left(dmy, 6) + text::right(dmy, 2);
}

inline text::date typed_date(const std::string& typed)
{
    std::string s = text::alltrim(typed);
    // A two-digit year is taken in this century.
    if (text::len(s) == 8 && text::substr(s, 3, 1) == "-" && text::substr(s, 6, 1) == "-")
        s = text::left(s, 6) + "20" + text::right(s, 2);
    return text::date::from_dmy(s);
}

inline void set_typed(table& t, const std::string& field, const std::string& typed)
{
    switch (t.field(t.require_field(field)).type) {
    case field_type::numeric:
    case field_type::floating:
    case field_type::integer:
    case field_type::double_:
    case field_type::currency:
        t.set(field, value(text::val(typed)));
        break;
    case field_type::logical:
        t.set(field, value(text::upper(text::alltrim(typed)).starts_with("J")));
        break;
    case field_type::date:
        t.set(field, value(typed_date(typed)));
        break;
    default:
        t.set(field, value(typed));
    }
}

// The value a choice box holds for a typed description or number.
inline double choice_value(const QComboBox* box, const std::string& typed)
{
    const QString t = QString::fromStdString(text::alltrim(typed));
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(t, Qt::CaseInsensitive) == 0)
            return box->itemData(i).toDouble();
    return text::val(typed);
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

inline bool price_field(const std::string& f)
{
    return f == "bedragex" || f == "opslag" || f == "bedrag";
}

} // namespace tarnok::element_window_detail
