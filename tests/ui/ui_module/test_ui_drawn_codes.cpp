// Heights drawn onto a document (raw sample positions, on the plot's right axis) become
// the code nearest to them with every drawing tool, as volts typed into the point table
// do: the tools of the drawing menu and the point table's volts share the rounding.
#include "waveform_harness.h"

#include "ui_draw_point.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct drawn_case_t
{
    const char *name;
    int draw_type;
    std::vector<std::pair<double, double>> points; // start and end, or the points to place
    uint32 first;                                   // the first sample written
    std::vector<short int> codes;                   // from `first` on
};

} // namespace

TEST(DrawnCodes, EachToolWritesTheNearestCode)
{
    const drawn_case_t cases[] = {
        {"hand", 1, {{20, 0.6}, {22, 2.6}}, 20, {1, 2, 3}},
        {"horizontal", 2, {{5, 100.6}, {8, -3}}, 5, {101, 101, 101, 101}},
        {"vertical", 3, {{10, 0}, {10, -200.7}}, 10, {-201}},
        {"oblique", 4, {{40, -0.6}, {42, -2.6}}, 40, {-1, -2, -3}},
        {"points", 5, {{30, 10.6}, {32, 12.6}}, 30, {11, 12, 13}},
        {"half a code: away from zero", 2, {{50, -7.5}, {50, 0}}, 50, {-8}},
    };
    for (const drawn_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        waveform_harness_t h(100);
        ui_draw_point_t *d = h.win->drawing;
        d->set_draw_type(c.draw_type);
        if (c.draw_type == 5) {
            for (const auto &p : c.points)
                d->add_or_move_point(p.first, p.second);
        } else {
            d->set_start_point(c.points[0].first, c.points[0].second);
            d->set_end_point(c.points[1].first, c.points[1].second);
        }
        d->write_samples(*h.win->get_wave_data());
        const std::vector<short int> s = h.samples();
        EXPECT_EQ(std::vector<short int>(s.begin() + c.first, s.begin() + c.first + c.codes.size()), c.codes);
    }
}

// The point table's volts go through the same writing: 0.5 V at amplitude 2 lies at code
// 16383.5, which is written as 16384.
TEST(DrawnCodes, PointTableVoltsTakeTheNearestCode)
{
    waveform_harness_t h(100);
    h.win->show();
    h.win->set_draw_type(5);
    ui_draw_point_t *d = h.win->drawing;
    d->add_or_move_point(10, 100);
    d->add_or_move_point(12, -100);
    h.win->show_point_table_form();
    ASSERT_TRUE(d->isVisible());
    QTableWidget *table = d->findChild<QTableWidget *>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    table->item(0, 1)->setText("0.5");
    table->item(1, 1)->setText("-0.25");
    QPushButton *ok = nullptr;
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->text() == "OK")
            ok = b;
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    const std::vector<short int> s = h.samples();
    // 16383.5, then -8191.75: the middle sample lies at 4095.875.
    EXPECT_EQ(std::vector<short int>(s.begin() + 10, s.begin() + 13), (std::vector<short int>{16384, 4096, -8192}));
}
