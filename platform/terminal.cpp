// terminal: the console backend on a real tty (to be written).
#include "platform/console.h"
