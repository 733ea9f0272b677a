#include "platform/InstanceLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using platform::InstanceLock;

namespace
{

// A name of this test's own: the tests run beside each other and beside real copies of
// the updater, whose lock must stay out of reach.
juce::String lockName()
{
    return "InstanceLockTest " + juce::String(::getpid()) + " " + juce::Uuid().toDashedString();
}

} // namespace

TEST(InstanceLock, SecondLockOfTheSameNameIsNotHeld)
{
    const auto name = lockName();
    const InstanceLock first(name);
    ASSERT_TRUE(first.isHeld());

    const InstanceLock second(name);
    EXPECT_FALSE(second.isHeld());

    const InstanceLock other(name + " other");
    EXPECT_TRUE(other.isHeld()) << "another name is another lock";
}

TEST(InstanceLock, IsFreeAgainOnceTheHolderIsGone)
{
    const auto name = lockName();
    auto first = std::make_unique<InstanceLock>(name);
    ASSERT_TRUE(first->isHeld());
    first.reset();

    const InstanceLock next(name);
    EXPECT_TRUE(next.isHeld());
}

// However the holding process ends, here by SIGKILL, the lock is free the moment it has.
TEST(InstanceLock, IsFreeAgainOnceTheHoldingProcessIsKilled)
{
    const auto name = lockName();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);

    const auto child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::close(ready[0]);
        const InstanceLock held(name);
        const char verdict = held.isHeld() ? 'y' : 'n';
        [[maybe_unused]] const auto written = ::write(ready[1], &verdict, 1);
        for (;;)
            ::pause();
    }

    ::close(ready[1]);
    char verdict = 0;
    const auto got = ::read(ready[0], &verdict, 1);
    ::close(ready[0]);

    bool heldWhileTheOtherRuns = true;
    if (got == 1 && verdict == 'y')
        heldWhileTheOtherRuns = InstanceLock(name).isHeld();

    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    ASSERT_EQ(got, 1);
    ASSERT_EQ(verdict, 'y') << "the other process took the lock";
    EXPECT_FALSE(heldWhileTheOtherRuns) << "not held while the other process holds it";
    EXPECT_TRUE(InstanceLock(name).isHeld()) << "free once the other process was killed";
}

namespace
{

/** Takes the lock on a thread of its own: true when it is held within `boundMs`. */
bool heldWithin(const juce::String& name, int boundMs)
{
    auto taken = std::make_shared<std::promise<bool>>();
    auto outcome = taken->get_future();
    // Detached: a lock that hangs must not hang the test with it. The lock is let go
    // before the answer is given, so that the next taking does not find it still held.
    std::thread(
        [taken, name]
        {
            const bool held = InstanceLock(name).isHeld();
            taken->set_value(held);
        })
        .detach();
    return outcome.wait_for(std::chrono::milliseconds(boundMs)) == std::future_status::ready && outcome.get();
}

} // namespace

// What another user may leave where the lock used to be kept (/var/tmp/<name>.instance)
// neither keeps the lock from being taken nor makes taking it hang.
TEST(InstanceLock, NothingUnderTheOldFileNameMatters)
{
    const auto name = lockName();
    const auto oldPlace =
        juce::File("/var/tmp").getChildFile(juce::File::createLegalFileName(name) + ".instance");
    const auto* path = oldPlace.getFullPathName().toRawUTF8();

    ASSERT_EQ(::symlink("/nonexistent", path), 0);
    EXPECT_TRUE(heldWithin(name, 3000)) << "a symbolic link there";
    ::unlink(path);

    ASSERT_EQ(::mkfifo(path, 0666), 0);
    EXPECT_TRUE(heldWithin(name, 3000)) << "a FIFO there";
    // A reader that hangs on the FIFO is let go by a writer.
    const auto writer = ::open(path, O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
    ::unlink(path);
}
