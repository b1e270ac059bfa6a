#pragma once
// What the plot of a document draws against what its samples give: the curve's values,
// and those loading the document afresh puts on a plot.
#include "ui_plot_loader.h"
#include "ui_preview_plot.h"
#include "ui_qwt_plot_curve.h"
#include "ui_waveform.h"

#include <vector>

namespace {

inline std::vector<double> curve_values(const ui_preview_plot_t *plot)
{
    const QwtSeriesData<QPointF> *d = plot->get_curve(0)->data();
    std::vector<double> y(d->size());
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = d->sample(i).y();
    return y;
}

inline std::vector<double> loaded_afresh(ui_waveform_t *doc)
{
    ui_preview_plot_t plot;
    plot_load_waveform_vector(&plot, doc->get_wave_data(), 3000);
    return curve_values(&plot);
}

} // namespace
