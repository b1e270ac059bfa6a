#pragma once

// A dialog that could not be built (its init_status) is deleted unshown, and its owner
// says why: 3 ran out of memory, 1 found no room on the disk for the waveform or result it
// starts from. False then.
template <typename owner_t, typename form_t>
bool ui_form_built(owner_t *owner, form_t *form)
{
    const auto status = form->init_status;
    if (status == 0)
        return true;
    delete form;
    if (status == 3)
        owner->system_info_slot_func(0);
    else if (status == 1)
        owner->system_info_slot_func(3);
    return false;
}
