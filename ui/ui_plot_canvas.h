#pragma once
#include <qwt_plot_canvas.h>

class QPainter;

// The plots' canvas. Qwt paints an opaque canvas whose style sheet gives it a background
// over an image of its parent's background, made in the canvas's size at every paint, so
// that a background with gaps (rounded corners, a translucent colour) shows what lies
// beneath. Where the style sheet fills the whole canvas with an opaque colour that image
// is never seen: this canvas then paints as Qwt does without it. Any other background is
// painted as Qwt paints it.
class ui_plot_canvas_t : public QwtPlotCanvas
{
public:
    explicit ui_plot_canvas_t(QwtPlot *plot);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void draw_styled_background(QPainter *painter) const;
    // The style sheet's background covers the whole canvas with opaque rectangles only.
    bool background_covers_canvas() const;
};
