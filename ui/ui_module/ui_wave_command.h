#pragma once
#include "lib_types.h"
#include "lib_wv_data.h"
#include "ui_view_setting.h"

#include <QUndoCommand>

#include <memory>

class cfg_if_wv_t;

// One recorded edit: the document's waveform object after and before it, each with every
// parameter (count, frequency, scale, levels, phase, kind and its own) and its samples in
// a sample file of its own that goes away with the command.
class ui_wave_command_t : public QUndoCommand
{
public:
    // `current` is the document as the edit left it; `before` the parameters taken with
    // the backup, whose samples `backup` holds.
    ui_wave_command_t(const cfg_if_wv_t &current, std::unique_ptr<cfg_if_wv_t> before,
                      const lib_wv_data_t<short int> &backup, QUndoCommand *parent = nullptr);
    ~ui_wave_command_t() override;

    // The window restores the states itself when the stack's index changes.
    void undo() override;
    void redo() override;

    int32 get_status() const { return status; }
    const cfg_if_wv_t &get_after() const { return *after; }
    const cfg_if_wv_t &get_before() const { return *before; }

    // A step that set the plot's volts range (Display Properties) keeps the range shown
    // before and after it, which Undo and Redo show with the scale they bring back.
    void set_ranges(const ui_view_setting_t &shown_before, const ui_view_setting_t &shown_after)
    {
        range_before = shown_before;
        range_after = shown_after;
        sets_range = !shown_before.same_range(shown_after);
    }
    bool has_range() const { return sets_range; }
    const ui_view_setting_t &get_range(bool before_step) const { return before_step ? range_before : range_after; }

private:
    int32 status;
    std::unique_ptr<cfg_if_wv_t> after;
    std::unique_ptr<cfg_if_wv_t> before;
    bool sets_range = false;
    ui_view_setting_t range_before, range_after;
};
