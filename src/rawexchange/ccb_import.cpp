/*
 * Turns the links between items and tariffs in a CCB estimate into calculation rows of a document
 * table, and writes the file's RAW part out as a separate temporary file. Both jobs parse the CCB
 * file for themselves, so neither needs the other's result. For the import, tariffs are stored
 * first, then `schedule_index` takes a snapshot of the table, `line_of` computes each link against
 * it and `write_line` appends the results. The recalculation comes last, once the rows are in
 * place.
 */
#include "rawexchange/ccb_import.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xml/document.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <unordered_map>
#include <vector>

namespace tarnok::raw {

namespace fs = std::filesystem;

namespace {

// Blank text is dropped so that indentation does not count as a child when `imp_ccb` tests the
// document element for content. A parse error becomes an empty result; other exceptions pass
// through.
std::optional<xml::document> parse_ccb(const fs::path& ccb)
{
    try {
        return xml::document::parse_file(ccb, {.drop_blank_text = true});
    } catch (const xml::parse_error&) {
        return std::nullopt;
    }
}

std::optional<xml::node> first_element(const xml::node& n)
{
    for (const auto& c : n.children())
        if (c.is_element()) return c;
    return std::nullopt;
}

// A folder no other reading uses: two CCB files of one name may be open at once.
fs::path unique_folder(const fs::path& temp)
{
    // The counter separates calls within this process, the random number separates processes.
    // `create_directory` answers false for a folder that already exists, which leads to another
    // try, and throws on errors such as a missing temp folder, so the loop does not spin on those.
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (;;) {
        const fs::path p =
            temp / ("ccb_" + std::to_string(random()) + "_" + std::to_string(++counter));
        if (fs::create_directory(p)) return p;
    }
}

// Numbers of the estimate are written with a decimal comma or point.
double number(const std::string& s)
{
    std::string t = s;
    std::replace(t.begin(), t.end(), ',', '.');
    return text::val(text::alltrim(t));
}

std::string text_of(const xml::node& n, std::string_view path)
{
    const auto c = n.select(path);
    return c ? c->text() : std::string();
}

struct item_head
{
    double quantity = 0;
    std::string unit;
};

struct tariff_row
{
    std::string text;
    double price = 0;
};

// What the links look up: the head row of every item (the first row of part "23" in the
// main order whose key begins with the number) and the tariff list, part "80".
class schedule_index
{
public:
    explicit schedule_index(xbase::table& t) : width_(t.field(t.require_field("indicatief")).width)
    {
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string part = text::rtrim(t.get("bestekdeel").as_string());
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            if (part == "23") {
                heads_.push_back({key,
                                  {t.get("hoeveelhd").as_number(),
                                   text::alltrim(t.get("eenheid").as_string())}});
                first_of_six_.emplace(text::left(key, 6), heads_.size() - 1);
            } else if (part == "80") {
                tariffs_.emplace(
                    key + "|" + text::rtrim(t.get("wpakket").as_string()),
                    tariff_row{t.get("tekstrtf").as_string(), t.get("hoeveelhd").as_number()});
            }
        }
    }

    std::optional<item_head> item(const std::string& number) const
    {
        // A six-character number goes straight to the map; other lengths scan the heads in table
        // order for the first key that begins with it.
        if (text::len(number) == 6) {
            const auto it = first_of_six_.find(number);
            if (it == first_of_six_.end()) return std::nullopt;
            return heads_[it->second].second;
        }
        for (const auto& [key, head] : heads_)
            if (key.rfind(number, 0) == 0) return head;
        return std::nullopt;
    }

