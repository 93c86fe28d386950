/*
 * Carries the options of the estimate reports between the option store, `settings` and the tariff
 * page. `open_report` fills them when a kind is opened, `save_report` turns the page's choices
 * into settings and stores what is to be remembered, and `after_report_layout` applies what must
 * not reach the stored layout. The three are called in that order and choose their work by the
 * kind's name; a kind without a branch passes through unchanged.
 */
#include "print/dialog/report_options.h"

#include "platform/text/strings.h"
#include "print/dialog/page_options.h"
#include "print/engine/settings.h"

namespace tarnok {


// The position in this list is the index `tariff_page::breakdown` holds, and the code is what
// `save_report` hands to the report.
std::vector<tariff_breakdown> tariff_breakdowns(bool issap)
{
    std::vector<tariff_breakdown> list = {
        {"Totalen per tarief", "totalen", false},
        {"Totalen per tarief - uitgebreid", "totalenuitgebreid", true},
        {"Uitgesplitst naar bestekspost", "bestekspost", false},
        {"Uitgesplitst naar hoofdstuk", "hoofdstuk", false},
        {"Uitgesplitst naar tariefsoort", "tariefsoort", false},
        {"Uitgesplitst naar tariefsoort (xcalc)", "tariefsoortxcalc", false},
        {"Uitgesplitst naar kostentype", "kostentype", false},
        {"Uitgesplitst naar prijsindex", "prijsindex", false},
        {"Uitgesplitst naar werksoort - tariefsoort (met tarieven)", "werksoortmet", false},
        {"Uitgesplitst naar werksoort - tariefsoort (zonder tarieven)", "werksoortzonder", false},
        {"Uitgesplitst naar werksoort - tariefsoort (uitgebreid)", "werksoortuitgebreid", true},
        {"Uitgesplitst naar werksoort - kostentype (met tarieven)", "werksoortmet2", false},
        {"Uitgesplitst naar werksoort - kostentype (zonder tarieven)", "werksoortzonder2", false},
        {"Uitgesplitst naar werksoort - kostentype (uitgebreid)", "werksoortuitgebreid2", true},
        {"Uitgesplitst naar calculatieset (met prijzen)", "calculatiesetmet", false},
        {"Uitgesplitst naar calculatieset (zonder prijzen)", "calculatiesetzonder", false},
        {"Uitgesplitst naar leverancier", "leverancier", false},
        {"Uitgesplitst naar btw", "btw", false},
    };
    // Appended at the end, so the other entries have the same index in both modes.
    if (issap) {
        list.push_back({"Uitgesplitst naar discipline", "discipline", false});
        list.push_back({"Uitgesplitst naar activiteit", "activiteit", false});
        list.push_back({"Uitgesplitst naar materialen diensten en uren", "materialen", false});
    }
    return list;
}

void tariff_page::choose_breakdown(int index)
{
    // An index outside the list, such as one for no selection, leaves the current choice and the
    // digits flag as they were.
    if (index < 0 || index >= int(breakdowns.size())) return;
    breakdown = index;
    // Converted to a string because `code` is a character pointer; comparing it with the literal
    // directly would compare addresses. Index 3 is "hoofdstuk" and shows the digits.
    digits_shown = std::string(breakdowns[std::size_t(index)].code) == "hoofdstuk";
}

void open_report(const std::string& kind, settings& o, tariff_page& page, option_store& store,
                 bool issap, const std::vector<std::pair<std::string, int>>& calcsets)
{
    if (kind == "tarieven") {
        // A stored value other than 2 falls back to 1, so the setting holds one of these two.
        o.c_tariefeenheden = stored_int(store, "c_tariefeenheden", 1) == 2 ? 2 : 1;
        o.c_groeperenopnummer = stored_flag(store, "c_groeperenopnummer", 0);
        // This setting and the two after it start from fixed values each time the page opens and
        // are not stored by `save_report`.
        o.c_tariefcalcset = 9999;
        o.c_tariefhoofdstuk = 2;
        o.c_tariefgeenopslagen = 0;
        page = tariff_page{};
        // The entry for all sets comes first, so the fresh page's `calcset` of 0 means 9999 and
        // the given sets start at index 1.
        page.calcsets = {{"Alle calculatiesets", 9999}};
        for (const auto& [description, set] : calcsets)
            page.calcsets.emplace_back(text::rtrim(description), set);
        page.breakdowns = tariff_breakdowns(issap);
        // Has to follow the filling of the list; on an empty list the call would return without
        // setting anything.
        page.choose_breakdown(0);
    } else if (kind == "tarievensamenvatting") {
        // Fixed starting values: nothing is read from the store for this kind, and `save_report`
        // stores nothing for it.
        o.samenvattingtussenhoofden = 0;
        o.samenvattingcijfers = 1;
        o.c_tarsamen1 = 1;
        o.c_tarsamen2 = 1;
    } else if (kind == "samenvatting") {
        o.samenvattingtussenhoofden = stored_flag(store, "samenvattingtussenhoofden", 1);
        o.samenvattingcijfers = stored_int(store, "samenvattingcijfers", 1);
        o.c_staartverdelen = stored_flag(store, "c_staartverdelen", 0);
        o.c_btw = stored_flag(store, "c_btw", 0);
        o.c_btwverdelen = stored_flag(store, "c_btwverdelen", 0);
        o.c_totaalinclbtw = stored_flag(store, "c_totaalinclbtw", 0);
    } else if (kind == "budget") {
        // An empty title is a title: it prints an empty heading.
        o.budgettitel = store.find("budgettitel", "algemeen").value_or("Budget");
        o.samenvatting = stored_flag(store, "budgetsamenvatting", 1) == 1;
        // Shares its setting with the summary but has its own key, so each report remembers its
        // own number of digits.
        o.samenvattingcijfers = stored_int(store, "budgetsamenvattingcijfers", 1);
    } else if (kind == "controlecalc") {
        o.c_controletotaal = stored_flag(store, "c_controletotaal", 0);
    } else if (kind == "dekking") {
        // Starts at 0 on each opening; `after_report_layout` passes the user's choice on to
        // `c_postext`.
        o.a_postext = 0;
    }
}

void save_report(const std::string& kind, settings& o, const tariff_page& page,
                 option_store& store)
{
    if (kind == "tarieven") {
        // Cleared first, so that a landscape breakdown chosen earlier does not linger when a
        // portrait one is printed now.
        o.landscape = 0;
        if (page.breakdown >= 0 && page.breakdown < int(page.breakdowns.size())) {
            const tariff_breakdown& b = page.breakdowns[std::size_t(page.breakdown)];
            o.c_tariefuitdraai = b.code;
            if (b.landscape) o.landscape = 1;
        }
        // Translates the list index into the set's number: index 0 gives 9999. An index out of
        // range leaves the setting alone.
        if (page.calcset >= 0 && page.calcset < int(page.calcsets.size()))
            o.c_tariefcalcset = page.calcsets[std::size_t(page.calcset)].second;
        store_number(store, "c_tariefeenheden", o.c_tariefeenheden);
        store_number(store, "c_groeperenopnummer", o.c_groeperenopnummer);
    } else if (kind == "samenvatting") {
        // Set for this print but not stored, so the user's own title for the budget stays in the
        // store.
        o.budgettitel = "Samenvatting";
        store_number(store, "samenvattingcijfers", o.samenvattingcijfers);
        store_number(store, "samenvattingtussenhoofden", o.samenvattingtussenhoofden);
        store_number(store, "c_staartverdelen", o.c_staartverdelen);
        store_number(store, "c_btw", o.c_btw);
        store_number(store, "c_btwverdelen", o.c_btwverdelen);
        store_number(store, "c_totaalinclbtw", o.c_totaalinclbtw);
    } else if (kind == "budget") {
        store.set("budgettitel", "algemeen", o.budgettitel);
        // Written as 1 or 0, because `open_report` reads it back by comparing with 1.
        store_number(store, "budgetsamenvatting", o.samenvatting ? 1 : 0);
        store_number(store, "budgetsamenvattingcijfers", o.samenvattingcijfers);
    } else if (kind == "controlecalc") {
        store_number(store, "c_controletotaal", o.c_controletotaal);
    }
}

void after_report_layout(const std::string& kind, settings& o)
{
    if (kind != "dekking") return;
    // Always landscape; the stored orientation stays as the user left it.
    o.landscape = 1;
    // Heading and position text are set here, after the layout step, so they hold for this print
    // whatever that step put there.
    o.c_kop = "Dekkingsoverzicht";
    o.c_postext = o.a_postext;
}

void btw_ticked(settings& o, bool spread)
{
    // `spread` tells which box was just clicked, and `o` must already hold its new value. With
    // both at 1 the clicked one wins and the other goes to 0; unticking a box leaves the other as
    // it is.
    if (spread) {
        if (o.c_btwverdelen == 1) o.c_btw = 0;
    } else if (o.c_btw == 1) {
        o.c_btwverdelen = 0;
    }
}

} // namespace tarnok
