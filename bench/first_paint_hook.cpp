// Linked beside the program's own main.cpp: the start-up benchmark measures the real
// start-up, ended by FirstPaint as soon as the application object exists.

#include "first_paint.h"

namespace {

void install_first_paint()
{
    new FirstPaint(*QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install_first_paint)
