// `calc_kostenoverzichtvorad`: per business unit of the ERP mode the costs of each
// paragraph it owns in hours, materials and services, without and with the unit's own
// surcharges, a subtotal per unit and a grand total.

#include "document/calc_interface.h"
#include "document/locals.h"
#include "document/row_plain_text.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/line_helpers.h"
#include "reports/bestek/bestek_builder_p.h"
#include "reports/bestek/calc_report.h"

#include <cstdlib>

namespace tarnok {

namespace {

// Prints one section per row of `opslagen` and scans the whole document again for each of them,
// looking for paragraphs whose `sapbo` matches the code of the unit. For such a paragraph the
// engine runs first, and `block` then reads the amounts back from that same `opslagen` row, so the
// row holds both the description of the unit and the latest results of the engine. Sums travel
// upwards by reference, from `block` through `paragraphs` to `run`, which prints the subtotals and
// adds them up. Without locals there are no units, and the grand total is printed as zero.
class cost_overview
{
public:
    explicit cost_overview(print_job& job)
        : job_(job), o_(job.options), r_(job.raw), s_(job.printcontrol), engine_(engine_of(job))
    {
        l_ = job.host ? job.host->print_locals() : nullptr;
    }

    void run()
    {
        r_.fold_mode = "CALC";
        r_.fold_all = 3;
        o_.c_kop = "Kostenoverzicht";
        r_.kopregels("");
        r_.lijnen("");
        doc_ = read_document(job_);
        double all_in = 0, all_ex = 0;
        const std::size_t units = l_ ? l_->opslagen.size() : 0;
        for (std::size_t u = 0; u < units; ++u) {
            double in = 0, ex = 0;
            if (u > 0) down(1);
            s_.fontbold(true);
            algemeneregel(job_, text::rtrim(unit(u)[1]), 1);
            s_.fontbold(false);
            down(2);
            paragraphs(u, in, ex);
            for (int c = 2; c <= 4; ++c)
                algemeneregel(job_, "---------", c);
            down(0.7);
            totals("Subtotaal", in, ex);
            all_in += in;
            all_ex += ex;
            down(2);
        }
        // Keeps the dashes and the grand total, which is printed 0.7 line below them, together on
        // one page.
        if (s_.currenty() + 2 * s_.textheight() >= r_.paginalengte) r_.newpage();
        for (int c = 2; c <= 4; ++c)
            algemeneregel(job_, "---------", c);
        down(0.7);
        s_.fontbold(true);
        totals("Totaal", all_in, all_ex);
        s_.fontbold(false);
    }

private:
    void down(double lines) { s_.currenty(s_.currenty() + lines * s_.textheight()); }
    // The unit's row as the engine last wrote it.
    const std::array<std::string, 14>& unit(std::size_t u) const { return l_->opslagen[u]; }
    // `atof` gives 0 for text that is empty or does not start with a number, so an unfilled field
    // of the row counts as zero.
    static double number(const std::string& t) { return std::atof(t.c_str()); }

    // With `zero` false an amount of 0 leaves its column empty, as in the lines of a block; the
    // total lines pass true, so that a zero total is still shown.
    void amount(double a, int column, bool zero = false)
    {
        algemeneregel(job_, text::maakgetal(a, zero, 2), column + 1, 3);
    }

    void totals(const std::string& label, double in, double ex)
    {
        algemeneregel(job_, label, 1);
        amount(ex, 2, true);
        amount(in - ex, 3, true);
        amount(in, 4, true);
    }

    // The text of the first line of part "23" whose number begins with `key`.
    std::string first_text(const std::string& key) const
    {
        // The first matching line decides: when its text is empty the result is empty too, and
        // later lines are not tried. Line breaks go before the cut to 50 characters, so they take
        // up no room in it.
        for (const bestek_copy_row& c : doc_.rows)
            if (c.p.bestekdeel == "23" && text::left(c.p.indicatief, long(key.size())) == key)
                return text::rtrim(text::left(
                    text::chrtran(document::row_plain_text(c.p.tekstrtf, c.p.tekst), "\r\n", ""),
                    50));
        return {};
    }

