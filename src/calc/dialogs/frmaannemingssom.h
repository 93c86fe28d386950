#pragma once
// `frmaannemingssom`, "Aannemingssom": how the contract sum of the document is built up,
// drawn line by line; from it the final total can be adjusted and the tender prices
// indexed, after which it is drawn again.

#include "calc/calc.h"

#include <QDialog>

#include <string>
#include <vector>

class QAction;
class QToolBar;

namespace tarnok {

class frmaannemingssom : public QDialog
{
public:
    // `may_change`: "Wijzigen..." and "Inschrijfprijzen indexeren..." are offered.
    frmaannemingssom(calc& engine, bool calculation_module, bool may_change,
                     QWidget* parent = nullptr);

    // Recomputes the overview and draws it afresh.
    void zetoverzicht();

    // A line as the last drawing drew it: its texts as shown.
    struct drawn_line
    {
        std::string code, text, amount, cost, margin;
        bool bold = false;
    };
    const std::vector<drawn_line>& drawn() const noexcept { return drawn_; }

    QToolBar* toolbar = nullptr;
    QAction* cmdSluiten = nullptr;
    QAction* cmdWijzigen = nullptr;
    QAction* cmdIndexeren = nullptr;

private:
    class area;
    void paint_lines(QPainter& p, int width);
    void printregel(QPainter& p, int y, const contract_sum_line& l);

    calc& engine_;
    bool costs_;
    area* area_ = nullptr;
    std::vector<contract_sum_line> lines_;
    std::vector<drawn_line> drawn_;
};

} // namespace tarnok
