// The loader's call log and handles.
#include <stdlib.h>
#include <string.h>

#include <map>

#include "loader/loader.h"
#include "loader/stub_support.h"

namespace orlaq_stub {

namespace {

// One log line; a line longer than this is cut.
char line[8192];
size_t used = 0;
int args = 0;
int depth = 0;

struct Name {
    char text[128];
};
std::map<const void*, Name>& names() {
    static std::map<const void*, Name> n;
    return n;
}
struct Count {
    int n = 0;
};
struct Less {
    bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
};
// Keyed by the makers' names, which are string literals of the stubs.
std::map<const char*, Count, Less>& counts() {
    static std::map<const char*, Count, Less> c;
    return c;
}

void Append(const char* s) {
    size_t n = strlen(s);
    if (n > sizeof line - 1 - used) n = sizeof line - 1 - used;
    memcpy(line + used, s, n);
    used += n;
    line[used] = '\0';
}

}  // namespace

// Calls a stub makes of other stubs are not the module's: only the
// outermost call is kept.
void Begin(const char* name) {
    if (depth++ != 0) return;
    used = 0;
    args = 0;
    line[0] = '\0';
    Append(name);
}

void Text(const char* s) {
    if (depth != 1) return;
    Append(args++ ? "," : "\t");
    Append(s);
}

void Number(double d) {
    char b[32];
    snprintf(b, sizeof b, "%g", d);
    Text(b);
}

void Integer(long long i) {
    char b[32];
    snprintf(b, sizeof b, "%lld", i);
    Text(b);
}

void End() {
    if (--depth == 0 && orlaq_loader::log) {
        fputs(line, orlaq_loader::log);
        fputc('\n', orlaq_loader::log);
    }
}

const char* HandleName(const void* p) {
    if (!p) return "null";
    auto it = names().find(p);
    return it == names().end() ? "?" : it->second.text;
}

void* NewHandle(const char* maker) {
    // Zeroed and large enough that a module reading through a handle it
    // takes for an object reads zeros.
    void* p = calloc(1, 4096);
    if (!p) abort();
    Name& n = names()[p];
    snprintf(n.text, sizeof n.text, "%s#%d", maker, counts()[maker].n++);
    return p;
}

void NameHandle(const void* p, const char* name) { snprintf(names()[p].text, sizeof(Name::text), "%s", name); }

unsigned NextIndex(const char* kind) { return (unsigned)counts()[kind].n++; }

char* EmptyText() {
    static char text[4096];
    text[0] = '\0';
    return text;
}

}  // namespace orlaq_stub
