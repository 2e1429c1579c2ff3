// MSVC's C runtime has no <strings.h>; its case-blind comparisons are
// _stricmp and _strnicmp. Wine's <string.h> maps the POSIX names the module
// sources use onto them, so this header only brings that one in.
#pragma once
#pragma clang system_header

#include <string.h>
