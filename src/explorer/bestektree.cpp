/*
 * Fills the contents tree of a document window from the rows of the window's table and takes a
 * pressed node back to a record of that table. A node's key carries its meaning: a two-character
 * part, then the code or number, then a closing underscore that `Expand` strips before `fill`
 * picks a filler by what is left. Folders are filled late: they start with one placeholder child,
 * which makes them openable, and opening them clears the children and reads the rows again. The
 * jumps cut the same keys apart once more, so a change to a key's layout must be made in the
 * filler, in `retitle` and in `jump_structure` together. The result tree shares the class but
 * skips the filling; its nodes lead to a record through the number in their tag.
 */
#include "explorer/bestektree.h"

#include "document/locals.h"
#include "explorer/bestektree_host.h"
#include "explorer/row_text.h"
#include "explorer/tree_fields.h"
#include "platform/files/lookup.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QMouseEvent>

#include <algorithm>
#include <functional>
#include <set>
#include <system_error>

namespace tarnok {

using tree_fields::begins_with;
using tree_fields::field;
using treeview::node;

namespace fs = std::filesystem;

std::string bestektree_host::formatter_text(const std::string& rich) const
{
    return rtf::rtf2tekst(rich);
}

namespace {

using row_text::no_line_ends;
using row_text::plain;

// Positions count from 1 in this file's code tests: `chars(code, 3, 2)` is the third and fourth
// character.
std::string chars(std::string_view s, long from, long count)
{
    return text::substr(s, from, count);
}

bool blank(std::string_view s)
{
    return text::alltrim(s).empty();
}

// Trimmed last, so that blanks left at either end once the line ends are dealt with go too; the
// result serves as a one-row caption.
std::string clean(const xbase::table& t)
{
    return text::alltrim(no_line_ends(plain(t)));
}

std::string part_of(const xbase::table& t)
{
    return field(t, "bestekdeel");
}

std::string code_of(const xbase::table& t)
{
    return field(t, "indicatief");
}

double line_of(const xbase::table& t)
{
    return t.get("regelnr").as_number();
}

// Going through a number drops the leading zero of a code pair: "03" gives 3.
int number(std::string_view two)
{
    return static_cast<int>(text::val(two));
}

// The number of a plan level: letters for the chapters of parts 48 and 68.
std::string plan_number(const std::string& part, const std::string& code)
{
    // In part 48 the code "02000000" gives the letter "B", and "02030100" gives "3.1", without its
    // chapter. Elsewhere the chapter stays in front, so "02030100" gives "2.3.1".
    if (part == "48" || part == "68") {
        if (chars(code, 3, 2) == "00")
            return std::string(1, char('A' + number(chars(code, 1, 2)) - 1));
        std::string n = std::to_string(number(chars(code, 3, 2)));
        if (number(chars(code, 5, 2)) != 0) n += "." + std::to_string(number(chars(code, 5, 2)));
        return n;
    }
    std::string n = std::to_string(number(chars(code, 1, 2)));
    // A zero pair ends the number: the third pair is looked at only when the second is not zero.
    if (number(chars(code, 3, 2)) != 0) {
        n += "." + std::to_string(number(chars(code, 3, 2)));
        if (number(chars(code, 5, 2)) != 0) n += "." + std::to_string(number(chars(code, 5, 2)));
    }
    return n;
}

// Compares the extension in capitals and without its dot; an extension outside the table, or none
// at all, gets the plain "Doc" image.
std::string image_of_extension(const fs::path& p)
{
    static const std::vector<std::pair<std::string, std::vector<std::string>>> kinds{
        {"DocWord", {"DOC", "RTF", "DOT"}},
        {"DocPDF", {"PDF"}},
        {"DocXLS", {"XLS", "XLT"}},
        {"DocRAW", {"BST", "ZPD", "RSU", "NSU", "ZSU"}},
        {"DocZip", {"ZIP"}},
        {"DocPPT", {"PPT"}},
        {"DocBMP", {"BMP", "GIF", "JPG", "JPEG"}},
        {"DocAcad", {"DWG", "DXF", "DWF", "DXB", "DST"}}};
    std::string ext = text::upper(p.extension().string());
    if (!ext.empty()) ext.erase(0, 1);
    for (const auto& [image, exts] : kinds)
        if (std::find(exts.begin(), exts.end(), ext) != exts.end()) return image;
    return "Doc";
}

// The last component of a stored path, a trailing separator ignored.
std::string last_component(std::string s)
{
    // Without this "C:\werk\map\" would give an empty name; with it the result is "map". A string
    // of separators alone comes out empty.
    while (!s.empty() && (s.back() == '\\' || s.back() == '/'))
        s.pop_back();
    const auto at = s.find_last_of("\\/");
    return at == std::string::npos ? s : s.substr(at + 1);
}

bool is_dir(const fs::path& p)
{
    // With an error code the test doesn't throw: a path that can't be read counts as not being a
    // directory, and the node is then shown as absent.
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

bool is_file(const fs::path& p)
{
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

// A stored path as a path of this machine: absolute ones as written, found without
// regard to case; never a command or pattern.
fs::path stored_path(const std::string& s, const fs::path& base)
{
    if (s.empty()) return {};
    return files::from_windows(s, base);
}

// Scans the window's table in order zp1 from the first row whose part and code begin
// with `prefix`, while they do, under its view filter or, with `all`, every row.
void scan(xbase::table& t, const std::string& prefix, bool all,
          const std::function<void(xbase::table&)>& each)
{
    // The filter is cleared before the seek, so that the seek can also land on a row the view
    // hides.
    if (all) t.clear_filter();
    t.set_order("zp1");
    // A near seek stops at the first row at or after the prefix, so the loop tests the prefix
    // itself, and a prefix without rows ends at once.
    t.seek(xbase::value(prefix), {.near = true});
    for (; !t.eof(); t.skip()) {
        if (!begins_with(part_of(t) + code_of(t), prefix)) break;
        // The callback must leave the table on this row, as the next `skip` starts from it.
        // Fillers that need the following row as well therefore collect the rows first.
        each(t);
    }
}

// Recognised by the table's structure, not its contents: the field `defi_inh` must exist and be 3
// wide. A table without the field is not one.
bool calculation_only(const xbase::table& t)
{
    const int i = t.field_index("defi_inh");
    return i >= 0 && t.field(i).width == 3;
}

// Versions below 100 are years of the last century: 98 gives 1998, while 2005 stays 2005.
int catalogue_year(int s_versie)
{
    return s_versie < 100 ? 1900 + s_versie : s_versie;
}

} // namespace

// The name decides the role for good: `tvResultaat`, in upper or lower case, makes a result tree,
// and every other name a contents tree.
bestektree::bestektree(bestektree_host& host, const QString& name, QWidget* parent)
    : tree_view(parent), host_(host),
      result_(name.compare("tvResultaat", Qt::CaseInsensitive) == 0)
{
    setObjectName(name);
    setVisible(false);
    // Only a press or a program step gives it the keyboard; the document keeps it otherwise.
    setFocusPolicy(Qt::ClickFocus);
    // Hung on `expanding` rather than on a later signal, as the placeholder has to make way for
    // the real children while the node opens.
    connect(this, &tree_view::expanding, this, [this](node* n) { Expand(n); });
    connect(this, &tree_view::collapsed, this, [this](node* n) { Collapse(n); });
    connect(
        this, &tree_view::mouse_pressed, this,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { MouseDown(b, x, y); });
    // After a click the selection goes back to the node `MouseDown` remembered, so in the result
    // tree both agree on the current hit.
    connect(this, &tree_view::node_clicked, this, [this](node*) {
        if (result_ && bewaarnode) select(bewaarnode);
    });
    // Translates the keys this tree knows into the numbers `KeyDown` tests; every other key
    // becomes 0 and is swallowed.
    connect(this, &tree_view::key_pressed, this, [this](QKeyEvent* e) {
        int key = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ? 13
                  : e->key() == Qt::Key_Delete                            ? 46
                  : e->key() == Qt::Key_PageUp                            ? 33
                  : e->key() == Qt::Key_PageDown                          ? 34
                  : e->key() == Qt::Key_End                               ? 35
                  : e->key() == Qt::Key_Home                              ? 36
                  : e->key() == Qt::Key_Left                              ? 37
                  : e->key() == Qt::Key_Up                                ? 38
                  : e->key() == Qt::Key_Right                             ? 39
                  : e->key() == Qt::Key_Down                              ? 40
                                                                          : 0;
        KeyDown(key);
        // Only the navigation keys reach the control; typed characters never do.
        if (key == 0) e->accept();
        // `KeyDown` also sets Return and Delete to 0 once it has acted on them, so they stop here;
        // 33 to 40 pass on to the control, which moves the selection.
        e->setAccepted(key == 0);
    });
}

// Empties the tree, then sets it up by role. The result tree stays empty here and gets only its
// look; the contents tree needs its root first, since `add_parts` looks it up by key.
void bestektree::Init()
{
    clear_nodes();
    // Its node has just gone with the others, so the remembered pointer must not outlive them.
    bewaarnode = nullptr;
    if (result_) {
        set_lines(false);
        setRootIsDecorated(false);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        return;
    }
    add_root();
    add_parts();
}

std::string bestektree::root_text() const
{
    const std::string number = text::rtrim(host_.locals().besteknummer);
    if (!number.empty()) return number;
    // Backslashes are turned first, since the path class splits at "/" but not at "\" on every
    // platform: "C:\werk\a.bst" gives "a.bst".
    return fs::path(text::strtran(host_.originalfilename(), "\\", "/")).filename().string();
}

void bestektree::add_root()
{
    node* root = add(nullptr, "root", root_text(), "DocRAW");
    // Opened at once so the parts show. `Expand` leaves the root before it clears any children,
    // because these come from `add_parts` and would not be filled in again.
    if (root) root->setExpanded(true);
}

// Works in two passes: first it collects the parts present in the table, then it makes a node for
// each that applies, under a fixed name where one exists and otherwise under the part's own title.
// The choice depends on the kind of table, the catalogue year and `fold_mode`.
void bestektree::add_parts()
{
    xbase::session& s = host_.session();
    if (!s.used(host_.name())) return;
    xbase::position_guard guard(s, {host_.name()});
    xbase::table& t = s.select(host_.name());
    const tarnok::locals& l = host_.locals();
    const bool calc = calculation_only(t);
    const int year = catalogue_year(l.s_versie);
    const bool admi = l.fold_mode == "ADMI";
    std::vector<std::pair<std::string, std::string>> titles;
    // Parts whose rows the view filter hides must be listed too.
    t.clear_filter();
    t.set_order("zp1");
    for (t.go_top(); !t.eof(); t.skip()) {
        if (line_of(t) != 1 || !blank(code_of(t)) || blank(part_of(t))) continue;
        const std::string part = part_of(t);
        // Comparing with the last title is enough because order zp1 keeps the rows of a part
        // together; the first title row of a part wins.
        if (!titles.empty() && titles.back().first == part) continue;
        std::string title = text::alltrim(no_line_ends(plain(t)));
        // A leading dash is layout, not title: "- Bijlagen" becomes "Bijlagen".
        if (begins_with(title, "- ")) title = title.substr(2);
        titles.emplace_back(part, title);
    }
    node* root = find("root");
    bool health = false;
    for (const auto& [part, own] : titles) {
        std::string title = own;
        if (part == "05")
            title = calc ? "Vrije gedeelte voor begroting" : "Vrije gedeelte voor bestek";
        else if (part == "06" && !calc)
            continue;
        else if (part == "10")
            title = year >= 2005 ? "Deel 0. Totstandkoming overeenkomst" : "Deel 1. Algemeen";
        else if (part == "11") {
            // Before 2005 part 10 already bears the title "Deel 1. Algemeen". With `s_versie` 98,
            // thus 1998, part 11 is left out; from 2005 on part 10 becomes "Deel 0" and part 11
            // takes over the name.
            if (year < 2005) continue;
            title = "Deel 1. Algemeen";
        } else if (part == "21")
            title = "Deel 2.1. Algemene gegevens";
        else if (part == "22")
            title = "Verklaring Deel 2.2";
        else if (part == "23")
            title = calc ? "Begroting" : "Deel 2.2. Nadere beschrijving";
        else if (part == "27" || part == "29") {
            // These two parts are shown in `fold_mode` "ADMI" alone, the same mode that gives part
            // 23 its branch of variations.
            if (!admi) continue;
            title = part == "27" ? "Extra declaraties" : "Kortingen";
        } else if (part == "30")
            title = "Deel 3. Bepalingen";
        else if (part == "32")
            title = "Vrije gedeelte na bestek";
        else if (part == "38")
            title = calc ? "Vrije gedeelte na begroting"
                         : "Vrije gedeelte voor inschrijvingsdocumenten";
        else if (part == "39")
            title = "Voorblad inschrijvingsstaat";
        else if (part == "40")
            title = "Inschrijvingsbiljet";
        else if (part == "42" || part == "44" || part == "46" || part == "48") {
            // Parts 42, 44, 46 and 48 share one node. The first of them that occurs makes it, in
            // its own place among the parts, and the others add nothing; `fill_health` lists them
            // separately when the node opens.
            if (health) continue;
            health = true;
            node* vg = add(root, "VG_", "Veiligheids- en gezondheidsplan", "ClsdFold");
            if (vg) add(vg, part + "D_", "");
            continue;
        } else if (part == "50")
            title = "Bijdrageformulier";
        else if (part == "60" && l.isregistratie2)
            continue;
        else if (part == "68")
            title = "Keuringsplandocumenten";
        // These parts have no level below them, so they get no placeholder and can't be opened.
        const bool leaf = part == "39" || part == "40" || part == "50";
        node* n = add(root, part + "_", title, leaf ? "Doc" : "ClsdFold");
        // The placeholder gives a folder something to open; `Expand` removes it before the real
        // children are read.
        if (n && !leaf) add(n, part + "D_", "");
    }
    // Stands in for part 60, which the loop above left out under the same condition.
    if (l.isregistratie2) {
        node* rf = add(root, "RF_", "Registratieformulieren", "ClsdFold");
        if (rf) add(rf, "RFD_", "");
    }
    // Added even when the document has none, so that the branch is there to be opened.
    node* dc = add(root, "DC_", "Documenten", "ClsdFold");
    if (dc) add(dc, "DCD_", "");
}

node* bestektree::add_unique(node* parent, std::string key, const std::string& text,
                             const std::string& image)
{
    // A key that is already there stands for the same rows: the first node keeps it.
    return add(parent, key, text, image);
}

// In the result tree opening a node changes its image and nothing else. In the contents tree it
// replaces all the children, so that each opening shows the table as it is now.
void bestektree::Expand(node* n)
{
    if (result_ && n && image(n) == "plus") set_image(n, "min");
    // `filling_` keeps an expansion that is set off while children are being added from starting a
    // second fill over the same table.
    if (result_ || filling_ || !n) return;
    const std::string key = this->key(n);
    if (key == "root") {
        set_image(n, "DocRAW");
        return;
    }
    if (!image(n).empty()) set_image(n, "OpenFold");
    xbase::session& s = host_.session();
    // Tested before the children are cleared: while the table is not in use the placeholder stays,
    // and the node can still be opened later.
    if (!s.used(host_.name())) return;
    xbase::position_guard guard(s, {host_.name()});
    s.select(host_.name());
    filling_ = true;
    clearchildnodes(n);
    try {
        // Without the closing underscore "2331_" becomes "2331": part 23, code "31".
        fill(n, key.substr(0, key.size() - 1));
    } catch (...) {
        // Were the flag left set after an exception, no node of this tree would fill again.
        filling_ = false;
        throw;
    }
    filling_ = false;
}

// The children stay where they are; they are replaced at the next opening. Nodes without an image,
// such as the placeholders, keep it empty.
void bestektree::Collapse(node* n)
{
    if (result_ && n && image(n) == "min") set_image(n, "plus");
    if (result_ || !n) return;
    if (key(n) == "root")
        set_image(n, "DocRAW");
    else if (!image(n).empty())
        set_image(n, "ClsdFold");
}

void bestektree::clearchildnodes(node* n)
{
    // Taken from the end, so the remaining children keep their index; a null node is let through
    // and does nothing.
    while (n && n->childCount() > 0)
        remove(n->child(n->childCount() - 1));
}

// Chooses by part and depth, and the order of the tests matters: exactly "DC" lists the document's
// own entries, while "DC12" is a folder on disk, and likewise "RF" lists the forms and "RF1" the
// versions of one. Parts without a filler of their own end in `fill_sections`.
void bestektree::fill(node* n, const std::string& code)
{
    const std::string two = text::left(code, 2);
    if (two == "23")
        fill_items(n, code);
    else if (code == "VG")
        fill_health(n);
    else if (two == "42" || two == "44" || two == "46" || two == "48" || two == "68")
        fill_plan(n, code);
    else if (code == "60")
        fill_forms(n);
    else if (code == "80")
        fill_tariffs(n);
    else if (code == "27" || code == "29")
        fill_claims(n, code);
    else if (code == "DC")
        fill_documents(n);
    else if (two == "DC")
        fill_folder(n, code);
    else if (code == "RF")
        fill_workbooks(n);
    else if (two == "RF")
        registratiedocumententoevoegen(n);
    else if (two == "30")
        fill_provisions(n, code);
    else
        fill_sections(n, code);
}

// Lists the next level of part 23 below `own`. Key "2331" gives the codes under "31"; "23*31"
// gives the same level but takes the rows marked "*" in `versie_rb`, where the plain branch takes
// those without the mark.
void bestektree::fill_items(node* n, const std::string& code)
{
    xbase::table& t = host_.session().current();
    const bool variation = begins_with(code, "23*");
    const std::string own = variation ? code.substr(3) : code.substr(2);
    struct row
    {
        std::string code, title;
    };
    std::vector<row> rows;
    t.clear_filter();
    t.set_order("zp1");
    const std::string start = "23" + own;
    t.seek(xbase::value(start), {.near = true});
    while (!t.eof() && begins_with(part_of(t) + code_of(t), start)) {
        const std::string c = code_of(t);
        const std::string six = text::alltrim(text::left(c, 6));
        // Four kinds of row are stepped over: lines other than 0, blank codes, rows of the other
        // branch, and codes no longer than the opened one, which include its own heading. Where a
        // group has no heading that qualifies, its first deeper row that does is listed in its
        // place.
        if (line_of(t) != 0 || blank(c) || (field(t, "versie_rb") == "*") != variation ||
            text::len(six) <= text::len(own)) {
            t.skip();
            continue;
        }
        // Read before the seek below, which moves the table off this row.
        rows.push_back({c, text::alltrim(text::left(no_line_ends(plain(t)), 50))});
        // The deeper rows of a listed group are passed over: on to the next group, past
        // every code that begins with this one.
        t.seek(xbase::value("23" + six + "\x7f"), {.near = true});
    }
    const std::string prefix = variation ? "23*" : "23";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string six = text::alltrim(text::left(rows[i].code, 6));
        // A filled sixth position means a complete code, which is an item and has nothing below
        // it; shorter codes are folders.
        const bool item = !blank(chars(rows[i].code, 6, 1));
        std::string caption = six + "  " + rows[i].title;
        // Codes of up to three characters are chapter headings: "31" with "Wegen" shows "31
        // WEGEN", while "3101" keeps its own case. `retitle` applies the same rule.
        if (!item && blank(chars(rows[i].code, 4, 1))) caption = text::upper(caption);
        node* c = add_unique(n, prefix + six + "_", caption, item ? "Doc" : "ClsdFold");
        if (c && !item) add(c, prefix + six + "D_", "");
    }
    // The branch of variations hangs under part 23 itself, not under its subgroups; its key "23*"
    // leads back to this method.
    if (code == "23" && host_.locals().fold_mode == "ADMI") {
        node* v = add(n, "23*_", "Bestekswijzigingen", "ClsdFold");
        if (v) add(v, "23*D_", "");
    }
}

// Gives each plan part its own node, such as "42_", from its title row. Opening that node goes on
// to `fill_plan`, as the two-digit part is then the whole code.
void bestektree::fill_health(node* n)
{
    xbase::table& t = host_.session().current();
    for (const char* part : {"42", "44", "46", "48"})
        scan(t, part, false, [&](xbase::table& r) {
            if (line_of(r) != 1 || !blank(code_of(r))) return;
            std::string title = clean(r);
            if (begins_with(title, "- ")) title = title.substr(2);
            node* c = add_unique(n, std::string(part) + "_", title, "ClsdFold");
            if (c) add(c, std::string(part) + "D_", "");
        });
}

void bestektree::fill_plan(node* n, const std::string& code)
{
    xbase::table& t = host_.session().current();
    const std::string part = text::left(code, 2);
    // The number of code characters already fixed by the opened node: "42" gives 0 and "4201"
    // gives 2. The children are told apart by two characters more.
    const long k = static_cast<long>(text::len(code)) - 2;
    struct row
    {
        std::string code, title;
    };
    std::vector<row> rows;
    scan(t, code, true, [&](xbase::table& r) {
        if (line_of(r) == 0 && text::len(text::rtrim(code_of(r))) == 8)
            rows.push_back({code_of(r), clean(r)});
    });
    // Starts as the opened node's own code filled up with zeros, so that its heading is not listed
    // beneath itself: for "4201" that is "01000000", and a row with this code is passed over.
    std::string remembered = text::padr(code.substr(2), 8, U'0');
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& c = rows[i].code;
        // A child starts where the first `k + 2` characters change. With rows 01000000, 01010000
        // and 02000000 under "42", the first becomes node "4201_", the second is passed over as
        // belonging to it, and the third becomes "4202_".
        if (text::left(c, k + 2) == text::left(remembered, k + 2)) continue;
        remembered = c;
        // The next row tells whether there is more below: in the same example 01 is a folder, as
        // 0101 follows it, and 02 is a leaf.
        const bool folder =
            i + 1 < rows.size() && text::left(rows[i + 1].code, k + 2) == text::left(c, k + 2);
        node* child =
            add_unique(n, part + text::left(c, k + 2) + "_",
                       plan_number(part, c) + "  " + rows[i].title, folder ? "ClsdFold" : "Doc");
        if (child && folder) add(child, part + text::left(rows[i + 1].code, k + 4) + "_", "");
    }
}

void bestektree::fill_forms(node* n)
{
    xbase::table& t = host_.session().current();
    struct row
    {
        std::string code, title;
        double line;
    };
    // Collected first because a title may come from the row after the heading, which the scan
    // can't look ahead to.
    std::vector<row> rows;
    scan(t, "60", false, [&](xbase::table& r) {
        rows.push_back({code_of(r), clean(r), line_of(r)});
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].line != 0 || blank(rows[i].code)) continue;
        std::string title = rows[i].title;
        // When the heading is followed by a row of the same code whose line is not 1, that row's
        // text is the title; otherwise the heading's own text is used.
        if (i + 1 < rows.size() && rows[i + 1].code == rows[i].code && rows[i + 1].line != 1)
            title = rows[i + 1].title;
        add_unique(n, "60" + text::rtrim(rows[i].code) + "_", title, "Doc");
    }
}

