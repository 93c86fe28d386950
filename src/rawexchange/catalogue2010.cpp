/*
 * Converts a chosen folder of catalogue XML files into the table tempcat. The import makes the
 * table anew, writes a head row and takes the files in sorted order. A file is first turned into
 * rows in memory, and these are appended once its conversion returns; a file with a problem adds a
 * message instead of rows. Inside a file, control goes from category to subcategory to result
 * description, where a line builder walks the mixed content and gathers text until something ends
 * the line. Row kinds run from 40, the head row, to 45, the text lines.
 */
#include "rawexchange/catalogue2010.h"

#include "app/procedures/questions.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xml/document.h"

#include <algorithm>

namespace tarnok::raw {

namespace {

using text::left;

// A file that cannot be converted, with the reason named to the user.
struct file_problem
{
    std::string reason;
};

// One row of tempcat. A new column has to be added here, in tempcat_fields and in append, since
// these three are matched by hand.
struct cat_row
{
    std::string soortregel, hoofdcode, defi_pos = "00", defi_inh = "00";
    double regelnr = 0;
    std::string tekst, bouwstof, code_aanw, eenheid, versie, muteer, status, jaarmaand, datum,
        mutatie;
};

// The second argument is a set of characters, not a suffix: with "23," a string ending in 2, in 3
// or in a comma matches. An empty string never matches, so callers need no test of their own.
bool ends_in(const std::string& s, std::string_view chars)
{
    return !s.empty() && chars.find(s.back()) != std::string_view::npos;
}

bool begins_with_any(const std::string& s, std::string_view chars)
{
    return !s.empty() && chars.find(s.front()) != std::string_view::npos;
}

// A missing element gives up the whole file: the throw leaves convert_file, and the rows gathered
// so far go with it.
const xml::node required(const xml::node& parent, std::string_view name)
{
    auto n = parent.child(name);
    if (!n) throw file_problem{"element " + std::string(name) + " ontbreekt"};
    return *n;
}

std::string required_text(const xml::node& parent, std::string_view name)
{
    return required(parent, name).text();
}

// Trims first, so padding in the file does not count towards the length. Shorter values pass
// unchanged, and a caller that needs exactly two characters pads them itself. The label must be
// null-terminated, because its data() is read as a C string; the callers pass literals.
std::string two_characters(std::string value, std::string_view what)
{
    value = text::alltrim(value);
    if (text::len(value) > 2)
        throw file_problem{what.data() + std::string(" \"") + value +
                           "\" is langer dan twee tekens"};
    return value;
}

// Searches the descendants at any depth; the name of the starting node itself is not compared.
bool holds(const xml::node& n, std::string_view name)
{
    for (const auto& c : n.children())
        if (c.is_element() && (c.name() == name || holds(c, name))) return true;
    return false;
}

// The brackets go first, so that a label behind them comes to the front: "[(a) tekst]" becomes
// "(a) tekst" and then "tekst". A label is one character between parentheses; "(12) tekst" stays
// whole, as its third character is not ")".
std::string instruction_rule(std::string t)
{
    if (left(t, 1) == "[") t = text::chrtran(t, "[]", "");
    if (left(t, 1) == "(" && text::substr(t, 3, 1) == ")") t = text::alltrim(text::substr(t, 4));
    return t;
}

std::string without_sup(std::string t)
{
    return text::strtran(text::strtran(t, "<sup>", ""), "</sup>", "");
}

// Rows of one file, added to the table only when the whole file converted.
class file_rows
{
public:
    // `invoegen`.
    void invoegen(std::string soortregel, std::string hoofdcode, std::string defi_pos,
                  std::string defi_inh, double regelnr, std::string tekst, std::string code_aanw,
                  std::string eenheid, const std::string& status_text, std::string jaarmaand,
                  std::string bouwstof)
    {
        cat_row r;
        r.soortregel = std::move(soortregel);
        r.hoofdcode = std::move(hoofdcode);
        r.defi_pos = std::move(defi_pos);
        r.defi_inh = std::move(defi_inh);
        r.regelnr = regelnr;
        // An unlisted status text, the empty one included, leaves versie and status blank. That is
        // the case for the rows of kinds 40, 41, 42 and 45 and for instructions, whose callers
        // pass no status.
        if (status_text == "verplicht") {
            r.versie = "D";
            r.status = "V";
        } else if (status_text == "concept") {
            r.versie = "V";
            r.status = "C";
        } else if (status_text == "voorlopig vastgesteld") {
            r.versie = "V";
            r.status = "VV";
        } else if (status_text == "definitief vastgesteld") {
            r.versie = "D";
            r.status = "DV";
        }
        // Derived from the unit alone: a row without one gets "1". The head row does not want this
        // and clears the column afterwards.
        r.muteer = text::alltrim(eenheid).empty() ? "1" : "0";
        // A material holding a fill-in place, such as "buis {.....}", is not stored at all; the
        // text of the row still shows it.
        if (bouwstof.find('{') != std::string::npos || bouwstof.find('}') != std::string::npos)
            bouwstof.clear();
        if (!tekst.empty() && tekst.back() == '\r') tekst.pop_back();
        if (!tekst.empty() && tekst.back() == '\n') tekst.pop_back();
        r.tekst = std::move(tekst);
        r.code_aanw = std::move(code_aanw);
        r.eenheid = std::move(eenheid);
        r.jaarmaand = std::move(jaarmaand);
        r.bouwstof = std::move(bouwstof);
        rows.push_back(std::move(r));
    }
    // Open to the callers, who complete the row just added through back() for the columns invoegen
    // has no parameter for. That must happen before the next invoegen.
    std::vector<cat_row> rows;
};

// The line builder of a text block or of one deficode content.
class line_builder
{
public:
    line_builder(file_rows& out, std::string main, std::string pos, std::string content, int start,
                 bool in_content)
        : out_(out), main_(std::move(main)), pos_(std::move(pos)), content_(std::move(content)),
          n_(start), in_content_(in_content)
    {
    }

