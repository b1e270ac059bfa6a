#pragma once
#include "ui_unit.h"

#include <QFrame>

class QAbstractSpinBox;
class QLabel;
class ui_combx_t;

// A caption, a spin box and a unit selector in a row, with limits in base units. A value
// is reported (clamped, in base units) only once it is committed.
class ui_frame_t : public QFrame
{
    Q_OBJECT
public:
    ui_frame_t(bool is_int, int unit_type, bool with_units, const QString &label,
               bool no_clamp, QWidget *parent = nullptr);

    void set_max_value(const double &limit);
    void set_min_value(const double &limit);
    // Spin box value in base units.
    double get_value() const;
    double get_spinbox_value() const;
    // An integer spin box gets the value truncated toward zero (saturated to its range). A
    // value the shown decimals would round away (0.0001 in Hz) first takes the prefix that
    // holds it.
    void set_spinbox_value(double shown);
    // A shown value in a prefix, in base units; the prefix applies only with units.
    double to_base_value(double shown, int prefix) const;
    // Shows a value the field is filled with from a document (base units) in the unit that
    // suits its size, or in the next smaller one where that shows digits the first would
    // round away and its text fits the field (1000.0610388 Hz as 1000.061 Hz, not 1.000 kHz
    // nor 1000061.039 mHz; -3.0005 V as -3000.500 mV); a value below the smallest unit
    // shows in that unit. While the field shows it as it was filled, its value is the one
    // given, exactly: a field left as it was changes nothing.
    void fill_value(double base);

    int get_unit_type() const { return unit_type; }
    // Stores the unit type; the selector keeps the items it was built with.
    void set_unit_type(int type) { unit_type = type; }
    bool get_with_units() const { return with_units; }
    bool get_is_int() const { return is_int; }
    double get_max_value() const { return max_value; }
    double get_min_value() const { return min_value; }
    // Enables or disables the spin box and the unit selector together.
    void set_frame_enabled(bool enabled);
    void set_unit_width(float width);

    // A shown value and its prefix kept aside, to be put back by restore_value.
    void set_saved_value(double shown, int prefix);
    ui_unit_choice_t get_saved_value() const { return {saved_value, saved_prefix}; }
    void restore_value();
    // What a commit would show now, clamped to the limits, stored as the saved pair;
    // the widgets are left as they are.
    void save_clamped_value();

    static ui_unit_choice_t choose_unit(double v, int first, int last);

    // A committed value below the least stays as it is instead of being raised to the least,
    // for the form to refuse it on OK (refuse_below_least): it is not the user's value.
    void set_least_refused(bool refused) { least_refused = refused; }
    // Says in a prompt over `parent` that `value` (base units, the one the form would apply)
    // lies below the least, naming the least in the frame's units (a bit rate below 1 bps in
    // bps); false, and nothing said, when it does not or when the field is disabled, where
    // the user cannot correct it.
    bool refuse_below_least(double value, QWidget *parent) const;

    QAbstractSpinBox *spinbox;
    ui_combx_t *unit_combx;
    QLabel *label;
    QFrame *filler;
    bool no_clamp;
    int unit_type;
    bool with_units;
    double max_value;
    double min_value;
    bool is_int;
    double saved_value;
    int saved_prefix;
    bool least_refused;

signals:
    void focus_out_info_signal(int value);
    void focus_out_info_signal(double value);
    void spinbx_value_changed(int value);
    void spinbx_value_changed(double value);

protected:
    // Shared set-up of both frames: names, sizes and the row layout.
    void build_layout();
    void set_parts_height(int height);
    // Shows the committed value in the prefix that holds it (ui_unit_choose_shown, not below
    // the prefix in force unless the value is too small for it), rounded to the shown
    // decimals there: what the frame reports is what it shows.
    void auto_range();
    // Brings the committed value inside the limits: the field takes the violated limit itself,
    // shown as a filled value is, its text rounded inward where the decimals cannot hold it.
    void clamp();
    // Forgets the filled value: the spin box is given another one.
    void drop_filled() { filled = false; }
    // True when a shown value keeps all its digits in the prefix its size takes.
    bool shows_whole_in_its_prefix(double shown) const;

private:
    // How a shown value is rounded to the field's decimals: as the spin box rounds it, or
    // inward of a limit (down from the largest, up from the least).
    enum class round_t { nearest, down, up };

    // The violated limit of the current value and how it shows; false when the value is
    // already inside the limits (or clamping is off).
    bool clamped_choice(ui_unit_choice_t &shown, double &limit) const;
    // The prefix a value in base units shows in, as fill_value describes, and its shown
    // value rounded as `how` says.
    ui_unit_choice_t readable_choice(double base, round_t how) const;
    // A shown value rounded to the field's decimals as `how` says; a value within the
    // rounding of its arithmetic of a decimal is that decimal.
    double rounded(double shown, round_t how) const;
    // Digits past this share of a value are the rounding of its arithmetic: a float's for
    // volts, which documents keep as floats.
    double digits_tolerance() const;
    // True when a shown value, at the field's decimals, fits the spin box's entry.
    bool text_fits(double shown) const;
    // Shows `shown` and keeps `base` as the field's value while it shows so.
    void show_kept(double base, const ui_unit_choice_t &shown);
    // True while the field shows the value it was filled with.
    bool shows_filled() const;
    // Decimals the spin box shows: 0 for integers.
    int shown_decimals() const;
    // The prefix a value in base units takes by its size (ui_unit_choose_shown) and the value
    // shown there; false for a frame without prefixes.
    bool sized_choice(double base, ui_unit_choice_t &choice) const;
    // Sets the spin box to a value in the prefix in force.
    void put_shown(double shown);

    // The value last filled in, and the prefix and spin-box value that show it.
    bool filled = false;
    double filled_base = 0.0;
    int filled_prefix = UI_PREFIX_NONE;
    double filled_shown = 0.0;
};
