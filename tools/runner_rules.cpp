// Script rules (script_rules.h): conditions on the flight quantities, the
// commands they play when they become true, waits and stop conditions.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tools/runner.h"
#include "tools/script_rules.h"

namespace orlaq {
namespace {

// Script and command-line lines are parsed into rules once, then watchRules looks at the armed
// ones on each call and fires those whose condition has just turned true. Firing prints a line and
// plays a command, opens the next section or ends the run. Each wait closes one section of the
// script, and rules read after it stay idle until it fires. The state is one static Rules object,
// so it lasts from run to run until the Reset hook empties it.
struct Rule {
    enum Kind { When, Whenever, Wait, Stop } kind = When;
    Condition condition;
    ScriptEvent command;  // what a when or whenever plays
    int section = 0;      // the section it watches in; a wait starts section + 1
    std::string file;
    int line = 0;
    bool held = false;      // the condition held at the last look
    bool done = false;      // a when or wait that fired
    bool reported = false;  // its missing vessel was reported
    bool looked = false;    // it has been looked at since it started watching
};

// Invariant while reading: starts holds section + 1 entries, as readRuleLine raises section and
// appends a -1 together. After one wait they are {0, -1}; if that wait fires at 42.5 they become
// {0, 42.5}.
struct Rules {
    std::vector<Rule> script, commandLine;
    std::vector<double> starts{0.0};  // each section's start; -1 while not started
    int section = 0;                  // of the lines being read
    std::string columns;
};

Rules& rules() {
    static Rules r;
    return r;
}

// Whole words are compared, so the order of the rows does not matter and an operator must stand as
// a word of its own.
const struct {
    const char* word;
    Condition::Op op;
} kOps[] = {{"<", Condition::Less},
            {"<=", Condition::LessEqual},
            {">", Condition::Greater},
            {">=", Condition::GreaterEqual}};

// "not" counts here so that parseCondition does not take the first word of "not landed" for a
// vessel name.
bool quantityWord(const std::string& w) {
    int index = 0;
    return w == "not" || findQuantity(w, index) != nullptr;
}

std::string joined(const std::vector<std::string>& words, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to && i < words.size(); i++) s += (i > from ? " " : "") + words[i];
    return s;
}

// The text after words[0..n-1] in the line, spaces kept.
std::string restAfter(const std::string& text, const std::vector<std::string>& words, size_t n) {
    // Each search starts behind the previous match, so a word that occurs twice is matched in
    // order. For "when altitude > 100 say  a  b" with n = 5 the result is "a  b", its inner spaces
    // intact.
    size_t pos = 0;
    for (size_t i = 0; i < n && i < words.size(); i++) {
        size_t at = text.find(words[i], pos);
        if (at == std::string::npos) return std::string();
        pos = at + words[i].size();
    }
    return sim::trimText(text.substr(pos));
}

// The command of a when or whenever line: words[at] on.
bool readCommand(const std::vector<std::string>& words, const std::string& text, size_t at, Rule& r,
                 std::string& error) {
    if (at >= words.size()) {
        error = words[0] + " needs a condition and then a command";
        return false;
    }
    // r.file and r.line must be set before this, since they are copied into the event. Its time
    // stays open until fire() sets it.
    ScriptEvent& e = r.command;
    e.command = words[at];
    e.args.assign(words.begin() + (long)at + 1, words.end());
    e.rest = restAfter(text, words, at + 1);
    e.file = r.file;
    e.line = r.line;
    if (!hasCommand(e.command)) {
        error = "unknown command " + e.command;
        return false;
    }
    // The check pass reports bad arguments while the script is read, not in the middle of the run
    // when the rule fires.
    return playCommand(e, true, error);
}

// Whether the rule watches now.
bool armed(const Rule& r, int pendingSection) {
    if (sectionStart(r.section) < 0 || r.done) return false;
    // A wait waits for the timed lines before it.
    return r.kind != Rule::Wait || pendingSection > r.section;
}

std::string stamp(double t) {
    char s[32];
    snprintf(s, sizeof s, "%.3f", t);
    return s;
}

// Indexed by Rule::Kind, so the words must keep the order of the enum.
const char* kindWord(const Rule& r) {
    static const char* words[] = {"when", "whenever", "wait", "stop when"};
    return words[r.kind];
}

// Where a rule was given, for messages: the script's file and line, or the
// command line.
std::string origin(const Rule& r) { return r.line > 0 ? r.file + ":" + std::to_string(r.line) : r.file; }

// One rule's look: true when it fired.
bool look(Rule& r, int pendingSection, std::ostream& err, bool& ok) {
    if (!armed(r, pendingSection)) return false;
    // A missing vessel is reported once but clears ok at each look. The rule stays armed with a
    // false condition, so it can still fire once the vessel exists.
    if (!r.condition.vessel.empty() && !liveVessel(r.condition.vessel)) {
        if (!r.reported) err << origin(r) << ": no vessel named " << r.condition.vessel << "\n";
        r.reported = true;
        ok = false;
    }
    // held starts false, so a when, whenever or wait whose condition is already true fires at its
    // first look. After that only a change from false to true counts: looks of true, true, false,
    // true fire a whenever twice.
    bool was = r.held, first = !r.looked;
    r.held = conditionHolds(r.condition);
    r.looked = true;
    // A stop condition that holds when it starts watching (landed, on a
    // runway) waits until it has been false: the run goes to the next one.
    if (first && r.kind == Rule::Stop) return false;
    return r.held && !was;
}

void fire(Rule& r, std::ostream& out, std::ostream& err, bool& ok) {
    const double t = sim::world().simt;
    out << stamp(t) << ": " << kindWord(r) << " " << r.condition.text << "\n";
    if (r.kind == Rule::When || r.kind == Rule::Wait) r.done = true;
    if (r.kind == Rule::Wait) {
        Rules& all = rules();
        // Giving the next section a start time is what arms its rules, because armed() rejects a
        // section whose start is negative.
        if ((size_t)r.section + 1 < all.starts.size()) all.starts[(size_t)r.section + 1] = t;
    }
    if (r.kind != Rule::When && r.kind != Rule::Whenever) return;
    // A copy gets the firing time, so the stored command stays as read for the next time a
    // whenever fires.
    ScriptEvent e = r.command;
    e.t = t;
    std::string error;
    if (!playCommand(e, false, error)) {
        err << origin(r) << ": " << error << "\n";
        ok = false;
    }
}

}  // namespace

