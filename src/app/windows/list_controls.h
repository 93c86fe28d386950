#pragma once
// List controls that several forms share: `cbofontname` (the installed fonts),
// `cbofontsize` (the sizes of a font) and `datepicker` (a date with week numbers).

#include <QComboBox>
#include <QDateEdit>

#include <vector>

namespace tarnok {

class cbofontname : public QComboBox
{
    Q_OBJECT
public:
    explicit cbofontname(QWidget* parent = nullptr);
};

class cbofontsize : public QComboBox
{
    Q_OBJECT
public:
    explicit cbofontsize(QWidget* parent = nullptr);

    // Refills the list with the sizes of the font between 8 and 18 points.
    void filllist(const QString& font_name);
    // The list for a scalable font (every whole number from the bounds, held to 8 to 18)
    // or a font of fixed sizes (those between 8 and 18).
    static std::vector<int> sizes(bool scalable, const std::vector<int>& fixed,
                                  int nsmallestfont = 6, int nlargestfont = 24);

    int nsmallestfont = 6;
    int nlargestfont = 24;
};

class datepicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit datepicker(QWidget* parent = nullptr);
};

} // namespace tarnok