    void build(const xml::node& container)
    {
        for (const auto& node : container.children())
            top_node(node);
        // Most branches leave their text in line_ for a following node to continue, so the last
        // line has to be written here or it would be lost.
        if (!line_.empty()) write_line();
    }

private:
    // Leaves line_, unit_ and material_ as they are. The caller must reset or replace them, or the
    // next row repeats the text; some callers still need the material after this call.
    void write_line()
    {
        ++n_;
        out_.invoegen("45", main_, pos_, content_, n_, line_, "", unit_, "", "", material_);
    }
    void write_instruction(const std::string& t, const std::string& material)
    {
        out_.invoegen("45", main_, pos_, content_, text::round(n_ + s_, 2), t, "A", "", "", "",
                      material);
        s_ += 0.01;
    }
    void clear()
    {
        line_.clear();
        unit_.clear();
        material_.clear();
        s_ = 0.01;
    }
    void add_sup(const std::string& t, bool to_material)
    {
        line_ += t;
        if (to_material) material_ += t;
        // The space after a superscript keeps the line open: "m" and "2" give "m2 ", and text_node
        // then joins the next text to it. Without the space a following "beton" would begin a new
        // row.
        if (ends_in(line_, "23,")) {
            line_ += " ";
            if (to_material) material_ += " ";
        }
    }

    void text_node(std::string t)
    {
        const auto lf = t.find('\n');
        // The text before the first newline finishes the current line and the rest starts the
        // next. With "Leveren" in line_, " zand\nAanbrengen" writes "Leveren zand" and keeps
        // "Aanbrengen". Later newlines stay inside the text, except that a content drops those
        // directly after the first.
        if (lf != std::string::npos) {
            std::string before = t.substr(0, lf);
            if (ends_in(line_, "} ")) before = text::ltrim(before);
            line_ += before;
            if (!line_.empty()) write_line();
            std::string after = t.substr(lf + 1);
            if (in_content_)
                after.erase(0, after.find_first_not_of('\n') == std::string::npos
                                   ? after.size()
                                   : after.find_first_not_of('\n'));
            line_ = after;
            unit_.clear();
            material_.clear();
            s_ = 0.01;
            return;
        }
        // Decides whether text after an inline element continues the line. After "Buis", the text
        // " PVC" or ", PVC" is joined, while "PVC" starts a new row. In a content an opening
        // parenthesis joins as well.
        if (!line_.empty() && !t.empty() && !ends_in(line_, " }") &&
            !begins_with_any(t, in_content_ ? " ;:,/.(" : " ;:,/.")) {
            write_line();
            line_.clear();
            unit_.clear();
        }
        // Trimming comes before the comma test, so that a comma behind a space is seen too: "m2 "
        // and " , dik" become "m2, dik". After a fill-in place the space also goes: "{.....}" and
        // " mm" give "{.....}mm".
        if (ends_in(line_, "} ")) t = text::ltrim(t);
        if (left(t, 1) == "," && ends_in(line_, " ")) line_ = text::rtrim(line_);
        line_ += t;
    }

