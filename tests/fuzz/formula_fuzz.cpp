// Arbitrary text through the quantity-formula evaluator and both formula kinds: never a
// crash, a hang or a non-finite result.

#include "calc/formula.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    using namespace tarnok::formula;
    if (const auto v = evaluate(text); v && !std::isfinite(*v)) std::abort();
    const sources s{[&](const std::string& name) -> std::optional<std::string> {
                        return name.size() % 2 ? std::optional<std::string>(text) : std::nullopt;
                    },
                    [](const std::string& id) -> std::optional<double> {
                        return id.empty() ? std::nullopt : std::optional<double>(-1.5);
                    }};
    if (!std::isfinite(variable_quantity(text, "3", s))) std::abort();
    if (!std::isfinite(informative_quantity(text, "", 3, 7, 2))) std::abort();
    return 0;
}
