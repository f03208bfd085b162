// pushkeys: keys for the C++ tests in the notation of the scripted cases
// (keynotation.h, tests/scripted/README.md), queued on the virtual console, so that
// a test writes pushKeys("<F4><Enter>abc<Enter>") instead of scan codes. Only test
// programs that link the virtual console use it.
#pragma once

#include <string>

// Queues the keys after those already queued. An unknown key, a bad count, a line
// end (ignored by the notation: write <Enter>) or a leading "#" (a comment there:
// write <#*1>) fails the running test and queues nothing.
void pushKeys(const std::string &notation);
