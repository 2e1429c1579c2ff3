// Reading a saved scenario's text in tests: the whole file, one vessel's
// block and the lines that start with a keyword.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The whole text of a file; empty when it cannot be read.
inline std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of one vessel's block ("NAME:Class" up to "END"), without their
// indentation; empty when the scenario has no such vessel.
inline std::vector<std::string> VesselBlock(const std::string& scn, const std::string& vessel) {
    std::vector<std::string> lines;
    std::istringstream in(scn);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inside && line.compare(0, vessel.size() + 1, vessel + ":") == 0) {
            inside = true;
        } else if (inside) {
            if (line == "END") break;
            size_t start = line.find_first_not_of(' ');
            lines.push_back(start == std::string::npos ? std::string() : line.substr(start));
        }
    }
    return lines;
}

// The lines that start with the prefix, in order.
inline std::vector<std::string> LinesStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& l : lines)
        if (l.compare(0, prefix.size(), prefix) == 0) found.push_back(l);
    return found;
}
