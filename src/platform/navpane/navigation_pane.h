#pragma once
// The navigation pane of a document window (and of the VISI screen): a row of buttons
// over a stack of panes. Each button names a pane class; the first time a button is
// selected its pane is made by that name through the `loader` the host placed, gets a
// member name that the button keeps as `panename`, and is shown; later selections only
// show it. A pane is a column of items, each an optional small header over a body.
// Objects are found again by their object names: the button's `panename` names the pane,
// the pane's children name its items and their controls.

#include <QFrame>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace navpane {

// An item of a pane: a header (hidden when it has none) over the body, which the item's
// class fills and lays out in `relayout`.
class pane_item : public QFrame
{
    Q_OBJECT
public:
    pane_item(const QString& name, QWidget* parent = nullptr);
    void set_caption(const QString& caption);
    QString caption() const;
    // Off: neither header nor caption show.
    void set_header(bool on);
    bool header() const noexcept { return header_on_; }
    QWidget* body() const noexcept { return body_; }
    int header_height() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Lays out the body's controls; the body fills the item below its header.
    virtual void relayout() {}

private:
    QLabel* header_ = nullptr;
    QWidget* body_ = nullptr;
    bool header_on_ = true;
};

// A pane: its items stacked from the top, each at its own height, the last one taking
// the rest unless the class lays them out itself in `relayout`.
class pane : public QWidget
{
    Q_OBJECT
public:
    explicit pane(QWidget* parent = nullptr);
    void add_item(pane_item* item, int height = -1);
    // The pane's own caption bar and its focus button; both off hides them.
    void set_caption_bar(bool on) { caption_bar_ = on; }
    bool caption_bar() const noexcept { return caption_bar_; }
    void set_focus_button(bool on) { focus_button_ = on; }
    bool focus_button() const noexcept { return focus_button_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    virtual void relayout();
    const std::vector<std::pair<pane_item*, int>>& items() const noexcept { return items_; }

private:
    std::vector<std::pair<pane_item*, int>> items_;
    bool caption_bar_ = true;
    bool focus_button_ = true;
};

// The pane classes a host can make by name.
class loader
{
public:
    using factory = std::function<pane*(QWidget* parent)>;
    void add(const std::string& class_name, factory make);
    // nullptr when the class is unknown.
    pane* make(const std::string& class_name, QWidget* parent) const;

private:
    std::map<std::string, factory> classes_;
};

class navigation_pane : public QFrame
{
    Q_OBJECT
public:
    // The loader must outlive the pane.
    navigation_pane(const loader& classes, QWidget* parent = nullptr);

    // A button showing a pane of `pane_class`; buttons keep the order they were added.
    void add_button(const std::string& name, const QString& caption, const QString& icon,
                    const std::string& pane_class);
    void set_button_caption(const std::string& name, const QString& caption);
    // Makes the button's pane on its first selection and shows it; nothing for an unknown
    // button or a class the loader cannot make.
    void select(const std::string& name);
    std::string selected() const { return selected_; }
    // The member name under which the button's pane was placed; empty until it is made.
    std::string panename(const std::string& button) const;
    // The pane the button's `panename` names, or nullptr.
    pane* pane_of(const std::string& button) const;
    QToolButton* button(const std::string& name) const;

signals:
    // After a selection by the user or a program step.
    void button_clicked(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct entry
    {
        std::string name, pane_class, panename;
        QToolButton* button = nullptr;
    };
    entry* find(const std::string& name);
    const entry* find(const std::string& name) const;
    void relayout();

    const loader& classes_;
    std::vector<entry> buttons_;
    QStackedWidget* stack_ = nullptr;
    std::string selected_;
    int made_ = 0;
};

} // namespace navpane
