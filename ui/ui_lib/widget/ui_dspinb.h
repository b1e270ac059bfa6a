#pragma once
#include <QDoubleSpinBox>

#include <functional>

// Real spin box with committed entry: digits being typed are not yet a value to
// report; Enter, leaving the field and arrow steps commit it.
class ui_dspinb_t : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit ui_dspinb_t(QWidget *parent = nullptr);

    bool is_commit() const { return commit; }
    void set_commit(bool value) { commit = value; }

    // True when the shown value may be reported; false while digits are being typed.
    bool commit;
    // Whether a typed value with more decimals than shown is shown whole once committed, in
    // the smaller prefix its size takes (0.0001 Hz as 100 uHz); unset, such digits are refused.
    std::function<bool(double typed)> holds_finer;

    QValidator::State validate(QString &text, int &pos) const override;
    // The typed value as it stands, digits past the shown decimals included.
    double valueFromText(const QString &text) const override;
    // True when `text` shows whole in the entry at the box's present width and font.
    bool text_fits(const QString &text) const;

signals:
    void focus_in_info_signal();
    void focus_out_info_signal();
    void press_enter_info_signal();
    void clicked_signal();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

public:
    void stepBy(int steps) override;
};
