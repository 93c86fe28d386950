// The trees of flat and numbered tables: cost centres, other master tables, the
// inspection-plan points and the safety-and-health risks.
//   cost centre, master row   key "<number>_"
//   plan point                key "<sequence number>_", placeholder "<key>dummy_"
//   phase                     key "O" or "U"; risk key "<number><phase>"

#include "document/risk_library.h"
#include "explorer/oletree2.h"
#include "explorer/tree_fields.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

namespace tarnok {

using treeview::node;
using namespace tree_fields;

namespace {

// Takes the text up to the first carriage return: "Fall\r\nfrom height" gives "Fall". Without one
// the whole text is used, with its line feeds removed.
std::string risk_title(const xbase::table& t)
{
    const std::string knelpunt = field(t, "knelpunt");
    return text::alltrim(text::strtran(knelpunt.substr(0, knelpunt.find('\r')), "\n", ""));
}

} // namespace

void oletree2::build_cost_centres()
{
    xbase::table& t = source_table();
    t.set_order("nummer");
    for (t.go_top(); !t.eof(); t.skip())
        add(nullptr, trimmed(t, "nummer") + "_",
            trimmed(t, "nummer") + "    " + trimmed(t, "omschrijf"), "Doc");
}

// Sets no order, so the rows come in the order the table has at that moment.
void oletree2::build_master_table()
{
    xbase::table& t = source_table();
    const int number_field = t.field_index("nummer");
    const bool numeric =
        number_field >= 0 && t.field(number_field).type == xbase::field_type::numeric;
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string number = field(t, "nummer");
        const std::string caption = number + "   " + trimmed(t, "omschrijf");
        // A numeric number keeps the leading blanks of its field width in the key: 12 in a field
        // four wide gives "  12_". A character number is trimmed on both sides.
        add(nullptr, (numeric ? text::rtrim(number) : text::alltrim(number)) + "_", caption,
            "Doc");
    }
}

// Adds the top points only, each with a placeholder; expand_plan_points fills them.
void oletree2::build_plan_points()
{
    xbase::table& t = source_table();
    t.set_order("volgnummer");
    // A filter still set on the table would hide points from the tree.
    t.clear_filter();
    const bool opz = currentalias == "PLANOPZ";
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string number = trimmed(t, "volgnummer");
        const auto length = text::len(number);
        // In PLANOPZ a top point has exactly two characters, elsewhere one or two. This also drops
        // rows with an empty number.
        if (opz ? length != 2 : (length < 1 || length > 2)) continue;
        if (node* n = add(nullptr, number + "_", number + "  " + trimmed(t, "omschr"), "ClsdFold"))
            add(n, number + "_dummy_", "", "Doc");
    }
}

// The length of a number gives its depth. Each add_lines call walks the whole table and adds the
// numbers that begin with `code` and have a wanted length.
void oletree2::expand_plan_points(node* n, const std::string& code)
{
    remove(first_child(n));
    xbase::table& t = source_table();
    t.set_order("volgnummer");
    t.clear_filter();
    const auto own = text::len(code);
    auto add_lines = [&](auto wanted, bool folders) {
        int added = 0;
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string number = trimmed(t, "volgnummer");
            if (!begins_with(number, code) || !wanted(text::len(number))) continue;
            node* c = add(n, number + "_", number + "  " + trimmed(t, "omschr"),
                          folders ? "ClsdFold" : "Doc");
            if (c && folders) add(c, number + "_dummy_", "", "Doc");
            ++added;
        }
        // The count lets the caller fall back to another length when nothing was found.
        return added;
    };
    if (currentalias == "PLANDIR") {
        add_lines([](std::size_t l) { return l > 2; }, false);
    } else if (own == 2) {
        // Below "01" the three-character points such as "011" become folders, and "01101" waits
        // until "011" is expanded. Only if there are none are the longer numbers listed directly
        // as leaves.
        if (!add_lines([](std::size_t l) { return l == 3; }, true))
            add_lines([](std::size_t l) { return l > 3; }, false);
    } else {
        add_lines([](std::size_t l) { return l > 3; }, false);
    }
}

namespace {

// The risk library in number order; none when the folder lacks it.
xbase::table* risk_library(xbase::session& s, const std::filesystem::path& folder, bool outside)
{
    xbase::table* t = document::open_risk_library(s, folder, outside);
    if (t) t->set_order("nummer");
    return t;
}

} // namespace

// Adds the risks of one phase below a node: from the current row on, the rows `take`
// accepts; a heading whose next row continues its number gets a placeholder.
static void add_risks(oletree2& tree, xbase::table& t, node* below, const std::string& phase,
                      const std::function<bool()>& take)
{
    while (!t.eof()) {
        if (!take() || field(t, "fase") != phase) {
            t.skip();
            continue;
        }
        const std::string number = trimmed(t, "nummer");
        // The phase is part of the key because both phases can hold the same number: "12O" and
        // "12U" are different nodes.
        node* n = tree.add(below, number + phase, number + "  " + risk_title(t), "ClsdFold");
        const bool is_heading = t.get("kop").as_number() == 1;
        t.skip();
        // Moves on to the next row `take` accepts, so that the test below compares the heading
        // with a row that can belong to this node.
        while (!t.eof() && !take())
            t.skip();
        if (is_heading && !t.eof() && begins_with(trimmed(t, "nummer"), number)) {
            tree.add(n, field(t, "nummer") + phase, "");
            // Rows below the heading are passed over here; expand_risks adds them when the heading
            // is opened.
            while (!t.eof() && begins_with(trimmed(t, "nummer"), number))
                t.skip();
        } else {
            tree.set_image(n, "Doc");
        }
    }
}

// Reads the library once for each phase. All rows are accepted, as add_risks itself drops those of
// the other phase.
void oletree2::build_risks()
{
    xbase::table* library =
        risk_library(ctx_.session, ctx_.data_folder, currentalias == "VGABOMA");
    if (!library) return;
    xbase::table& t = *library;
    const std::pair<const char*, const char*> phases[] = {{"O", "Ontwerpfase"},
                                                          {"U", "Uitvoeringsfase"}};
    for (const auto& [phase, title] : phases) {
        node* p = add(nullptr, phase, title, "ClsdFold");
        // The previous phase left the table at its end.
        t.go_top();
        add_risks(*this, t, p, phase, [] { return true; });
    }
}

// Splits the node's key back into its parts: "12O" is number "12" in phase "O".
void oletree2::expand_risks(node* n)
{
    remove(first_child(n));
    xbase::table* library =
        risk_library(ctx_.session, ctx_.data_folder, currentalias == "VGABOMA");
    if (!library) return;
    xbase::table& t = *library;
    const std::string k = key(n);
    const std::string phase = text::right(k, 1);
    const std::string number = text::left(k, static_cast<long>(text::len(k)) - 1);
    t.go_top();
    add_risks(*this, t, n, phase, [&] {
        const std::string own = trimmed(t, "nummer");
        // The number must be longer than the node's own, or the heading would be listed below
        // itself.
        return text::len(own) > text::len(number) && begins_with(own, number);
    });
}

} // namespace tarnok
