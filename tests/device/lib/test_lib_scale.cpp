/*
 * Checks the lib_scale helpers that turn values into pixel offsets and back and that walk the
 * 1-2-5 step tables behind coarse and fine scales. lib_unit_data_t carries a value, a unit prefix
 * index and a changed flag. Across these cases index 7 is a thousandth of index 8 and index 9 a
 * thousand times it, and positioning results come back in index 8. A division is 50 pixels, or 60
 * on the large screen type. The screen type lives in the process-wide lib_screen_geometry_t
 * instance, so tests that need it set it through large_screen_t, which puts the old type back.
 */
#include "lib_scale.h"
#include "lib_screen_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The large screen for one test; the process-wide screen type is put back after it.
class large_screen_t
{
public:
    // Saves the current type before setting 2, so the destructor restores what was there.
    large_screen_t() : _saved(lib_screen_geometry_t::get_instance()->screen_type)
    {
        lib_screen_geometry_t::get_instance()->screen_type = 2;
    }
    ~large_screen_t() { lib_screen_geometry_t::get_instance()->screen_type = _saved; }
    // Copying is removed so the saved type is restored exactly once.
    large_screen_t(const large_screen_t &) = delete;
    large_screen_t &operator=(const large_screen_t &) = delete;

private:
    decltype(lib_screen_geometry_t::get_instance()->screen_type) _saved;
};

} // namespace

TEST(LibScalePixels, ValueAndPixelsAtFiftyPixelsADivision)
{
    // 25 pixels at 2 per 50-pixel division give 25 / 50 × 2 = 1.0.
    const lib_unit_data_t one = lib_scale_value_of_pixels(25, {2.0L, 8, true});
    EXPECT_EQ(one.data, 1.0L);
    EXPECT_EQ(one.unit, 8);
    EXPECT_TRUE(one.changed);

    const struct
    {
        lib_unit_data_t value;
        lib_unit_data_t per_division;
        int32 pixels;
    } cases[] = {
        {{3.0L, 8, false}, {1.0L, 8, false}, 150},
        {{1.0L, 7, false}, {1.0L, 8, false}, 0},   // 0.05 rounds to 0
        {{30.0L, 7, false}, {1.0L, 8, false}, 2},  // 1.5 rounds away from zero
        {{-30.0L, 7, false}, {1.0L, 8, false}, -2},
        {{2.0L, 9, false}, {500.0L, 8, false}, 200},
        {{1.0L, 8, false}, {0.0L, 8, false}, 0},   // nothing per division: no division
        {{1e30L, 8, false}, {1e-30L, 8, false}, 0}, // far beyond an int
        // Prefix indices outside the table leave the value as it is.
        {{3.0L, 20, false}, {1.0L, 8, false}, 150},
    };
    // Pixels are the value over the per-division amount in the same unit, times 50, rounded. For
    // example 3 / 1 × 50 = 150, and 2 in index 9 against 500 in index 8 gives 2000 / 500 × 50 =
    // 200.
    for (const auto &c : cases)
        EXPECT_EQ(lib_scale_pixels_of_value(c.value, c.per_division), c.pixels)
            << static_cast<double>(c.value.data) << " in " << c.value.unit;
}

TEST(LibScalePixels, SixtyPixelsOnTheLargeScreen)
{
    const large_screen_t large;
    // At 60 pixels a division, 30 pixels of 2 per division give 1.0, and three divisions give 180.
    EXPECT_EQ(lib_scale_value_of_pixels(30, {2.0L, 8, false}).data, 1.0L);
    EXPECT_EQ(lib_scale_pixels_of_value({3.0L, 8, false}, {1.0L, 8, false}), 180);
}

