#include "platform/controls.h"

#include <QWidget>