void bestektree::fill_tariffs(node* n)
{
    xbase::table& t = host_.session().current();
    scan(t, "80", true, [&](xbase::table& r) {
        if (blank(code_of(r))) return;
        const std::string number = text::alltrim(code_of(r) + field(r, "wpakket"));
        // `jump_structure` reads this key back by position: characters 3 to 8 are the calcset, the
        // next eight the code and the rest `wpakket`. The calcset belongs in the key because the
        // same number may occur in several sets.
        add_unique(n,
                   "80" + tree_fields::calcset_text(r.get("calcset").as_number()) + number + "_",
                   number + "  " + clean(r), "Doc");
    });
}

void bestektree::fill_claims(node* n, const std::string& part)
{
    xbase::table& t = host_.session().current();
    scan(t, part, false, [&](xbase::table& r) {
        if (line_of(r) == 1 && !blank(code_of(r)))
            add_unique(n, part + code_of(r) + "_", clean(r), "Doc");
    });
}

// Puts together stored paths that are spread over several rows. The rows are sorted by kind,
// number and line, the pieces of one entry are joined, and the entries are then listed by their
// text without regard to case.
void bestektree::fill_documents(node* n)
{
    xbase::table& t = host_.session().current();
    struct entry
    {
        bool folder;
        double number;
        std::string text;
    };
    std::vector<entry> entries;
    struct line
    {
        bool folder;
        double number, line;
        std::string text;
    };
    std::vector<line> lines;
    scan(t, "03DC", true, [&](xbase::table& r) {
        lines.push_back({field(r, "code_hvh") == "M", text::val(field(r, "hoofdcode")), line_of(r),
                         field(r, "tekst")});
    });
    std::stable_sort(lines.begin(), lines.end(), [](const line& a, const line& b) {
        // Brings all pieces of an entry next to each other and in line order; the joining loop
        // compares with the last entry alone.
        if (a.folder != b.folder) return a.folder;
        if (a.number != b.number) return a.number < b.number;
        return a.line < b.line;
    });
    for (const line& l : lines) {
        if (entries.empty() || entries.back().number != l.number ||
            entries.back().folder != l.folder)
            entries.push_back({l.folder, l.number, {}});
        // Each piece is filled out to 100 characters, so a blank at the very end of one is not
        // lost at the join: a path of 130 characters on two rows keeps its character 101 at the
        // start of the second piece.
        entries.back().text += text::padr(l.text, 100);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const entry& a, const entry& b) {
        return text::upper(text::alltrim(a.text)) < text::upper(text::alltrim(b.text));
    });
    // The number goes into the key, so entry 12 becomes "DC12_"; `KeyDown` hands this number to
    // the host when the entry is deleted.
    for (const entry& e : entries)
        documenttoevoegen(n, e.text, text::alltrim(text::str(e.number, 10, 0)),
                          e.folder ? "M" : "");
}

