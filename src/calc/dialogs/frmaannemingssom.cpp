#include "calc/dialogs/frmaannemingssom.h"

#include "app/procedures/amounts.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <QAction>
#include <QFontMetrics>
#include <QPainter>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

namespace tarnok {

namespace {

constexpr int margin = 12;

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string margin_text(double amount, double cost)
{
    if (cost == 0) return {};
    return text::alltrim(maakgetal(text::round((amount - cost) / cost * 100, 2), true, 2)) + "%";
}

} // namespace

class frmaannemingssom::area : public QWidget
{
public:
    explicit area(frmaannemingssom& owner) : QWidget(&owner), owner_(owner)
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        owner_.paint_lines(p, width());
    }

private:
    frmaannemingssom& owner_;
};

frmaannemingssom::frmaannemingssom(calc& engine, bool calculation_module, bool may_change,
                                   QWidget* parent)
    : QDialog(parent), engine_(engine), costs_(calculation_module)
{
    setWindowTitle("Aannemingssom");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    toolbar = new QToolBar(this);
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cmdSluiten = toolbar->addAction("Sluiten", this, &QDialog::reject);
    // A tool button drops a caption's "..." unless it is the button's own text.
    const auto caption = [](QAction* a) { a->setIconText(a->text()); };
    if (may_change) {
        toolbar->addSeparator();
        cmdWijzigen = toolbar->addAction("Wijzigen...", this, [this] {
            if (engine_.bewerkeindprijs()) zetoverzicht();
        });
        cmdIndexeren = toolbar->addAction("Inschrijfprijzen indexeren...", this, [this] {
            if (engine_.indexereninschrijfprijzen()) zetoverzicht();
        });
        caption(cmdWijzigen);
        caption(cmdIndexeren);
    }
    layout->addWidget(toolbar);
    area_ = new area(*this);
    layout->addWidget(area_, 1);
    zetoverzicht();
}

void frmaannemingssom::zetoverzicht()
{
    lines_ = engine_.aannemingssom();
    drawn_.clear();
    const int line_height = QFontMetrics(font()).height() + 4;
    const int width = costs_ ? 700 : 460;
    const int height = static_cast<int>(lines_.size()) * line_height + 2 * margin;
    area_->setMinimumSize(width, height);
    setFixedSize(width, height + toolbar->sizeHint().height());
    area_->update();
}

void frmaannemingssom::paint_lines(QPainter& p, int width)
{
    drawn_.clear();
    p.fillRect(0, 0, width, area_->height(), Qt::white);
    const int line_height = QFontMetrics(font()).height() + 4;
    int y = margin;
    for (const contract_sum_line& l : lines_) {
        if (l.what == contract_sum_line::kind::rule) {
            // Under the amounts, and in the calculation module also under costs and margins.
            const int right = width - margin;
            const int column = costs_ ? 110 : 140;
            const int amount_right = costs_ ? right - 2 * column - 10 : right;
            p.drawLine(amount_right - column, y + line_height / 2,
                       costs_ && l.with_cost ? right : amount_right, y + line_height / 2);
        } else {
            printregel(p, y, l);
        }
        y += line_height;
    }
}

// Code, text and amount, and in the calculation module cost and margin, each amount
// right-aligned in a column of its own.
void frmaannemingssom::printregel(QPainter& p, int y, const contract_sum_line& l)
{
    QFont f = font();
    f.setBold(l.bold);
    p.setFont(f);
    const int h = QFontMetrics(f).height() + 4;
    const int right = area_->width() - margin;
    const int column = costs_ ? 110 : 140;
    const int amount_right = costs_ ? right - 2 * column - 10 : right;
    drawn_line d;
    d.bold = l.bold;
    if (l.what == contract_sum_line::kind::header) {
        d.amount = l.text;
        if (costs_) {
            d.cost = "Kosten";
            d.margin = "Verschil";
        }
    } else {
        d.code = l.code;
        d.text = l.text;
        d.amount = maakgetal(l.amount, true, 2);
        if (costs_ && l.with_cost) {
            d.cost = maakgetal(l.cost, true, 2);
            d.margin = margin_text(l.amount, l.cost);
        }
    }
    const auto right_aligned = [&](const std::string& s, int r) {
        p.drawText(QRect(r - column, y, column, h), Qt::AlignRight | Qt::AlignVCenter, q(s));
    };
    // A long label runs on to just before its amount.
    const int label_end = amount_right - QFontMetrics(f).horizontalAdvance(q(d.amount)) - 8;
    p.drawText(QRect(margin, y, label_end - margin, h), Qt::AlignLeft | Qt::AlignVCenter,
               q(d.code));
    p.drawText(QRect(margin + 70, y, label_end - margin - 70, h), Qt::AlignLeft | Qt::AlignVCenter,
               q(d.text));
    right_aligned(d.amount, amount_right);
    if (costs_) {
        right_aligned(d.cost, right - column - 5);
        right_aligned(d.margin, right);
    }
    drawn_.push_back(std::move(d));
}

} // namespace tarnok
