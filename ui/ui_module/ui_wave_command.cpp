#include "ui_wave_command.h"

#include "cfg_if_wv.h"

ui_wave_command_t::ui_wave_command_t(const cfg_if_wv_t &current, std::unique_ptr<cfg_if_wv_t> before_,
                                     const lib_wv_data_t<short int> &backup, QUndoCommand *parent)
    : QUndoCommand(parent), status(0), after(current.clone()), before(std::move(before_))
{
    // Each state's samples are another name of the file they are taken from: nothing
    // writes a file with several names in place (see lib_open_rw), so the states stay as
    // taken. A state that could not be made whole (a full disk) must not become a step.
    if (!after || !before || !before->get_wv_data()->share(backup))
        status = 3;
}

ui_wave_command_t::~ui_wave_command_t() = default;

void ui_wave_command_t::undo() {}

void ui_wave_command_t::redo() {}
