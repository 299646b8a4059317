/*
 * Builds the help, usage, version and refusal texts of the command line. The per-command texts
 * come from one constant table, searched by name through FindPage, which the public functions
 * share; nothing here changes state, so they can be called in any order. The text builders return
 * strings for the caller to print, while RefuseArguments writes to stderr itself.
 */
#include "app/CommandHelp.h"

#include <cstdio>

#ifndef TARNWICK_VERSION
// Used when the build defines no version. A definition from the build must be a string, since
// VersionText joins it to other text.
#define TARNWICK_VERSION "0.0"
#endif
#ifndef TARNWICK_COMMIT
#define TARNWICK_COMMIT "unknown"
#endif

namespace {

// The texts differ in how they end, and CommandHelp and CommandUsage rely on it: usage has a
// newline between its lines but none after the last, details ends with its own newline, and
// purpose and example have none.
struct Page {
    const char* name;
    const char* purpose;  // one line for the overview
    const char* usage;    // one or more "tarnwick ..." lines
    const char* details;  // what it does, options with defaults
    const char* example;
};

// How scenes are named, the same for every command that takes one.
#define SCENE_NAMING                                                                           \
    "  A SCENE is a name from the build list (scenes/build.json) in any case (\"course\" is\n" \
    "  \"Course\"), its build index (0 is the first), or the path of a scene file\n"           \
    "  (scenes/humanoid-stand.json).\n"

// The order here is the order of the overview's list. SCENE_NAMING is a macro rather than a
// constant so that the compiler can join it to the literal before it; a page whose command takes a
// scene name ends its details with it. IsCommand accepts exactly the names in this table, so a new
// command needs an entry here as well as one in the dispatcher.
const Page PAGES[] = {
    {"play", "open the game window (without a display: run the scripted tour)",
     "tarnwick play [SCENE] [--data-dir DIR] [--touch]",
     "  Opens the game window on SCENE (default: the first scene of the build list) and\n"
     "  captures the pointer; Escape frees it. Progress is kept in DIR/store.db; the path is\n"
     "  printed when the game starts.\n"
     "  Without a display (no DISPLAY or WAYLAND_DISPLAY) it runs the scripted tour of the\n"
     "  Playground instead and writes its pictures into out/tour/; a SCENE or --data-dir is\n"
     "  then refused, since the tour cannot honour them.\n"
     "\n"
     "  --data-dir DIR   where store.db (progress, settings) and controls.json live\n"
     "                   (default: $TARNWICK_DATA_DIR, else $XDG_DATA_HOME/tarnwick, else\n"
     "                   ~/.local/share/tarnwick)\n"
     "  --touch          play with the on-screen touch controls, the mouse acting as one\n"
     "                   finger (scenes with a touch layout: the Playground)\n" SCENE_NAMING,
     "tarnwick play course --data-dir /tmp/tarnwick-test"},
    {"scenario", "run a scenario file headless and print its probe lines as JSON",
     "tarnwick scenario FILE.json",
     "  Runs the scenario (docs/scenario-format.md) without a window, deterministically, and\n"
     "  prints one JSON object a line on stdout: probe samples, log lines, the summary.\n"
     "  Faults of the scenario are printed once, as one line each, on stderr; exit code 2.\n"
     "  Progress is shown on stderr when a run takes longer than a few seconds.\n",
     "tarnwick scenario scenarios/character-jump.json"},
    {"record", "play in the window and save the session as a scenario file",
     "tarnwick record --out FILE.json [SCENE]",
     "  Plays SCENE (default: the first scene of the build list) in the game window and\n"
     "  writes what the player did as a scenario file when the window closes (Ctrl+C in the\n"
     "  terminal closes it too). Needs a display.\n"
     "\n"
     "  --out FILE.json  the scenario file to write (its folder must exist; "
     "required)\n" SCENE_NAMING,
     "tarnwick record --out session.json Course"},
    {"replay", "play a recorded session (or any scenario) back",
     "tarnwick replay FILE.json [--headless]",
     "  Plays the scenario back in the game window at the speed it was recorded, printing the\n"
     "  same probe lines as `tarnwick scenario`. Without a display it runs headless.\n"
     "\n"
     "  --headless       no window: the same as `tarnwick scenario FILE.json` (default: off)\n",
     "tarnwick replay session.json --headless"},
    {"screenshot", "render a scene offscreen and save the picture at a given time",
     "tarnwick screenshot --scene SCENE --at SECONDS --out FILE.png [options]\n"
     "tarnwick screenshot --scenario FILE.json --at SECONDS --out FILE.png [options]",
     "  Runs the scene (or the scenario's run, input and events included) offscreen; no\n"
     "  display is needed. The picture is taken at the first frame at or after SECONDS of the\n"
     "  run's clock. The camera follows the player: the scene's orbit camera where it has\n"
     "  one (the Playground), else one from behind and above (the Course).\n"
     "\n"
     "  --scene SCENE    the scene to draw; with --scenario it replaces the scenario's scene\n"
     "  --scenario FILE  a scenario file whose run is drawn (SECONDS must lie within its\n"
     "                   duration)\n"
     "  --at SECONDS     when to take the picture (required; 0 is the first frame)\n"
     "  --out FILE.png   where to write it; the format follows the extension and only PNG\n"
     "                   is written (required)\n"
     "  --width W        picture width in pixels, 16 to 8192 (default: 1280, or the size a\n"
     "                   recorded session starts with)\n"
     "  --height H       picture height in pixels, 16 to 8192 (default: 720)\n"
     "  --scene-camera   keep the scene's own camera even where it stands still (default:\n"
     "                   off)\n" SCENE_NAMING,
     "tarnwick screenshot --scene Course --at 2 --out course.png"},
};

// Compares the whole name, case included: "play" matches, "Play" and "pla" do not. The pointer
// leads into the constant table, so it stays valid and nobody has to free it.
const Page* FindPage(std::string_view name) {
    for (const Page& page : PAGES)
        if (name == page.name)
            return &page;
    return nullptr;
}

}  // namespace

