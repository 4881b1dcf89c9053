#include "platform/controls.h"

#include <windows.h>
