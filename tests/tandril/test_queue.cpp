// Tests of the status queue layer: the POSIX name of a queue word, the message
// layout, sending to a queue that is there, missing or full, and the owner's hold.
#include "platform/queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <unistd.h>

namespace {

TEST(Queue, PosixNameOfAQueueWord)
{
    struct Case {
        const char *word;
        const char *name;
    };
    const Case cases[] = {
        {"\\QUEUES\\BUILD", "/QUEUES.BUILD"}, {"/queues/build", "/queues.build"},
        {"BUILD", "/BUILD"},                  {"\\\\/X\\Y/Z", "/X.Y.Z"},
        {"A\\\\B", "/A..B"},                  {"", "/"},
    };
    for (const Case &c : cases) {
        char buffer[64];
        ASSERT_TRUE(queuePosixName(c.word, buffer, sizeof buffer)) << c.word;
        EXPECT_STREQ(buffer, c.name) << c.word;
    }
    char small[4];
    EXPECT_FALSE(queuePosixName("ABC", small, sizeof small));
    EXPECT_TRUE(queuePosixName("AB", small, sizeof small)); // "/AB" and its NUL
}

TEST(Queue, MessageLayout)
{
    char buffer[queueMessageSize];
    size_t length = queueEncodeMessage(0x0203, "HELLO.C", buffer, sizeof buffer);
    ASSERT_EQ(length, 4u + 7u + 1u);
    EXPECT_EQ(std::string(buffer, length), std::string("\x03\x02\x07\x00HELLO.C\0", 12));
    int code = 0;
    std::string text;
    ASSERT_TRUE(queueDecodeMessage(buffer, length, code, text));
    EXPECT_EQ(code, 0x0203);
    EXPECT_EQ(text, "HELLO.C");
    // A text longer than a message carries is cut, its length field says so.
    std::string longText(3000, 'n');
    length = queueEncodeMessage(1, longText.c_str(), buffer, sizeof buffer);
    EXPECT_EQ(length, static_cast<size_t>(queueMessageSize));
    ASSERT_TRUE(queueDecodeMessage(buffer, length, code, text));
    EXPECT_EQ(text.size(), static_cast<size_t>(queueTextLimit));
    EXPECT_FALSE(queueDecodeMessage("\x01\x00\x09\x00" "abc", 7, code, text));
}

std::string uniqueName(const char *what)
{
    return std::string("/tandril-test-") + what + "-" + std::to_string(getpid());
}

TEST(Queue, SentMessagesArriveInOrder)
{
    std::string name = uniqueName("order");
    QueueOrigin origin = queueHeld;
    int queue = queueCreate(name.c_str(), queueDefaultCapacity, origin);
    ASSERT_GE(queue, 0);
    EXPECT_EQ(origin, queueNew);
    EXPECT_TRUE(queueSend(name.c_str(), 1, "my file.c"));
    EXPECT_TRUE(queueSend(name.c_str(), 3, "LINK"));
    EXPECT_TRUE(queueSend(name.c_str(), 0, ""));
    int code = -1;
    std::string text;
    ASSERT_TRUE(queueReceive(queue, 0, code, text));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(text, "my file.c");
    ASSERT_TRUE(queueReceive(queue, 0, code, text));
    EXPECT_EQ(code, 3);
    EXPECT_EQ(text, "LINK");
    ASSERT_TRUE(queueReceive(queue, 0, code, text));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(queueReceive(queue, 0, code, text));
    queueClose(queue);
    // A queue left behind by an earlier owner is replaced.
    queue = queueCreate(name.c_str(), queueDefaultCapacity, origin);
    ASSERT_GE(queue, 0);
    EXPECT_EQ(origin, queueLeftOver);
    queueClose(queue);
    EXPECT_TRUE(queueRemove(name.c_str()));
    EXPECT_FALSE(queueRemove(name.c_str()));
}

// A second owner never gets the queue of one that still holds it; once the first has
// let go, the queue left behind is replaced.
TEST(Queue, AHeldQueueIsNeverTaken)
{
    std::string name = uniqueName("held");
    QueueOrigin origin = queueHeld;
    int first = queueCreate(name.c_str(), queueDefaultCapacity, origin);
    ASSERT_GE(first, 0);
    EXPECT_EQ(queueCreate(name.c_str(), queueDefaultCapacity, origin), -1);
    EXPECT_EQ(origin, queueHeld);
    EXPECT_TRUE(queueSend(name.c_str(), 1, "still the first's"));
    int code = -1;
    std::string text;
    ASSERT_TRUE(queueReceive(first, 0, code, text));
    EXPECT_EQ(text, "still the first's");
    queueClose(first);
    int second = queueCreate(name.c_str(), queueDefaultCapacity, origin);
    EXPECT_GE(second, 0);
    EXPECT_EQ(origin, queueLeftOver);
    queueClose(second);
    EXPECT_TRUE(queueRemove(name.c_str()));
}

TEST(Queue, MissingOrFullQueueDropsTheMessage)
{
    std::string name = uniqueName("full");
    EXPECT_FALSE(queueSend(name.c_str(), 1, "nobody"));
    QueueOrigin origin = queueNew;
    int queue = queueCreate(name.c_str(), 1, origin);
    ASSERT_GE(queue, 0);
    EXPECT_TRUE(queueSend(name.c_str(), 1, "first"));
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(queueSend(name.c_str(), 2, "second"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)); // waits, never hangs
    int code = -1;
    std::string text;
    ASSERT_TRUE(queueReceive(queue, 0, code, text));
    EXPECT_EQ(text, "first");
    EXPECT_FALSE(queueReceive(queue, 0, code, text));
    queueClose(queue);
    queueRemove(name.c_str());
}

} // namespace