// On success at stands on the first word after the condition, where a command may begin. "SK-01
// altitude > 100 view a" leaves at on "view", with SK-01 as the vessel. On failure at and c may be
// partly changed.
bool parseCondition(const std::vector<std::string>& w, size_t& at, Condition& c, std::string& error) {
    const size_t from = at;
    if (at < w.size() && !quantityWord(w[at])) {
        // A word before an operator is a quantity that is none, not a vessel.
        if (at + 1 < w.size() && strchr("<>=!", w[at + 1][0])) {
            error = "unknown quantity or flag " + w[at];
            return false;
        }
        c.vessel = w[at++];
    }
    if (at < w.size() && w[at] == "not") {
        c.negated = true;
        at++;
    }
    if (at >= w.size()) {
        error = "a condition needs a quantity or a flag";
        return false;
    }
    c.quantity = findQuantity(w[at], c.index);
    if (!c.quantity) {
        error = "unknown quantity or flag " + w[at];
        return false;
    }
    const std::string name = w[at++];
    // Flag stands for "no operator found". A flag may be followed directly by the command, while
    // another quantity must have an operator and a number.
    c.op = Condition::Flag;
    if (at < w.size())
        for (const auto& o : kOps)
            if (w[at] == o.word) c.op = o.op;
    if (c.op == Condition::Flag) {
        if (!c.quantity->flag || (at < w.size() && strchr("<>=!", w[at][0]))) {
            error = at < w.size() && strchr("<>=!", w[at][0]) ? "unknown operator " + w[at] + " (<, <=, >, >=)"
                                                                : name + " needs an operator (<, <=, >, >=) and a value";
            return false;
        }
    } else {
        if (c.negated) {
            error = "not goes before a flag only (not landed)";
            return false;
        }
        if (++at >= w.size() || !sim::parseNumber(w[at], c.value)) {
            error = at < w.size() ? w[at] + " is not a number" : "the condition needs a value after its operator";
            return false;
        }
        at++;
    }
    c.text = joined(w, from, at);
    return true;
}

// Without a vessel name the focus vessel is looked up at each call, so the condition follows the
// focus. No vessel or no value gives false even for a negated flag: "not landed" does not hold for
// a vessel that is gone.
bool conditionHolds(const Condition& c) {
    sim::Vessel* v = c.vessel.empty() ? sim::world().fromHandle(sim::world().focus) : liveVessel(c.vessel);
    double x = 0;
    if (!v || v->deleted || !c.quantity->get(v, c.index, x)) return false;
    switch (c.op) {
    case Condition::Less:
        return x < c.value;
    case Condition::LessEqual:
        return x <= c.value;
    case Condition::Greater:
        return x > c.value;
    case Condition::GreaterEqual:
        return x >= c.value;
    case Condition::Flag:
        return (x != 0) != c.negated;
    }
    return false;
}

bool isRuleWord(const std::string& w) {
    return w == "when" || w == "whenever" || w == "wait" || w == "stop" || w == "trace-columns";
}

// Command-line stop conditions are kept; the Reset hook clears those separately.
void clearScriptRules() {
    Rules& r = rules();
    r.script.clear();
    r.starts.assign(1, 0.0);
    r.section = 0;
    r.columns.clear();
}

