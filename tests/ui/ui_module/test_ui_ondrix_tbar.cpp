// The main window's tool bar: its groups, looks and the command behind every button.
#include "document_keys_fixture.h"

#include <QToolButton>

namespace {

// Checks the fixed tool bar "tbar_main" against a set layout: 13 group labels in order, 39 buttons
// from t_buttons(), 14 plain push buttons named "tbar_button", and a tooltip on every t_buttons()
// entry.
TEST_F(Commands, ToolBarHasThirteenGroupsWithGreyTwins)
{
    // The bar is found by object name, and the ASSERT stops the test there because every later
    // line dereferences it.
    QToolBar *bar = window->findChild<QToolBar *>("tbar_main");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isMovable());
    QStringList labels;
    // Labels are gathered in child order and compared as an ordered list, so moving a group, not
    // just renaming one, fails the test.
    for (QLabel *l : bar->findChildren<QLabel *>("tbar_label"))
        labels << l->text();
    EXPECT_EQ(labels, (QStringList{"Basic Operation", "Zoom", "Basic Wave", "Advanced Wave", "Digital Wave",
                                   "Equation Editor", "Wave Parameter", "Property", "Cursor", "Wave Operation",
                                   "Draw Wave", "Math", "Communication"}));
    // This count covers only what t_buttons() returns; the push buttons counted on the next line
    // are a separate set.
    EXPECT_EQ(t_buttons().size(), 39);
    EXPECT_EQ(bar->findChildren<QPushButton *>("tbar_button").size(), 14);
    for (ui_tbar_btn_t *b : t_buttons())
        EXPECT_FALSE(b->toolTip().isEmpty());
    // The tooltip is compared character for character, including its double space.
    EXPECT_EQ(window->commands.btn_adwv[2]->toolTip(), "Stair step  down waveform");
    // The tooltips name the keys the actions really have.
    for (QAction *a : {window->undo_action(), window->redo_action()}) {
        // The shortcut must exist first; without it the next check would only look for "()" at the
        // end of the tooltip.
        ASSERT_FALSE(a->shortcut().isEmpty());
        // The expected suffix is built from the action's real shortcut in native text, so
        // rebinding Undo or Redo keeps this check valid as long as the tooltip follows.
        EXPECT_TRUE(a->toolTip().endsWith("(" + a->shortcut().toString(QKeySequence::NativeText) + ")"))
            << a->toolTip().toStdString();
    }
}

// Mean qGray value (0 to 255) over every pixel. For example, a 2×1 image with grey levels 0 and
// 200 gives 100. Callers pass grabbed or rendered images with at least one pixel.
double brightness(const QImage &image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (image.width() * image.height());
}

// Mean HSV saturation (0 to 255) over every pixel. Grey pixels count as 0, so a button drawn grey
// scores far below a coloured one.
double saturation(const QImage &image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += QColor(image.pixel(x, y)).hsvSaturation();
    return sum / (image.width() * image.height());
}

// A disabled command looks disabled: Undo and Redo while there is nothing to undo or
// redo draw a muted picture, and a tool button that needs a document is drawn grey until
// one is open.
TEST_F(Commands, DisabledCommandsLookDisabled)
{
    // Both icon modes are rendered at 16×16. The disabled picture must be less than half as bright
    // as the normal one: a normal mean of 120 passes only if the disabled mean is below 60.
    const QSize size(16, 16);
    for (const QIcon &icon : {window->undo_action()->icon(), window->redo_action()->icon()}) {
        const double normal = brightness(icon.pixmap(size, QIcon::Normal).toImage());
        const double disabled = brightness(icon.pixmap(size, QIcon::Disabled).toImage());
        EXPECT_GT(normal, disabled * 2) << normal << " " << disabled;
    }
    // A fresh window has nothing to undo, so Undo starts disabled, and that is the state whose
    // picture was just checked.
    EXPECT_FALSE(window->undo_action()->isEnabled());

    // The window is shown before the buttons are grabbed, so each grab captures the button as it
    // is laid out in the window.
    window->show();
    ui_tbar_btn_t *zoom = window->controls.btn_zoom_x;
    // The zoom button must start with its grey look, since the saturation read next is taken as
    // the grey reference.
    ASSERT_FALSE(zoom->is_btn_enable());
    const double grey = saturation(zoom->grab().toImage());
    // open_new_wave_window("") returns 0 when it opens a blank document; every later step needs
    // that document.
    ASSERT_EQ(window->open_new_wave_window(""), 0);
    ASSERT_TRUE(zoom->is_btn_enable());
    const double normal = saturation(zoom->grab().toImage());
    // With a document open, the same button must be more than twice as saturated as its grey
    // capture.
    EXPECT_GT(normal, grey * 2) << normal << " " << grey;
}