// Lists a directory on disk, with its path taken from the node's tag. A directory that has gone
// since leaves the node empty.
void bestektree::fill_folder(node* n, const std::string& code)
{
    const fs::path folder = tag(n);
    if (!is_dir(folder)) return;
    // The two dot entries are not shown but do count in the numbering, so the first real name gets
    // number 3.
    std::vector<std::pair<std::string, bool>> listing{{".", true}, {"..", true}};
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.empty() || name[0] == '.') continue; // hidden
        listing.emplace_back(name, e.is_directory(ec));
    }
    std::sort(listing.begin(), listing.end());
    const std::string number = code.substr(2);
    // Two passes put the folders before the files, while the number comes from the place in the
    // one sorted list. In entry 12 with "a.doc" and "sub" these get "12.3" and "12.4", with "sub"
    // shown first; no two children share a key.
    for (const bool folders : {true, false})
        for (std::size_t i = 0; i < listing.size(); ++i) {
            const auto& [name, dir] = listing[i];
            if (name == "." || name == ".." || dir != folders) continue;
            documenttoevoegen(n, (folder / name).string(), number + "." + std::to_string(i + 1),
                              dir ? "M" : "");
        }
}

// Adds one document or folder from its stored text, which for a file may hold two paths split by
// "*": the absolute one and one relative to the document. The node's tag gets the path in use, and
// a grey colour marks what is not on disk.
void bestektree::documenttoevoegen(node* parent, const std::string& stored,
                                   const std::string& number, const std::string& code)
{
    const std::string s = text::alltrim(stored);
    const bool folder = code == "M";
    const auto star = s.find('*');
    const std::string absolute = star == std::string::npos ? s : s.substr(0, star);
    const std::string original = host_.originalfilename();
    // A document named "NIEUW: " has no directory of its own yet, so relative paths start from the
    // working directory instead.
    const fs::path base = begins_with(original, "NIEUW: ")
                              ? host_.bestekdirectory()
                              : fs::path(text::strtran(original, "\\", "/")).parent_path();
    fs::path in_use = stored_path(absolute, "/");
    if (!folder && star != std::string::npos) {
        const fs::path relative = stored_path(s.substr(star + 1), base);
        // The relative file goes first when it exists, so links still work after the document and
        // its attachments have moved together. Otherwise the absolute path stands, found or not.
        if (is_file(relative)) in_use = relative;
    }
    // The caption comes from the absolute path even when the relative file is the one in use.
    const std::string shown =
        folder ? last_component(absolute)
               : fs::path(text::strtran(absolute, "\\", "/")).filename().string();
    node* c =
        add(parent, "DC" + number + "_", shown, folder ? "ClsdFold" : image_of_extension(in_use));
    if (!c) return;
    const QColor grey(128, 128, 128);
    if (folder) {
        // Joining an empty name leaves a separator at the end, by which `DblClick` knows a folder
        // from a file.
        set_tag(c, (in_use / "").string());
        // Only a folder that exists gets a placeholder and can be opened.
        if (is_dir(in_use))
            add(c, "DCD" + number + "_", "");
        else
            set_fore_colour(c, grey);
    } else {
        set_tag(c, in_use.string());
        if (!is_file(in_use)) set_fore_colour(c, grey);
    }
}