// w must not be empty and w[0] must pass isRuleWord, since any word not tested for ends up as a
// stop. A line that fails leaves the stored rules and sections unchanged.
bool readRuleLine(const std::vector<std::string>& w, const std::string& text, const std::string& file, int line,
                  std::string& error) {
    Rules& all = rules();
    if (w[0] == "trace-columns") {
        if (w.size() != 2) {
            error = "trace-columns needs one list of names: altitude,apoapsis,...";
            return false;
        }
        std::vector<Named> named;
        if (!parseQuantityList(w[1], named, error)) return false;
        // The list is parsed only to check it; the text is kept and parsed again when the trace
        // starts. A later line replaces an earlier one.
        all.columns = w[1];
        return true;
    }
    Rule r;
    r.file = file;
    r.line = line;
    r.section = all.section;
    size_t at = 1;
    if (w[0] == "stop") {
        if (w.size() < 2 || w[1] != "when") {
            error = "stop needs when and a condition (stop when landed)";
            return false;
        }
        at = 2;
    }
    r.kind = w[0] == "when" ? Rule::When : w[0] == "whenever" ? Rule::Whenever : w[0] == "wait" ? Rule::Wait : Rule::Stop;
    if (!parseCondition(w, at, r.condition, error)) return false;
    if (r.kind == Rule::When || r.kind == Rule::Whenever) {
        if (!readCommand(w, text, at, r, error)) return false;
    } else if (at < w.size()) {
        error = "unexpected " + w[at] + " after the condition";
        return false;
    }
    // r.section was taken before this step, so the wait itself belongs to the section it ends and
    // only later lines fall into the new one.
    if (r.kind == Rule::Wait) {
        all.section++;
        all.starts.push_back(-1);
    }
    all.script.push_back(r);
    return true;
}

int currentSection() { return rules().section; }

const std::string& scriptTraceColumns() { return rules().columns; }

// The rule keeps section 0, which starts at 0, so it watches from the beginning whatever waits the
// script has. Its line stays 0, which makes origin() print the name alone.
bool addStopCondition(const std::string& text, std::string& error) {
    std::vector<std::string> w = sim::splitWords(text);
    Rule r;
    r.kind = Rule::Stop;
    r.file = "orlaq-sim";
    size_t at = 0;
    if (!parseCondition(w, at, r.condition, error)) return false;
    if (at < w.size()) {
        error = "unexpected " + w[at] + " after the condition";
        return false;
    }
    rules().commandLine.push_back(r);
    return true;
}

bool haveStopConditions() {
    for (const Rule& r : rules().script)
        if (r.kind == Rule::Stop) return true;
    return !rules().commandLine.empty();
}

// Gives -1 both for a section that has not started and for a number out of range.
double sectionStart(int section) {
    const Rules& r = rules();
    return section >= 0 && (size_t)section < r.starts.size() ? r.starts[(size_t)section] : -1;
}

// Returns true when a stop fired, with its condition in why; rules behind it in the same pass do
// not fire. Both lists must keep their size during the call, because firing holds pointers into
// them and looked is indexed by position.
bool watchRules(std::ostream& out, std::ostream& err, int pendingSection, bool& ok, std::string& why) {
    Rules& all = rules();
    // Every rule looks at the state the step left, then those that became
    // true fire in script order; the rules a wait set watching look then.
    std::vector<Rule*> firing;
    std::vector<char> looked(all.commandLine.size() + all.script.size(), 0);
    // Looking at all rules before firing keeps one rule's command from changing what the others
    // see in that pass. Another pass follows only if a wait fired, and a fired wait is done, so
    // the loop ends. Two waits in a row can both fire in one call if pendingSection is past both.
    for (bool more = true; more;) {
        more = false;
        firing.clear();
        size_t k = 0;
        for (std::vector<Rule>* list : {&all.commandLine, &all.script})
            for (Rule& r : *list) {
                // k advances for skipped rules too, keeping it in step with the lists. An unarmed
                // rule is not marked as looked at, so a later pass can take it up once a wait has
                // opened its section.
                if (looked[k++] || !armed(r, pendingSection)) continue;
                looked[k - 1] = 1;
                if (look(r, pendingSection, err, ok)) firing.push_back(&r);
            }
        for (Rule* r : firing) {
            fire(*r, out, err, ok);
            if (r->kind == Rule::Stop) {
                why = r->condition.text;
                return true;
            }
            more = more || r->kind == Rule::Wait;
        }
    }
    return false;
}

RunHookRegistrar reset(RunPhase::Reset, [](std::ostream&, std::ostream&) {
    clearScriptRules();
    rules().commandLine.clear();
    return true;
});

OptionRegistrar optStopWhen("--stop-when", [](const std::string& v, std::string& error) {
    return addStopCondition(v, error);
});

}  // namespace orlaq
