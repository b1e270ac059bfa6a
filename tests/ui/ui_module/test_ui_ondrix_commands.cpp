// The results of the dialogs the main window opens, applied to its documents.
#include "commands_fixture.h"
#include "create_test_util.h"

namespace {

// Checks two paths through the standard dialog. With no document, OK creates one unsaved sine
// document titled "Wave book1-wave1" with an empty undo stack. With a document open, the DC
// button's dialog replaces the waveform in that same document and clears its saved flag. The
// prompt script records any message box so the end can check that none appeared.
TEST_F(Commands, StandardWaveformGoesIntoANewOrTheCurrentDocument)
{
    prompt_script_t prompts;
    window->commands.file_standard->trigger();
    ui_stdwvform_t *form = open_dialog<ui_stdwvform_t>(window.get());
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->get_form()->btn_ok, Qt::LeftButton);
    // Lets the work queued by OK run before the document count and titles are read.
    QApplication::processEvents();
    ASSERT_EQ(documents(), 1);
    EXPECT_EQ(window->get_sub_window_titles(), QStringList{"Wave book1-wave1"});
    ui_waveform_t *doc = window->current_wave();
    EXPECT_EQ(doc->wave_object->get_wv_type(), LIB_WV_SINE);
    EXPECT_EQ(doc->get_undo_stack()->count(), 0);
    EXPECT_FALSE(doc->is_saved());

