#pragma once
#include "lib_types.h"
#include "lib_wv_data.h"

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

private:
    int32 status;
    std::unique_ptr<cfg_if_wv_t> after;
    std::unique_ptr<cfg_if_wv_t> before;
};
