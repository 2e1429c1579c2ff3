// The simulator's interface as the modules see it: the SDK headers the
// generator reads the exported declarations from.
#include "Orbitersdk.h"
