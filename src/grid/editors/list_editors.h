#pragma once
// The in-place list editors that list master tables or document settings: calculation
// set, price index / tariff kind / cost type, cost kind of a cost-split row, company
// unit of an item, and the actor, frequency and reporting of an inspection-plan row.
// Entries of two columns show number and description and stand for the number.

#include "grid/editors/cbobestek.h"

namespace xbase {
class table;
}

namespace tarnok {

// A list editor whose entries carry their stored value apart from their text.
class valued_list : public cbobestek
{
public:
    using cbobestek::cbobestek;

protected:
    std::string shown() const override;
    // Adds an entry showing `text` that stands for `value`.
    void add_entry(const std::string& value, const std::string& text);
    // Every row of a master table as number and description; nothing when not open.
    void add_master_rows(std::string_view alias, std::string_view number,
                         std::string_view description);
    // Shows the entry of that value, the first when there is none.
    void show_value(const std::string& value);
};

// `cbocalcset`: the calculation set of a calculation line or a tariff-list row.
class cbocalcset : public valued_list
{
public:
    using valued_list::valued_list;

protected:
    void setvalue() override;
    void savefield() override;
    void paintform() override;
};

// `cboprijsindex`: by the column, the price index, tariff kind or cost type of a
// calculation line; the empty choice stores -1.
class cboprijsindex : public valued_list
{
public:
    using valued_list::valued_list;

protected:
    void setvalue() override;
    void savefield() override;
    void paintform() override;
    std::string field() const;
};

// `cboadmikostensoort`: the cost kind of a cost-split row; a cost centre takes each cost
// kind once.
class cboadmikostensoort : public valued_list
{
public:
    using valued_list::valued_list;
    bool gewijzigd = false;

protected:
    void setvalue() override;
    void savefield() override;
    void paintform() override;
};

// `cbobedrijfsonderdelen`: the company unit of an item, on its text and head rows.
class cbobedrijfsonderdelen : public valued_list
{
public:
    using valued_list::valued_list;

protected:
    void setvalue() override;
    void savefield() override;
};

// `cbokeuringsplan`: by the column, the actor, frequency or reporting of an inspection
// row. Frequency and reporting may also be typed (25 characters).
class cbokeuringsplan : public valued_list
{
public:
    using valued_list::valued_list;

protected:
    void setvalue() override;
    void savefield() override;
    void paintform() override;
    std::string shown() const override;
    std::string field() const;
};

// `cboproductrisico`: the product of the risk settlement, on a calculation line in
// `rrproduct`, on an item in the first four characters of its administration record's
// `afspraken` (the record is added when missing).
class cboproductrisico : public valued_list
{
public:
    using valued_list::valued_list;

protected:
    void setvalue() override;
    void savefield() override;
    void paintform() override;
};

} // namespace tarnok
