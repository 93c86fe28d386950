#include "imports/publisher/publisher_imports.h"

#include "app/procedures/login_question.h"
#include "app/procedures/questions.h"
#include "imports/master_hold.h"
#include "imports/text_import.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/session.h"
#include "platform/xml/document.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <system_error>
#include <unordered_set>

namespace tarnok {

namespace fs = std::filesystem;

std::string elsevier_title()
{
    return "Reed Business Information " + std::string(cost_data_product) + " inlezen";
}

namespace {

std::string clean_text(const std::string& s)
{
    return text::alltrim(text::strtran(text::strtran(s, "<Sup>", ""), "</Sup>", ""));
}

std::string child_text(const xml::node& n, std::string_view name)
{
    const std::optional<xml::node> c = n.child(name);
    return c ? clean_text(c->text()) : std::string();
}

// Dutch notation: thousands points out, the decimal comma a point.
double dutch_number(const std::string& s)
{
    return text::val(text::strtran(text::strtran(text::alltrim(s), ".", ""), ",", "."));
}

std::optional<double> child_number(const xml::node& n, std::string_view name)
{
    const std::optional<xml::node> c = n.child(name);
    if (!c) return std::nullopt;
    return dutch_number(c->text());
}

std::string code_of(const xml::node& n, std::string_view attribute = "Code")
{
    return text::alltrim(n.attribute(attribute).value_or(""));
}

int month_number(const std::string& name)
{
    static const std::array<const char*, 12> months = {
        "januari", "februari", "maart",     "april",   "mei",      "juni",
        "juli",    "augustus", "september", "oktober", "november", "december"};
    const std::string l = text::lower(text::alltrim(name));
    for (std::size_t i = 0; i < months.size(); ++i)
        if (l == months[i]) return static_cast<int>(i) + 1;
    return 0;
}

class product_file_reader
{
public:
    product_file_reader(product_rows& out, bool web) : out_(out), web_(web) {}

    void read(const xml::node& root)
    {
        for (const xml::node& part : root.elements("NormenEnPrijzenDeel"))
            norms(part);
        for (const xml::node& part : root.elements("SpecificatieDeel"))
            specificatie_deel(part);
        if (const std::optional<xml::node> d = root.child("PeilDatum")) {
            const int month = month_number(child_text(*d, "Maand"));
            const text::date date =
                month == 0 ? text::date()
                           : text::date::from_ymd(static_cast<int>(text::val(child_text(*d, "Jaar"))),
                                                  month,
                                                  static_cast<int>(text::val(child_text(*d, "Dag"))));
            if (!date.empty()) out_.date = date;
        }
    }

private:
    void heading(const std::string& level, const std::string& number, const xml::node& n)
    {
        element_row e;
        e.level = level;
        e.number = number;
        e.description = child_text(n, "Titel");
        e.kop = 1;
        out_.elements.push_back(std::move(e));
    }

    void norms(const xml::node& part)
    {
        for (const xml::node& chapter : part.elements("Hoofdstuk")) {
            heading("00", code_of(chapter), chapter);
            for (const xml::node& paragraph : chapter.elements("Paragraaf")) {
                heading("00", code_of(paragraph), paragraph);
                for (const xml::node& sub : paragraph.elements("SubParagraaf")) {
                    const std::string sub_code = code_of(sub);
                    heading("00", sub_code, sub);
                    for (const xml::node& line : sub.elements("Regel"))
                        tariff(sub_code, line);
                }
            }
        }
    }

    void tariff(const std::string& sub_code, const xml::node& line)
    {
        const std::string code = child_text(line, "Code");
        element_row e;
        e.number = sub_code + " " + code;
        e.description = child_text(line, "Omschrijving");
        e.unit = text::left(child_text(line, "Eenheid"), 4);
        double price = 0;
        if (const auto p = child_number(line, "ApplPrijs"))
            price = *p;
        else if (const auto w = child_number(line, "Uurloon"))
            price = *w;
        if (const auto norm = child_number(line, "Norm")) price *= *norm;
        e.bedrag = e.bedragex = price;
        map_.emplace(text::left(code, 10), text::left(e.number, 25));
        out_.elements.push_back(std::move(e));
    }

    // The tariff a build-up code names: its own code, else the first code that begins
    // with it, else the bare code.
    std::string tariff_of(const std::string& code) const
    {
        if (auto it = map_.find(code); it != map_.end()) return it->second;
        if (auto it = map_.lower_bound(code); it != map_.end() && it->first.starts_with(code))
            return it->second;
        return code;
    }

    void specificatie_deel(const xml::node& part)
    {
        for (const xml::node& chapter : part.elements("Hoofdstuk")) {
            web_heading(code_of(chapter), chapter);
            for (const xml::node& paragraph : chapter.elements("Paragraaf")) {
                const std::string paragraph_code = code_of(paragraph);
                web_heading(paragraph_code, paragraph);
                // The web files leave the code out of a table that continues the one before.
                std::string in_force = paragraph_code;
                for (const xml::node& table : paragraph.elements("SpecificatieTabel")) {
                    std::string publication = code_of(table, "PublicatieCode");
                    if (web_ && publication.empty())
                        publication = in_force;
                    else {
                        heading("01", publication, table);
                        in_force = publication;
                    }
                    long sequence = 0;
                    for (const xml::node& specificatie : table.elements("Specificatie"))
                        package(publication, ++sequence, specificatie);
                }
            }
        }
    }