// The bare word counts too, which suits the first argument; for arguments after a command, the
// dispatcher compares with the two dashed forms itself.
bool IsHelpArgument(std::string_view arg) {
    return arg == "--help" || arg == "-h" || arg == "help";
}

bool IsCommand(std::string_view name) {
    return FindPage(name) != nullptr;
}

std::string OverviewHelp() {
    std::string text =
        "tarnwick: a third-person action game and its engine.\n"
        "\n"
        "usage: tarnwick [COMMAND] [ARGUMENTS]   (no command: play)\n"
        "\n"
        "commands:\n";
    for (const Page& page : PAGES) {
        // Room for a purpose of up to 144 characters: the indent, the padded name and the space
        // take 14, the newline and the terminator 2. snprintf cuts a longer line, and its newline
        // is then lost, so the next command would follow on the same line.
        char line[160];
        // Names are padded to 11 columns so that the purposes line up; the longest name now,
        // "screenshot", has 10.
        std::snprintf(line, sizeof line, "  %-11s %s\n", page.name, page.purpose);
        text += line;
    }
    text +=
        "\n"
        "  tarnwick COMMAND --help   what a command does, its options and an example\n"
        "  tarnwick --version        the version and the commit it was built from\n"
        "\n"
        "examples:\n"
        "  tarnwick                                   play the first scene\n"
        "  tarnwick play course                       play the Course\n"
        "  tarnwick scenario scenarios/character-jump.json\n"
        "  tarnwick screenshot --scene Course --at 2 --out course.png\n"
        "\n"
        "Exit codes: 0 done, 1 the game could not start, 2 bad arguments or bad input files.\n";
    return text;
}

// An unknown name gives an empty string here, whereas CommandUsage answers it with a general usage
// line.
std::string CommandHelp(std::string_view command) {
    const Page* page = FindPage(command);
    if (!page)
        return {};
    // The first piece has to be a std::string, because two plain literals or pointers cannot be
    // added.
    std::string text = std::string("tarnwick ") + page->name + ": " + page->purpose + "\n\n";
    // CommandUsage already ends its last line with a newline, so the one added here makes the
    // blank line before the details. The name is known to be in the table by now, so its fallback
    // text cannot appear.
    text += CommandUsage(command) + "\n" + page->details + "\nexample:\n  " + page->example + "\n";
    return text;
}

std::string CommandUsage(std::string_view command) {
    const Page* page = FindPage(command);
    if (!page)
        return "usage: tarnwick COMMAND ... (tarnwick --help lists the commands)\n";
    std::string usage(page->usage);
    std::string text = "usage: ";
    // Indents every line after the first by seven spaces, the width of "usage: ". The two lines of
    // "screenshot" thus come out as "usage: tarnwick screenshot --scene ..." with the --scenario
    // form aligned below it.
    for (std::size_t start = 0, n = 0; start < usage.size(); ++n) {
        std::size_t end = usage.find('\n', start);
        // The last line has no newline to find, so it runs to the end of the text; start then
        // becomes size + 1 and the loop stops.
        if (end == std::string::npos)
            end = usage.size();
        text += (n ? "       " : "") + usage.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return text;
}

std::string VersionText() {
    return std::string("tarnwick ") + TARNWICK_VERSION + " (commit " + TARNWICK_COMMIT + ")";
}

// A string_view need not end in a null character, so the name is printed with an explicit length,
// which printf expects as an int. The result lets a command refuse and leave in one return
// statement.
int RefuseArguments(std::string_view command, const std::string& problem) {
    const int n = static_cast<int>(command.size());
    std::fprintf(stderr, "tarnwick %.*s: %s (see tarnwick %.*s --help)\n", n, command.data(),
                 problem.c_str(), n, command.data());
    return 2;
}
