// queue: the status queue on POSIX message queues: name mapping, the message layout,
// the timed send of the build utility, and create / receive / remove for the owner.
#include "platform/queue.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mqueue.h>
#include <poll.h>
#include <sys/file.h>

// Carries short status messages, a number with a text, from sending processes to one owner over a
// named message queue. A word becomes a queue name by dropping leading slashes and turning later
// ones into dots, so "/a/b" gives "/a.b"; a name that does not fit its buffer is refused, not cut.
// The sender opens an existing queue, encodes and sends with a deadline, while the owner creates
// the queue, waits, receives and decodes. Ownership is a file lock on the owner's open descriptor,
// so it ends with the owner even when the name stays behind.
bool queuePosixName(const char *word, char *buffer, size_t size)
{
    if (size < 2)
        return false;
    while (*word == '/' || *word == '\\')
        word++;
    size_t length = 0;
    buffer[length++] = '/';
    for (; *word != '\0'; word++) {
        if (length + 1 >= size)
            return false;
        buffer[length++] = (*word == '/' || *word == '\\') ? '.' : *word;
    }
    buffer[length] = '\0';
    return true;
}

// Layout: code and text length as two bytes each, low byte first, then the text and a NUL, hence
// the 5 bytes of overhead. Code 258 with "ok" gives 2, 1, 2, 0, 'o', 'k', 0 and returns 7. Text
// that is too long is cut; 0 means the buffer cannot hold even an empty text.
size_t queueEncodeMessage(int code, const char *text, char *buffer, size_t size)
{
    if (size < 5)
        return 0;
    size_t length = strlen(text);
    if (length > static_cast<size_t>(queueTextLimit))
        length = queueTextLimit;
    if (length > size - 5)
        length = size - 5;
    buffer[0] = static_cast<char>(code & 0xFF);
    buffer[1] = static_cast<char>((code >> 8) & 0xFF);
    buffer[2] = static_cast<char>(length & 0xFF);
    buffer[3] = static_cast<char>((length >> 8) & 0xFF);
    memcpy(buffer + 4, text, length);
    buffer[4 + length] = '\0';
    return length + 5;
}

bool queueDecodeMessage(const char *bytes, size_t length, int &code, std::string &text)
{
    if (length < 5)
        return false;
    const unsigned char *b = reinterpret_cast<const unsigned char *>(bytes);
    // Read back as unsigned, so a decoded code lies between 0 and 65535.
    code = b[0] | (b[1] << 8);
    size_t textLength = b[2] | (b[3] << 8);
    // The length field comes from the sender, so it is checked against the bytes received before
    // the text is copied.
    if (textLength + 5 > length)
        return false;
    text.assign(bytes + 4, textLength);
    return true;
}

// The absolute time `ms` milliseconds from now, as the timed calls want it.
static struct timespec deadlineAfter(int ms)
{
    struct timespec when {};
    clock_gettime(CLOCK_REALTIME, &when);
    when.tv_sec += ms / 1000;
    when.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    // Carries into the seconds, as the timed calls reject a nanosecond part of a full second: 1500
    // ms from 10.7 s gives 12.2 s.
    if (when.tv_nsec >= 1000000000L) {
        when.tv_sec++;
        when.tv_nsec -= 1000000000L;
    }
    return when;
}

bool queueSend(const char *posixName, int code, const char *text)
{
    char message[queueMessageSize];
    size_t length = queueEncodeMessage(code, text, message, sizeof message);
    mqd_t queue = mq_open(posixName, O_WRONLY);
    if (queue == static_cast<mqd_t>(-1))
        return false;
    // Fixed once before the loop, so interrupted sends do not extend the wait on a full queue.
    struct timespec deadline = deadlineAfter(queueSendTimeoutMs);
    int result;
    do
        result = mq_timedsend(queue, message, length, 0, &deadline);
    while (result != 0 && errno == EINTR);
    mq_close(queue);
    return result == 0;
}

// Takes the owner's hold on an open queue; false when another owner has it.
static bool holdQueue(mqd_t queue)
{
    return flock(queue, LOCK_EX | LOCK_NB) == 0;
}

int queueCreate(const char *posixName, int capacity, QueueOrigin &origin)
{
    struct mq_attr attributes {};
    attributes.mq_maxmsg = capacity;
    attributes.mq_msgsize = queueMessageSize;
    const mqd_t none = static_cast<mqd_t>(-1);
    origin = queueNew;
    // A few rounds, as another owner may create or remove the name meanwhile.
    for (int round = 0; round < 4; round++) {
        // O_EXCL tells a queue made here from one that already existed, which needs the check for
        // an owner below.
        mqd_t queue = mq_open(posixName, O_RDONLY | O_CREAT | O_EXCL, 0600, &attributes);
        if (queue != none) {
            if (holdQueue(queue))
                return static_cast<int>(queue);
            mq_close(queue); // another owner found it first and holds it now
            origin = queueHeld;
            return -1;
        }
        if (errno != EEXIST)
            return -1;
        mqd_t existing = mq_open(posixName, O_RDONLY);
        if (existing == none) {
            if (errno != ENOENT)
                return -1;
            // The name vanished between the two opens, so creating it is tried again.
            continue;
        }
        if (!holdQueue(existing)) {
            mq_close(existing);
            origin = queueHeld;
            return -1;
        }
        // Nobody held it: left over from an owner that has ended.
        mq_unlink(posixName);
        mq_close(existing);
        origin = queueLeftOver;
    }
    return -1;
}

bool queueReceive(int queue, int timeoutMs, int &code, std::string &text)
{
    struct mq_attr attributes {};
    if (mq_getattr(static_cast<mqd_t>(queue), &attributes) != 0)
        return false;
    // Sized from the queue itself, since a receive fails when the buffer is smaller than the
    // queue's message size.
    std::string buffer(static_cast<size_t>(attributes.mq_msgsize), '\0');
    struct timespec deadline = deadlineAfter(timeoutMs);
    ssize_t length;
    do
        length = mq_timedreceive(static_cast<mqd_t>(queue), buffer.data(), buffer.size(), nullptr,
                                 &deadline);
    while (length < 0 && errno == EINTR);
    if (length < 0)
        return false;
    if (!queueDecodeMessage(buffer.data(), static_cast<size_t>(length), code, text)) {
        // The malformed message is already off the queue, so the call still succeeds; -1 cannot be
        // a decoded code.
        code = -1;
        text.clear();
    }
    return true;
}

int queueWait(int queue, int handle, int timeoutMs)
{
    // A message queue descriptor is a file descriptor here, so poll serves both.
    struct pollfd watched[2] = {{queue, POLLIN, 0}, {handle, POLLIN, 0}};
    int count = handle >= 0 ? 2 : 1;
    int result;
    while ((result = poll(watched, static_cast<nfds_t>(count), timeoutMs)) < 0 && errno == EINTR) {
    }
    if (result <= 0)
        return 0;
    int ready = 0;
    if ((watched[0].revents & POLLIN) != 0)
        ready |= queueMessageWaiting;
    // A hang-up or error counts as readable, so the caller's next read meets it instead of waiting
    // on.
    if (count == 2 && (watched[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
        ready |= queueHandleReadable;
    return ready;
}

void queueClose(int queue)
{
    mq_close(static_cast<mqd_t>(queue));
}

bool queueRemove(const char *posixName)
{
    // Only the name goes; descriptors already open keep working until they are closed.
    return mq_unlink(posixName) == 0;
}
