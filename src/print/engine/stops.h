#pragma once
// A column table: stops in centimetres from the left margin, counted from 1 as the
// report code counts them; a stop that was never set reads 0.

#include <vector>

namespace tarnok {

class stops
{
public:
    stops() = default;
    stops(std::initializer_list<double> cm) : cm_(cm) {}
    explicit stops(std::vector<double> cm) : cm_(std::move(cm)) {}

    double operator()(int k) const { return k >= 1 && k <= size() ? cm_[k - 1] : 0.0; }
    void set(int k, double cm)
    {
        if (k < 1) return;
        if (k > size()) cm_.resize(k, 0.0);
        cm_[k - 1] = cm;
    }
    int size() const { return static_cast<int>(cm_.size()); }
    bool empty() const { return cm_.empty(); }

private:
    std::vector<double> cm_;
};

} // namespace tarnok
