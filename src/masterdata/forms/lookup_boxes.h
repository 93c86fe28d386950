#pragma once
// The text boxes of edited values. `txt` asks its owner to validate only a changed value;
// `zplookuptxt` looks its value up in a master table, shows the description found in a
// label beside it, says "Waarde niet gevonden" for an unknown value, and offers the tree
// picker on F3; `zplookuptaritxt` does so for element numbers of calculation set 0.

#include <QLineEdit>

#include <functional>
#include <string>

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

class txt : public QLineEdit
{
    Q_OBJECT
public:
    explicit txt(QWidget* parent = nullptr);

    // Entry and leaving as focus gives them: what the owner's hooks answer.
    bool enter();
    bool leave();

    std::function<bool()> userwhen;
    std::function<bool()> uservalid;
    std::string currvalue;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class zplookuptxt : public QLineEdit
{
    Q_OBJECT
public:
    // Looks up in the tables of `workspace` (the owner's).
    zplookuptxt(xbase::session& workspace, QWidget* parent = nullptr);

    // Made: false when the owner's `userinit` refuses the box. Takes the look-up field's
    // width, the tooltip and the order from the look-up table when it is open.
    bool init();
    bool enter();
    bool leave();
    // F3 opens the tree picker; a choice becomes the value; the box validates either way.
    bool pick();
    // The caption of the label named `cobjectomschrijving`.
    void setmessage(const std::string& text);
    // Looks the value up and shows its description.
    void update_description();

    std::string clookupfile, clookupfield, corder, cobjectomschrijving;
    std::string oldvalue;
    bool numeric = false; // the box holds a number
    std::function<bool()> userinit, userwhen;
    std::function<bool(const std::string& value)> uservalid;
    std::function<void(int key, int shift)> userkeypress;

protected:
    // The key looked up for a value, and what a picker's answer gives the box.
    virtual std::string key_of(const std::string& value) const { return value; }
    virtual std::string from_picker(const std::string& answer) const { return answer; }
    int number_width() const;

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    xbase::table* lookup_table() const;
    bool found(xbase::table& t) const;

    xbase::session& workspace_;
};

class zplookuptaritxt : public zplookuptxt
{
    Q_OBJECT
public:
    zplookuptaritxt(xbase::session& workspace, QWidget* parent = nullptr);

protected:
    std::string key_of(const std::string& value) const override;
    std::string from_picker(const std::string& answer) const override;
};

} // namespace tarnok