TEST(LibScaleTables, StepsWeightsAndOutOfTableIndices)
{
    // There are 16 steps from 0.1 to 10000, and indices outside them give 1.0.
    const float s125[] = {0.1f, 0.2f, 0.5f, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
    for (int32 i = 0; i < 16; ++i) {
        EXPECT_EQ(lib_scale_step_125(i), s125[i]) << i;
        EXPECT_EQ(lib_scale_step_125_or_one(i), s125[i]) << i;
    }
    EXPECT_EQ(lib_scale_step_125_or_one(16), 1.0f);
    EXPECT_EQ(lib_scale_step_125(16), 1.0f);
    EXPECT_EQ(lib_scale_step_125(-1), 1.0f);

    // There are 17 fine steps from 0.0005 to 100, with 1.0 at index 10, and indices outside give
    // 1.0.
    EXPECT_EQ(lib_scale_fine_step_count(), 17);
    EXPECT_EQ(lib_scale_fine_step(0), 0.0005L);
    EXPECT_EQ(lib_scale_fine_step(10), 1.0L);
    EXPECT_EQ(lib_scale_fine_step(16), 100.0L);
    EXPECT_EQ(lib_scale_fine_step(17), 1.0L);
    EXPECT_EQ(lib_scale_fine_step(-5), 1.0L);

    const u8 weights[] = {16, 8, 4, 2, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1};
    for (int32 i = 0; i < 14; ++i)
        EXPECT_EQ(lib_scale_step_weight(i), weights[i]) << i;
    // There are 14 weights, and index 14 gives 1.
    EXPECT_EQ(lib_scale_step_weight(14), 1);

    // Mode 0 divides one 1-2-5 step by another: step 5 over step 2 is 5 / 0.5 = 10. Index 11 is
    // accepted but 12 and -1 give 1, though the step table reaches index 15; mode 1 gives NaN.
    EXPECT_EQ(lib_scale_step_ratio(0, 5, 2), 10.0f);
    EXPECT_EQ(lib_scale_step_ratio(0, 0, 11), 0.1f / 500.0f);
    EXPECT_TRUE(std::isnan(lib_scale_step_ratio(1, 5, 2)));
    EXPECT_EQ(lib_scale_step_ratio(0, 12, 2), 1.0f);
    EXPECT_EQ(lib_scale_step_ratio(0, 2, -1), 1.0f);

    // 39 time-base steps run from 2e-10 to 1000 and are checked to rise strictly.
    const long double *t = lib_time_base_steps();
    EXPECT_EQ(t[0], 2e-10L);
    EXPECT_EQ(t[1], 5e-10L);
    EXPECT_EQ(t[2], 1e-9L);
    EXPECT_EQ(t[20], 1e-3L);
    EXPECT_EQ(t[35], 100.0L);
    EXPECT_EQ(t[36], 200.0L);
    EXPECT_EQ(t[38], 1000.0L);
    for (int i = 1; i < 39; ++i)
        EXPECT_LT(t[i - 1], t[i]) << i;
}

TEST(LibScaleCoarse, PositionClampsAndFindsTheStepAbove)
{
    const struct
    {
        long double value;
        long double clamped;
        int32 index;
        int32 pixels;
    } cases[] = {
        {0.3L, 0.3L, 2, -33}, {25.0L, 20.0L, 7, 0}, {0.05L, 0.1L, 0, 0}, {0.1L, 0.1L, 0, 0},
        {1.0L, 1.0L, 3, 0},   {15.0L, 15.0L, 7, -25},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        long double value = c.value;
        int32 index = -1;
        int32 pixels = -1;
        // In mode 0 the value is clamped to 0.1 … 20 and the index is the first step at or above
        // it. Pixels measure from that step toward the one below, 50 to a gap: 0.3 sits under step
        // 0.5 (index 2) with 0.2 below, so (0.3 − 0.5) / 0.3 × 50 ≈ −33, and 15 gives (15 − 20) /
        // 10 × 50 = −25.
        lib_scale_coarse_position(0, &index, &value, &pixels);
        EXPECT_EQ(static_cast<double>(value), static_cast<double>(c.clamped));
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(pixels, c.pixels);
    }
    long double value = 0.3L;
    int32 index = -1;
    int32 pixels = -1;
    // Mode 1 leaves index and value as they were.
    lib_scale_coarse_position(1, &index, &value, &pixels);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(value, 0.3L);
    // NaN finds no step and stays inside the table.
    value = std::numeric_limits<long double>::quiet_NaN();
    lib_scale_coarse_position(0, &index, &value, &pixels);
    EXPECT_EQ(index, 11);
    EXPECT_EQ(pixels, 0);
}

TEST(LibScaleCoarse, ValueOfAStepAndOffset)
{
    lib_unit_data_t out{-1.0L, 3, false};
    // Step 0.5 moved −33 pixels over the 0.3 gap to 0.2 gives 0.5 − 33 / 50 × 0.3 = 0.302,
    // returned in index 8.
    lib_scale_coarse_value(0, 2, -33, &out);
    EXPECT_NEAR(static_cast<double>(out.data), 0.302, 1e-6);
    EXPECT_EQ(out.unit, 8);
    // At index 0 a positive offset gives the step 0.1 itself, and indices 12 and -2 give 1.0.
    lib_scale_coarse_value(0, 0, 40, &out);
    EXPECT_EQ(static_cast<double>(out.data), 0.1);
    lib_scale_coarse_value(0, 12, 0, &out);
    EXPECT_EQ(out.data, 1.0L);
    lib_scale_coarse_value(0, -2, 0, &out);
    EXPECT_EQ(out.data, 1.0L);
    out = {7.0L, 3, false};
    // Mode 1 leaves the value alone but still sets the unit to index 8.
    lib_scale_coarse_value(1, 2, 0, &out);
    EXPECT_EQ(out.data, 7.0L);
    EXPECT_EQ(out.unit, 8);
}

TEST(LibScaleFine, PositionReportsStepOffsetAndNearerSide)
{
    const struct
    {
        lib_unit_data_t value;
        long double moved;
        int32 index;
        bool nearer_lower;
        int32 pixels;
    } cases[] = {
        {{0.3L, 8, false}, 0.3L, 9, true, -33},
        {{0.45L, 8, false}, 0.45L, 9, false, -8},
        {{300.0L, 7, false}, 0.3L, 9, true, -33},
        {{0.0001L, 8, false}, 0.0005L, 0, false, 0},
        {{50.0L, 8, false}, 10.0L, 13, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value.data));
        lib_unit_data_t value = c.value;
        int32 index = -1;
        int32 pixels = -1;
        bool nearer_lower = !c.nearer_lower;
        // The value is clamped to 0.0005 … 10 in index 8, with the step at or above it, the offset
        // toward the step below and whether the lower step is nearer. For example 0.45 sits under
        // 0.5 (index 9) with 0.2 below, so (0.45 − 0.5) / 0.3 × 50 ≈ −8, nearer the upper step.
        lib_scale_fine_position(&index, &value, &pixels, &nearer_lower);
        EXPECT_NEAR(static_cast<double>(value.data), static_cast<double>(c.moved), 1e-15);
        EXPECT_EQ(value.unit, 8);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(nearer_lower, c.nearer_lower);
        EXPECT_EQ(pixels, c.pixels);
    }
}

