#pragma once

// The whole command line of the tarnwick executable, as main() receives it (argv[0] is the
// program): `--help`, `help [COMMAND]`, `--version`, `COMMAND ... --help`, and the commands
// themselves (none given: play). Unknown commands and options are refused with exit code 2.
int RunTarnwick(int argc, char** argv);
