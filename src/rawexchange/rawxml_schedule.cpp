// Part "23" of a RAW XML file: headings, result obligations with their items, and the
// tail items. What a file lacks counts as empty or 0.

#include "rawexchange/rawxml_p.h"
#include "rawexchange/rawxml_text.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <algorithm>

namespace tarnok::raw {

namespace {

// The name of a heading or tail element without the ".nvi" that the roots of an open
// notice keep (their renaming takes ".nvi.ro" or ".nvi.mop" off, not ".nvi").
std::string without_nvi(std::string name)
{
    // Takes off a single suffix and only at the very end: "dl22.staart.1cijfer.nvi" becomes
    // "dl22.staart.1cijfer", while a name with ".nvi" in its middle stays as it is. The dispatch
    // below compares whole names, so this has to run before such a comparison.
    if (name.ends_with(".nvi")) name.resize(name.size() - 4);
    return name;
}

// The first of `names` that `e` has as a child; the first when it has none.
std::string_view first_present(const xml::node& e, std::initializer_list<std::string_view> names)
{
    // List order is priority. The views returned point at the caller's string literals, so they
    // outlive the call; the list must hold at least one name, because the fallback reads its first
    // entry.
    for (std::string_view n : names)
        if (e.child(n)) return n;
    return *names.begin();
}

// A tail item's unit; an open notice of format 1.71 keeps the ".ro" of its name.
std::string_view tail_unit(const xml::node& e)
{
    return first_present(e, {"dl22.staart.eenheid", "dl22.staart.eenheid.ro"});
}

using namespace detail;

std::string attribute_at(const xml::node& n, std::string_view path, std::string_view name)
{
    // A missing element and a missing attribute both give the empty string, so a caller cannot
    // tell the two apart.
    const auto c = n.select(path);
    if (!c) return {};
    return c->attribute(name).value_or("");
}

// Walks the block once and appends rows to `out_.rows` in the order in which the file has them.
// The row list is also working state: some tail elements first erase rows already there under the
// same number, so elements must be handled in file order.
class schedule_reader
{
public:
    // Both arguments are kept as references and must outlive the reader.
    schedule_reader(const rsx_read_state& st, rsx_read_out& out) : st_(st), out_(out) {}

    void read(const xml::node& root)
    {
        // Done before the block is looked for, so a file without "dl22.compleet" still yields the
        // renewed title and the two title rows.
        out_.renewed_titles.push_back("23");
        title_row(0, "");
        title_row(1, "Nadere beschrijving");
        const auto dl22 = root.select("dl2.compleet/dl22.compleet");
        if (!dl22) return;
        koptekst(*dl22, "2051", st_, out_.rows);
        // A bid form ends here with the title rows and whatever `koptekst` added; items and tail
        // are not read for it.
        if (st_.bid_form) return;
        progress(10, 100);
        zetmessage("Inlezen deel 2.2");
        if (const auto vsub = dl22->child("dl22.vsub.compleet")) {
            const auto children = vsub->children();
            for (std::size_t i = 0; i < children.size(); ++i) {
                // Moves from 10 up towards 60 by position in the child list, text nodes included:
                // index 3 of 4 children gives 10 + 50 * 3 / 4 = 47.5. The size cannot be 0 inside
                // the loop.
                progress(10 + 50.0 * static_cast<double>(i) / children.size(), 100);
                const auto& c = children[i];
                if (!c.is_element()) continue;
                // The heading is matched by its whole name and so needs the suffix removed; the
                // obligation is matched by prefix, where a suffix makes no difference.
                if (without_nvi(c.name()) == "dl22.bpost.tussenhoofd")
                    heading(c);
                else if (starts(c.name(), "dl22.resultaatsverpl"))
                    obligation(c);
            }
        }
        progress(60, 100);
        zetmessage("Inlezen deel 2.2 staartposten");
        if (const auto tail = dl22->child("dl22.staart.compleet"))
            for (const auto& c : tail->children())
                if (c.is_element()) tail_element(c);
        zetmessage();
    }

private:
    void title_row(double line, std::string text)
    {
        // Leaves `indicatief` unset, which keeps these rows out of reach of `remove_key_prefix`:
        // the prefixes passed to it are numbers padded to six characters.
        rsx_row r;
        r.bestekdeel = "23";
        r.regelnr = line;
        r.tekstrtf = std::move(text);
        out_.rows.push_back(std::move(r));
    }

