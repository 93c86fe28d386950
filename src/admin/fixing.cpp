// Fixing a billing period before the real print of its progress statement, and fixing
// the final account, each saving the document at once.

#include "admin/admi_object.h"

#include "admin/table_lock_p.h"
#include "app/procedures/questions.h"
#include "document/settings_rows.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <array>
#include <optional>

namespace tarnok {

namespace {

constexpr int amount_width = 15;

// Clears the fixing mark on every way out.
class fixing_mark
{
public:
    explicit fixing_mark(bool& mark) : mark_(mark) { mark_ = true; }
    ~fixing_mark() { mark_ = false; }
    fixing_mark(const fixing_mark&) = delete;
    fixing_mark& operator=(const fixing_mark&) = delete;

private:
    bool& mark_;
};

std::string period_post(int number)
{
    return text::padl(std::to_string(number), 4, U'0');
}

// The billing-period record of the number, found over the whole table; positioned there.
bool find_period(xbase::table& t, int number)
{
    const std::string post = period_post(number);
    t.clear_filter();
    t.set_order("");
    for (t.go_top(); !t.eof(); t.skip())
        if (is_period_record(t) && text::rtrim(t.get("post").as_string()) == post) return true;
    return false;
}

std::string dtos_or_blank(text::date d)
{
    return d.empty() ? std::string(8, ' ') : d.dtos();
}

// What a billing-period record held before it was written, to put back.
struct period_before
{
    bool appended = false;
    std::string opmerking, afspraken;
};

void put_back(xbase::table& t, int number, const period_before& before)
{
    const xbase::position_guard keep(t);
    if (!find_period(t, number)) return;
    if (before.appended) {
        t.remove();
        return;
    }
    t.set("opmerking", xbase::value(before.opmerking));
    t.set("afspraken", xbase::value(before.afspraken));
}

} // namespace

int admi_object::savetermijn()
{
    termijn_vastleggen p;
    p.ntermijn = ntermijn;
    p.printdatum = tprintdatum;
    p.startdatum = startdatum;
    p.enddatum = enddatum;
    p.alias = talias.empty() ? host_.name() : talias;
    p.subtotaal = tsubtotaal;
    p.staart = tstaart;
    p.meerwerk = tmeerwerk;
    p.wijziging = twijzigingen;
    p.extradeclaraties = tdeclaraties;
    p.kortingen = tkortingen;
    p.btwhoog = tbtwhoog;
    p.btwlaag = tbtwlaag;
    p.btwnul = tbtwnul;
    p.import = timport;
    p.alias_admi = talias_admi;
    return savetermijn(p);
}

int admi_object::savetermijn(const termijn_vastleggen& p)
{
    // A call from within a fixing (through its save) fixes nothing.
    if (insavetermijn) return -1;
    const fixing_mark mark(insavetermijn);
    const std::string alias = p.alias_admi.empty() ? p.alias + "admi" : p.alias_admi;
    xbase::table* a = s_.find(alias);
    if (!a) return -1;

    // In the order of the record, each 15 wide with 2 decimals.
    const std::array<double, 9> amounts = {p.subtotaal, p.staart,           p.meerwerk,
                                           p.wijziging, p.btwhoog,          p.btwlaag,
                                           p.btwnul,    p.extradeclaraties, p.kortingen};
    std::string opmerking;
    for (double x : amounts) {
        // Wider than the field, the text would drop its decimals or overrun the next.
        const std::string field = text::alltrim(text::str(x, 40, 2));
        if (long(text::len(field)) > amount_width) {
            xakkoord("De termijn kan niet worden vastgelegd: een bedrag is te groot.", "Termijn",
                     48);
            return -1;
        }
        opmerking += text::padl(field, amount_width);
    }
    const std::string afspraken =
        dtos_or_blank(p.printdatum) + dtos_or_blank(p.startdatum) + dtos_or_blank(p.enddatum);

    if (!p.import) {
        // Only the next period is fixed; one fixed before is printed as a copy.
        const int last = getlaatstetermijn(alias);
        if (p.ntermijn <= last) return 0;
        if (p.ntermijn > last + 1) return -1;
        if (!p.printdatum.empty() && view_.frmtermijnvastleggen(p.ntermijn) != 1) return -1;
    }

    period_before before;
    {
        const xbase::position_guard keep(s_, {alias});
        const detail::table_lock lock(*a);
        if (!lock.held()) {
            xakkoord("De termijn kan niet worden vastgelegd: de administratie is in gebruik bij "
                     "een andere gebruiker.",
                     "Termijn", 48);
            return -1;
        }
        // Another user may have fixed it meanwhile.
        if (!p.import && p.ntermijn <= getlaatstetermijn(alias)) return 0;
        if (find_period(*a, p.ntermijn)) {
            before.opmerking = a->get("opmerking").as_string();
            before.afspraken = a->get("afspraken").as_string();
        } else {
            before.appended = true;
            a->append_blank();
            a->set("post", xbase::value(period_post(p.ntermijn)));
        }
        a->set("opmerking", xbase::value(opmerking));
        a->set("afspraken", xbase::value(afspraken));
    }
    if (p.import) return 1;
    if (savebestek()) return 1;
    // Not saved: the period stays open, as the document on disk has it.
    if (xbase::table* again = s_.find(alias)) put_back(*again, p.ntermijn, before);
    document();
    return -1;
}

int admi_object::saveafrekenstaat()
{
    if (!l_.a_afrekenstaat.empty()) return 0;
    if (view_.frmtermijnvastleggen(0) != 1) return -1;

    // What closing changes, to put back when the save fails.
    const bool s_admin = l_.s_admin, isreadonly = l_.isreadonly;
    std::optional<bool> gereed, afgesloten;
    if (xbase::table* a = header_record()) {
        gereed = a->get("gereed").as_logical();
        if (a->has_field("afgesloten")) afgesloten = a->get("afgesloten").as_logical();
    }
    std::string state;
    {
        xbase::table& t = document();
        const xbase::position_guard keep(t);
        t.clear_filter();
        if (document::find_settings_row(t, "03000002")) state = document::settings_text(t, 60, 1);
    }

    l_.a_afrekenstaat = today().dmy();
    setadmiafgesloten(true);
    if (savebestek()) return 1;

    l_.a_afrekenstaat.clear();
    l_.s_admin = s_admin;
    l_.isreadonly = isreadonly;
    if (xbase::table* a = header_record()) {
        if (gereed) a->set("gereed", xbase::value(*gereed));
        if (afgesloten) a->set("afgesloten", xbase::value(*afgesloten));
    }
    {
        xbase::table& t = document();
        const xbase::position_guard keep(t);
        t.clear_filter();
        if (document::find_settings_row(t, "03000002"))
            document::put_settings_text(t, 60, 1, state);
    }
    document();
    return -1;
}

} // namespace tarnok
