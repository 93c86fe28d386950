// The schedule of a stand-alone bid form: its cover paragraphs (part "05"), items and tail
// items with quantities, prices, amounts and percentages (part "23").

#include "rawexchange/rawxml_p.h"
#include "rawexchange/rawxml_running.h"
#include "rawexchange/rawxml_text.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace tarnok::raw {

namespace {

using namespace detail;

bool is(const std::optional<std::string>& v, std::string_view want)
{
    return v && *v == want;
}

// Reads a bid form in one pass and appends its rows to `out_`. The items before the subtotal must
// be read before the tail, because schedule_child() builds up the two sums from which tail_child()
// works out percentages. One object serves one form, as the sums are not reset.
class bid_form_reader
{
public:
    bid_form_reader(const rsx_read_state& st, rsx_read_out& out) : st_(st), out_(out) {}

    void read(const xml::node& root)
    {
        cover(root);
        progress(1, 100);
        // Part "23" is reported as having new title rows, and the two rows with an empty key are
        // those titles. They are written even when the form holds no items.
        out_.renewed_titles.push_back("23");
        add("23", "", 0, "");
        add("23", "", 1, "Nadere beschrijving");
        zetmessage("Inlezen deel 2.2");
        if (const auto items = root.child("ins.stt.voorsubtot"))
            for (const auto& c : items->children())
                if (c.is_element()) schedule_child(c);
        progress(90, 100);
        zetmessage("Inlezen deel 2.2 staartposten");
        if (const auto tail = root.child("ins.stt.staart"))
            for (const auto& c : tail->children())
                if (c.is_element()) tail_child(c);
    }

private:
    // Set further fields on the returned row before the next add, which may move the rows and
    // leave the reference dangling.
    rsx_row& add(std::string part, std::string key, double line, std::string text)
    {
        return add_row(out_.rows, std::move(part), std::move(key), line, std::move(text));
    }

    void cover(const xml::node& root)
    {
        const auto free = root.select("ins.stt.voorblad/dlx.vrij.gedeelte");
        if (!free) return;
        koptekst(*free, "2011", st_, out_.rows);
        for (const auto& p : free->elements("dlx.paragraaf")) {
            const std::string number = text_at(p, "dlx.paragraafaanduiding/paragraaf2.nr");
            const std::string title =
                text::upper(text_at(p, "dlx.paragraafaanduiding/dlx.paragraafnaam"));
            // `niet` becomes "V" when `verwijderen` is "nee" and "VM" when `muteren` on the
            // paragraph's heading is "nee" as well. `muteren` is not looked at without the first,
            // and an absent attribute does not count as "nee".
            std::string niet;
            if (is(p.attribute("verwijderen"), "nee")) {
                niet = "V";
                const auto a = p.child("dlx.paragraafaanduiding");
                if (a && is(a->attribute("muteren"), "nee")) niet += "M";
            }
            const std::string key = number + "000000";
            add("05", number, 0, title).niet = niet;
            add("05", key, 0, title).niet = niet;
            const auto body = p.child("dlx.paragraaftekst");
            add("05", key, 1, body && body->first_child() ? running_text(f_, *body, "05") : "");
        }
    }

    void two_rows(const std::string& key, const std::string& body, const std::string& unit,
                  double quantity, const std::string& kind, double inraam, double price,
                  double amount, double percentage)
    {
        for (double line : {0.0, 1.0}) {
            rsx_row& r = add("23", key, line, body);
            r.hoofdcode = "000000";
            r.eenheid = unit;
            r.hoeveelhd = quantity;
            r.code_hvh = kind;
            r.inraam = inraam;
            if (line == 0) {
                r.prijs = price;
                r.calcbedrag = amount;
                r.calcperc = percentage;
            }
        }
    }

    // Takes subheadings and items; other elements are passed over without a row. Numbers are
    // padded with blanks to six places before "00" is added, so "12" and "100010" both give keys
    // of eight characters.
    void schedule_child(const xml::node& c)
    {
        const std::string name = c.name();
        if (name == "dl22.bpost.tussenhoofd") {
            const std::string key = text::padr(text_at(c, "dl22.bpost.tussenhoofdnr"), 6) + "00";
            const std::string title = text_at(c, "romptekst");
            add("23", key, 0, title);
            add("23", key, 1, title);
            return;
        }
        if (name != "ins.stt.bpost.6cijfer.0") return;
        const std::string key = text::padr(text_at(c, "dl22.bpost.nr6.0"), 6) + "00";
        const double quantity = number_at(c, "ins.stt.hoev.res.verpl");
        const auto q = c.child("ins.stt.hoev.res.verpl");
        const std::string kind = q ? q->attribute("kenmerk").value_or("") : "";
        double amount = 0, price = 0;
        // A total in the file wins over a unit price. With total 100 and quantity 3 the price
        // becomes 33.33, while the amount stays 100 and is not recomputed as 99.99. With only a
        // price of 2.50 and quantity 4 the amount is 10. A quantity of 0 gives price 0 and avoids
        // the division; with neither element both stay 0.
        if (c.child("ins.stt.totaal.bedrag")) {
            amount = number_at(c, "ins.stt.totaal.bedrag");
            price = quantity == 0 ? 0 : text::round(amount / quantity, 2);
        } else if (c.child("ins.stt.prijs.per.eenheid")) {
            price = number_at(c, "ins.stt.prijs.per.eenheid");
            amount = quantity * price;
        }
        subtotal_ += amount;
        // 2 stands when `behoort.tot.raamovk` is absent or holds another text; "ja" gives 1 and
        // "0" gives 3. Only "ja" items count towards `inside_subtotal_`, while `subtotal_` takes
        // them all.
        double framework = 2;
        if (c.child("behoort.tot.raamovk")) {
            const std::string in = text_at(c, "behoort.tot.raamovk");
            if (in == "ja") {
                framework = 1;
                inside_subtotal_ += amount;
            } else if (in == "0") {
                framework = 3;
            }
        }
        two_rows(key, text_at(c, "romptekst"), text_at(c, "dl22.eenheid.res.verpl"), quantity,
                 kind, framework, price, amount, 0);
    }

