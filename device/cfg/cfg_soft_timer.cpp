// The software timer list.
#include "cfg_soft_timer.h"

#include "gos.h"

#include <limits>
#include <vector>

namespace
{
// A function-local static: the list is built on first use and lives for the whole process.
std::vector<soft_timer_t> &timers()
{
    static std::vector<soft_timer_t> list;
    return list;
}

// The range check that get and set share: 0 up to size minus one.
bool inside(int32 position) { return position >= 0 && static_cast<size_t>(position) < timers().size(); }
} // namespace

void soft_timer_add(int32 id, int32 count, soft_timer_callback_t callback)
{
    if (id < 0)
        return;
    timers().push_back(soft_timer_t{id, count, callback});
}

void soft_timer_reset_list() { timers().clear(); }

int32 soft_timer_count() { return static_cast<int32>(timers().size()); }

soft_timer_t soft_timer_get(int32 position)
{
    if (!inside(position))
        return soft_timer_t{};
    return timers()[static_cast<size_t>(position)];
}

void soft_timer_set(int32 position, int32 count, soft_timer_callback_t callback)
{
    if (!inside(position))
        return;
    // The stored id becomes the position, so after one set the entry's id and its position agree.
    timers()[static_cast<size_t>(position)] = soft_timer_t{position, count, callback};
}

void soft_timer_start(int32 position, int32 seconds)
{
    // The count of ticks must fit the entry: a time whose ticks pass the int range
    // changes nothing.
    if (seconds > std::numeric_limits<int32>::max() / 10 || seconds < std::numeric_limits<int32>::min() / 10)
        return;
    const soft_timer_t t = soft_timer_get(position);
    // Ticks are 100 ms, so 3 seconds becomes a count of 30.
    soft_timer_set(t.id, seconds * 10, t.callback);
}

int32 soft_timer_fire(int32 position)
{
    const soft_timer_t t = soft_timer_get(position);
    // The count is zeroed before the callback runs, so a later tick will not fire the entry again.
    soft_timer_set(t.id, 0, t.callback);
    const soft_timer_t now = soft_timer_get(position);
    if (now.callback == nullptr)
        return SOFT_TIMER_NO_CALLBACK;
    return now.callback();
}

void soft_timer_tick()
{
    const int32 n = soft_timer_count();
    // n is read once, so entries that a callback adds during a pass wait for the next pass.
    for (int32 i = 0; i < n; ++i)
    {
        const soft_timer_t t = soft_timer_get(i);
        // A count of 0 or below is a stopped entry.
        if (t.count <= 0)
            continue;
        const int32 left = t.count - 1;
        soft_timer_set(t.id, left, t.callback);
        // Example: a count of 1 becomes 0 and fires within this same pass.
        if (left == 0)
            soft_timer_fire(i);
    }
}

void soft_timer_run()
{
    for (;;)
    {
        soft_timer_tick();
        gos_usleep(100000);
    }
}

void *soft_timer_thread(void *arg)
{
    soft_timer_run();
    return arg;
}
