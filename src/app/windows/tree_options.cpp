/*
 * Keeps the style bits of a window in a dynamic property and applies the line bit to tree views.
 * When the bit goes off, the view gets a proxy style that draws branches without lines; when it
 * comes on again, the replaced style returns.
 */
#include "app/windows/tree_options.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTreeView>
#include <QVariant>

namespace tarnok {

namespace {

constexpr long default_tree_style = 1 | tvs_haslines | 4; // buttons, lines, lines at root
constexpr const char* style_property = "tree_style";

// The view's own style, with the branch lines left out: the expand buttons stay.
class no_lines_style : public QProxyStyle
{
public:
    // A QProxyStyle takes ownership of its base style, so it gets a fresh one of the same name
    // instead of the style in use.
    explicit no_lines_style(QStyle* replaced)
        : QProxyStyle(QStyleFactory::create(replaced->name())), replaced_(replaced)
    {
    }
    // The style to return to; nullptr for the application's.
    QStyle* replaced() const
    {
        // Passing nullptr to setStyle lets the view follow the application's style again.
        return replaced_ == QApplication::style() ? nullptr : replaced_.data();
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_IndicatorBranch && option) {
            QStyleOption without = *option;
            // These two flags ask for the lines; the flags for children and open state stay, and
            // with them the button.
            without.state &= ~(State_Sibling | State_Item);
            QProxyStyle::drawPrimitive(element, &without, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    QPointer<QStyle> replaced_;
};

} // namespace

long tree_style(const QWidget& window)
{
    const QVariant v = window.property(style_property);
    return v.isValid() ? v.toLongLong() : default_tree_style;
}

void treeviewopties(QWidget& window, long which, long set_bits, long clear_bits)
{
    if (which != gwl_style) return;
    // Clearing goes first, so a bit named in both masks ends up set. From the default 7, clearing
    // 2 gives 5.
    const long style = (tree_style(window) & ~clear_bits) | set_bits;
    window.setProperty(style_property, static_cast<qlonglong>(style));
    auto* view = qobject_cast<QTreeView*>(&window);
    if (!view) return;

    auto* own = dynamic_cast<no_lines_style*>(view->style());
    // Testing for the own style keeps repeated calls from wrapping it twice.
    if (!(style & tvs_haslines) && !own) {
        auto* s = new no_lines_style(view->style());
        // setStyle does not take ownership, so the view is made the parent.
        s->setParent(view);
        view->setStyle(s);
    } else if ((style & tvs_haslines) && own) {
        view->setStyle(own->replaced());
        own->deleteLater();
    }
    view->viewport()->update();
}

} // namespace tarnok
