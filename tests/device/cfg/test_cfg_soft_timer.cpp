// The software timer list without its loop thread: add, count, get and set, start,
// fire, and the count-down passes. The list is process-wide, so every test works from
// the positions it added.
#include "cfg_soft_timer.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
int fired = 0;
// Returns 7, a value distinct from SOFT_TIMER_NO_CALLBACK, so a test can tell that the callback's
// status was passed through.
int32 on_fire()
{
    ++fired;
    return 7;
}
} // namespace

TEST(CfgSoftTimer, AddCountGetAndSet)
{
    // Using the current count as the next position keeps this test independent of entries that
    // earlier tests left in the process-wide list.
    const int32 base = soft_timer_count();
    soft_timer_add(base, 5, on_fire);
    soft_timer_add(-1, 5, on_fire); // adds nothing
    EXPECT_EQ(soft_timer_count(), base + 1);
    const soft_timer_t t = soft_timer_get(base);
    EXPECT_EQ(t.id, base);
    EXPECT_EQ(t.count, 5);
    EXPECT_EQ(t.callback, &on_fire);

    // Both -1 and base + 1 lie outside the list, so get returns an empty entry and set and start
    // leave the list unchanged.
    for (int32 outside : {-1, base + 1})
    {
        const soft_timer_t none = soft_timer_get(outside);
        EXPECT_EQ(none.id, -1);
        EXPECT_EQ(none.count, 0);
        EXPECT_EQ(none.callback, nullptr);
        soft_timer_set(outside, 3, on_fire);
        soft_timer_start(outside, 2);
    }
    EXPECT_EQ(soft_timer_count(), base + 1);

    soft_timer_start(base, 3);
    // Start counts in tenths of a second: 3 seconds becomes a count of 30.
    EXPECT_EQ(soft_timer_get(base).count, 30);
}

TEST(CfgSoftTimer, StartTimesWhoseTicksPassTheIntRangeChangeNothing)
{
    const int32 base = soft_timer_count();
    soft_timer_add(base, 5, on_fire);
    // Each of these values times ten falls outside int32, for example (INT_MAX / 10 + 1) * 10, so
    // start keeps the old count of 5.
    for (int32 seconds : {INT_MAX, INT_MAX / 10 + 1, INT_MIN, INT_MIN / 10 - 1})
    {
        SCOPED_TRACE(seconds);
        soft_timer_start(base, seconds);
        EXPECT_EQ(soft_timer_get(base).count, 5);
    }
    soft_timer_start(base, INT_MAX / 10);
    EXPECT_EQ(soft_timer_get(base).count, INT_MAX / 10 * 10);
}

TEST(CfgSoftTimer, FireStopsTheEntryAndReturnsTheCallbackStatus)
{
    const int32 base = soft_timer_count();
    soft_timer_add(base, 4, on_fire);
    soft_timer_add(base + 1, 4, nullptr);
    fired = 0;
    EXPECT_EQ(soft_timer_fire(base), 7);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(soft_timer_get(base).count, 0);
    EXPECT_EQ(soft_timer_fire(base + 1), SOFT_TIMER_NO_CALLBACK);
    EXPECT_EQ(soft_timer_get(base + 1).count, 0);
    // A position past the end also answers SOFT_TIMER_NO_CALLBACK.
    EXPECT_EQ(soft_timer_fire(base + 2), SOFT_TIMER_NO_CALLBACK);
    EXPECT_EQ(SOFT_TIMER_NO_CALLBACK, static_cast<int32>(0x80004003U));
}

TEST(CfgSoftTimer, TimerFiresOnceWhenItsCountRunsOut)
{
    const int32 base = soft_timer_count();
    soft_timer_add(base, 0, on_fire);
    soft_timer_start(base, 3);
    fired = 0;
    // A count of 30 fires on the 30th tick, not the 29th, and once it reaches 0 further ticks do
    // not fire again.
    for (int pass = 1; pass <= 29; ++pass)
        soft_timer_tick();
    EXPECT_EQ(fired, 0);
    soft_timer_tick();
    EXPECT_EQ(fired, 1);
    for (int pass = 0; pass < 5; ++pass)
        soft_timer_tick();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(soft_timer_get(base).count, 0);
}

TEST(CfgSoftTimer, EntryWithAnotherIdIsWrittenBackThroughThatId)
{
    const int32 base = soft_timer_count();
    soft_timer_add(base, 0, nullptr);
    soft_timer_add(base, 3, on_fire); // position base + 1 carries id base
    // One tick takes position base + 1 (count 3, id base) down to 2 and writes it to id base, so
    // position base receives count 2 and on_fire while position base + 1 still shows 3.
    soft_timer_tick();
    const soft_timer_t first = soft_timer_get(base);
    EXPECT_EQ(first.id, base);
    EXPECT_EQ(first.count, 2);
    EXPECT_EQ(first.callback, &on_fire);
    EXPECT_EQ(soft_timer_get(base + 1).count, 3);
}