    rsx_row& add(const std::string& key, double line, std::string text)
    {
        // The reference returned is to the last element of the row list. Finish with it before
        // another row is added or erased, since either can move the rows.
        rsx_row r;
        r.bestekdeel = "23";
        r.indicatief = key;
        r.regelnr = line;
        r.tekstrtf = std::move(text);
        out_.rows.push_back(std::move(r));
        return out_.rows.back();
    }

    void remove_key_prefix(const std::string& prefix)
    {
        // Callers pass the number without flag and suffix, so "918870" takes away the rows of that
        // number whatever flag they carry. Run it before adding the new rows, or it would erase
        // those too. Rows of other parts stay.
        std::erase_if(out_.rows, [&](const rsx_row& r) {
            return r.bestekdeel == "23" && starts(r.indicatief, prefix);
        });
    }

    void heading(const xml::node& h)
    {
        // Padding to six characters keeps the flag and the two closing digits of the key in fixed
        // places, also for a short heading number.
        const std::string number = text::padr(text_at(h, "dl22.bpost.tussenhoofdnr"), 6);
        const std::string title = text_at(h, "romptekst");
        zetmessage("Inlezen bestekspost " + text::rtrim(number));
        std::string body;
        if (const auto t = h.child("dl22.tussenhfd.tekst"))
            for (const auto& c : t->children())
                body += c.is_element() && c.name() == "br" ? std::string("\r") : c.text();
        // An absent text, or one that is still a dotted placeholder, is replaced by the title. The
        // next step then puts the title in front unless the text already begins with it: title
        // "Grondwerk" with text "Ontgraven" gives "Grondwerk", a carriage return and "Ontgraven".
        if (body.empty() || starts(body, ".....")) body = title;
        if (!starts(body, title)) body = title + "\r" + body;
        // Handles breaks that arrive as literal characters inside the text rather than as
        // elements. The replacement cannot form a new "<br/>", so the loop ends.
        for (std::size_t at = body.find("<br/>"); at != std::string::npos; at = body.find("<br/>"))
            body.replace(at, 5, "\r");
        const std::string key = number + st_.notice_flag + "00";
        add(key, 0, title).inraam = 1;
        add(key, 1, body).inraam = 1;
    }

    std::string change_flag(const xml::node& item) const
    {
        // Empty outside a notice, and the item's key is then one character shorter. Within a
        // notice an item without a main code is "0" whatever its attribute says; with a main code
        // only "ja" gives "0", and a missing attribute gives "1".
        if (st_.notice_flag.empty()) return {};
        if (!item.child("dl22.hoofdcode")) return "0";
        return item.attribute("wijzigingspost") == std::optional<std::string>("ja") ? "0" : "1";
    }

    static std::string main_code(const xml::node& item, const std::string& none)
    {
        // `none` stands in only when the whole element is absent. An element whose parts are empty
        // gives an empty or short code, which is why `item_texts` checks the length before it
        // looks at the last two characters.
        const auto hc = item.child("dl22.hoofdcode");
        if (!hc) return none;
        return text_at(*hc, "werkcategorie.nr") + text_at(*hc, "subwerkcategorie.nr") +
               text_at(*hc, "hoofdcode.volgnr");
    }

    void obligation(const xml::node& o)
    {
        // Declared outside the loop on purpose: what a "6cijfer.0" item says also holds for the
        // items after it in the same obligation. If it says "ja", that item and its followers get
        // 1 until another such item says otherwise. Each obligation starts again at 2.
        double framework = 2;
        for (const auto& c : o.children()) {
            if (!c.is_element()) continue;
            const bool zero = starts(c.name(), "dl22.bpost.6cijfer.0");
            if (zero) {
                // A value other than "ja" or "0" leaves `framework` as it was.
                const std::string in = text_at(c, "behoort.tot.raamovk");
                if (in == "ja")
                    framework = 1;
                else if (in == "0")
                    framework = 3;
            }
            // Each element child is read as an item; those without the "6cijfer.0" prefix use the
            // number and quantity names of a following item.
            item(c, zero ? "dl22.bpost.nr6.0" : "dl22.bpost.nr6.volg",
                 zero ? "dl22.hoev.res.verpl" : "dl22.hoev.ter.inl", framework);
        }
    }