std::vector<fs::path> bestektree::workbooks() const
{
    const std::string id = host_.locals().regformid;
    // A name from the document is compared as text, never used as a pattern or path.
    if (text::alltrim(id).empty() || id.find_first_of("/\\*?") != std::string::npos) return {};
    const auto folder = files::find_nocase(host_.bestekdirectory() / "Registratieformulieren");
    if (!folder || !is_dir(*folder)) return {};
    // With the blank included, id "AB1" does not also take the files of "AB12".
    const std::string head = text::upper(id + " ");
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(*folder, ec)) {
        const std::string name = text::upper(e.path().filename().string());
        const std::string stem = text::upper(e.path().stem().string());
        const std::string ext = text::upper(e.path().extension().string());
        // After the id and the blank there must be more than five characters: the last five hold
        // the version, as in " V001", and something has to remain for the form's name.
        if (e.is_regular_file(ec) && stem.size() > head.size() + 5 && begins_with(stem, head) &&
            (ext == ".XLS" || ext == ".XLSX"))
            found.push_back(e.path());
    }
    // Names differing in case only are one form, as on the system the names come from.
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return text::upper(a.filename().string()) < text::upper(b.filename().string());
    });
    return found;
}

namespace {

// The form name of a workbook: its name without the id, the version and the extension
// (".xls" or ".xlsx").
std::string form_name(const fs::path& p, const std::string& id)
{
    const std::string name = p.stem().string();
    // For id "AB1" and "AB1 Asfalt V001", 15 characters long, this keeps 15 - 5 - 3 - 1 = 6
    // characters from position 5: "Asfalt", returned as "asfalt".
    const long keep =
        static_cast<long>(text::len(name)) - 5 - static_cast<long>(text::len(id)) - 1;
    return text::lower(text::substr(name, static_cast<long>(text::len(id)) + 2, keep));
}

} // namespace