    // The row whose key is the code's first characters (as many as the key holds) and
    // whose work package is the rest.
    std::optional<tariff_row> tariff(const std::string& code) const
    {
        // With a key field eight wide, the code "ABCDEFGH12" splits into the key "ABCDEFGH" and
        // the work package "12". Trailing blanks are cut here as in the constructor, or the joined
        // keys would not meet.
        const std::string key = text::rtrim(text::left(code, width_));
        const std::string rest = text::rtrim(text::substr(code, width_ + 1));
        const auto it = tariffs_.find(key + "|" + rest);
        if (it == tariffs_.end()) return std::nullopt;
        return it->second;
    }

private:
    int width_;
    std::vector<std::pair<std::string, item_head>> heads_;
    std::unordered_map<std::string, std::size_t> first_of_six_;
    std::unordered_map<std::string, tariff_row> tariffs_;
};

struct calculation_line
{
    std::string item, code, norm, text;
    double quantity = 0, price = 0, deployment = 0;
};

// A "vast" link and an item in EUR take `Aantal` as the quantity itself; otherwise `Aantal` is a
// norm that divides the item's quantity. An item of 100 with `Aantal` 8 and `Inzet` 2 gives 12.5,
// then 25.
calculation_line line_of(const xml::node& post, const item_head& head, const schedule_index& index)
{
    calculation_line l;
    l.item = post.attribute("nummer").value_or("");
    l.code = text_of(post, "Tariefcode");
    const std::string amount = text_of(post, "Aantal");
    const double aantal = number(amount);
    l.deployment = number(text_of(post, "Inzet"));
    if (text_of(post, "Type") == "vast") {
        l.norm = "L";
        l.quantity = aantal;
    } else if (text::upper(head.unit) == "EUR") {
        l.quantity = aantal;
    } else {
        l.norm = amount;
        std::replace(l.norm.begin(), l.norm.end(), ',', '.');
        // A norm of 0 gives no division: the line's quantity is 0.
        l.quantity = aantal == 0 ? 0 : text::round(head.quantity / aantal, 2);
    }
    // Rounding comes before the deployment: 10 over 3 gives 3.33, and with a deployment of 2 the
    // line holds 6.66, not 6.67.
    l.quantity *= l.deployment;
    // A code without a tariff row still yields a line, with price 0 and no text.
    if (const auto t = index.tariff(l.code)) {
        l.text = t->text;
        l.price = t->price;
    }
    return l;
}

void write_line(xbase::table& t, const calculation_line& l)
{
    t.append_blank();
    t.set("bestekdeel", xbase::value("23"));
    t.set("indicatief", xbase::value(l.item + "CC"));
    t.set("hoofdcode", xbase::value(l.code));
    t.set("regelnr", xbase::value(1.0));
    if (!l.text.empty()) t.set("tekstrtf", xbase::value(l.text));
    t.set("hoeveelhd", xbase::value(l.quantity));
    if (t.has_field("prod_norm")) t.set("prod_norm", xbase::value(l.norm));
    t.set("prijs", xbase::value(l.price));
    if (t.has_field("aant_norm")) t.set("aant_norm", xbase::value(l.deployment));
}

} // namespace

ccb_raw_part::ccb_raw_part(fs::path folder, fs::path file, std::string root)
    : folder_(std::move(folder)), file_(std::move(file)), root_(std::move(root))
{
}

ccb_raw_part::ccb_raw_part(ccb_raw_part&& other) noexcept
    : folder_(std::move(other.folder_)), file_(std::move(other.file_)),
      root_(std::move(other.root_))
{
    // A moved-from path has an unspecified value. Clearing it keeps the old object's destructor
    // from deleting the folder that now belongs to this one.
    other.folder_.clear();
}

ccb_raw_part::~ccb_raw_part()
{
    // A failed removal is reported in `ec` and ignored; an exception leaving a destructor would
    // end the program.
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

std::optional<ccb_raw_part> ccb_raw_part::save(const fs::path& ccb, const fs::path& temp_folder)
{
    const auto doc = parse_ccb(ccb);
    if (!doc) return std::nullopt;
    const auto raw = first_element(doc->root());
    if (!raw) return std::nullopt;
    const fs::path folder = unique_folder(temp_folder);
    // The object owns the folder before anything is written, so a failed write below removes the
    // folder on return. `out` is declared later and therefore closes before that removal.
    ccb_raw_part part(folder, folder / ccb.filename(), raw->name());
    std::ofstream out(part.file_, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" << raw->markup() << "\n";
    if (!out.flush()) return std::nullopt;
    return part;
}

std::string ccb_template(const std::string& root)
{
    if (root == "raw.inschrijvingsstaat") return "dinschr2010";
    if (root == "raw.nvi" || root == "raw.nvi.mop") return "dnota";
    return "dbstk2010";
}

// `llsucces` is written on failure alone, so the caller sets its starting value.
bool imp_ccb(exchange_context& ctx, exchange_window& window, calc_interface& calc,
             const fs::path& ccb, bool& llsucces)
{
    ctx.session.select(window.alias());
    const auto doc = parse_ccb(ccb);
    if (!doc || !doc->root().first_child()) {
        llsucces = false;
        return false;
    }
    const xml::node root = doc->root();
    // The index below copies the tariff rows once, so the tariffs have to be stored before it is
    // built.
    for (const auto& t : root.select_all("Begroting/Tarieven/Tarief"))
        calc.bewaartariefinbestek(t.attribute("Tariefcode").value_or(""),
                                  text_of(t, "TariefOmschrijving"), text_of(t, "TariefEenheid"),
                                  number(text_of(t, "Tariefprijs")));
    xbase::table& table = ctx.session.select(window.alias());
    // The active order decides which row counts as an item's first; without the tag the order in
    // force stays.
    if (table.has_tag("zp1")) table.set_order("zp1");
    const schedule_index index(table);
    std::vector<calculation_line> lines;
    // A link whose number matches no head row is passed over without a message.
    for (const auto& post : root.select_all("Begroting/RelatieElementen/Post"))
        if (const auto head = index.item(post.attribute("nummer").value_or("")))
            lines.push_back(line_of(post, *head, index));
    for (const auto& l : lines)
        write_line(table, l);
    calc.inschrijfprijzenrefresh("000000", "999999", true, "", false);
    calc.recalcall();
    ctx.session.select(window.alias());
    return true;
}

} // namespace tarnok::raw