    void item(const xml::node& c, std::string_view number_path, std::string_view quantity_path,
              double framework)
    {
        const std::string number = text::padr(text_at(c, number_path), 6);
        zetmessage("Inlezen bestekspost " + text::rtrim(number));
        const std::string flag = change_flag(c);
        const std::string code = main_code(c, "000099");
        const std::string unit = text_at(c, "dl22.eenheid.res.verpl");
        const double quantity = number_at(c, quantity_path);
        const std::string kenmerk = attribute_at(c, quantity_path, "kenmerk");
        // With an empty flag, so outside a notice, only the unit's attribute decides. A missing
        // attribute counts as not changeable and gives "0", the reverse of the default for text
        // blocks in `item_texts`.
        const std::string aard =
            flag == "0" || attribute_at(c, "dl22.eenheid.res.verpl", "eenheidwijzigbaar") == "ja"
                ? "1"
                : "0";
        const std::string key = number + flag + "00";
        const std::string body = text_at(c, "romptekst");
        // `head` refers into the row list, so all its fields are filled before `item_texts` adds
        // further rows.
        rsx_row& head = add(key, 0, body);
        head.hoofdcode = code;
        head.eenheid = unit;
        head.hoeveelhd = quantity;
        head.code_hvh = kenmerk;
        head.aard_regel = aard;
        head.inraam = framework;
        // The total is read only together with a unit price; without that element both amounts
        // keep the row's defaults.
        if (c.child("dl22.prijs.per.eenheid")) {
            head.prijs = number_at(c, "dl22.prijs.per.eenheid");
            head.calcbedrag = number_at(c, "dl22.totaal.bedrag");
        }
        // Version data is taken only when the two characters of the code at position 5 differ from
        // "99".
        if (text::substr(code, 5, 2) != "99")
            if (const auto v = c.child("versie.informatie")) {
                std::string ym = text_at(*v, "versie.jaarversie");
                // Drops the hyphens, so "2015-01" is stored as "201501".
                std::erase(ym, '-');
                head.jaarmaand = ym;
                head.vdatum = text_at(*v, "versie.datum");
                head.vmutatie = text_at(*v, "versie.laatste.mutatie");
            }
        // `number + flag` goes along separately from the key because a deficode row ends its key
        // in its own position instead of "00".
        item_texts(c, key, number + flag, code, unit, quantity, kenmerk, aard, flag, body);
    }

    void item_texts(const xml::node& c, const std::string& key, const std::string& stem,
                    const std::string& code, const std::string& unit, double quantity,
                    const std::string& kenmerk, const std::string& aard, const std::string& flag,
                    const std::string& body)
    {
        // One counter is handed on from the main text to the text blocks, so their rows follow
        // each other under the item's key. Deficodes have counters of their own.
        double line = 0;
        const auto main = c.child("hoofdcode.hoofdtekst");
        // Three cases: a main text with content is read; an absent one gives a body row only for
        // flag "0"; one that is present but empty adds no row here.
        if (main && main->first_child()) {
            const std::string last = tekst23({.key = key,
                                              .defi_inh = "00",
                                              .hoofdcode = code,
                                              .eenheid = unit,
                                              .code_hvh = kenmerk,
                                              .aard_regel = aard,
                                              .hoeveelhd = quantity,
                                              .tmpcat = st_.tmpcat},
                                             *main, line, out_.rows);
            if (last.empty() && code.size() >= 2 && code.substr(code.size() - 2) == "99") {
                rsx_row& r = add(key, 1, body);
                r.hoofdcode = code;
                r.eenheid = unit;
                r.hoeveelhd = quantity;
                r.code_hvh = kenmerk;
                r.aard_regel = aard;
                // Keeps the counter at 1 or higher, so the text blocks that follow do not start
                // from 0 after this row. A counter already at 3 stays 3.
                line = std::max(line, 1.0);
            }
        } else if (!main && flag == "0") {
            rsx_row& r = add(key, 1, body);
            r.hoofdcode = code;
            line = 1;
        }
        for (const auto& b : c.elements("hoofdcode.tekstblok")) {
            // Only an explicit "nee" gives "0"; a block without the attribute gets "1". Unit, code
            // and quantity come from the block's own attributes, not from the item.
            const std::string kind =
                b.attribute("eenheidwijzigbaar") == std::optional<std::string>("nee") ? "0" : "1";
            tekst23({.key = key,
                     .defi_inh = "00",
                     .hoofdcode = code,
                     .eenheid = b.attribute("eenheid.bouwstof").value_or(""),
                     .code_hvh = b.attribute("aard").value_or(""),
                     .aard_regel = kind,
                     .hoeveelhd = text::val(b.attribute("hoev.bouwstof").value_or("")),
                     .tmpcat = st_.tmpcat},
                    b, line, out_.rows);
        }
        for (const auto& d : c.elements("deficode")) {
            // The position is filled up on the right and the content on the left: position "3"
            // becomes "30", content "3" becomes "03". Empty values both become "00", and longer
            // ones are not cut.
            std::string position = text_at(d, "positie.nr");
            while (text::len(position) < 2)
                position += "0";
            std::string content = text_at(d, "inhoud.nr");
            while (text::len(content) < 2)
                content = "0" + content;
            // Shared by the texts of one deficode and started afresh for the next.
            double deficode_line = 0;
            for (const auto& t : d.elements("deficode.inhoud.tekst"))
                tekst23({.key = stem + position,
                         .defi_inh = content,
                         .hoofdcode = code,
                         .eenheid = "",
                         .code_hvh = "",
                         .aard_regel = "0",
                         .tmpcat = st_.tmpcat},
                        t, deficode_line, out_.rows);
        }
    }