    // Looks the element up among the tail items first, then among the tail headings, and ignores
    // it when neither knows the name. Tail amounts are not added to the subtotals, so the order of
    // the tail items does not affect their percentages.
    void tail_child(const xml::node& c)
    {
        struct rule
        {
            std::string_view element, number, quantity;
        };
        // The first entry must stay first: the code below recognises it by its position and gives
        // it neither a sign change nor a percentage.
        static const rule rules[] = {
            {"ins.stt.staart.6cijfer.0", "dl22.staart.nr6", "dl22.staart.hoev.res.verpl"},
            {"ins.stt.staart.6cijfer.0.krt", "dl22.staart.nr6.krt", "ins.stt.hoev.res.verpl"},
            {"ins.stt.staart.6cijfer.0.ek.ovr", "dl22.staart.nr6.ek.ovr",
             "ins.stt.staart.hoev.res.verpl"},
            {"ins.stt.staart.6cijfer.0.ek.tot", "dl22.staart.nr6.ek.tot",
             "ins.stt.hoev.res.verpl"},
            {"ins.stt.staart.6cijfer.0.ek", "dl22.staart.nr6.0.ek", "ins.stt.hoev.res.verpl"},
            {"ins.stt.staart.6cijfer.0.uk", "dl22.staart.nr6.uk", "ins.stt.hoev.res.verpl"},
            {"ins.stt.staart.6cijfer.0.ak", "dl22.staart.nr6.ak", "ins.stt.hoev.res.verpl"},
            {"ins.stt.staart.6cijfer.0.wr", "dl22.staart.nr6.wr", "ins.stt.hoev.res.verpl"},
            {"ins.stt.staart.6cijfer.0.stelpost", "dl22.staart.nr6.0.stelpost",
             "ins.stt.staart.hoev.res.verpl.stelpost"},
            {"ins.stt.staart.6cijfer.0.bijdrage", "dl22.staart.nr6.0.bijdrage",
             "ins.stt.hoev.res.verpl"},
        };
        const std::string name = c.name();
        for (const auto& r : rules) {
            if (name != r.element) continue;
            const std::string number = text_at(c, r.number);
            // Format 1.5 names the quantity of every row of a bid form alike.
            const std::string_view qname =
                c.child(r.quantity) ? r.quantity : std::string_view("ins.stt.hoev.res.verpl");
            double quantity = number_at(c, qname);
            const auto q = c.child(qname);
            const std::string kind = q ? q->attribute("kenmerk").value_or("") : "";
            double amount = number_at(c, "ins.stt.totaal.bedrag");
            const std::string unit = text_at(c, "dl22.staart.eenheid");
            double percentage = 0;
            // Compares addresses, which works because `r` refers to the array element itself; with
            // a copy in the loop the test would hold for every rule.
            if (&r != &rules[0]) {
                // In a framework bid form, numbers beginning with "91" are deductions: quantity
                // and amount change sign, and the percentage is taken of the items inside the
                // framework only. An amount of 50 on an inside subtotal of 1000 becomes -50 and -5
                // percent.
                const bool discount = st_.framework_bid_form && number.rfind("91", 0) == 0;
                if (discount) {
                    quantity = -quantity;
                    amount = -amount;
                }
                // Other "%" items are measured against all items: 30 on a subtotal of 1200 gives
                // 2.5. Numbers beginning with "96" get no percentage, and a subtotal of 0 leaves
                // it at 0.
                if (text::alltrim(unit) == "%" && number.rfind("96", 0) != 0) {
                    const double base = discount ? inside_subtotal_ : subtotal_;
                    if (base != 0) percentage = text::round(amount / base * 100, 2);
                }
            }
            two_rows(text::padr(number, 6) + "00", text_at(c, "romptekst"), unit, quantity, kind,
                     0, 0, amount, percentage);
            return;
        }
        static const std::pair<std::string_view, std::string_view> headings[] = {
            {"dl22.staart.1cijfer", "dl22.staart.nr1"},
            {"dl22.staart.2cijfer.ek", "dl22.staart.nr2.ek"},
            {"dl22.staart.2cijfer.stelpost", "dl22.staart.nr2.stelpost"},
            {"dl22.staart.2cijfer.bijdrage", "dl22.staart.nr2.bijdrage"}};
        for (const auto& [element, number] : headings)
            if (name == element) {
                const std::string key = text::padr(text_at(c, number), 6) + "00";
                const std::string title = text_at(c, "romptekst");
                add("23", key, 0, title);
                add("23", key, 1, title);
                return;
            }
    }

    const rsx_read_state& st_;
    rsx_read_out& out_;
    text_formatter f_;
    // Sum of the amounts of all items before the subtotal, complete only once the tail is reached.
    double subtotal_ = 0;
    double inside_subtotal_ = 0;
};

} // namespace

void read_bid_form(const xml::node& root, const rsx_read_state& st, rsx_read_out& out)
{
    bid_form_reader(st, out).read(root);
}

} // namespace tarnok::raw
