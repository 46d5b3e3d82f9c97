// qdm-build game.json -o out.qdm: compiles a JSON description of an
// application into a data file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "writer/AppWriter.h"
#include "writer/JsonDescription.h"

// Returns 2 for a wrong command line, 1 when reading, building or writing fails, and 0 otherwise,
// even if there were warnings.
int main(int argc, char** argv) {
    std::string input, output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (input.empty() && !arg.empty() && arg[0] != '-')
            input = arg;
        else {
            // A second input name, an unknown option or a final -o without a value ends up here.
            // Clearing the input leads to the usage text below.
            input.clear();
            break;
        }
    }
    if (input.empty() || output.empty()) {
        std::cerr << "usage: qdm-build game.json -o out.qdm\n";
        return 2;
    }
    try {
        std::vector<std::string> warnings;
        const auto bytes = writer::writeApplication(writer::loadCheckedAppDescription(input, warnings));
        for (const auto& w : warnings)
            std::cerr << "qdm-build: warning: " << w << "\n";
        // Opened only once all the bytes exist, so a description that fails to build leaves an
        // earlier output file untouched.
        std::ofstream out(output, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "qdm-build: cannot write " << output << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "qdm-build: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
