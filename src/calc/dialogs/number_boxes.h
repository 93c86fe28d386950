#pragma once
// Number boxes of the estimate's dialogs: a typed comma is the decimal point.

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTimer>

namespace tarnok {

// A percentage spinner.
class percentage_box : public QDoubleSpinBox
{
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    QValidator::State validate(QString& input, int& pos) const override
    {
        input.replace(',', '.');
        return QDoubleSpinBox::validate(input, pos);
    }
    double valueFromText(const QString& text) const override
    {
        QString t = text;
        return QDoubleSpinBox::valueFromText(t.replace(',', '.'));
    }
};

// An amount typed as text; its whole content is selected when it gets the focus.
class amount_box : public QLineEdit
{
public:
    explicit amount_box(QWidget* parent = nullptr) : QLineEdit(parent)
    {
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (!text.contains(',')) return;
            const int pos = cursorPosition();
            QString t = text;
            setText(t.replace(',', '.'));
            setCursorPosition(pos);
        });
    }

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
    }
};

} // namespace tarnok
