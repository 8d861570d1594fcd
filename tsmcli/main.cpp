// tsmcli: calls a server method or opens a provider of the school server from the command line.
#include "tsmcli.h"

#include <iostream>

int main(int argc, char** argv) {
    return cadernal::runTsmcli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                               std::cin);
}