    // The 6-digit tail rows: line 0 and line 1 alike.
    void tail_rows(const std::string& number, const xml::node& e, std::string_view quantity_path,
                   double sign, bool percentage)
    {
        // Uses the notice flag of the whole file, where `full_tail` works one out for each item.
        const std::string key = number + st_.notice_flag + "00";
        // The sign turns a value around where the table asks for it: in a call-off order 2.5 for
        // "918870" becomes -2.5.
        const double q = sign * number_at(e, quantity_path);
        const std::string kind = attribute_at(e, quantity_path, "kenmerk");
        // Percentage rows replace rows already present under this number, so the erasing comes
        // before the two rows are added.
        if (percentage) remove_key_prefix(number);
        for (double line : {0.0, 1.0}) {
            rsx_row& r = add(key, line, text_at(e, "romptekst"));
            r.hoofdcode = "000000";
            r.eenheid = text_at(e, tail_unit(e));
            r.code_hvh = kind;
            if (percentage) {
                r.calcperc = line == 0 ? q : 0;
                r.inraam = 1;
            } else {
                r.hoeveelhd = q;
            }
        }
    }

    void full_tail(const xml::node& e, std::string_view number_path,
                   std::string_view quantity_path)
    {
        const std::string number = text::padr(text_at(e, number_path), 6);
        // `change_flag` is empty just when the file has no notice flag, and the key is then the
        // number plus "00". In a notice the flag follows the item's own main code and attribute.
        const std::string flag = change_flag(e).empty() ? st_.notice_flag : change_flag(e);
        const std::string key = number + flag + "00";
        // The code for a missing element is "000000" here, not the "000099" that `item` uses.
        const std::string code = main_code(e, "000000");
        const std::string unit = text_at(e, tail_unit(e));
        const double q = number_at(e, quantity_path);
        const std::string kind = attribute_at(e, quantity_path, "kenmerk");
        const std::string body = text_at(e, "romptekst");
        rsx_row& head = add(key, 0, body);
        head.hoofdcode = code;
        head.eenheid = unit;
        head.hoeveelhd = q;
        head.code_hvh = kind;
        double line = 0;
        const auto main = e.child("hoofdcode.hoofdtekst");
        if (main)
            tekst23({.key = key,
                     .defi_inh = "00",
                     .hoofdcode = code,
                     .eenheid = unit,
                     .code_hvh = kind,
                     .aard_regel = "0",
                     .hoeveelhd = q,
                     .tmpcat = st_.tmpcat},
                    *main, line, out_.rows);
        else
            add(key, 1, body).hoofdcode = code;
    }

