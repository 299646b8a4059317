#pragma once

#include <string>
#include <string_view>

// What `tarnwick --help` and `tarnwick COMMAND --help` print: what each command does, its
// options with their defaults, and an example. The texts live in one table (CommandHelp.cpp) so
// that the overview and the per-command pages never disagree.

// True for "--help", "-h" and "help".
bool IsHelpArgument(std::string_view arg);
// True when `name` is one of the commands (play, scenario, record, replay, screenshot).
bool IsCommand(std::string_view name);
// The overview: every command with its one-line purpose, the global options, examples.
std::string OverviewHelp();
// The page of one command; empty for an unknown name.
std::string CommandHelp(std::string_view command);
// "tarnwick <version> (commit <hash>)": the project version and the commit the build was
// configured from ("unknown" outside a git checkout).
std::string VersionText();
// "usage: ..." lines of one command, for the message that refuses a bad argument.
std::string CommandUsage(std::string_view command);
// Prints "tarnwick COMMAND: problem (see tarnwick COMMAND --help)", one line on stderr; returns 2
// (bad arguments).
int RefuseArguments(std::string_view command, const std::string& problem);
