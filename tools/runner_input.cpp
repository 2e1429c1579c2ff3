// Runner commands for the host's input box (oapiOpenInputBox), which stays
// open until one of them answers or escapes it.
//
//   T answer TEXT   enters TEXT (the rest of the line, spaces included) into
//                   the open box; a box whose vessel refuses the text stays
//                   open
//   T escape        closes the open box without an answer
//
// A box that opens is printed with its title: "12.000: Input box: Enter ...".
#include <cstdio>
#include <ostream>
#include <string>

#include "sim/host.h"
#include "tools/runner.h"

namespace orlaq {
namespace {

CommandRegistrar answer("answer", [](const ScriptEvent& e, bool check, std::string& error) {
    if (check) return true;
    if (!sim::answerInputBox(e.rest)) {
        error = "answer: no input box is open";
        return false;
    }
    return true;
});

CommandRegistrar escape("escape", [](const ScriptEvent& e, bool check, std::string& error) {
    if (!e.args.empty()) {
        error = "escape takes no arguments";
        return false;
    }
    if (check) return true;
    if (!sim::escapeInputBox()) {
        error = "escape: no input box is open";
        return false;
    }
    return true;
});

// Prints the title of each box as it opens.
FrameHookRegistrar showBox([](std::ostream& out) {
    static unsigned lastShown = 0;
    const sim::InputBox* box = sim::openInputBox();
    if (box && box->serial != lastShown) {
        char stamp[32];
        snprintf(stamp, sizeof stamp, "%.3f", sim::world().simt);
        out << stamp << ": Input box: " << box->title << "\n";
        lastShown = box->serial;
    }
});

}  // namespace
}  // namespace orlaq
