#pragma once
// Hours registered as the report window's two "Nacalculatie" pages store them in the hours
// table `ukrb`, made by the data folder's own layout and column rules: the day
// registration (per day) with its work table loaded for the day and the typed row marked
// changed, and the registration per week with the typed line of the week's work table.
// The day rows are typed cell by cell through the page's cell rules. The program numbers
// the rows in the order they are stored.

#include "admin/day_cells.h"
#include "admin/hours_store.h"
#include "app/datafolder/master_layouts.h"
#include "app/datafolder/temp_tables.h"
#include "app/procedures/weeks.h"
#include "platform/text/date.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tarnok {

// What is typed in a row of the day registration, in the page's cells. The page writes
// its rows in calculation set 0.
struct typed_hours
{
    std::string project, employee, tariff;
    text::date day;
    double quantity = 0;
    std::string remark, unit = "uur", supplier;
    double own_price = 0;
    std::string item;
    double kind = 0;
};

// What is typed in a line of the week registration, the week as the window shows it
// ("2024 2"), the line's description, unit and planned price as the page lists them.
struct typed_week_hours
{
    std::string project, week, tariff, description, unit;
    double price = 0, quantity = 0, own_price = 0, calculated = 0, calcset = 1;
};

// `ukrb.dbf` in `folder` made anew, empty.
inline void make_hours_table(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / "ukrb.dbf";
    for (const char* ext : {".dbf", ".cdx", ".fpt"})
        std::filesystem::remove(std::filesystem::path(file).replace_extension(ext));
    create_master_table(folder, "ukrb");
    xbase::session s;
    xbase::open_options ex;
    ex.mode = xbase::open_mode::exclusive;
    rules_ukrb(s.open(file, "ukrb", ex));
}

// `rows` registered one after another by the day registration into `folder`'s `ukrb.dbf`.
inline void register_day_hours(const std::filesystem::path& folder,
                               const std::vector<typed_hours>& rows)
{
    xbase::session s;
    xbase::open_options ex;
    ex.mode = xbase::open_mode::exclusive;
    xbase::table& ukrb = s.open(folder / "ukrb.dbf", "ukrb", ex);
    for (const typed_hours& h : rows) {
        const projuren_day day{h.project, h.day, text::padl(std::to_string(woy(h.day)), 2, U'0'),
                               h.day, "registratie"};
        xbase::table& work = create_ukraw(s, folder, day.username);
        load_projuren(ukrb, work, day);
        // The loaded empty day shows one empty row to type in; else a row is appended.
        work.go_bottom();
        if (!text::alltrim(work.get("nummer").as_string()).empty() ||
            !text::alltrim(work.get("medewerker").as_string()).empty()) {
            work.append_blank();
            work.flush();
        }
        // The cells from left to right, as the user types them, on a page over a data
        // folder without employees, machines or tariffs: what is typed stands. An empty
        // cell is left, but the price is typed also as 0, over the tariff's latest price.
        day_lookups looked_up;
        looked_up.ukrb = &ukrb;
        looked_up.project = h.project;
        const auto number = [](double x) { return x == 0 ? std::string() : text::str(x, 14, 4); };
        const std::pair<const char*, std::string> cells[] = {
            {"medewerker", h.employee}, {"nummer", h.tariff},      {"omschrijf", h.remark},
            {"reken", h.supplier},      {"postnr", h.item},        {"werksoort", number(h.kind)},
            {"eenheid", h.unit},        {"nc_ehpr", text::str(h.own_price, 14, 4)},
            {"nc_aantal", number(h.quantity)}};
        for (const auto& [field, typed] : cells)
            if (!text::alltrim(typed).empty()) store_day_cell(looked_up, work, field, typed);
        store_projuren(ukrb, work, day);
    }
    s.close_all();
}

// `ukrb.dbf` in `folder`, made anew with `rows` registered one after another.
inline void register_hours(const std::filesystem::path& folder,
                           const std::vector<typed_hours>& rows)
{
    make_hours_table(folder);
    register_day_hours(folder, rows);
}

// `rows` registered one after another by the week registration, each a line of its
// week's work table with nothing registered before, stored on `now`.
inline void register_week_hours(const std::filesystem::path& folder,
                                const std::vector<typed_week_hours>& rows, text::datetime now)
{
    xbase::session s;
    xbase::open_options ex;
    ex.mode = xbase::open_mode::exclusive;
    xbase::table& ukrb = s.open(folder / "ukrb.dbf", "ukrb", ex);
    for (const typed_week_hours& h : rows) {
        xbase::table& work = create_ukraw(s, folder, "weekregistratie");
        // Hand-made: the line as the page's listing of the project's calculation fills
        // it, without a document to list.
        work.append_blank();
        work.set("nummer", xbase::value(h.tariff));
        work.set("omschrijf", xbase::value(h.description));
        work.set("eenheid", xbase::value(h.unit));
        work.set("bedrag", xbase::value(h.price));
        work.set("calcset", xbase::value(h.calcset));
        work.set("vc_aantal", xbase::value(h.calculated));
        // The quantity and the actual price typed in the page's cells.
        const auto number = [](double x) { return x == 0 ? std::string() : text::str(x, 14, 4); };
        for (const auto& [field, typed] :
             {std::pair<const char*, std::string>{"nc_aantal", number(h.quantity)},
              {"nc_ehpr", number(h.own_price)}})
            if (!typed.empty()) store_week_cell(work, field, typed);
        store_uren(ukrb, work, h.project, h.week, now);
    }
    s.close_all();
}

} // namespace tarnok
