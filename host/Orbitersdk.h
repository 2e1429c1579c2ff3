// Everything a vessel module includes from the host.
#pragma once

#include "OrbiterAPI.h"
#include "VesselAPI.h"
#include "win32.h"
