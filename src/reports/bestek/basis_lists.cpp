// `maakrapportbasis` and the lists of the standard inspection points.

#include "reports/bestek/basis_lists.h"
#include "reports/bestek/element_list.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "print/layouts/line_helpers.h"
#include "print/layouts/plan_lines.h"

#include <algorithm>
#include <map>

namespace tarnok {

namespace {

using record = std::map<std::string, std::string>;

// The rows of a master table in the data folder, stably ordered on `key`; none when the
// table is missing or cannot be read.
std::vector<record> master_rows(const std::string& table, const std::vector<std::string>& fields,
                                const std::string& key)
{
    std::vector<record> out;
    const auto file = files::find_nocase(files::data_folder() / (table + ".dbf"));
    if (!file) return out;
    try {
        xbase::open_options o;
        o.read_only = true;
        // The table's own index is not used; the order comes from the sort at the end.
        o.ignore_index = true;
        auto t = xbase::table::open(*file, o);
        for (t->go_top(); !t->eof(); t->skip()) {
            if (t->deleted()) continue;
            record r;
            for (const std::string& f : fields) {
                const int i = t->field_index(f);
                // A field that is absent or null becomes an empty string, so each requested name
                // exists in every record and the callers can use at() on it. For the same reason
                // `key` must be one of `fields`.
                r[f] = i < 0 || t->is_null(i) ? std::string() : t->get(i).as_string();
            }
            out.push_back(std::move(r));
        }
    } catch (const std::exception&) {
        // An unreadable table lists nothing; the page header and headings still print.
        out.clear();
    }
    // Keys compare as text, so "10" comes before "2". Rows with equal keys keep their table order.
    std::stable_sort(out.begin(), out.end(),
                     [&](const record& a, const record& b) { return a.at(key) < b.at(key); });
    return out;
}

// Looks at the first six characters only, so "123456 text" passes and a shorter string fails.
bool six_digits(const std::string& s)
{
    if (s.size() < 6) return false;
    return std::all_of(s.begin(), s.begin() + 6, [](char c) { return c >= '0' && c <= '9'; });
}

// One pass over the points for both lists. The inspector's list has two more columns, 5 and 6,
// which moves the codes, the remarks and the source two columns to the right.
class inspection_list
{
public:
    inspection_list(print_job& job, bool opzichter)
        : job_(job), r_(job.raw), s_(job.printcontrol), opzichter_(opzichter)
    {
    }

    void run()
    {
        if (!opzichter_) s_.orientation(1);
        r_.settabs();
        r_.fold_mode = "KEUR";
        r_.fold_all = 3;
        r_.jaarversie = "2000";
        r_.kopregels();
        keuringsplanverklaring(job_, opzichter_ ? 2 : 1, files::data_folder());
        r_.lijnen();
        const std::vector<std::string> fields{"volgnummer", "omschr", "actie", "tijdstip",
                                              "opmerking", "bron", "frequentie", "verslag"};
        const auto points = master_rows(opzichter_ ? "planopz" : "plandir", fields, "volgnummer");
        const auto codes = master_rows(opzichter_ ? "planopzh" : "plandirh",
                                       {"volgnummer", "hoofdcode", "tekst"},
                                       opzichter_ ? "hoofdcode" : "volgnummer");
        // Equal keys in a multimap keep the order of insertion, so the codes of a point come out
        // as `codes` was sorted: by hoofdcode for the inspector, in table order for the other
        // list. The number is trimmed here and at the lookup, otherwise padded values would not
        // meet.
        std::multimap<std::string, std::string> by_point;
        for (const record& c : codes)
            by_point.emplace(text::rtrim(c.at("volgnummer")),
                             text::rtrim(c.at("hoofdcode")) + " " + text::rtrim(c.at("tekst")));
        bool first = true;
        std::size_t done = 0;
        for (const record& p : points) {
            if (opzichter_)
                progress(double(++done), double(points.size()), "Afdruk voorbereiden");
            const std::string number = text::rtrim(p.at("volgnummer"));
            // A number of one or two characters is a heading, and so is an empty one. Each heading
            // but one at the very start gets a blank line above it, added before the page check so
            // that the check sees the final position.
            const bool heading = text::len(number) <= 2;
            if (heading && !first) down();
            first = false;
            if (s_.currenty() >= r_.paginalengte) r_.newpage();
            std::string main_codes;
            const auto range = by_point.equal_range(number);
            // The codes are joined with a carriage return, giving "code text\rcode text", so that
            // point() can treat them as one wrapping column. A point without codes gets an empty
            // string.
            for (auto it = range.first; it != range.second; ++it)
                main_codes += (main_codes.empty() ? "" : "\r") + it->second;
            point(p, number, heading, main_codes);
        }
    }

private:
    void down() { s_.currenty(s_.currenty() + s_.textheight()); }
    void at(const std::string& t, int k) { algemeneregel(job_, t, k); }

