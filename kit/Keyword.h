// kit, the small helpers the modules share around the host's interface:
// keywords of the scenario lines the host hands over. A line starts with a
// keyword when its first characters equal the keyword's, compared without
// regard to case over the keyword's length (the simulator's own readers
// compare the same way). No host call at all.
#pragma once

#include <cctype>

namespace kit {

inline bool Keyword(const char* line, const char* key) {
    for (; *key; ++line, ++key) {
        // A shorter line ends in its zero, which equals no keyword character.
        if (std::tolower(static_cast<unsigned char>(*line)) != std::tolower(static_cast<unsigned char>(*key)))
            return false;
    }
    return true;
}

}  // namespace kit
