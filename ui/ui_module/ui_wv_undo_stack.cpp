/*
 * Reports each change of the stack's index as the command to restore and its direction. A receiver
 * that calls refuse_move while the signal is delivered makes the index go back, and moving_back
 * keeps that step from being reported again.
 */
#include "ui_wv_undo_stack.h"

#include <algorithm>

ui_wv_undo_stack_t::ui_wv_undo_stack_t(QObject *parent) : QUndoStack(parent), last_index(index())
{
    connect(this, SIGNAL(indexChanged(int)), this, SLOT(index_changed_slot_func(int)));
}

ui_wv_undo_stack_t::~ui_wv_undo_stack_t() = default;

void ui_wv_undo_stack_t::index_changed_slot_func(int index)
{
    if (moving_back)
        return;
    if (index != last_index) {
        move_refused = false;
        // Going from 3 to 2 emits (1, true) and going from 2 to 3 emits (2, false); max keeps
        // index 0 at 0.
        emit clicked_undo_redo_signal(std::max(index - 1, 0), last_index >= index);
        if (move_refused) {
            move_refused = false;
            // The commands do nothing when undone or redone: this only moves the index.
            moving_back = true;
            setIndex(last_index);
            moving_back = false;
            return;
        }
    }
    last_index = index;
}
