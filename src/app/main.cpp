// splotter: the game, windowed or headless. See README.md for the options.

#include "app/options.h"
#include "app/program.h"

int main(int argc, char** argv) {
    auto parsed = Splotter::ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    return Splotter::RunProgram(*parsed.options);
}
