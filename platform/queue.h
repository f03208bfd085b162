// queue: the status queue between the build utility and its owner, on POSIX message
// queues. The build utility reports every step through it.
//
// A queue word ("\QUEUES\BUILD") becomes the POSIX name "/QUEUES.BUILD". One message
// is bytes 0-1 the request code, bytes 2-3 the text length (both 16-bit
// little-endian), then the text and a NUL; it is sent with priority 0. The sending
// side (queueSend) never allocates, so it may run in a signal handler; it never waits
// longer than queueSendTimeoutMs. The owner's side creates, reads and removes.
// This module is the only place that calls mq_* directly.
#pragma once

#include <cstddef>
#include <string>

// Largest message: the four header bytes, the text and its NUL.
const int queueMessageSize = 1024;
// Longest text a message carries; longer texts are cut.
const int queueTextLimit = queueMessageSize - 5;
// Messages a queue created by queueCreate holds by default.
const int queueDefaultCapacity = 10;
// How long a send waits for room in a full queue before the message is dropped.
const int queueSendTimeoutMs = 2000;

// The POSIX name of a queue word: "/" and the word with every "/" and "\" replaced by
// "." and the leading ones dropped. Written into `buffer` (`size` bytes, NUL
// included) without allocating; false when it does not fit.
bool queuePosixName(const char *word, char *buffer, size_t size);
// Lays out one message in `buffer`; returns its length in bytes (text cut to
// queueTextLimit and to the buffer).
size_t queueEncodeMessage(int code, const char *text, char *buffer, size_t size);
// Reads one message's code and text back; false when the bytes are no message.
bool queueDecodeMessage(const char *bytes, size_t length, int &code, std::string &text);

// Sends one message to the queue of POSIX name `posixName`: opens it for writing,
// sends with a timed send, closes it. False when it was dropped (no such queue, the
// queue stayed full, the text does not fit the queue).
bool queueSend(const char *posixName, int code, const char *text);

// ---- the owner's side -----------------------------------------------------------

// What queueCreate found under the name.
enum QueueOrigin {
    queueNew,      // no queue had the name
    queueLeftOver, // a queue left behind by an owner that has ended: removed, made anew
    queueHeld,     // an owner that is still running holds the name: nothing was created
};

// Creates the queue `posixName` for reading, holding `capacity` messages, and holds
// it (a lock on the queue itself, which the system drops however this process ends)
// until queueClose. A queue of that name that nobody holds is left over from an
// earlier run and replaced; one that a running owner holds is never taken from it.
// Returns the handle, -1 when the queue is held or cannot be created.
int queueCreate(const char *posixName, int capacity, QueueOrigin &origin);
// Waits at most `timeoutMs` (0: not at all) for the next message; false when none came.
// Bytes that are no message arrive as code -1 with an empty text.
bool queueReceive(int queue, int timeoutMs, int &code, std::string &text);
// What queueWait finds ready.
const int queueMessageWaiting = 1; // a message can be received
const int queueHandleReadable = 2; // the other handle can be read (or is at its end)
// Waits at most `timeoutMs` (0: not at all) until a message waits in `queue` or, when
// `handle` >= 0, that handle can be read, so that an owner can follow a child's output
// and its messages in one loop. The bits of what is ready, 0 when the time ran out.
int queueWait(int queue, int handle, int timeoutMs);
// Closes a handle of queueCreate, which lets go of the queue.
void queueClose(int queue);
// Removes the queue's name; false when there was none.
bool queueRemove(const char *posixName);