// Shows each form once, however many versions of its workbook there are; the versions appear when
// the form is opened.
void bestektree::fill_workbooks(node* n)
{
    xbase::table& t = host_.session().current();
    t.set_order("zp1");
    if (t.seek(xbase::value(std::string("6005")), {.near = true}) && part_of(t) == "60" &&
        begins_with(code_of(t), "05")) {
        // The row after the one found supplies both code and title; its key is of part 60, so
        // pressing the node jumps into the table rather than to a file.
        t.skip();
        if (!t.eof()) add(n, "60" + text::rtrim(code_of(t)) + "_", clean(t), "Doc");
    }
    const std::string id = host_.locals().regformid;
    std::string previous;
    int count = 0;
    for (const fs::path& p : workbooks()) {
        const std::string form = form_name(p, id);
        // Comparing with the previous name is enough because `workbooks` returns the names sorted.
        // Skipped versions don't raise the count, so the keys run RF1_, RF2_ and on.
        if (count > 0 && form == previous) continue;
        previous = form;
        const std::string key = "RF" + std::to_string(++count) + "_";
        node* c = add(n, key, form, "ClsdFold");
        if (c) add(c, key + "D_", "");
    }
}

void bestektree::registratiedocumententoevoegen(node* form)
{
    const std::string id = host_.locals().regformid;
    // The form is found again by the node's caption, not by the number in its key, so that caption
    // must stay as `form_name` made it. "asfalt" with id "AB1" looks for names that begin with
    // "AB1 ASFALT V".
    const std::string wanted = text::upper(id + " " + text(form) + " V");
    for (const fs::path& p : workbooks()) {
        const std::string name = p.filename().string(), stem = p.stem().string();
        if (!begins_with(text::upper(name), wanted)) continue;
        // The last three characters of the name are the version: "AB1 Asfalt V001" shows "versie
        // 001".
        node* c = add(form, "RF" + name, "versie " + text::substr(stem, text::len(stem) - 2, 3),
                      "DocXLS");
        if (c) set_tag(c, p.string());
    }
}