    // An instruction without a simple list is taken as plain text. With a list the markup is
    // edited instead, because plain text would not show where an item begins.
    std::string instruction_text(const xml::node& n) const
    {
        std::string markup = n.markup();
        if (markup.find("<li.eenvoudig>") == std::string::npos) return n.text();
        // The line ends of the file go first, so that the newlines left at the end are those put
        // in for the list items.
        markup = text::chrtran(markup, "\r\n", "");
        for (const char* tag :
             {"<aanwijzings.tekst>", "</aanwijzings.tekst>", "<ul.eenvoudig>", "</ul.eenvoudig>"})
            markup = text::strtran(markup, tag, "");
        markup = text::strtran(markup, "<li.eenvoudig>", "\n");
        for (const char* tag : {"</li.eenvoudig>", "<sub>", "</sub>", "<em>", "</em>", "\t"})
            markup = text::strtran(markup, tag, "");
        // Removes indentation two spaces at a time, so a run of three leaves one. This comes after
        // the tags are gone, when spaces on both sides of a tag have met.
        markup = text::strtran(markup, "  ", "");
        return text::alltrim(markup);
    }

    void top_node(const xml::node& node)
    {
        if (node.kind() == xml::node_kind::comment) return;
        if (!node.is_element()) {
            text_node(node.text());
            return;
        }
        const std::string name = node.name();
        if (name == "br") {
            // A break with nothing before it writes no row, so repeated breaks do not produce
            // empty lines.
            if (!line_.empty()) {
                write_line();
                line_.clear();
                unit_.clear();
                if (in_content_) {
                    material_.clear();
                    s_ = 0.01;
                }
            }
        } else if (name == "em") {
            // In a content the added space makes text_node join the text that follows; in a text
            // block that text must bring its own space or punctuation to stay on the line.
            line_ += node.text() + (in_content_ ? " " : "");
        } else if (name == "sup") {
            add_sup(node.text(), false);
        } else if (name == "bestekschrijvers.invultekst") {
            line_ = text::rtrim(line_) + "{.....}";
        } else if (name == "bestekschrijvers.vrijetekst") {
            // Free text stays on a line ending in a space or colon, else it gets its own row:
            // "Kleur:" gives "Kleur:{.....", while "Kleur" gives two rows. The brace stays open
            // and the row is written at once, so nothing can follow it.
            if (!line_.empty() && !ends_in(line_, " :")) {
                write_line();
                clear();
            }
            line_ = text::rtrim(line_) + "{.....";
            write_line();
            clear();
        } else if (name == "bouwstof") {
            if (!line_.empty() && !ends_in(line_, " ")) {
                write_line();
                clear();
            }
            // Set after the pending line was written, so that line does not receive this unit. The
            // description is left in line_ at the end, and the unit goes out with the first row
            // written from it.
            unit_ = required_text(node, "eenheid");
            material_.clear();
            for (const auto& c : required(node, "bouwstof.omschr").children())
                material_node(c);
        } else if (name == "aanwijzings.tekst") {
            // The pending line is written first, because an instruction takes its number from the
            // line before it. In a text block the hundredths are not reset here, so 2.01 may be
            // followed by 3.02.
            if (!line_.empty()) {
                write_line();
                if (in_content_) s_ = 0.01;
            }
            write_instruction(instruction_rule(instruction_text(node)), "");
            line_.clear();
            unit_.clear();
            material_.clear();
        } else if (name == "ul.catalogus") {
            for (const auto& item : node.children()) {
                if (!item.is_element()) continue;
                // Text standing before an item is closed off first, so that an item always begins
                // on a fresh line.
                if (!line_.empty()) {
                    write_line();
                    s_ = 0.01;
                }
                line_.clear();
                for (const auto& c : item.children())
                    list_node(c);
                if (!line_.empty()) {
                    write_line();
                    clear();
                }
            }
        } else {
            line_ += node.text();
        }
    }