    void tail_element(const xml::node& e)
    {
        // The rules below are tried from top to bottom and the first match ends the call. An
        // element that matches none adds no row.
        const std::string name = without_nvi(e.name());
        struct fixed
        {
            std::string_view element, number;
            double sign;
        };
        static const fixed call_off[] = {{"dl22.staart.6cijfer.krt", "918870", -1},
                                         {"dl22.staart.6cijfer.uk", "929990", 1},
                                         {"dl22.staart.6cijfer.ak", "939990", 1},
                                         {"dl22.staart.6cijfer.wr", "949990", 1}};
        // The 1.71 writer names 918880 and 919990 ".ek.ovr" and ".ek.tot"; read alike.
        static const fixed other[] = {{"dl22.staart.6cijfer.krt", "918870", 1},
                                      {"dl22.staart.6cijfer.ovr", "918880", 1},
                                      {"dl22.staart.6cijfer.tot", "919990", 1},
                                      {"dl22.staart.6cijfer.ek.ovr", "918880", 1},
                                      {"dl22.staart.6cijfer.ek.tot", "919990", 1}};
        // The two tables do not mix. In a call-off order a name such as "dl22.staart.6cijfer.ovr"
        // falls through to the later rules and is dropped there; outside one the same happens to
        // ".uk", ".ak" and ".wr".
        if (st_.call_off_order) {
            for (const auto& f : call_off)
                if (name == f.element)
                    return tail_rows(std::string(f.number), e, "dl22.staart.hoev.res.verpl",
                                     f.sign, true);
        } else {
            for (const auto& f : other)
                if (name == f.element)
                    return tail_rows(std::string(f.number), e, "dl22.staart.hoev.res.verpl", 1,
                                     false);
        }
        // The bare name is a container: each ".0" child brings its own number, unlike the entries
        // above whose number is fixed in the table.
        if (name == "dl22.staart.6cijfer") {
            for (const auto& c : e.elements("dl22.staart.6cijfer.0"))
                tail_rows(text::padr(text_at(c, "dl22.staart.nr6"), 6), c,
                          "dl22.staart.hoev.res.verpl", 1, false);
            return;
        }
        struct heading_rule
        {
            std::string_view element, number;
        };
        static const heading_rule headings[] = {
            {"dl22.staart.1cijfer", "dl22.staart.nr1"},
            {"dl22.staart.2cijfer.ek", "dl22.staart.nr2.ek"},
            {"dl22.staart.2cijfer.stelpost", "dl22.staart.nr2.stelpost"},
            {"dl22.staart.2cijfer.bijdrage", "dl22.staart.nr2.bijdrage"},
            {"dl22.staart.tussenhfd.stelpost", "dl22.staart.tussenhoofdnr.stelpost"},
            {"dl22.staart.tussenhfd.ek", "dl22.staart.tussenhoofdnr.ek"},
            {"dl22.staart.tussenhfd.bijdrage", "dl22.staart.tussenhoofdnr.bijdrage"},
            {"dl22.staart.2cijfer.krt", "dl22.staart.nr2.krt"}};
        for (const auto& h : headings)
            if (name == h.element) {
                // The padding matters for the erasing that follows: "9" becomes "9" plus five
                // blanks and so hits only that heading. Unpadded, it would erase each row of this
                // part whose number begins with 9.
                const std::string number = text::padr(text_at(e, h.number), 6);
                remove_key_prefix(number);
                const std::string key = number + st_.notice_flag + "00";
                const std::string title = text_at(e, "romptekst");
                add(key, 0, title).inraam = 1;
                add(key, 1, title).inraam = 1;
                return;
            }
        struct full_rule
        {
            std::string_view element, child, number, quantity;
        };
        static const full_rule full[] = {
            {"dl22.staart.6cijfer.ek", "dl22.staart.6cijfer.0.ek", "dl22.staart.nr6.0.ek",
             "dl22.staart.hoev.res.verpl"},
            {"dl22.staart.6cijfer.stelpost", "dl22.staart.6cijfer.0.stelpost",
             "dl22.staart.nr6.0.stelpost", "dl22.staart.hoev.res.verpl.stelpost"},
            {"dl22.staart.6cijfer.bijdrage", "dl22.staart.6cijfer.0.bijdrage",
             "dl22.staart.nr6.0.bijdrage", "dl22.staart.hoev.res.verpl"}};
        for (const auto& f : full)
            if (name == f.element) {
                for (const auto& c : e.children()) {
                    // Matched by prefix, so a child that still carries ".nvi" or another suffix is
                    // read as well.
                    if (!c.is_element() || !starts(c.name(), f.child)) continue;
                    // Starts from the table's quantity name; for a contribution or a provisional
                    // sum the name is then chosen from what this child really has.
                    std::string_view q = f.quantity;
                    if (f.element == "dl22.staart.6cijfer.bijdrage")
                        q = first_present(c,
                                          {"dl22.staart.hoev.res.verpl", "dl22.hoev.res.verpl"});
                    // A provisional sum of an open notice of format 1.5 keeps the ".mop" of
                    // its quantity; an agreement's names it as the other tail items do.
                    if (f.element == "dl22.staart.6cijfer.stelpost")
                        q = first_present(c, {"dl22.staart.hoev.res.verpl.stelpost",
                                              "dl22.staart.hoev.res.verpl.stelpost.mop",
                                              "dl22.staart.hoev.res.verpl"});
                    full_tail(c, f.number, q);
                }
                return;
            }
    }

    const rsx_read_state& st_;
    rsx_read_out& out_;
};

} // namespace

void read_schedule(const xml::node& root, const rsx_read_state& st, rsx_read_out& out)
{
    // The reader lives for this one call; results are added to what `out` already holds.
    schedule_reader(st, out).read(root);
}

} // namespace tarnok::raw
