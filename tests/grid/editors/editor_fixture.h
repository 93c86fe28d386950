#pragma once
// The standard document of the column tests with the in-place editors opened over its
// cells, each in a host of its own as the window's host control holds it.

#include "../columns/figure_columns_fixture.h"
#include "grid/editors/cbobestek.h"

#include <memory>
#include <string>
#include <vector>

template <class window_type> class editor_fixture_of : public columns_fixture_of<window_type>
{
public:
    using columns_fixture_of<window_type>::columns_fixture_of;
    std::unique_ptr<tarnok::cbobestek> open(const std::string& name, const std::string& layout,
                                            const std::string& id, const std::string& key,
                                            long line, text::date day = text::date::today())
    {
        this->at(key, line);
        tarnok::kolom& k = this->cells->column(layout, id);
        k.x = 120;
        k.width = 40;
        host = hosts.emplace_back(std::make_unique<QWidget>(&this->w.control())).get();
        auto e = tarnok::make_cbobestek(name, *this->sh, k, 45, this->t().recno(), host);
        e->vandaag = day;
        e->init();
        return e;
    }
    std::vector<std::string> items(const tarnok::cbobestek& e)
    {
        std::vector<std::string> out;
        for (int i = 0; i < e.count(); ++i)
            out.push_back(e.itemText(i).toStdString());
        return out;
    }
    // Hosts outlive their editors, as the window's host control does.
    std::vector<std::unique_ptr<QWidget>> hosts;
    QWidget* host = nullptr;
};