// Works by the length of the opened key: 2 lists chapters, 4 their paragraphs, 5 the paragraphs of
// a group and 6 the sub-paragraphs, which are leaves. The row codes hold two characters for each
// of these levels.
void bestektree::fill_provisions(node* n, const std::string& code_in)
{
    xbase::table& t = host_.session().current();
    // The key of a paragraph group ends in a blank; trimmed, it has length 5 and finds every code
    // that begins with the group's three characters.
    const std::string code = text::rtrim(code_in);
    const long length = static_cast<long>(text::len(code));
    std::string passed;
    scan(t, code, false, [&](xbase::table& r) {
        const std::string c = code_of(r);
        // While a group is being passed, its rows are left for the group's own node; the first row
        // outside it ends the passing and is handled as usual.
        if (!passed.empty() && begins_with(c, passed)) return;
        passed.clear();
        if (line_of(r) != 0 || field(r, "opmaakcode") == "L") return;
        const std::string p34 = chars(c, 3, 2);
        // A paragraph has a filled second pair other than "00" and nothing but zeros after it:
        // "31110000" is paragraph 31.11.
        const bool paragraph = chars(c, 5, 4) == "0000" && p34 != "00" && !blank(p34);
        std::string number, key, image = "ClsdFold";
        if (length == 2) {
            if (!(chars(c, 3, 6) == "000000" || (blank(p34) && chars(c, 5, 4) == "0000"))) return;
            number = chars(c, 1, 2);
            key = "30" + number + "_";
        } else if (length == 4 || length == 5) {
            if (!paragraph || (length == 5 && blank(chars(c, 4, 1)))) return;
            number = chars(c, 1, 2) + "." + p34;
            key = "30" + chars(c, 1, 4) + "_";
            // A blank fourth character marks a group head: "311 0000" is listed, and the rows
            // beginning with "311" that follow it wait until that node is opened.
            if (length == 4 && !blank(chars(c, 3, 1)) && blank(chars(c, 4, 1)))
                passed = chars(c, 1, 3);
        } else if (length == 6) {
            if (chars(c, 7, 2) != "00" || chars(c, 5, 2) == "00") return;
            number = chars(c, 1, 2) + "." + p34 + "." + chars(c, 5, 2);
            key = "30" + chars(c, 1, 6) + "_";
            image = "Doc";
        } else {
            return;
        }
        node* child = add_unique(n, key, number + "  " + clean(r), image);
        if (child && image != "Doc") add(child, key + "_", "");
        // The rows after a paragraph group's head row belong to the group.
        if (!passed.empty()) passed = chars(c, 1, 3);
    });
}

void bestektree::fill_sections(node* n, const std::string& code)
{
    xbase::table& t = host_.session().current();
    const std::string part = text::left(code, 2);
    const long k = static_cast<long>(text::len(code)) - 2;
    // Below the first level everything is a leaf, and the named parts have just one level. Other
    // parts get folders that lead back here with two more characters in the key.
    const bool leaves = k > 0 || part == "05" || part == "10" || part == "11" || part == "21" ||
                        part == "22" || part == "32" || part == "38";
    scan(t, code, false, [&](xbase::table& r) {
        const std::string c = code_of(r);
        if (line_of(r) != 0 || text::len(text::rtrim(text::left(c, 6))) <= 2) return;
        // Deeper rows shorten to the same key as the heading before them: under "21" the rows
        // "0100" and "0101" both give "2101_", and the first one's node stands.
        const std::string own = text::left(c, k + 2);
        node* child =
            add_unique(n, part + own + "_", own + "  " + plain(r), leaves ? "Doc" : "ClsdFold");
        if (child && !leaves) add(child, part + own + "__", "");
    });
}

