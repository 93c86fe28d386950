// Prints the machine's connection state as the layer sees it: 1 or 0.
#include "platform/net/connection.h"

#include <cstdio>

int main()
{
    std::puts(net::connected() ? "1" : "0");
}