// Without a document only New, Open and Refresh look normal; every command whose service
// is missing stays off whatever the rules say.
TEST_F(Commands, ControlStateWithoutAndWithADocument)
{
    // With no document, exactly five buttons look enabled: New, Open, Refresh, Read and Import.
    // Every other button must report is_btn_enable() false.
    for (ui_tbar_btn_t *b : t_buttons()) {
        const bool always = b == window->commands.btn_new || b == window->commands.btn_open ||
                            b == window->commands.btn_refresh || b == window->commands.btn_read ||
                            b == window->commands.btn_import;
        EXPECT_EQ(b->is_btn_enable(), always) << b->toolTip().toStdString();
        // The grey look and the widget's enabled state are separate: every button stays an enabled
        // widget even when is_btn_enable() is false.
        EXPECT_TRUE(b->isEnabled()) << "grey buttons stay enabled widgets";
    }
    auto &c = window->commands;
    // Among the communication actions, only Send needs a document; Read, Import and Refresh stay
    // on without one.
    EXPECT_FALSE(window->controls.comm_send->isEnabled());
    for (QAction *a : {c.comm_read, c.comm_import})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(c.comm_refresh->isEnabled());
    EXPECT_TRUE(c.file_equation->isEnabled());
    EXPECT_TRUE(c.wave_equation->isEnabled());
    EXPECT_TRUE(c.btn_equation->isEnabled());
    EXPECT_TRUE(c.btn_digital->isEnabled());
    for (QPushButton *b : c.btn_bswv)
        EXPECT_TRUE(b->isEnabled());
    // Save and Cascade are off until a document exists.
    EXPECT_FALSE(window->controls.file_save->isEnabled());
    EXPECT_FALSE(window->controls.window_cascade->isEnabled());

    // From here on a blank document is open, and the same controls are checked again.
    ASSERT_EQ(window->open_new_wave_window(""), 0);
    auto &k = window->controls;
    for (ui_tbar_btn_t *b : {k.btn_save, k.btn_zoom_x, k.btn_zoom_fit, k.btn_wv_property, k.btn_x_cursors,
                             k.btn_select_mode, k.btn_select_all, k.btn_freehand, k.btn_points, k.btn_math,
                             k.btn_filter, k.btn_window, k.btn_send, c.btn_read, c.btn_import})
        EXPECT_TRUE(b->is_btn_enable()) << b->toolTip().toStdString();
    // These three still look grey on a blank document, even though a document is now open.
    for (ui_tbar_btn_t *b : {k.btn_interpolation, k.btn_cut, k.btn_points_table})
        EXPECT_FALSE(b->is_btn_enable()) << b->toolTip().toStdString();
    EXPECT_TRUE(c.btn_refresh->is_btn_enable());
    EXPECT_TRUE(c.comm_refresh->isEnabled());
    EXPECT_TRUE(k.file_save->isEnabled());
    EXPECT_TRUE(k.window_close_all->isEnabled());
    EXPECT_TRUE(k.comm_send->isEnabled());
    EXPECT_TRUE(c.file_equation->isEnabled());
    // The document's own "Send waveform to AWG" is on too.
    QAction *send = nullptr;
    // The document's own action is found by its exact text among the document's child actions. If
    // it is missing, the ASSERT below stops the test.
    for (QAction *a : window->current_wave()->findChildren<QAction *>())
        if (a->text() == "Send waveform to AWG")
            send = a;
    ASSERT_NE(send, nullptr);
    EXPECT_TRUE(send->isEnabled());
    // A further refresh of the control state must not switch the document's action off again.
    window->update_control_state();
    EXPECT_TRUE(send->isEnabled());
}

