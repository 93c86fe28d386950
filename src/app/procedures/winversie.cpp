#include "app/procedures/winversie.h"

namespace tarnok {

std::string winversie(int platform, int major, int minor)
{
    if (platform == 1) {
        if (minor == 0) return "95";
        if (minor == 10) return "98";
        if (minor == 90) return "ME";
        return {};
    }
    if (platform != 2) return {};
    if (major == 3) return "NT351";
    if (major == 4) return "NT4";
    if (major == 5) return minor == 0 ? "2000" : minor == 1 ? "XP" : "2003";
    if (major >= 6) return "Vista";
    return {};
}

std::string winversie()
{
    return {};
}

} // namespace tarnok
