#include "tools/reg/Commands.h"

#include <iostream>

int main(int argc, char **argv) {
    return regtool::RunTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
