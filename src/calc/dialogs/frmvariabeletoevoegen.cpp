/*
 * Fills a tree in one pass over the document table while the dialog is constructed; after that
 * only the tree is read. Each node made here carries its key under Qt::UserRole, and that string
 * is what the caller gets. Its first letter tells the kind: P for a parameter, W for an item, M or
 * T for a build-up line. The pass needs an item's head row to come before its lines, because a
 * line is hung under the last head added.
 */
#include "calc/dialogs/frmvariabeletoevoegen.h"

#include "app/procedures/amounts.h"
#include "calc/rows_p.h"
#include "document/document_table.h"
#include "document/properties_lists.h"
#include "document/row_plain_text.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

namespace tarnok {

using namespace calc_rows;

namespace {

std::string amount(const xbase::table& t)
{
    return "(" + text::alltrim(maakgetal(t.get("hoeveelhd").as_number(), true, 2)) + " " +
           text::alltrim(trimmed_text(t, "eenheid")) + ")";
}

QTreeWidgetItem* node(QTreeWidgetItem* parent, const std::string& key, const std::string& caption)
{
    auto* n = new QTreeWidgetItem(parent, {QString::fromStdString(caption)});
    n->setData(0, Qt::UserRole, QString::fromStdString(key));
    return n;
}

} // namespace

frmvariabeletoevoegen::frmvariabeletoevoegen(xbase::table& t, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Variabele toevoegen");
    auto* layout = new QVBoxLayout(this);
    tree = new QTreeWidget(this);
    tree->setHeaderHidden(true);
    layout->addWidget(tree);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Annuleren", this);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* params = new QTreeWidgetItem(tree, {"Parameters"});
    // The heading has a key of its own, so choosing it answers "Params" and not an empty string.
    params->setData(0, Qt::UserRole, "Params");
    const xbase::position_guard keep(t);
    for (const keyed_entry& e : read_parameters(t)) {
        const std::string name = text::rtrim(e.kenmerk);
        node(params, "P" + name, name + "  (" + text::strtran(e.inhoud, ".", ",") + ")");
    }
    // Keys already in the tree: a later row that yields the same key adds no second node.
    std::set<std::string> keys;
    t.set_order(document::tag_zp1);
    if (!document::seek_row(t, "23")) return;
    QTreeWidgetItem* item = nullptr;
    std::string current;
    for (; !t.eof() && text::alltrim(t.get("bestekdeel").as_string()) == "23"; t.skip()) {
        const std::string ind = trimmed_text(t, "indicatief");
        const std::string number = text::alltrim(text::left(ind, 6));
        const std::string pos = text::right(ind, 2);
        const double regelnr = t.get("regelnr").as_number();
        // A notice's variants: only those whose seventh character is not "0".
        if (ind.size() == 9 && ind[6] == '0') continue;
        if (number.size() == 6 && pos == "00" && regelnr == 0) {
            // A repeated head leaves item and current alone, so its lines are still taken if no
            // other item came in between.
            if (!keys.insert("W" + number).second) continue;
            const std::string plain = text::alltrim(document::row_plain_text(t));
            auto* root = new QTreeWidgetItem(
                tree, {QString::fromStdString(number + "  " + plain + "  " + amount(t))});
            root->setData(0, Qt::UserRole, QString::fromStdString("W" + number));
            item = root;
            current = number;
        } else if (item && number == current && pos == "CC" && regelnr == 1) {
            // Package lines are keyed on wpakket, others on hoofdcode: package AB in item 010010
            // becomes "M010010AB".
            const bool package = trimmed_text(t, "aard_regel") == "W";
            const std::string code =
                package ? trimmed_text(t, "wpakket") : trimmed_text(t, "hoofdcode");
            const std::string key = (package ? "M" : "T") + number + code;
            if (!keys.insert(key).second) continue;
            node(item, key,
                 code + "  " + text::left(build_up_description(t), 50) + "  " + amount(t));
        }
    }
}

std::string frmvariabeletoevoegen::key() const
{
    const QTreeWidgetItem* chosen = tree->currentItem();
    return chosen ? chosen->data(0, Qt::UserRole).toString().toStdString() : std::string();
}

std::string frmvariabeletoevoegen::ask(xbase::table& doc, QWidget* parent)
{
    frmvariabeletoevoegen dialog(doc, parent);
    // Cancelling and pressing OK without a selection both answer the empty string, so the caller
    // cannot tell them apart.
    return dialog.exec() == QDialog::Accepted ? dialog.key() : std::string();
}

} // namespace tarnok