    void paragraphs(std::size_t u, double& in, double& ex)
    {
        const std::string code = text::rtrim(unit(u)[0]);
        std::string chapter, paragraph;
        bool any_chapter = false;
        for (const bestek_copy_row& c : doc_.rows) {
            const print_row& p = c.p;
            if (p.bestekdeel != "23" || sixth(p) == " " || sixth(p).empty()) continue;
            if (position(p) != "00" || p.regelnr != 1 || text::left(p.indicatief, 1) >= "9") continue;
            const std::string number = text::left(p.indicatief, 4);
            const long width = long(code.size());
            // `sapbo` is padded and then cut to the length of the code, so that a shorter value
            // can be compared as well. The test on `number` stops further lines of the paragraph
            // just printed from printing it again.
            if (number == paragraph || text::left(text::padr(c.sapbo, width), width) != code)
                continue;
            paragraph = number;
            const std::string first = text::left(number, 1);
            if (!any_chapter || first != chapter) {
                chapter = first;
                any_chapter = true;
                // `first_text` also returns an empty text when no line exists; `has_line` tells
                // the two cases apart, so a chapter line without text still gets a heading with
                // its number.
                if (const std::string t = first_text(first); !t.empty() || has_line(first)) {
                    if (s_.currenty() + 7 * s_.textheight() >= r_.paginalengte) r_.newpage();
                    s_.fontbold(true);
                    algemeneregel(job_, first + "  " + text::upper(t), 1);
                    s_.fontbold(false);
                    down(2);
                }
            }
            const std::string t = first_text(number);
            // Has to come before `block`, which takes its amounts from the unit's row; without
            // this call the block would show the figures of an earlier paragraph.
            engine_.berekenkramelopslagen(true, number, true);
            if (!code.empty()) block(u, number + "  " + t, in, ex);
        }
    }

    bool has_line(const std::string& key) const
    {
        for (const bestek_copy_row& c : doc_.rows)
            if (c.p.bestekdeel == "23" && text::left(c.p.indicatief, long(key.size())) == key)
                return true;
        return false;
    }

    // The eight lines of a paragraph, kept whole at the page foot (room for all eight, so
    // none prints into the bottom margin).
    void block(std::size_t u, const std::string& label, double& in, double& ex)
    {
        if (s_.currenty() + 8 * s_.textheight() >= r_.paginalengte) r_.newpage();
        const auto& row = unit(u);
        const double pH = number(row[2]), pM = number(row[3]), pD = number(row[4]);
        const double H = number(row[8]), M = number(row[9]), D = number(row[10]),
                     F = number(row[13]);
        const double im = text::round(M + M * pM / 100, 2), id = text::round(D + D * pD / 100, 2);
        const double inclusive = text::round(H + H * pH / 100, 2) + im + id;
        const double exclusive = H + M + D - F;
        s_.fontbold(true);
        block_line(label, exclusive, inclusive - exclusive, inclusive);
        s_.fontbold(false);
        const double E = H - F;
        const double t1 = text::round(E * pH / 100, 2), t3 = text::round(F * pH / 100, 2);
        const double I = text::round(E + t1 + F + t3, 2);
        const std::string in30(30, ' '), in50(50, ' ');
        block_line(in30 + "Uren", E, 0, 0);
        block_line(in50 + "% toeslag uren", 0, t1, 0);
        block_line(in50 + "vaste toeslag uren", 0, F, 0);
        block_line(in50 + "% over vaste toeslag uren", 0, t3, 0);
        block_line(in50 + "inclusief toeslagen", 0, 0, I);
        in += I;
        // E and not H: F already stands in the surcharge column, and `totals` finds the surcharge
        // as `in - ex`. In the example above the hours add 110 to `in` and 80 to `ex`, a surcharge
        // of 30.
        ex += E;
        block_line(in30 + "Materialen", M, im - M, im);
        in += im;
        ex += M;
        block_line(in30 + "Diensten", D, id - D, id);
        down(0.7);
        in += id;
        ex += D;
    }

    // A line of the block and one line down; zero amounts stay empty.
    void block_line(const std::string& label, double exclusive, double surcharge, double inclusive)
    {
        algemeneregel(job_, label, 1);
        amount(exclusive, 2);
        amount(surcharge, 3);
        amount(inclusive, 4);
        down(1);
    }

    print_job& job_;
    settings& o_;
    rawprint& r_;
    vsview& s_;
    calc_interface& engine_;
    locals* l_ = nullptr;
    document_copy doc_;
};

} // namespace

void calc_kostenoverzichtvorad(print_job& job)
{
    cost_overview(job).run();
}

} // namespace tarnok
