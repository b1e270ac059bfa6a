#pragma once
// A main window whose documents are checked as painted: each sample where its volts lie
// on the volts axis, after a change made as a user makes it.
#include "waveform_values_fixture.h"

#include "cfg_wv_scale.h"
#include "text_rows.h"
#include "ui_qwt_plot_curve.h"
#include "ui_xp_scale_draw.h"

#include <QCheckBox>
#include <QImage>

#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

#include <cstdio>
#include <iomanip>
#include <random>

namespace {

// Volts i of n: a sine of `swing` peak about `mid`, period 1,000 samples.
inline std::vector<double> sine_of(double mid, double swing, uint32 n)
{
    std::vector<double> v(n);
    for (uint32 i = 0; i < n; ++i)
        v[i] = mid + swing * std::sin(2.0 * M_PI * i / 1000.0);
    return v;
}

inline bool is_curve(QRgb p)
{
    return qRed(p) > 180 && qGreen(p) > 180 && qBlue(p) < 100;
}

class DocumentVolts : public DocumentSteps
{
public:
    using DocumentSteps::DocumentSteps;

    // What the table's rows use.
    using DocumentSteps::display_properties;
    using DocumentSteps::doc;
    using DocumentSteps::drag_zone;
    using DocumentSteps::equation;
    using DocumentSteps::key;
    using DocumentSteps::math_by_value;
    using DocumentSteps::mouse;
    using DocumentSteps::paste;
    using DocumentSteps::wave_parameter;

    static constexpr uint32 k_points = 1000;

    std::vector<double> volts() const { return exact_volts(doc); }

    // How many samples the painted canvas shows away from their volts: for each sample
    // the plot shows, in the column of its display position, a pixel of the curve within
    // two rows of where its volts lie on the volts axis. The codes axis is not consulted.
    // Documents of up to 30,000 samples: each is a point of the curve.
    int samples_drawn_away(std::string &first)
    {
        QWidget *canvas = doc->plot->canvas();
        const QImage image = canvas->grab().toImage();
        const QwtScaleMap x = doc->plot->canvasMap(QwtPlot::xBottom), y = doc->plot->canvasMap(QwtPlot::yLeft);
        const std::vector<double> v = volts();
        const size_t start = size_t(doc->plot->get_xp_scale_draw()->get_start_index());
        const size_t end = std::min(size_t(doc->plot->get_xp_scale_draw()->get_end_index()), v.size() - 1);
        int away = 0;
        for (size_t i = start; i <= end; ++i) {
            const int col = int(std::lround(x.transform(double(i - start))));
            const double at = y.transform(v[i]);
            const int row = int(std::lround(at));
            bool drawn = false;
            for (int r = row - 2; r <= row + 2 && !drawn; ++r)
                drawn = r >= 0 && r < image.height() && col >= 0 && col < image.width() &&
                        is_curve(image.pixel(col, r));
            if (!drawn && away++ == 0) {
                char text[160];
                std::snprintf(text, sizeof text, "sample %zu at %.9g V: row %.1f of %d", i, v[i], at, image.height());
                first = text;
            }
        }
        return away;
    }
    // The document as drawn and as held, where `when` names the moment.
    void check_drawn(const char *when, const std::vector<double> &expected, double codes_off)
    {
        SCOPED_TRACE(when);
        ASSERT_EQ(doc->plot->get_xp_scale_draw()->get_start_index(), 0.0);
        ASSERT_EQ(doc->plot->get_xp_scale_draw()->get_end_index(), double(doc->get_wv_len()) - 1.0);
        std::string first;
        EXPECT_EQ(samples_drawn_away(first), 0) << "first: " << first;
        if (expected.empty())
            return;
        const std::vector<double> v = volts();
        ASSERT_EQ(v.size(), expected.size());
        const double code = doc->get_wave_data()->amp / 65534.0;
        double worst = 0.0;
        for (size_t i = 0; i < v.size(); ++i)
            worst = std::max(worst, std::fabs(v[i] - expected[i]) / code);
        EXPECT_LE(worst, codes_off + 1e-3) << "codes away from the volts";
    }

    // A document of k_points samples, each the code nearest its volts at the scale.
    void volts_document(float amp, float offset, const std::vector<double> &v)
    {
        new_document(uint32(v.size()), 1000.0f);
        std::vector<short int> codes(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            codes[i] = lib_volt_to_code(v[i], amp, offset);
        set_doc_samples(doc, codes);
        doc->wave_object->set_amp(amp);
        doc->wave_object->set_offset(offset);
        doc->wave_object->set_amp_offset(amp, offset);
        ASSERT_EQ(doc->set_wave_data(*doc->get_wave_data()), 0);
    }
    // File > Open of rows written with the format.
    void open_rows(const char *name, const std::string &head, const std::vector<double> &v, const char *format)
    {
        const QString path = QDir::currentPath() + "/" + name;
        write_rows(path, head, v, format);
        ASSERT_FALSE(HasFatalFailure());
        ui_dialog_provider_t p;
        p.get_open_file_name = [path](QWidget *, const QString &, const QString &, const QString &) { return path; };
        p.get_save_file_name = p.get_open_file_name;
        ui_set_dialog_provider(p);
        ui_waveform_t *before = window->current_wave();
        window->open_file_dialog();
        doc = window->current_wave();
        ASSERT_NE(doc, before);
    }
    // A sine of k_points from the Standard Waveform dialog in a new document.
    void standard_sine()
    {
        new_document(k_points, 1000.0f);
        standard([this] { click(window->commands.btn_bswv[0]); }, k_points);
        ASSERT_EQ(doc->wave_object->get_wv_type(), LIB_WV_SINE);
    }

    // What the row expects after its change: the volts (none: only the picture), within
    // how many codes.
    std::vector<double> expected;
    double codes_off = 0.5;
};

} // namespace
