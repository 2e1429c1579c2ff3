// Script lines that react to the flight rather than to the clock:
//
//     when [VESSEL] CONDITION COMMAND ARGS      once, on the step it becomes true
//     whenever [VESSEL] CONDITION COMMAND ARGS  each time it becomes true
//     wait [VESSEL] CONDITION                   the timed lines after it count from then
//     stop when [VESSEL] CONDITION              the run ends on that step
//     trace-columns NAME,NAME,...               the trace's columns
//
// A condition is QUANTITY OP VALUE (OP one of < <= > >=) or a flag, maybe
// with "not" before it ("landed", "not contact"). A wait starts a section:
// its timed lines are played at their times after the moment it fired, and
// the rules after it watch from then. Rules are looked at once the scenario
// is loaded and after every step, in script order.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/quantities.h"

namespace orlaq {

struct Condition {
    std::string vessel;  // empty: the vessel with the focus
    const Quantity* quantity = nullptr;
    int index = 0;
    enum Op { Less, LessEqual, Greater, GreaterEqual, Flag } op = Flag;
    bool negated = false;  // "not FLAG"
    double value = 0;
    std::string text;  // as written, one space between words
};

// Reads a condition from words[at...]; at is left past it. False with error
// set when the words make none.
bool parseCondition(const std::vector<std::string>& words, size_t& at, Condition& c, std::string& error);
// Whether it holds now: false when its vessel is not there or the quantity
// has no value.
bool conditionHolds(const Condition& c);

// Whether a script line starting with this word is a rule line.
bool isRuleWord(const std::string& word);
// Forgets the rules of the last script read (the command line's stops stay).
void clearScriptRules();
// Reads a rule line (its words and its text); false with error set.
bool readRuleLine(const std::vector<std::string>& words, const std::string& text, const std::string& file, int line,
                  std::string& error);
// The section the timed lines read now belong to: 0 before the first wait.
int currentSection();
// The columns a trace-columns line chose; empty when none did.
const std::string& scriptTraceColumns();

// A stop condition of the command line (--stop-when, --until COND).
bool addStopCondition(const std::string& text, std::string& error);
// Whether the command line or the script gave a stop condition.
bool haveStopConditions();

// The simulation time a section started at; negative while it has not.
double sectionStart(int section);

// Looks at the rules now: prints each one that fires, stamped with the
// time, and plays its command. pendingSection is the section of the next
// timed line still to play (every section before it is played out).
// Returns true when a stop condition fired, with why set.
bool watchRules(std::ostream& out, std::ostream& err, int pendingSection, bool& ok, std::string& why);

}  // namespace orlaq