    void web_heading(const std::string& code, const xml::node& n)
    {
        if (!web_ || !code.empty()) heading("01", code, n);
    }

    void package(const std::string& publication, long sequence, const xml::node& specificatie)
    {
        const double factor = dutch_number(specificatie.attribute("DeelFactor").value_or(""));
        element_row e;
        e.level = "01";
        e.number = publication + " " + text::padl(std::to_string(sequence), 4, U'0') + " " +
                   code_of(specificatie);
        if (web_) e.number = text::alltrim(e.number);
        e.description = child_text(specificatie, "Omschrijving");
        e.unit = text::left(child_text(specificatie, "Eenheid"), 4);
        e.hoeveelhd = factor;
        if (const std::optional<xml::node> total = specificatie.select("TotaalSpec/Totaal");
            total && factor != 0)
            e.bedrag = e.bedragex = dutch_number(total->text()) / factor;
        const std::string number = e.number;
        out_.elements.push_back(std::move(e));
        for (const char* group : {"MateriaalGroep", "MaterieelGroep", "ArbeidGroep",
                                  "OnderaannemerGroep", "OverigGroep"})
            for (const xml::node& g : specificatie.elements(group))
                for (const xml::node& line : g.elements("Regel")) {
                    const double quantity = child_number(line, "Hoeveelheid").value_or(0);
                    link_row l;
                    l.composite = number;
                    l.component = tariff_of(child_text(line, "Code"));
                    l.hoeveelhd = quantity;
                    l.productie = quantity == 0 ? 1 : factor / quantity;
                    out_.links.push_back(std::move(l));
                }
    }

    product_rows& out_;
    bool web_;
    std::map<std::string, std::string> map_; // the file's tariff codes, emptied per file
};

void note(const std::string& text)
{
    ui::current().notice(text);
}

} // namespace

bool read_product_file(const fs::path& file, product_rows& out, bool web)
{
    xml::parse_options o;
    o.accept_doctype = true;
    std::optional<xml::document> doc;
    try {
        doc.emplace(xml::document::parse_file(file, o));
    } catch (const xml::parse_error&) {
        return false;
    }
    product_rows rows;
    rows.date = out.date;
    product_file_reader(rows, web).read(doc->root());
    out.elements.insert(out.elements.end(), std::make_move_iterator(rows.elements.begin()),
                        std::make_move_iterator(rows.elements.end()));
    out.links.insert(out.links.end(), std::make_move_iterator(rows.links.begin()),
                     std::make_move_iterator(rows.links.end()));
    out.date = rows.date;
    return true;
}

std::vector<fs::path> product_files(const fs::path& folder)
{
    std::vector<std::string> names;
    for (int n = 1; n <= 99; ++n)
        names.push_back("GWW" + text::padl(std::to_string(n), 2, U'0') + "_PRODUCT.XML");
    std::vector<fs::path> out;
    for (const std::optional<fs::path>& f : files::find_nocase_each(folder, names))
        if (f) out.push_back(*f);
    return out;
}

bool write_product_rows(const import_env& env, double set, const product_rows& rows,
                        const std::string& title, bool empty_allowed)
{
    if (!empty_allowed && rows.elements.empty() && rows.links.empty()) {
        xakkoord(no_usable_rows_message, title, 48);
        return false;
    }
    master_hold hold(env, {master_hold::element_table(), master_hold::link_table()});
    if (!hold.held()) return false;
    delete_set_rows(env.s, "tari", set);
    delete_set_rows(env.s, "pm", set);
    set_writer w(env, set);
    // The set was emptied, so what it holds is what this run wrote: the numbers are kept
    // here rather than looked up in the table, whose tags would otherwise take in every
    // row written before each lookup.
    std::unordered_set<std::string> written;
    for (const element_row& e : rows.elements) {
        if (e.kop == 0) zetmessage((e.level == "00" ? "Tarief " : "Werkpakket ") + e.number);
        if (written.insert(e.level + "|" + text::rtrim(text::left(e.number, 22))).second)
            w.insert(e);
    }
    for (const link_row& l : rows.links)
        w.link(l);
    if (!rows.date.empty())
        if (xbase::table* sets = env.s.find("calcsets")) {
            sets->set_order("nummer");
            if (sets->seek(xbase::value(text::str(set, 6)))) {
                sets->set("datum", rows.date);
                sets->flush();
            }
        }
    note(title + " - Reorganiseren");
    hold.finish();
    zetmessage();
    return true;
}

bool imp_elsevier(const import_env& env, double set)
{
    const std::string title = elsevier_title();
    ui::file_request r;
    r.mode = ui::file_request::kind::folder;
    r.title = title;
    r.text = "Selecteer de map met Reed Business Information " + std::string(cost_data_product);
    std::error_code ec;
    r.folder = fs::current_path(ec).string();
    const std::optional<ui::file_choice> choice = ui::current().choose_file(r);
    const fs::path folder = choice ? fs::path(choice->path) : fs::path();
    if (folder.empty() || !files::find_nocase(folder / "Kostraster.dtd")) {
        xakkoord("Reed Business Information " + std::string(cost_data_product) +
                     " cdrom niet gevonden.",
                 title, 48);
        return false;
    }
    const ui::busy_pointer busy;
    note(title + " - Initialiseren");
    product_rows rows;
    for (const fs::path& file : product_files(folder)) {
        note(title + " - " + file.filename().string() + " - Tarieven");
        read_product_file(file, rows);
    }
    const bool done = write_product_rows(env, set, rows, title);
    note("");
    return done;
}

} // namespace tarnok
