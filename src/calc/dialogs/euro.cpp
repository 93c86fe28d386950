#include "calc/dialogs/euro.h"

#include "calc/calc.h"
#include "document/forms/frminfobestek.h"
#include "document/locals.h"
#include "platform/text/strings.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnok {

euro::euro(calc* engine, const locals* l, std::function<std::string()> host_currency,
           std::function<void(const std::string&)> converted, QWidget* parent)
    : QWidget(parent), engine_(engine), l_(l), host_currency_(std::move(host_currency)),
      converted_(std::move(converted))
{
    setObjectName("euro");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QButtonGroup(this);
    const char* options[] = {"Bestek omrekenen van guldens naar euro's",
                             "Bestek omrekenen van euro's naar guldens "};
    for (int i = 0; i < 2; ++i) {
        Optiongroup1[i] = new QRadioButton(QString::fromUtf8(options[i]), this);
        Optiongroup1[i]->setObjectName(QString("Option%1").arg(i + 1));
        group->addButton(Optiongroup1[i], i + 1);
        layout->addWidget(Optiongroup1[i]);
        connect(Optiongroup1[i], &QRadioButton::toggled, this, [this] { caption(); });
    }
    Command1 = new QPushButton(this);
    Command1->setObjectName("Command1");
    layout->addWidget(Command1);
    Edit1 = new QPlainTextEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Edit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Edit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Edit1->setPlainText(QString::fromUtf8("Wat wordt er aangepast:\r\nin de calculatie: \r\n"
                                          "-  alle inschrijfprijzen;\r\n"
                                          "-  hoeveelheden bij stelposten;\r\n"
                                          "-  alle bedragen in onderbouwingen.\r\n"
                                          "in de administratie:\r\n"
                                          "-  alle bedragen in oude termijnen; \r\n"
                                          "-  alle verwerkte hoeveelheden bij guldenposten."));
    layout->addWidget(Edit1);
    connect(Command1, &QPushButton::clicked, this, [this] { omrekenen(); });
    Init();
}

void euro::Init()
{
    const bool in_euros = engine_ && l_    ? text::upper(text::alltrim(l_->valuta_short)) == "EUR"
                          : host_currency_ ? host_currency_() == "Euro"
                                           : false;
    Optiongroup1[in_euros ? 1 : 0]->setChecked(true);
    caption();
}

void euro::caption()
{
    Command1->setText(QString::fromUtf8(Optiongroup1[1]->isChecked()
                                            ? "Alle bedragen omrekenen van euro's naar guldens"
                                            : "Alle bedragen omrekenen van guldens naar euro's"));
}

void euro::omrekenen()
{
    if (!engine_) return;
    const bool naar_euro = Optiongroup1[0]->isChecked();
    if (!engine_->euroconversie(naar_euro)) return;
    if (converted_) converted_(naar_euro ? "Euro" : "Gulden");
    Init();
}

std::function<QWidget*(QWidget* parent, frminfobestek& dialog)>
properties_euro_panel(calc_interface& engine, const locals* l)
{
    return [&engine, l](QWidget* parent, frminfobestek& dialog) -> QWidget* {
        const auto currency = [&dialog] {
            auto* box = dialog.findChild<QComboBox*>("cboMunteenheid");
            return box ? box->currentText().toStdString() : std::string();
        };
        return new euro(
            dynamic_cast<calc*>(&engine), l, currency,
            [&dialog](const std::string& m) { dialog.euro_omgerekend(m); }, parent);
    };
}

} // namespace tarnok