// Clicking the grey zoom button raises no prompt. Ctrl+Shift+A still reaches a command, which
// answers with the no_wave prompt because no document is open.
TEST_F(Commands, GreyButtonDropsClicksButItsShortcutStillFires)
{
    // prompts.texts is read afterwards to see which messages were raised during the test.
    prompt_script_t prompts;
    QTest::mouseClick(window->controls.btn_zoom_x, Qt::LeftButton);
    EXPECT_TRUE(prompts.texts.isEmpty());
    // The key event is sent to the window, so the window is made active and the test waits until
    // it really is before typing.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    // The shortcut clicks through animateClick: give it time, however busy the machine.
    for (int i = 0; i < 200 && prompts.texts.isEmpty(); ++i)
        QTest::qWait(50);
    // The wait loop above gives up after 200 × 50 ms, that is 10 s. This ASSERT keeps last() from
    // running on an empty list.
    ASSERT_FALSE(prompts.texts.isEmpty());
    EXPECT_EQ(prompts.texts.last(), no_wave);
}

// One row of the dispatch table: a name for the trace and a getter that looks the button up in the
// window under test. prepare is optional, and a null entry is skipped. check then inspects the
// window and the document after the click.
struct tbar_case_t
{
    const char *name;
    std::function<QPushButton *(ui_ondrix_t &)> button;
    std::function<void(ui_waveform_t *)> prepare;
    std::function<void(ui_ondrix_t &, ui_waveform_t *)> check;
};