TEST(LibScaleFine, LargeScreenUsesSixtyPixelsOnEveryThirdStep)
{
    const large_screen_t large;
    lib_unit_data_t value{0.3L, 8, false};
    int32 index = -1;
    int32 pixels = 0;
    bool nearer_lower = false;
    lib_scale_fine_position(&index, &value, &pixels, &nearer_lower);
    // Step 9 uses 60 pixels, (0.3 − 0.5) / 0.3 × 60 = −40, while step 11 keeps 50, (1.5 − 2) / 1 ×
    // 50 = −25.
    EXPECT_EQ(index, 9);
    EXPECT_EQ(pixels, -40);
    value = {1.5L, 8, false};
    lib_scale_fine_position(&index, &value, &pixels, &nearer_lower);
    EXPECT_EQ(index, 11);
    EXPECT_EQ(pixels, -25);
}

TEST(LibScaleFine, ValueOfAStepAndOffset)
{
    const struct
    {
        int32 mode;
        int32 index;
        int32 pixels;
        double expected;
    } cases[] = {
        {1, 0, 5, 0.001},     {1, 0, 0, 0.0005},   {1, 0, -5, 0.0005}, {0, 10, 17, 1.0},
        {0, 7, 0, 0.1f},      {1, 10, -25, 0.75},  {1, 16, 0, 100.0},  {1, 17, 0, 1.0},
        {0, -1, 0, 1.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.index << " " << c.pixels);
        lib_unit_data_t out{-1.0L, 3, false};
        // Mode 0 returns the step itself whatever the offset: step 10 with 17 pixels stays 1.0,
        // and step 7 is 0.1 to float precision. Mode 1 moves from the step toward the one below:
        // 1.0 − 25 / 50 × 0.5 = 0.75. Indices 17 and -1 give 1.0.
        lib_scale_fine_value(c.mode, c.index, c.pixels, &out);
        EXPECT_NEAR(static_cast<double>(out.data), c.expected, 1e-7);
        EXPECT_EQ(out.unit, 8);
    }
}

TEST(LibScaleClamp, OffsetLimitsByRange)
{
    const struct
    {
        int32 range;
        float step;
        int32 offset;
        int32 result;
        int32 clamped;
    } cases[] = {
        {9, 2.0f, 600, -10, 500},   {9, 2.0f, -600, -11, -500}, {-1, 2.0f, 0, 1, 0},     {9, 2.0f, 500, 1, 500},
        {12, 2.0f, 6000, -10, 5000}, {5, 2.0f, 60, -10, 50},    {14, 2.0f, 600, -10, 500}, {-1, 2.0f, 3, -10, 0},
        // A zero step does not divide and clamps nothing.
        {9, 0.0f, 123456, 1, 123456},
        // A negative step gives a negative limit.
        {9, -2.0f, 0, -10, -499},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << " " << c.step << " " << c.offset);
        int32 offset = c.offset;
        // The limit depends on the range and is divided by the step: with step 2, ranges 9 and 14
        // give 500, 12 gives 5000, 5 gives 50 and -1 gives 0. An offset above the limit is cut to
        // it and returns -10, one below its negative returns -11, and one within, limit included,
        // returns 1.
        EXPECT_EQ(lib_scale_clamp_offset(c.range, c.step, &offset), c.result);
        EXPECT_EQ(offset, c.clamped);
    }
}

TEST(LibScaleSearch, FirstStepAboveTheValue)
{
    const struct
    {
        double x;
        int32 time_base;
        int32 fine;
    } cases[] = {
        {1e-3, 20, 1}, {2000.0, 39, 13}, {100.0, 35, 13}, {0.0, 0, 0}, {0.0015, 21, 2}, {5.0, 31, 12}, {5.1, 32, 13},
    };
    for (const auto &c : cases) {
        // Both searches return the first step at or above x: 1e-3 equals time-base step 20 and 5.0
        // equals fine step 12, while 5.1 moves each up one. Above the table the time-base search
        // returns 39, one past its last step, but the fine search gives 13 for 2000.
        EXPECT_EQ(lib_time_base_index(c.x), c.time_base) << c.x;
        EXPECT_EQ(lib_scale_fine_index(c.x), c.fine) << c.x;
    }
}