    // Builds the line and the material side by side. Emphasised text and elements without a branch
    // of their own go to the line alone, so the two can differ.
    void material_node(const xml::node& node)
    {
        if (node.kind() == xml::node_kind::comment) return;
        if (!node.is_element()) {
            line_ += node.text();
            material_ += node.text();
            return;
        }
        const std::string name = node.name();
        // top_node has already read the unit; the empty branch keeps its text out of the line.
        if (name == "eenheid") {
        } else if (name == "br") {
            // Ends the row that carries the unit and material; after clear() the further lines of
            // the description have no unit.
            write_line();
            clear();
        } else if (name == "sup") {
            add_sup(node.text(), true);
        } else if (name == "em") {
            line_ += node.text();
        } else if (name == "bestekschrijvers.invultekst") {
            line_ = text::rtrim(line_) + "{.....}";
            material_ = text::rtrim(material_) + "{.....}";
        } else if (name == "bestekschrijvers.vrijetekst") {
            line_ = text::rtrim(line_) + "{.....";
            write_line();
            clear();
        } else if (name == "aanwijzings.tekst") {
            if (!line_.empty()) {
                write_line();
                s_ = 0.01;
            }
            // The material must still be filled here, since in a text block the instruction row
            // carries it too. Clearing therefore waits until after this call.
            write_instruction(instruction_rule(without_sup(node.text())),
                              in_content_ ? std::string() : material_);
            line_.clear();
            unit_.clear();
            material_.clear();
        } else {
            line_ += node.text();
        }
    }

    void list_node(const xml::node& node)
    {
        if (!node.is_element()) {
            // Comments are not elements either; this test keeps their text out of the line.
            if (node.kind() == xml::node_kind::text || node.kind() == xml::node_kind::cdata)
                line_ += node.text();
            return;
        }
        const std::string name = node.name();
        if (name == "sup") {
            if (in_content_)
                add_sup(node.text(), false);
            else
                line_ += node.text();
        } else if (name == "bestekschrijvers.invultekst") {
            line_ = text::rtrim(line_) + "{.....}";
        } else if (name == "aanwijzings.tekst") {
            if (!line_.empty()) {
                if (in_content_) unit_.clear();
                write_line();
                s_ = 0.01;
            }
            line_.clear();
            // Each direct text node becomes an instruction row of its own, so text on both sides
            // of a child element gives two rows, for instance 4.01 and 4.02. The child elements
            // themselves are skipped.
            for (const auto& c : node.children()) {
                if (c.kind() != xml::node_kind::text) continue;
                std::string t = without_sup(c.text());
                if (in_content_) t = instruction_rule(t);
                write_instruction(t, in_content_ ? std::string() : material_);
            }
        }
    }

