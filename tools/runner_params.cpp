// Script parameters: "--param NAME=VALUE" (as often as needed) gives NAME a
// value that every "$NAME" or "${NAME}" of the script's lines takes, so one
// script serves many runs (a sweep). Names are a letter or '_' and then
// letters, digits or '_', up to 32; values up to 64 characters of letters,
// digits, '.', '+', '-' and '_', so a value is always one word of the line
// and can neither start a comment nor bring in another parameter; "$$" is
// a '$' itself. A '$' without a name, a name without a value, and a parameter no script line
// uses are problems reported.
#include <cctype>
#include <map>
#include <ostream>
#include <string>

#include "tools/runner.h"

namespace orlaq {
namespace {

struct Param {
    std::string value;
    bool used = false;
};

std::map<std::string, Param>& params() {
    static std::map<std::string, Param> p;
    return p;
}

bool nameChar(char c) { return std::isalnum((unsigned char)c) || c == '_'; }

bool goodName(const std::string& n) {
    if (n.empty() || n.size() > 32 || std::isdigit((unsigned char)n[0])) return false;
    for (char c : n)
        if (!nameChar(c)) return false;
    return true;
}

bool goodValue(const std::string& v) {
    if (v.empty() || v.size() > 64) return false;
    for (char c : v)
        if (!(std::isalnum((unsigned char)c) || c == '.' || c == '+' || c == '-' || c == '_')) return false;
    return true;
}

OptionRegistrar optParam("--param", [](const std::string& v, std::string& error) {
    const size_t eq = v.find('=');
    const std::string name = v.substr(0, eq);
    if (eq == std::string::npos || !goodName(name)) {
        error = "NAME=VALUE, NAME of letters, digits and '_' (at most 32, not starting with a digit)";
        return false;
    }
    const std::string value = v.substr(eq + 1);
    if (!goodValue(value)) {
        error = "VALUE of 1 to 64 letters, digits, '.', '+', '-' or '_'";
        return false;
    }
    if (params().count(name)) {
        error = name + " given twice";
        return false;
    }
    params()[name].value = value;
    return true;
});

RunHookRegistrar reset(RunPhase::Reset, [](std::ostream&, std::ostream&) {
    params().clear();
    return true;
});

// Once the script is read: every parameter given must have been used.
RunHookRegistrar start(RunPhase::Start, [](std::ostream&, std::ostream& err) {
    bool ok = true;
    for (const auto& p : params())
        if (!p.second.used) {
            err << "orlaq-sim: --param " << p.first << ": no script line uses $" << p.first << "\n";
            ok = false;
        }
    return ok;
});

}  // namespace

bool expandParams(std::string& line, std::string& error) {
    if (line.find('$') == std::string::npos) return true;
    std::string out;
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] != '$') {
            out += line[i];
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == '$') {  // "$$" is a '$'
            out += line[i++];
            continue;
        }
        const bool braced = i + 1 < line.size() && line[i + 1] == '{';
        size_t from = i + 1 + braced, to = from;
        while (to < line.size() && nameChar(line[to])) to++;
        const std::string name = line.substr(from, to - from);
        if (name.empty() || (braced && (to >= line.size() || line[to] != '}'))) {
            error = "a '$' needs a parameter name ($NAME or ${NAME})";
            return false;
        }
        auto it = params().find(name);
        if (it == params().end()) {
            error = "no value for $" + name + " (--param " + name + "=VALUE)";
            return false;
        }
        it->second.used = true;
        out += it->second.value;
        i = to - 1 + braced;
    }
    line = out;
    return true;
}

}  // namespace orlaq
