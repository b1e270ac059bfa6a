#include "ui_dspinb.h"

#include "ui_spin_keys.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

ui_dspinb_t::ui_dspinb_t(QWidget *parent) : QDoubleSpinBox(parent), commit(true) {}

namespace {

// The number of a spin box's text, without its prefix and suffix.
QString bare_number(const QDoubleSpinBox &box, const QString &text)
{
    QString number = text;
    if (!box.prefix().isEmpty() && number.startsWith(box.prefix()))
        number.remove(0, box.prefix().size());
    if (!box.suffix().isEmpty() && number.endsWith(box.suffix()))
        number.chop(box.suffix().size());
    return number.trimmed();
}

} // namespace

QValidator::State ui_dspinb_t::validate(QString &text, int &pos) const
{
    const QValidator::State state = QDoubleSpinBox::validate(text, pos);
    if (state != QValidator::Invalid || !holds_finer)
        return state;
    bool ok = false;
    const double v = locale().toDouble(bare_number(*this, text), &ok);
    return ok && v >= minimum() && v <= maximum() && holds_finer(v) ? QValidator::Acceptable : state;
}

double ui_dspinb_t::valueFromText(const QString &text) const
{
    bool ok = false;
    const double v = locale().toDouble(bare_number(*this, text), &ok);
    return ok ? v : QDoubleSpinBox::valueFromText(text);
}

bool ui_dspinb_t::text_fits(const QString &text) const
{
    // The style sheet's font applies once polished; the entry's place comes of the style, as
    // the box lays it out, so that a box not yet shown measures as it will show.
    ensurePolished();
    const QLineEdit *edit = lineEdit();
    edit->ensurePolished();
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this);
    const QMargins frame = edit->contentsMargins();
    const QMargins inner = edit->textMargins();
    // A line edit keeps two pixels of its own on either side of its text.
    const int room = field.width() - frame.left() - frame.right() - inner.left() - inner.right() - 4;
    return edit->fontMetrics().horizontalAdvance(prefix() + text + suffix()) <= room;
}

void ui_dspinb_t::keyPressEvent(QKeyEvent *event)
{
    if (ui_spin_key_commits(event)) {
        commit = true;
        emit press_enter_info_signal();
        event->accept();
        return;
    }
    if (ui_spin_key_edits(event))
        commit = false;
    QDoubleSpinBox::keyPressEvent(event);
}

void ui_dspinb_t::focusInEvent(QFocusEvent *event)
{
    emit focus_in_info_signal();
    QDoubleSpinBox::focusInEvent(event);
}

void ui_dspinb_t::focusOutEvent(QFocusEvent *event)
{
    commit = true;
    emit focus_out_info_signal();
    QDoubleSpinBox::focusOutEvent(event);
}

void ui_dspinb_t::stepBy(int steps)
{
    QDoubleSpinBox::stepBy(steps);
    lineEdit()->deselect();
}