    // Held by reference: the rows must outlive the builder, which result_description ensures by
    // using it as a temporary.
    file_rows& out_;
    std::string main_, pos_, content_;
    std::string line_, unit_, material_;
    // The number of the last line written; s_ is the fraction the next instruction adds to it.
    int n_;
    double s_ = 0.01;
    bool in_content_;
};

void result_description(file_rows& out, const xml::node& r, const std::string& category,
                        const std::string& sub)
{
    // Three parts of two characters fill the six of hoofdcode: "21", "03" and "05" give "210305".
    const std::string main =
        category + sub + two_characters(required_text(r, "hoofdcode.volgnr"), "Volgnummer");
    const std::string unit = required_text(r, "eenheid");
    const xml::node version = required(r, "versie.informatie");
    const std::string year = required_text(version, "versie.jaarversie");
    const std::string date = required_text(version, "versie.datum");
    const std::string status = required_text(version, "versie.status");
    const std::string change = required_text(version, "versie.laatste.mutatie");
    // Taking out the hyphen makes a value like "2010-12" fit the six characters of jaarmaand, as
    // "201012".
    out.invoegen("43", main, "00", "00", 0, required_text(r, "romptekst"), "", unit, status,
                 text::strtran(year, "-", ""), "");
    out.rows.back().datum = date;
    out.rows.back().mutatie = change;

    const xml::node main_text = required(r, "hoofdcode.hoofdtekst");
    const auto first = main_text.first_child();
    if (!first) throw file_problem{"hoofdcode.hoofdtekst is leeg"};
    // The first child node alone supplies the heading. Free text deeper down shows up just as the
    // open brace added to it.
    std::string tekst = first->text();
    if (holds(main_text, "bestekschrijvers.vrijetekst")) tekst += "{.....";
    out.invoegen("44", main, "00", "00", 1, tekst, "", unit, status, "", "");
    if (auto instruction = main_text.child("aanwijzings.tekst"))
        out.invoegen("44", main, "00", "00", 1.01, instruction->text(), "A", "", "", "", "");

    const xml::node block = required(r, "hoofdcode.tekstblok");
    if (!block.children().empty()) line_builder(out, main, "00", "00", 1, false).build(block);
    for (const auto& position : r.elements("deficode.positie")) {
        auto nr = position.attribute("positienr");
        if (!nr) throw file_problem{"attribuut positienr ontbreekt"};
        std::string pos = two_characters(*nr, "Positienummer");
        // Positions and contents are filled on opposite sides: position "3" becomes "30", content
        // "3" becomes "03". Swapping the two would give other codes.
        if (text::len(pos) == 1) pos += "0";
        for (const auto& content : position.elements("deficode.inhoud")) {
            auto inr = content.attribute("inhoudnr");
            if (!inr) throw file_problem{"attribuut inhoudnr ontbreekt"};
            std::string c = two_characters(*inr, "Inhoudnummer");
            if (text::len(c) == 1) c = "0" + c;
            // A new builder for each content restarts the line numbers at 1; the position and
            // content codes keep the rows apart.
            line_builder(out, main, pos, c, 0, true).build(content);
        }
    }
}

// Returns the rows by value, so a throw halfway leaves nothing behind. Parse errors are reworded
// as file_problem, the one type the import catches per file; other exceptions end the import.
file_rows convert_file(const std::filesystem::path& file)
{
    file_rows out;
    try {
        auto parsed = xml::document::parse_file(file, {.drop_blank_text = true});
        // The serialised document, cut before its first "<", is what is read.
        const std::string serialised = parsed.serialise();
        // If there is no "<", find returns npos; the min turns that into the length and the parser
        // gets an empty text, where substr would otherwise throw out_of_range.
        auto doc = xml::document::parse_text(
            serialised.substr(std::min(serialised.find('<'), serialised.size())),
            {.drop_blank_text = true});
        const xml::node root = doc.root();
        const std::string category =
            two_characters(required_text(root, "werkcategorie.nr"), "Werkcategorie");
        // The unused places of the code are zeros: category "21" is "210000" and its subcategory
        // "03" is "210300".
        out.invoegen("41", category + "0000", "00", "00", 0,
                     required_text(root, "werkcategorie.naam"), "", "", "", "", "");
        for (const auto& sub : root.elements("cat.subwerkcategorie")) {
            const std::string nr =
                two_characters(required_text(sub, "subwerkcategorie.nr"), "Subwerkcategorie");
            out.invoegen("42", category + nr + "00", "00", "00", 0,
                         required_text(sub, "subwerkcategorie.naam"), "", "", "", "", "");
            for (const auto& r : sub.elements("cat.resultaatsbeschrijving"))
                result_description(out, r, category, nr);
        }
    } catch (const xml::parse_error& e) {
        throw file_problem{"regel " + std::to_string(e.line()) + ", kolom " +
                           std::to_string(e.column()) + ": " + e.reason()};
    }
    return out;
}

// The memo columns tekst and bouwstof have no fixed width and bring the .fpt file along. regelnr
// N(6,2) reaches 999.99, its two decimals being those of the instruction numbers.
std::vector<xbase::field_def> tempcat_fields()
{
    return xbase::parse_field_list(
        "soortregel C(2); hoofdcode C(6); defi_pos C(2); defi_inh C(2); regelnr N(6,2); "
        "tekst M; bouwstof M; code_aanw C(1); eenheid C(4); versie C(1); muteer C(1); "
        "status C(2); jaarmaand C(6); datum C(10); mutatie C(10)");
}

void append(xbase::table& t, const cat_row& r)
{
    t.append_blank();
    t.set("soortregel", xbase::value(r.soortregel));
    t.set("hoofdcode", xbase::value(r.hoofdcode));
    t.set("defi_pos", xbase::value(r.defi_pos));
    t.set("defi_inh", xbase::value(r.defi_inh));
    t.set("regelnr", xbase::value(r.regelnr));
    t.set("tekst", xbase::value(r.tekst));
    t.set("bouwstof", xbase::value(r.bouwstof));
    t.set("code_aanw", xbase::value(r.code_aanw));
    t.set("eenheid", xbase::value(r.eenheid));
    t.set("versie", xbase::value(r.versie));
    t.set("muteer", xbase::value(r.muteer));
    t.set("status", xbase::value(r.status));
    t.set("jaarmaand", xbase::value(r.jaarmaand));
    t.set("datum", xbase::value(r.datum));
    t.set("mutatie", xbase::value(r.mutatie));
}

} // namespace

raw2010_result imp_raw2010(raw2010_context& ctx)
{
    raw2010_result result;
    const auto folder = ctx.choose_folder ? ctx.choose_folder() : std::nullopt;
    // Without a chooser or a chosen folder the import stops before touching an existing tempcat.
    if (!folder) return result;
    xbase::session& s = ctx.session;
    // An earlier run may have left the table open in this session, so it is closed before its
    // files are deleted. Removing a file that does not exist is no error.
    s.close("tempcat");
    const auto file = ctx.temp_folder / "tempcat.dbf";
    for (const char* ext : {".dbf", ".fpt", ".cdx"}) {
        auto p = file;
        p.replace_extension(ext);
        std::filesystem::remove(p);
    }
    const auto fields = tempcat_fields();
    xbase::table::create(file, fields);
    xbase::table& t = s.open(file, "tempcat", {.mode = xbase::open_mode::exclusive});
    const std::string date = (ctx.today.empty() ? text::date::today() : ctx.today).dtos();
    file_rows head;
    head.invoegen("40", "000000", "00", "00", 0, "201012", "", "", "", "201012", "");
    // invoegen has put "1" here because the head row has no unit.
    head.rows.back().muteer.clear();
    head.rows.back().datum = date;
    append(t, head.rows.back());

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(*folder)) {
        // Prefix and extension together are eight characters, so the size test asks for at least
        // one between them: "CAT_21.XML" is taken, "cat_.xml" is not.
        const std::string name = text::lower(entry.path().filename().string());
        // The names are compared without regard to case, as the data's file system does.
        if (entry.is_regular_file() && name.rfind("cat_", 0) == 0 && name.size() > 8 &&
            name.compare(name.size() - 4, 4, ".xml") == 0)
            files.push_back(entry.path());
    }
    // The folder listing's order, made the same on every system.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        const std::string name = f.filename().string();
        zetmessage("RAW-catalogus " + name + " inlezen");
        try {
            // The conversion finishes before the first append, so a failing file leaves no rows.
            // The loop binds directly to a member of the returned object, which keeps that object
            // alive until the loop ends.
            for (const auto& r : convert_file(f).rows)
                append(t, r);
            result.read.push_back(name);
        } catch (const file_problem& p) {
            result.problems.push_back(name + ": " + p.reason);
        }
    }
    s.close("tempcat");
    zetmessage();
    // Says that the import ran to its end, not that each file succeeded; it is also set when no
    // file matched and the table holds just the head row.
    result.converted = true;
    if (!result.problems.empty()) {
        std::string text = "Deze bestanden zijn niet ingelezen:";
        for (const auto& p : result.problems)
            text += "\n" + p;
        xakkoord(text, "RAW-catalogus", 48);
    }
    return result;
}

} // namespace tarnok::raw
