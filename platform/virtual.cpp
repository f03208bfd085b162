// virtual: the in-memory console backend for tests (to be written).
#include "platform/console.h"