// Mode 3 renews the root's caption and mode 1 the title of the current row. Any other mode reads
// the open branches again, and mode 2 also builds the whole tree anew first.
void bestektree::bijwerken(int mode, const std::string* rich)
{
    if (result_) return;
    if (mode == 3) {
        if (node* root = find("root")) set_text(root, root_text());
        return;
    }
    if (mode == 1) {
        retitle(rich);
        return;
    }
    setVisible(false);
    // Keys are kept rather than nodes, since the refill deletes the nodes; a key that does not
    // come back is simply not opened.
    std::set<std::string> open;
    for (node* n : nodes())
        if (is_expanded(n) && key(n) != "root") open.insert(key(n));
    // Closed first because opening a node that is already open does nothing, and its old children
    // would stay.
    for (const std::string& k : open)
        if (node* n = find(k)) n->setExpanded(false);
    if (mode == 2) Init();
    std::function<void(node*)> walk = [&](node* parent) {
        for (int i = 0; i < child_count(parent); ++i) {
            node* c = parent->child(i);
            // The parent must open before the walk goes below it, as its children are made by that
            // opening.
            if (open.count(key(c))) set_expanded(c, true);
            walk(c);
        }
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i));
    setVisible(true);
    host_.disable_pane();
}

// Gives the node of the current row its new title without filling anything. It has to build the
// same key as the fillers; if the node has not been made yet, the title is read when its folder
// opens.
void bestektree::retitle(const std::string* rich)
{
    xbase::session& s = host_.session();
    if (!s.used(host_.name())) return;
    xbase::table& t = s.find(host_.name()) ? *s.find(host_.name()) : s.current();
    const std::string c = code_of(t);
    const std::string part = part_of(t);
    const double line = line_of(t);
    if (chars(c, 7, 2) != "00" || (line != 0 && line != 1)) return;
    const std::string own = rich ? *rich : field(t, "tekstrtf");
    // A text that is handed over counts even when blank, so an emptied heading shows empty.
    // Without one a blank `tekstrtf` falls back on `tekst`.
    const std::string plain_text =
        blank(own) && !rich ? field(t, "tekst") : host_.formatter_text(own);
    std::string key, title;
    if (part == "23") {
        key = "23" + text::alltrim(text::left(c, 6)) + "_";
        title = text::strtran(no_line_ends(plain_text), "\t", " ");
        if (blank(chars(c, 4, 1))) title = text::upper(title);
    } else if (part == "30") {
        // The key is as long as the row's level: "31000000" takes 2 characters, "31110000" takes 4
        // and "31110100" takes 6.
        const long n = chars(c, 3, 4) == "0000" ? 2 : chars(c, 5, 2) == "00" ? 4 : 6;
        key = "30" + text::left(c, n) + "_";
        title = plain_text;
    } else if (line != 0) {
        return;
    } else if (part == "42" || part == "44" || part == "46") {
        key = part + text::left(c, 2) + "_";
        title = no_line_ends(text::rtrim(text::left(plain_text, 65)));
    } else {
        key = part + text::left(c, 2) + "_";
        title = plain_text;
    }
    node* n = find(key);
    if (!n) return;
    const std::string old = text(n);
    const auto at = old.find("  ");
    // What stands up to the two blanks is the number and is kept: "31  OUD" becomes "31  NIEUW". A
    // caption without two blanks has no number and is left alone.
    if (at != std::string::npos) set_text(n, old.substr(0, at + 2) + title);
}

// A press selects and jumps in one go, whichever button is used. An open cell edit is ended first,
// before the jump can move the table to another row.
void bestektree::MouseDown(Qt::MouseButton button, int x, int y)
{
    host_.end_cell_edit();
    const tarnok::locals& l = host_.locals();
    if (l.bestektree && l.kantlijn < 45) host_.initbestektree_toggle();
    host_.enable_pane();
    node* n = hit_test(x * twips_x(), y * twips_y());
    // Beside the node's text on its row the row's node counts.
    if (!n) n = itemAt(QPoint(1, y));
    if (!n) return;
    if (result_) {
        const QString shown = QString::fromStdString(image(n));
        // The first 200 twips, about 13 pixels at 15 twips each, are the plus and minus sign: a
        // press there opens or closes the group and does not jump.
        if (x * twips_x() <= 200 && (shown == "plus" || shown == "min")) {
            set_expanded(n, !is_expanded(n));
            bewaarnode = n;
            select(n);
            return;
        }
        select(n);
        bewaarnode = n;
        spring();
        return;
    }
    select(n);
    spring();
    if (button == Qt::RightButton) {
        const std::string k = key(n);
        static const std::vector<std::string> parts{"05", "10", "11", "21", "22", "23",
                                                    "30", "32", "38", "40", "80"};
        const bool module = l.fold_mode == "BSTK" || l.fold_mode == "CALC";
        const bool part = std::any_of(parts.begin(), parts.end(),
                                      [&](const std::string& p) { return begins_with(k, p); });
        // The file branches have the menu in every mode, the listed parts just in "BSTK" and
        // "CALC". The jump has been made by then, so the menu opens with the table already moved.
        if (begins_with(k, "RF") || begins_with(k, "DC") || (part && module))
            host_.menu_popuptree(x, y);
    }
}

// Return jumps and Delete removes a document. The key is changed in place, and the caller reads it
// afterwards to decide whether the control still gets it.
void bestektree::KeyDown(int& key)
{
    if (key == 13) {
        spring();
    } else if (key == 46 && !result_) {
        node* n = selected();
        const std::string k = n ? this->key(n) : std::string();
        node* parent = parent_of(n);
        // Only entries directly under "DC_" can be deleted; files inside a linked folder are not
        // entries of the document. From "DC12_" the number "12" is handed on.
        if (n && parent && this->key(parent) == "DC_" && begins_with(k, "DC") && !tag(n).empty())
            host_.deldocument(tag(n), k.substr(2, k.size() - 3));
    }
    if (key < 33 || key > 40) key = 0;
}