// Each tool button runs its own command on the current document: the table gives what
// the click must have done.
TEST_F(Commands, ToolBarButtonsDispatchTheirCommands)
{
    // No case may raise a prompt; the list is checked once all cases have run.
    prompt_script_t prompts;
    ui_waveform_t *doc = open_short_document();
    ASSERT_NE(doc, nullptr);
    using C = ui_ondrix_t::controls_t;
    using K = ui_ondrix_t::commands_t;
    // t and k turn a pointer to a member of controls_t or commands_t into a button getter, so
    // every row of the table has the same form.
    auto t = [](ui_tbar_btn_t *C::*b) {
        return [b](ui_ondrix_t &w) -> QPushButton * { return w.controls.*b; };
    };
    auto k = [](ui_tbar_btn_t *K::*b) {
        return [b](ui_ondrix_t &w) -> QPushButton * { return w.commands.*b; };
    };
    auto bswv = [](int i) { return [i](ui_ondrix_t &w) { return w.commands.btn_bswv[i]; }; };
    auto adwv = [](int i) { return [i](ui_ondrix_t &w) { return w.commands.btn_adwv[i]; }; };
    // Resets the mouse function before the mode-switching cases, so their check sees only the
    // change made by the click.
    auto normal = [](ui_waveform_t *d) { d->reset_mouse_func(); };
    const tbar_case_t cases[] = {
        {"New", k(&K::btn_new), nullptr, opens<ui_wv_settings_t>()},
        {"Copy", t(&C::btn_copy), [](ui_waveform_t *d) {
             // Copy case: 100 ramp samples, then a selection from 5 to 7 with select kind 0. The
             // check expects exactly the three samples 5, 6 and 7.
             set_doc_samples(d, ramp_of(100));
             d->cursor->set_selzone_range(5, 7);
             d->cursor->show_selzone(5, 7);
             d->set_select_kind(0);
         }, [](ui_ondrix_t &, ui_waveform_t *d) {
             std::vector<short int> copy;
             d->get_data()->read_all(copy);
             EXPECT_EQ(copy, (std::vector<short int>{5, 6, 7}));
         }},
        {"Paste", t(&C::btn_paste), nullptr, opens<ui_paste_option_t>()},
        {"Cut", t(&C::btn_cut), nullptr, [](ui_ondrix_t &, ui_waveform_t *d) {
             // The cases share one document and run in order, so Cut acts on Copy's state.
             // Removing samples 5 to 7 from 100 leaves 97, and index 5 now holds the old sample 8.
             EXPECT_EQ(d->get_wv_len(), 97u);
             EXPECT_EQ(doc_samples(d)[5], 8);
         }},
        {"Zoom X", t(&C::btn_zoom_x), normal, zoom_mode(1, UI_MOUSE_ZOOM)},
        {"Zoom Y", t(&C::btn_zoom_y), normal, zoom_mode(2, UI_MOUSE_ZOOM)},
        {"Zoom area", t(&C::btn_zoom_area), normal, zoom_mode(0, UI_MOUSE_ZOOM)},
        {"Fit", t(&C::btn_zoom_fit), normal, zoom_mode(3, UI_MOUSE_NORMAL)},
        {"Sine", bswv(0), nullptr, opens<ui_stdwvform_t>(LIB_WV_SINE)},
        {"Square", bswv(1), nullptr, opens<ui_stdwvform_t>(LIB_WV_SQUARE)},
        {"Pulse", bswv(2), nullptr, opens<ui_stdwvform_t>(LIB_WV_PULSE)},
        {"Ramp", bswv(3), nullptr, opens<ui_stdwvform_t>(LIB_WV_RAMP)},
        {"DC", bswv(4), nullptr, opens<ui_stdwvform_t>(LIB_WV_DC)},
        {"Noise", bswv(5), nullptr, opens<ui_stdwvform_t>(LIB_WV_NOISE)},
        {"Sinc", adwv(0), nullptr, opens<ui_stdwvform_t>(LIB_WV_SINC)},
        {"Stair up", adwv(1), nullptr, opens<ui_stdwvform_t>(LIB_WV_STAIR_UP)},
        {"Stair down", adwv(2), nullptr, opens<ui_stdwvform_t>(LIB_WV_STAIR_DN)},
        {"Exp rise", adwv(3), nullptr, opens<ui_stdwvform_t>(LIB_WV_EXP_RISE)},
        {"Exp fall", adwv(4), nullptr, opens<ui_stdwvform_t>(LIB_WV_EXP_FALL)},
        {"Multi pulse", adwv(5), nullptr, opens<ui_stdwvform_t>(LIB_WV_MULTI_PULSE)},
        {"Digital", [](ui_ondrix_t &w) { return w.commands.btn_digital; }, nullptr, opens<ui_digtal_wave_form_t>()},
        {"Wave parameter", t(&C::btn_parameter), [](ui_waveform_t *d) { d->wave_object->set_wv_type(LIB_WV_DC); },
         opens<ui_stdwvform_t>(LIB_WV_DC)},
        {"Waveform properties", t(&C::btn_wv_property), nullptr, opens<ui_wv_property_form_t>()},
        {"Display properties", t(&C::btn_view_property), nullptr, opens<ui_view_property_t>()},
        {"X cursors", t(&C::btn_x_cursors), normal, [](ui_ondrix_t &, ui_waveform_t *d) {
             // X cursors must show the X cursors and also switch the mouse to cursor mode. This is
             // unlike Y cursors, whose check only requires the cursors to be visible.
             EXPECT_TRUE(d->cursor->is_x_cursor_visible());
             EXPECT_EQ(d->get_mouse_func(), UI_MOUSE_CURSOR);
         }},
        {"Y cursors", t(&C::btn_y_cursors), nullptr, [](ui_ondrix_t &, ui_waveform_t *d) {
             EXPECT_TRUE(d->cursor->is_y_cursor_visible());
         }},
        {"Edit cursors", t(&C::btn_edit_cursors), nullptr, opens<ui_cursor_setting_t>()},
        {"Select mode", t(&C::btn_select_mode), [](ui_waveform_t *d) { d->set_zoom_mode(1); },
         [](ui_ondrix_t &, ui_waveform_t *d) { EXPECT_EQ(d->get_mouse_func(), UI_MOUSE_NORMAL); }},
        {"Select between X cursors", t(&C::btn_select_xcursors), [](ui_waveform_t *d) {
             // X cursors are placed at 20 and 30 with select kind 2. After the click, the
             // selection must span 20 to 30 and select kind must be 0.
             d->cursor->set_x1_pos(20);
             d->cursor->set_x2_pos(30);
             d->set_select_kind(2);
         }, [](ui_ondrix_t &, ui_waveform_t *d) {
             EXPECT_EQ(d->get_select_kind(), 0);
             EXPECT_EQ(d->cursor->get_selzone_range(), std::make_pair(20.0, 30.0));
         }},
        {"Invert", t(&C::btn_invert), [](ui_waveform_t *d) { set_doc_samples(d, ramp_of(97)); },
         [](ui_ondrix_t &, ui_waveform_t *d) {
             // Invert works on the 20 to 30 selection left by the previous case. Index 20 becomes
             // -20, while index 31 lies outside the selection and keeps 31.
             EXPECT_EQ(doc_samples(d)[20], -20);
             EXPECT_EQ(doc_samples(d)[31], 31);
         }},
        {"Mirror", t(&C::btn_mirror), [](ui_waveform_t *d) { set_doc_samples(d, ramp_of(97)); },
         [](ui_ondrix_t &, ui_waveform_t *d) {
             // Mirror reverses the fresh 97-sample ramp inside 20 to 30, so index 20 takes 30 and
             // index 30 takes 20.
             EXPECT_EQ(doc_samples(d)[20], 30);
             EXPECT_EQ(doc_samples(d)[30], 20);
         }},
        {"Select all", t(&C::btn_select_all), nullptr, [](ui_ondrix_t &, ui_waveform_t *d) {
             EXPECT_EQ(d->get_select_kind(), 1);
             // Select all covers the 97 samples, so the zone runs from 0 to the last index, 96.
             EXPECT_EQ(d->cursor->get_selzone_range(), std::make_pair(0.0, 96.0));
         }},
        {"Freehand", t(&C::btn_freehand), normal, draw_type(1)},
        {"Horizontal line", t(&C::btn_hline), normal, draw_type(2)},
        {"Vertical line", t(&C::btn_vline), normal, draw_type(3)},
        {"Oblique line", t(&C::btn_oline), normal, draw_type(4)},
        {"Points", t(&C::btn_points), normal, draw_type(5)},
        {"Previous point", t(&C::btn_point_prev), three_points, [](ui_ondrix_t &, ui_waveform_t *d) {
             // After three_points, Previous point must leave point index 1 selected.
             EXPECT_EQ(d->drawing->get_selected_index(), 1);
         }},
        {"Next point", t(&C::btn_point_next), [](ui_waveform_t *d) {
             three_points(d);
             // With point 0 selected, Next point moves the selection to index 1.
             d->drawing->select_point(0);
         }, [](ui_ondrix_t &, ui_waveform_t *d) { EXPECT_EQ(d->drawing->get_selected_index(), 1); }},
        {"Delete point", t(&C::btn_point_delete), three_points,
         [](ui_ondrix_t &, ui_waveform_t *d) { EXPECT_EQ(d->drawing->get_points().size(), 2); }},
        {"Clear points", t(&C::btn_points_clear), three_points,
         [](ui_ondrix_t &, ui_waveform_t *d) { EXPECT_TRUE(d->drawing->is_points_empty()); }},
        {"Points table", t(&C::btn_points_table), three_points, [](ui_ondrix_t &, ui_waveform_t *d) {
             EXPECT_TRUE(d->drawing->isVisible());
             d->point_table_form_btn_slot_func(d->drawing, 2);
         }},
    };
    // The loop runs every case in table order on the same document, so each case starts from the
    // state the one before it left.
    for (const tbar_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare)
            c.prepare(doc);
        // Refreshing after prepare lets each button take the look that the prepared state gives
        // it. The ASSERT below then demands that the button look enabled before it is clicked.
        window->update_control_state();
        QPushButton *b = c.button(*window);
        ASSERT_NE(b, nullptr);
        if (auto *tb = qobject_cast<ui_tbar_btn_t *>(b)) {
            ASSERT_TRUE(tb->is_btn_enable()) << "the button must look and act enabled here";
        }
        QTest::mouseClick(b, Qt::LeftButton);
        c.check(*window, doc);
        // No command may switch the current document, since the following cases keep using doc.
        ASSERT_EQ(window->current_wave(), doc);
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// In point editing the tool bar's undo first undoes, then tells the user the drawn points
// go and clears them.
TEST_F(Commands, UndoInPointEditingClearsTheDrawnPoints)
{
    prompt_script_t prompts;
    ui_waveform_t *doc = open_edited_file();
    ASSERT_NE(doc, nullptr);
    // The points button must switch the drawing to draw type 5 before the two points are added.
    QTest::mouseClick(window->controls.btn_points, Qt::LeftButton);
    ASSERT_EQ(doc->drawing->get_draw_type(), 5);
    doc->drawing->add_or_move_point(10, 100);
    doc->drawing->add_or_move_point(200, -100);
    ASSERT_FALSE(doc->drawing->is_points_empty());
    window->update_control_state();
    EXPECT_TRUE(window->controls.btn_points_table->is_btn_enable());
    EXPECT_TRUE(window->controls.btn_point_delete->is_btn_enable());

    // Undo on the edited file brings the undo stack index to 0, raises exactly this one prompt,
    // and empties the drawn points. Point Delete then goes grey again.
    window->undo_action()->trigger();
    EXPECT_EQ(doc->get_undo_stack()->index(), 0);
    EXPECT_EQ(prompts.texts, QStringList{"This edit operation will cover the current points."});
    EXPECT_TRUE(doc->drawing->is_points_empty());
    EXPECT_FALSE(window->controls.btn_point_delete->is_btn_enable());
}

// Starting from zoom mode 0, a draw-wave button must first set the zoom mode to 3.
TEST_F(Commands, DrawWaveButtonsLeaveRectangleZoomFirst)
{
    window->open_new_wave_window("");
    ui_waveform_t *doc = window->current_wave();
    doc->set_zoom_mode(0);
    ASSERT_EQ(doc->get_zoomer()->get_zoom_mode(), 0);
    QTest::mouseClick(window->controls.btn_hline, Qt::LeftButton);
    EXPECT_EQ(doc->get_zoomer()->get_zoom_mode(), 3);
}

// Every control of the main window and of its document as the user meets it: each tool
// button's look (the one it acts by), each action's and menu's enabled and checked state.
QStringList control_states(ui_ondrix_t &w)
{
    // Lists a line per tool button, action and menu in findChildren order. Two snapshots are only
    // comparable because that order stays the same between calls.
    QStringList states;
    for (ui_tbar_btn_t *b : w.findChildren<ui_tbar_btn_t *>())
        states << QString("button %1: %2").arg(b->toolTip()).arg(b->is_btn_enable());
    for (QAction *a : w.findChildren<QAction *>())
        states << QString("action %1: %2 %3").arg(a->text()).arg(a->isEnabled()).arg(a->isChecked());
    for (QMenu *m : w.findChildren<QMenu *>())
        states << QString("menu %1: %2").arg(m->title()).arg(m->isEnabled());
    return states;
}

// The entries of `a` that `b` lacks, and those of `b` that `a` lacks.
QString state_difference(const QStringList &a, const QStringList &b)
{
    // Compares position by position, not as sets. Each differing index gives "a | b", and a
    // missing side prints empty: {x, y} against {x} gives "y | ".
    QStringList out;
    for (int i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            out << a.value(i) + " | " + b.value(i);
    return out.join("\n");
}

struct redo_case_t
{
    const char *name;
    // before must leave the fixture's doc pointing at the document to edit; the loop asserts this.
    std::function<void()> before; // the document before the edit
    std::function<void()> edit;
    // Wave Parameter of the document after the last Redo opens it.
    std::function<bool()> parameter_opened;
};

// Undo and Redo, by key, tool button or menu, leave every control as a fresh refresh of
// the document shown makes it: the tool bar's Wave Parameter and Math follow a pattern or a
// multi-pulse redone, and Wave Parameter then opens the waveform's own dialog.
TEST_F(DocumentKeys, EveryControlFollowsTheDocumentAfterUndoAndRedo)
{
    prompt_script_t prompts;
    // Opens a blank document and stores it in the fixture member doc, which the loop and the steps
    // use.
    const auto blank = [this] {
        ASSERT_EQ(window->open_new_wave_window(""), 0);
        doc = window->current_wave();
    };
    // Adds a digital pattern by clicking the Digital Wave button and then OK in its dialog.
    const auto pattern = [this] {
        click(window->commands.btn_digital);
        click(dialog<ui_digtal_wave_form_t>()->get_form()->btn_ok);
    };
    // Returns an edit that clicks a basic-wave button or an advanced-wave button by index, then OK
    // in the standard waveform dialog.
    const auto wave = [this](int kind, bool advanced) {
        return [this, kind, advanced] {
            click(advanced ? window->commands.btn_adwv[kind] : window->commands.btn_bswv[kind]);
            click(dialog<ui_stdwvform_t>()->get_form()->btn_ok);
        };
    };
    const auto opens_editor = [this] { return open_dialog<ui_digtal_wave_form_t>(window.get()) != nullptr; };
    // Succeeds only if a standard waveform dialog is open and its wave object has the expected
    // type.
    const auto opens_dialog_of = [this](lib_wv_type_t type) {
        return [this, type] {
            ui_stdwvform_t *f = open_dialog<ui_stdwvform_t>(window.get());
            return f && f->get_wave_object()->get_wv_type() == type;
        };
    };
    const redo_case_t cases[] = {
        {"Digital Wave on a new blank document", blank, pattern, opens_editor},
        {"a standard sine on a new blank document", blank, wave(0, false), opens_dialog_of(LIB_WV_SINE)},
        {"a multi-pulse over a sine", [&] { blank(); wave(0, false)(); }, wave(5, true),
         opens_dialog_of(LIB_WV_MULTI_PULSE)},
        {"a sine over a pattern", [&] { blank(); pattern(); }, wave(0, false), opens_dialog_of(LIB_WV_SINE)},
    };
    // The undo and redo tool buttons are found through their default actions; both must exist for
    // the button steps.
    QToolButton *undo_button = nullptr, *redo_button = nullptr;
    for (QToolButton *b : window->findChildren<QToolButton *>()) {
        if (b->defaultAction() == window->undo_action())
            undo_button = b;
        if (b->defaultAction() == window->redo_action())
            redo_button = b;
    }
    ASSERT_TRUE(undo_button && redo_button);
    // The steps alternate Undo and Redo, so each one has something to act on. After the sixth step
    // the edit is redone again.
    const std::pair<const char *, std::function<void()>> steps[] = {
        {"Undo by key", [this] { undo(); }},
        {"Redo by tool button", [&] { click(redo_button); }},
        {"Undo by tool button", [&] { click(undo_button); }},
        {"Redo by key", [this] { redo(); }},
        {"Undo by menu", [this] { window->undo_action()->trigger(); }},
        {"Redo by menu", [this] { window->redo_action()->trigger(); }},
    };
    for (const redo_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        ASSERT_NE(doc, nullptr);
        const int count = doc->get_undo_stack()->count();
        c.edit();
        ASSERT_EQ(window->current_wave(), doc);
        ASSERT_EQ(doc->get_undo_stack()->count(), count + 1);
        for (const auto &step : steps) {
            SCOPED_TRACE(step.first);
            step.second();
            // The controls as the step left them must match what an explicit
            // update_control_state() produces. Any mismatch is printed pair by pair.
            const QStringList shown = control_states(*window);
            window->update_control_state();
            const QStringList fresh = control_states(*window);
            EXPECT_EQ(shown, fresh) << state_difference(shown, fresh).toStdString();
        }
        // Once more, with no refresh but the Redo's own before the click.
        undo();
        redo();
        ASSERT_EQ(doc->get_undo_stack()->index(), count + 1);
        EXPECT_TRUE(window->controls.btn_parameter->is_btn_enable());
        QTest::mouseClick(window->controls.btn_parameter, Qt::LeftButton);
        EXPECT_TRUE(c.parameter_opened());
        // Any dialog left open by the Wave Parameter click is closed before the next case starts.
        for (QWidget *f : {static_cast<QWidget *>(open_dialog<ui_digtal_wave_form_t>(window.get())),
                           static_cast<QWidget *>(open_dialog<ui_stdwvform_t>(window.get()))})
            if (f)
                f->close();
        // Processes pending deferred deletions, so closed dialogs that were scheduled for deletion
        // are gone before the next case looks for a dialog.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The document is marked saved before it is closed; the test ends requiring that no prompt
        // was raised.
        doc->set_saved(true);
        window->close_cur_sub_window();
        // doc is cleared, so the next case must open its own document; the ASSERT after before()
        // enforces this.
        doc = nullptr;
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

} // namespace