    // Marked saved first, so the is_saved check further down can only pass if the replacement
    // itself cleared the flag.
    doc->set_saved(true);
    // Index 4 of btn_bswv is the DC entry, which the LIB_WV_DC check below confirms.
    QTest::mouseClick(window->commands.btn_bswv[4], Qt::LeftButton); // DC
    form = open_dialog<ui_stdwvform_t>(window.get());
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->get_form()->btn_ok, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(documents(), 1);
    EXPECT_EQ(window->current_wave()->wave_object->get_wv_type(), LIB_WV_DC);
    EXPECT_FALSE(window->current_wave()->is_saved()) << "a replaced waveform must be saved again";
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// OK in the Digital Wave editor gives one digital document. The parameter button on that document
// must reopen the digital editor rather than the standard one, and Cancel there must leave the
// document count at one.
TEST_F(Commands, DigitalWaveAndItsParameterWindow)
{
    QTest::mouseClick(window->commands.btn_digital, Qt::LeftButton);
    ui_digtal_wave_form_t *form = open_dialog<ui_digtal_wave_form_t>(window.get());
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->get_form()->btn_ok, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(documents(), 1);
    EXPECT_EQ(window->current_wave()->wave_object->get_wv_type(), LIB_WV_DIGITAL);

    // Counted relative to the number already present, so an editor left over from the first OK
    // cannot make the check pass or fail.
    const int before = window->findChildren<ui_digtal_wave_form_t *>().size();
    QTest::mouseClick(window->controls.btn_parameter, Qt::LeftButton);
    EXPECT_EQ(window->findChildren<ui_digtal_wave_form_t *>().size(), before + 1);
    EXPECT_EQ(window->findChildren<ui_stdwvform_t *>().size(), 0);
    QTest::mouseClick(open_dialog<ui_digtal_wave_form_t>(window.get())->get_form()->btn_cancel, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(documents(), 1);
}

// The counter supplies the book number in the title and the name field the suffix, giving "Wave
// book4-ch1".
TEST_F(Commands, NewWaveformMakesANamedDocumentAndResetsTheDefaults)
{
    g_window_counter = 4;
    window->commands.file_blank->trigger();
    ui_wv_settings_t *form = open_dialog<ui_wv_settings_t>(window.get());
    ASSERT_NE(form, nullptr);
    form->get_name_edit()->setText("ch1");
    // The length is read from the dialog's own wave before OK, so the document can be compared
    // with what the dialog held.
    const uint32 points = *form->get_wave()->get_wv_len();
    QTest::mouseClick(form->get_form()->btn_ok, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(documents(), 1);
    EXPECT_EQ(window->get_sub_window_titles(), QStringList{"Wave book4-ch1"});
    EXPECT_EQ(window->current_wave()->get_wv_len(), points);
    // A later blank document has 16384 points, so the length in the dialog did not become the new
    // default.
    ASSERT_EQ(window->open_new_wave_window(""), 0);
    EXPECT_EQ(window->current_wave()->get_wv_len(), 16384u);
}

// Editing cell (2,1) of the property table writes into the document's samples at once. Cancel must
// therefore put the original samples back, leave the backup empty and record no undo step.
TEST_F(Commands, WaveformPropertiesCancelRestoresTheSamples)
{
    prompt_script_t prompts;
    ASSERT_EQ(window->open_new_wave_window(""), 0);
    ui_waveform_t *doc = window->current_wave();
    std::vector<short> before;
    doc->get_wave_data()->read_all(before);
    window->controls.wave_properties->trigger();
    ui_wv_property_form_t *form = open_dialog<ui_wv_property_form_t>(window.get());
    ASSERT_NE(form, nullptr);
    auto *table = form->findChild<QTableWidget *>();
    ASSERT_NE(table, nullptr);
    table->item(2, 1)->setText("0.75");
    std::vector<short> edited;
    doc->get_wave_data()->read_all(edited);
    ASSERT_NE(edited, before) << "the form writes into the samples";
    QTest::mouseClick(button(form, "Cancel"), Qt::LeftButton);
    QApplication::processEvents();
    std::vector<short> after;
    doc->get_wave_data()->read_all(after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(doc->get_backup_data()->samples.size(), 0u);
    EXPECT_EQ(doc->get_undo_stack()->count(), 0);
}

// OK after the same edit keeps the change as exactly one undo step and leaves the backup empty.
TEST_F(Commands, WaveformPropertiesOkWithAnEditIsOneUndoStep)
{
    prompt_script_t prompts;
    ASSERT_EQ(window->open_new_wave_window(""), 0);
    ui_waveform_t *doc = window->current_wave();
    QTest::mouseClick(window->controls.btn_wv_property, Qt::LeftButton);
    ui_wv_property_form_t *form = open_dialog<ui_wv_property_form_t>(window.get());
    ASSERT_NE(form, nullptr);
    form->findChild<QTableWidget *>()->item(2, 1)->setText("0.75");
    QTest::mouseClick(button(form, "OK"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(doc->get_undo_stack()->count(), 1);
    EXPECT_EQ(doc->get_backup_data()->samples.size(), 0u);
}

// A document opened from a CSV file has the type LIB_WV_NONE. The parameter button is disabled for
// it, and calling show_wv_parameter_window directly still opens neither editor and shows no
// prompt.
TEST_F(Commands, WaveParameterOnAnOpenedFileOpensNothing)
{
    prompt_script_t prompts;
    write_csv("w.csv");
    window->open_file_slot_func(QDir::currentPath() + "/w.csv");
    ASSERT_NE(window->current_wave(), nullptr);
    ASSERT_EQ(window->current_wave()->wave_object->get_wv_type(), LIB_WV_NONE);
    EXPECT_FALSE(window->controls.btn_parameter->is_btn_enable());
    window->show_wv_parameter_window();
    EXPECT_TRUE(window->findChildren<ui_stdwvform_t *>().isEmpty());
    EXPECT_TRUE(window->findChildren<ui_digtal_wave_form_t *>().isEmpty());
    EXPECT_TRUE(prompts.texts.isEmpty());
}

// OK closes the dialog, whose close then reports code 8: the second code changes nothing.
TEST_F(Commands, CloseCodeAfterOkIsHarmless)
{
    window->commands.wave_types[LIB_WV_SQUARE]->trigger();
    // Held through a QPointer because OK may delete the form. The direct call with code 8 is made
    // only while the form still exists.
    QPointer<ui_stdwvform_t> form = open_dialog<ui_stdwvform_t>(window.get());
    ASSERT_FALSE(form.isNull());
    QTest::mouseClick(form->get_form()->btn_ok, Qt::LeftButton);
    // The object is taken after OK, so the checks below can show that the late code 8 neither
    // replaced it nor added a document.
    cfg_if_wv_t *object = window->current_wave()->wave_object;
    if (!form.isNull())
        window->std_wv_form_btn_slot_func(form, 8, false);
    // Runs pending deleteLater deletions, so the document count is read after the form is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(documents(), 1);
    EXPECT_EQ(window->current_wave()->wave_object, object);
    EXPECT_EQ(object->get_wv_type(), LIB_WV_SQUARE);
}

TEST_F(Commands, DisplayPropertiesOkSetsTheViewEntries)
{
    ASSERT_EQ(window->open_new_wave_window(""), 0);
    ASSERT_TRUE(window->controls.view_grid->isChecked());
    window->controls.view_properties->trigger();
    ui_view_property_t *form = open_dialog<ui_view_property_t>(window.get());
    ASSERT_NE(form, nullptr);
    QCheckBox *grid = nullptr;
    // Found by its label text, since the form is searched only through its children.
    for (QCheckBox *c : form->findChildren<QCheckBox *>())
        if (c->text() == "Grids")
            grid = c;
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isChecked());
    grid->click();
    QTest::mouseClick(button(form, "OK"), Qt::LeftButton);
    EXPECT_FALSE(window->controls.view_grid->isChecked());
    EXPECT_FALSE(window->current_wave()->get_view_setting().grid_show);
}

// Edit Cursors stays disabled until X cursors are shown. OK in the cursor settings then switches
// the document to UI_MOUSE_CURSOR mode and moves x1 to the value the form held, compared as a
// float.
TEST_F(Commands, CursorSettingsOkPutsTheDocumentInCursorMode)
{
    ASSERT_EQ(window->open_new_wave_window(""), 0);
    ui_waveform_t *doc = window->current_wave();
    EXPECT_FALSE(window->controls.btn_edit_cursors->is_btn_enable());
    QTest::mouseClick(window->controls.btn_x_cursors, Qt::LeftButton);
    ASSERT_TRUE(doc->cursor->is_x_cursor_visible());
    ASSERT_TRUE(window->controls.btn_edit_cursors->is_btn_enable());
    QTest::mouseClick(window->controls.btn_edit_cursors, Qt::LeftButton);
    ui_cursor_setting_t *form = open_dialog<ui_cursor_setting_t>(window.get());
    ASSERT_NE(form, nullptr);
    const double x1 = form->get_x1();
    QTest::mouseClick(button(form, "OK"), Qt::LeftButton);
    EXPECT_EQ(doc->get_mouse_func(), UI_MOUSE_CURSOR);
    EXPECT_FLOAT_EQ(doc->cursor->get_x1_pos(), static_cast<float>(x1));
}

// Re-parameterising replaces the document's object; the new samples stay readable after
// the old object released its own. Left as it was, Wave Parameter keeps the object.
TEST_F(Commands, WaveParameterReplacesTheObjectAndKeepsItsSamples)
{
    // Creates a sine through the standard dialog and flushes deferred deletes. This way the editor
    // opened next by the parameter button is the only one open_dialog can find.
    window->commands.file_standard->trigger();
    QTest::mouseClick(open_dialog<ui_stdwvform_t>(window.get())->get_form()->btn_ok, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui_waveform_t *doc = window->current_wave();
    ASSERT_NE(doc, nullptr);
    std::vector<short> first;
    doc->get_wave_data()->read_all(first);
    cfg_if_wv_t *old_object = doc->wave_object;
    QTest::mouseClick(window->controls.btn_parameter, Qt::LeftButton);
    ui_stdwvform_t *form = open_dialog<ui_stdwvform_t>(window.get());
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->get_form()->btn_ok, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An untouched OK from Wave Parameter keeps both the object and its samples.
    EXPECT_EQ(doc->wave_object, old_object) << "nothing to make";
    std::vector<short> same;
    doc->get_wave_data()->read_all(same);
    EXPECT_EQ(same, first);

    // Two cycles: Enter in the field commits them and presses OK.
    QTest::mouseClick(window->controls.btn_parameter, Qt::LeftButton);
    form = open_dialog<ui_stdwvform_t>(window.get());
    ASSERT_NE(form, nullptr);
    // Typing 2 cycles ends with Enter, which commits and presses OK. Flushing deferred deletes
    // afterwards removes the old object's dialog before the new samples are read.
    create_test::type_base(form->get_frame(ui_stdwvform_t::F_CYCLE), "2");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(doc->wave_object, old_object);
    EXPECT_EQ(*doc->wave_object->get_cycle(), 2u);
    std::vector<short> second;
    doc->get_wave_data()->read_all(second);
    // Two cycles keep the same point count but change the samples, and the samples remain readable
    // after the old object was replaced.
    EXPECT_EQ(second.size(), first.size());
    EXPECT_NE(second, first) << "the samples of two cycles";
    EXPECT_EQ(documents(), 1);
}

// A new waveform object takes the place of the old one as one undo step after the steps
// recorded on the old one: Undo brings the old waveform back whole, Redo the new one.
TEST_F(Commands, ReplacingTheWaveformObjectIsOneUndoStep)
{
    prompt_script_t prompts;
    // The helper returns a document that already holds undo steps, so the replacement has earlier
    // steps to sit after.
    ui_waveform_t *doc = open_edited_file();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(window->undo_action()->isEnabled());
    const int steps = doc->get_undo_stack()->count();
    std::vector<short> edited;
    doc->get_wave_data()->read_all(edited);
    const lib_wv_type_t edited_type = doc->wave_object->get_wv_type();

    // Opens the standard dialog for a sine over the current document. OK replaces the document's
    // waveform object rather than creating a new document.
    window->show_wv_window(LIB_WV_SINE);
    ui_stdwvform_t *form = open_dialog<ui_stdwvform_t>(window.get());
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->get_form()->btn_ok, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window->current_wave(), doc);
    EXPECT_EQ(doc->get_undo_stack()->count(), steps + 1);
    EXPECT_EQ(doc->wave_object->get_wv_type(), LIB_WV_SINE);
    std::vector<short> sine;
    doc->get_wave_data()->read_all(sine);
    // Undo has to bring back the edited samples, their type and a length that matches the restored
    // object's wv_len. Redo then has to bring the sine back.
    window->undo_action()->trigger();
    std::vector<short> after;
    doc->get_wave_data()->read_all(after);
    EXPECT_EQ(after, edited);
    EXPECT_EQ(after.size(), *doc->wave_object->get_wv_len());
    EXPECT_EQ(doc->wave_object->get_wv_type(), edited_type);
    window->redo_action()->trigger();
    doc->get_wave_data()->read_all(after);
    EXPECT_EQ(after, sine);
    EXPECT_EQ(doc->wave_object->get_wv_type(), LIB_WV_SINE);
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

TEST_F(Commands, RenamedDocumentShowsItsNewTitleInTheWindowsMenu)
{
    ASSERT_EQ(window->open_new_wave_window(""), 0);
    window->controls.wave_properties->trigger();
    ui_wv_property_form_t *form = open_dialog<ui_wv_property_form_t>(window.get());
    ASSERT_NE(form, nullptr);
    // The postfix changes the name the form reports, and OK applies it to the document's name and
    // its sub window title.
    form->set_name_postfix("renamed");
    const QString name = form->get_wave_name();
    ASSERT_TRUE(name.endsWith("renamed")) << name.toStdString();
    QTest::mouseClick(button(form, "OK"), Qt::LeftButton);
    EXPECT_EQ(window->get_cur_wave_name(), name);
    EXPECT_EQ(window->get_sub_window_titles(), QStringList{name});
    // Emitting aboutToShow rebuilds the Windows menu, so its last action shows the current title.
    QMetaObject::invokeMethod(window->controls.window_menu, "aboutToShow");
    EXPECT_EQ(window->controls.window_menu->actions().last()->text(), name);
    // Only the name changed, so no undo step is recorded.
    EXPECT_EQ(window->current_wave()->get_undo_stack()->count(), 0) << "no edited points, no undo step";
}

} // namespace
