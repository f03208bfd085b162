// pushkeys: keys for the C++ tests in the notation of the scripted cases.
#include "tests/support/pushkeys.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/virtual.h"
#include "tests/support/keynotation.h"

// Checks the notation, has parseKeys turn it into events and passes them in order to virtPushKey.
// ADD_FAILURE does not end the function, so each refusal also returns.
void pushKeys(const std::string &notation)
{
    if (notation.find_first_of("\r\n") != std::string::npos) {
        ADD_FAILURE() << "pushKeys(\"" << notation << "\"): a line end is ignored by the notation; write <Enter>";
        return;
    }
    if (!notation.empty() && notation[0] == '#') {
        ADD_FAILURE() << "pushKeys(\"" << notation << "\"): a leading # starts a comment; write <#*1>";
        return;
    }
    // Collected here first because parseKeys may already have appended keys when it meets a bad
    // token.
    std::vector<KeyEvent> keys;
    std::string error;
    if (!parseKeys(notation, keys, error)) {
        ADD_FAILURE() << "pushKeys(\"" << notation << "\"): unknown key or bad count " << error;
        return;
    }
    for (KeyEvent key : keys)
        virtPushKey(key);
}