    // Prints the first fragment of each column on one line, then goes on line by line with the
    // remainders until all are empty. `codes` is taken by value because the splitting cuts it
    // down.
    void point(const record& p, const std::string& number, bool heading, std::string codes)
    {
        const int kdesc = 2, ktime = 4, kcodes = opzichter_ ? 7 : 5, klong = opzichter_ ? 8 : 6,
                  ksource = opzichter_ ? 9 : 7;
        const bool bold = opzichter_ ? text::len(number) <= 3 : heading;
        // The larger size is for the inspector's headings only; it holds for the number and the
        // description and goes back to 8 before the other columns.
        if (opzichter_ && heading) s_.fontsize(9);
        s_.fontbold(bold);
        // The timing's trailing blanks would only make empty lines in a narrow column.
        std::string desc = text::rtrim(p.at("omschr")), time = text::rtrim(p.at("tijdstip")),
                    longtext = text::rtrim(p.at("opmerking")), source = text::rtrim(p.at("bron"));
        std::string rdesc, rtime, rcodes, rlong, rsource;
        // splitsregel leaves in its first text what goes on this line and puts the remainder in
        // the second. The description is split in the font it is printed in, the other columns
        // after the change to 8 points regular.
        splitsregel(job_, desc, rdesc, kdesc);
        at(number, 1);
        at(desc, kdesc);
        s_.fontsize(8);
        s_.fontbold(false);
        splitsregel(job_, time, rtime, ktime);
        splitsregel(job_, codes, rcodes, kcodes);
        splitsregel(job_, longtext, rlong, klong);
        splitsregel(job_, source, rsource, ksource);
        // The action, and below it the frequency and the report column, are printed in one go
        // without a remainder, so they never add lines.
        at(p.at("actie"), 3);
        at(time, ktime);
        if (opzichter_) {
            at(p.at("frequentie"), 5);
            at(p.at("verslag"), 6);
        }
        at(codes, kcodes);
        at(longtext, klong);
        at(source, ksource);
        while (!rdesc.empty() || !rtime.empty() || !rcodes.empty() || !rlong.empty() ||
               !rsource.empty()) {
            down();
            // Checked for every extra line, so a long point may run on to the next page.
            if (s_.currenty() >= r_.paginalengte) r_.newpage();
            auto next = [&](std::string& rest, int k) {
                // The remainder is both the text to split and the place for what is left over,
                // hence the copy. A column that is already used up passes through as an empty
                // text.
                std::string fragment = rest;
                splitsregel(job_, fragment, rest, k);
                at(fragment, k);
            };
            s_.fontbold(heading);
            next(rdesc, kdesc);
            s_.fontbold(false);
            next(rtime, ktime);
            // A remainder that starts with six digits is taken as the next code and begins at the
            // column's edge; anything else is the wrapped text of the code above and is indented
            // by the width of six digits and a blank.
            if (opzichter_ && !rcodes.empty() && !six_digits(rcodes)) {
                // A code's text that wraps goes on under the text, not under the code.
                const double indent = s_.gettextw("000000 ");
                // The column runs from its tab to the next, less a margin of 0.1. The indent comes
                // off as well, so the indented text still ends within the column.
                const double width =
                    r_.calcx(r_.tabs23(kcodes + 1) - r_.tabs23(kcodes) - 0.1) - indent;
                std::string fragment = rcodes;
                splitsregel(job_, fragment, rcodes, kcodes, width);
                // The tab positions and the indent are in different units; dividing by twipspercm
                // brings the indent to centimetres before they are added.
                r_.printtekst(r_.tabs23(kcodes) + indent / r_.twipspercm, text::rtrim(fragment));
            } else {
                next(rcodes, kcodes);
            }
            next(rlong, klong);
            next(rsource, ksource);
        }
        s_.fontbold(false);
        // Leaves the position on a fresh line, where the next point starts without moving down
        // itself.
        down();
    }

    print_job& job_;
    rawprint& r_;
    vsview& s_;
    bool opzichter_;
};

} // namespace

void basis_keuringsplandirectie(print_job& job)
{
    inspection_list(job, false).run();
}

void basis_keuringsplanopzichter(print_job& job)
{
    inspection_list(job, true).run();
}

void maakrapportbasis(print_job& job, xbase::session* master)
{
    settings& o = job.options;
    vsview& s = job.printcontrol;
    rawprint& r = job.raw;
    // The layout code reads its options through this pointer, so it is set before any drawing.
    r.settings_ = &o;
    s.orientation(1);
    s.startdoc();
    s.setcustomfontname("Arial");
    s.fontsize(8);
    if (o.afdruk == "basiskeuringsplanopzichter")
        basis_keuringsplanopzichter(job);
    else if (o.afdruk == "basiskeuringsplandirectie")
        basis_keuringsplandirectie(job);
    else if (o.afdruk.rfind("basiselementen", 0) == 0)
        basis_elementen(job, master);
    s.enddoc();
    s.fontsize(8);
    // "van m" needs the final number of pages, so the numbers are laid over the pages after the
    // document has ended.
    const int m = s.totalpages();
    for (int p = 1; p <= m; ++p) {
        s.startoverlay(p);
        if (o.dubbelzijdig == 1) {
            // Double-sided, the margins are mirrored: with 2 cm left and 1 cm right, page 1 keeps
            // them and page 2 gets 1 cm left and 2 cm right.
            const bool even = p % 2 == 0;
            s.marginleft((even ? o.margerechts : o.margelinks) * r.twipspercm);
            s.marginright((even ? o.margelinks : o.margerechts) * r.twipspercm);
        }
        // Always these Dutch words, whatever the print language.
        const std::string t = "Bladnr. " + std::to_string(p) + " van " + std::to_string(m);
        s.currenty(0);
        // Both margins and the width of the text itself come off the page width, so the number is
        // set to the right whatever its length.
        s.currentx(s.pagewidth() - s.marginright() - s.marginleft() - s.gettextw(t));
        s.text(t);
        s.endoverlay();
    }
    s.duplex(1);
    progress(1, 1);
    zetmessage();
    job.exceluitvoer = false;
    o.preview = true;
}

} // namespace tarnok