void bestektree::mouseDoubleClickEvent(QMouseEvent* event)
{
    tree_view::mouseDoubleClickEvent(event);
    DblClick();
}

// Opens the file in the tag of a document or workbook node. Folders end in a separator and are
// passed over here, since a double click on them has no file to open.
void bestektree::DblClick()
{
    if (result_) return;
    node* n = selected();
    if (!n) return;
    const std::string k = key(n), path = tag(n);
    if (!(begins_with(k, "DC") || begins_with(k, "RF")) || path.empty() || path.back() == '/' ||
        path.back() == '\\')
        return;
    // Tested now rather than when the node was made, as the file may have come or gone since.
    if (is_file(path))
        host_.documentopenen(path, begins_with(k, "RF"));
    else
        host_.message(path + "\nBestand niet gevonden.", "Document openen");
}

void bestektree::spring()
{
    if (result_)
        jump_result();
    else
        jump_structure();
}

// Turns the selected node's key back into a place in the table. Unlike `Expand` it takes no
// position guard, because leaving the table on the new record is its purpose.
void bestektree::jump_structure()
{
    node* n = selected();
    xbase::session& s = host_.session();
    if (!n || !s.used(host_.name())) return;
    host_.hide_caret();
    xbase::table& t = s.select(host_.name());
    const std::string full = key(n);
    const std::string k = full == "root" ? full : full.substr(0, full.size() - 1);
    if (k == "root") {
        host_.eigenschappen();
        return;
    }
    if (begins_with(k, "DC") || begins_with(k, "RF")) {
        host_.place_caret();
        return;
    }
    // Record and order are both kept, so a failed jump puts the table back just as it was.
    const long before = t.recno();
    bool found = false;
    const std::string order = t.order();
    t.set_order("zp1");
    if (begins_with(k, "23*")) {
        const std::string from = k.substr(3);
        t.seek(xbase::value("23" + from), {.near = true});
        // A variation shares its code with ordinary rows, so the seek alone is not enough: the
        // rows under the code are gone through until one carries the "*".
        for (; !t.eof() && begins_with(part_of(t) + code_of(t), "23" + from); t.skip())
            if (field(t, "versie_rb") == "*") {
                found = true;
                break;
            }
        if (found) t.skip();
    } else if (begins_with(k, "80")) {
        const double set = text::val(chars(k, 3, 6));
        const std::string rest = text::substr(k, 9);
        const std::string c = text::alltrim(text::left(rest, 8));
        const std::string w = text::alltrim(text::substr(rest, 9));
        t.seek(xbase::value(std::string("80")), {.near = true});
        // Compared field by field, since the key's parts were trimmed and joined and can't serve
        // as a seek value.
        for (; !t.eof() && part_of(t) == "80"; t.skip())
            if (t.get("calcset").as_number() == set && text::alltrim(code_of(t)) == c &&
                text::alltrim(field(t, "wpakket")) == w) {
                found = true;
                break;
            }
    } else {
        // The shared plan node has no rows of its own and stands for the beginning of part 42.
        const std::string target = k == "VG" ? "42" : k;
        t.seek(xbase::value(target), {.near = true});
        found = !t.eof() && begins_with(part_of(t) + code_of(t), target);
        const bool body = begins_with(k, "23") && host_.locals().fold_romp == 5;
        // The jump goes on to the row after the heading, except in part 23 when `fold_romp` is 5,
        // where the heading itself stays current.
        if (found && !body) t.skip();
    }
    // The end of the table counts as not found too: the skip past a heading on the last row may
    // have run off it.
    if (!found || t.eof()) {
        if (before > 0) t.go(before);
        t.set_order(order);
        host_.place_caret();
        return;
    }
    // The order goes back before the row is shown; the record itself stays the one found.
    t.set_order(order);
    host_.show_current();
}

// Goes to the record of a hit, then looks from there for the first row of the same item that holds
// the searched text, and selects the text in it.
void bestektree::jump_result()
{
    node* n = selected();
    xbase::session& s = host_.session();
    if (!n || !s.used(host_.name())) return;
    host_.hide_caret();
    xbase::table& t = s.select(host_.name());
    const long before = t.recno();
    // A group node stands for its first hit, so pressing the group jumps there.
    node* target = first_child(n) ? first_child(n) : n;
    const long record = static_cast<long>(text::val(tag(target)));
    const std::string word = text::alltrim(searched);
    // A tag without a usable number gives a record outside 1 to `reccount`, and the table is then
    // not moved.
    if (record < 1 || record > t.reccount()) return;
    t.go(record);
    if (t.eof() || blank(part_of(t))) {
        if (before > 0) t.go(before);
        host_.show_current();
        return;
    }
    const std::string group = text::left(code_of(t), 6);
    const std::string part = part_of(t);
    const long start = t.recno();
    // The search stays within one item: the same part and the same first six code characters,
    // whatever the line.
    for (; !t.eof() && part_of(t) == part && text::left(code_of(t), 6) == group; t.skip()) {
        if (field(t, "opmaakcode") == "L") continue;
        std::string rich = t.has_field("tekstrtf") ? field(t, "tekstrtf") : std::string();
        if (blank(rich)) rich = field(t, "tekst");
        // Both sides are put in capitals, so case does not matter. An empty search text matches no
        // row, and the jump ends on the hit's own record.
        if (word.empty() || text::at(text::upper(word), text::upper(rich)) == 0) continue;
        const std::string shown = host_.formatter_text(rich);
        const long at = text::at(text::upper(word), text::upper(shown));
        // `text::at` counts from 1 and gives 0 for nothing: "zand" found at 5 is selected from
        // offset 4 over 4 characters. If the text is in the rich form but not in the shown one,
        // the selection starts at 0.
        host_.select_in_current(at > 0 ? at - 1 : 0, static_cast<long>(text::len(word)));
        return;
    }
    // The loop has moved on past the item, so the table goes back to the hit's record before it is
    // shown.
    t.go(start);
    host_.show_current();
}

} // namespace tarnok
