#pragma once
// `euro`, the currency conversion panel of a properties page: the direction, the button
// that converts every amount of the active document window's estimate (through
// `calc::euroconversie`) and what the conversion changes. Without a document the button
// does nothing.

#include <QWidget>

#include <functional>
#include <string>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tarnok {

class calc;
class calc_interface;
class frminfobestek;
class locals;

class euro : public QWidget
{
public:
    // `host_currency`: the host dialog's currency choice, read when there is no document;
    // `converted`: told "Euro" or "Gulden" after a conversion.
    euro(calc* engine, const locals* l, std::function<std::string()> host_currency,
         std::function<void(const std::string&)> converted, QWidget* parent = nullptr);

    // The direction offered: back to guilders for a document in euros.
    void Init();

    QRadioButton* Optiongroup1[2] = {};
    QPushButton* Command1 = nullptr;
    QPlainTextEdit* Edit1 = nullptr;

private:
    void caption();
    void omrekenen();

    calc* engine_;
    const locals* l_;
    std::function<std::string()> host_currency_;
    std::function<void(const std::string&)> converted_;
};

// The panel as the document properties dialog shows it: converting with the window's
// `engine`, reading the dialog's currency choice, telling the dialog once it converted.
std::function<QWidget*(QWidget* parent, frminfobestek& dialog)>
properties_euro_panel(calc_interface& engine, const locals* l);

} // namespace tarnok
