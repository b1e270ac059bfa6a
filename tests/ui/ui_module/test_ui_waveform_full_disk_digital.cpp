// The Digital Wave editor on a disk with little room left: each edit of its table and each
// whole-pattern button is written whole, or refused with the reason and the pattern as it was.
#include "full_disk_fixture.h"

namespace {

// The digital editor as a user drives it: its value table (a cell typed, a row's menu
// entries) and its whole-pattern buttons.
class DigitalEditorFullDisk : public FullDisk
{
protected:
    // The pattern of the tool bar's Digital Wave (the document's points of the clock),
    // grown by Wave Length: the file has no room yet where it grew.
    static constexpr uint32 written = n, grown = n + 10000;
    // A sample of the grown stretch, on a page of its own.
    static constexpr uint32 far = n + 5000;

    void SetUp() override
    {
        FullDisk::SetUp();
        click(window->commands.btn_digital);
        ASSERT_NE(editor(), nullptr);
        type_and_leave(editor()->get_wave_length_frame(), QString::number(grown));
        ASSERT_EQ(pattern(), concat({clock_words(written), std::vector<short int>(grown - written, 0)}));
    }

    ui_digtal_wave_form_t *editor() { return tool<ui_digtal_wave_form_t>(); }
    QTableWidget *table() { return editor()->get_form()->tableWidget; }
    std::vector<short int> pattern() { return create_test::samples_of(editor()->get_digwv()->get_wv_data()); }

    // The page of the 0-based sample s, its row current.
    void go_to(uint32 s) { type_and_leave(editor()->get_index_frame(), QString::number(s + 1)); }
    void select_rows(std::initializer_list<int> rows)
    {
        table()->clearSelection();
        for (int r : rows)
            table()->item(r, 1)->setSelected(true);
    }
    void menu(const QString &entry)
    {
        for (QAction *a : editor()->get_menu()->actions())
            if (a->text() == entry) {
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no menu entry " << entry.toStdString();
    }
    // A value cell's text changed as a user's typing commits it.
    void type_cell(int row, const QString &text) { table()->item(row, 1)->setText(text); }

    // What the table and the preview show, against the words of the pattern's file.
    void expect_shows(const std::vector<short int> &words)
    {
        ui_digtal_wave_form_t *e = editor();
        const int c = e->get_channel();
        const bool packed = c != 16 && e->get_form()->rdbtn_16_bit->isChecked();
        std::vector<short int> page;
        for (int r = 0; r < table()->rowCount(); ++r) {
            if (table()->isRowHidden(r))
                continue;
            const QStringList at = table()->item(r, 0)->text().split('~');
            const uint32 first = at.front().toUInt() - 1, last = at.back().toUInt() - 1;
            ASSERT_LT(last, words.size());
            uint32 value = 0;
            for (uint32 i = first; i <= last; ++i)
                value |= c == 16 ? uint16(words[i]) : ((uint16(words[i]) >> c) & 1u) << (i - first);
            const QString want = !packed && c != 16 ? QString::number(value) : "0x" + QString::number(value, 16).toUpper();
            EXPECT_EQ(table()->item(r, 1)->text(), want) << "row " << r;
            page.push_back(words[first]);
        }
        if (!packed) {
            EXPECT_EQ(e->get_preview_samples(), page) << "the preview";
        }
        EXPECT_EQ(e->get_wave_length_frame()->get_value(), double(words.size()));
        EXPECT_EQ(*e->get_digwv()->get_wv_len(), words.size());
    }
};

struct digital_case_t
{
    const char *name;
    std::function<void()> prepare; // with room enough
    std::function<void()> edit;    // with no room
    // The pattern after the edit with room enough, from the pattern before.
    std::function<std::vector<short int>(std::vector<short int>)> done;
    // Whether the edit needs room on the disk; one that does not is made with none too.
    bool needs_room;
};

std::vector<short int> with_bit0(std::vector<short int> v, std::initializer_list<size_t> at, bool on)
{
    for (size_t i : at)
        v[i] = short(on ? v[i] | 1 : v[i] & ~1);
    return v;
}

// Every edit of the editor, with no room and with room enough: written whole, or refused
// with the one message that names the disk and the pattern as it was. The editor shows
// what the pattern's file holds, and OK hands exactly that over, even with no room.
TEST_F(DigitalEditorFullDisk, AnEditIsWrittenWholeOrRefusedWithTheReason)
{
    const auto nothing_to_do = [] {};
    const auto all_channels = [this] { click(editor()->get_form()->rdbtn_all_ch); };
    const digital_case_t cases[] = {
        {"a bit typed", [this] { go_to(far); }, [this] { type_cell(0, "1"); },
         [](std::vector<short int> p) { return with_bit0(p, {far}, true); }, true},
        {"a bit typed where the pattern is written", [this] { go_to(100); }, [this] { type_cell(0, "0"); },
         [](std::vector<short int> p) { return with_bit0(p, {100}, false); }, false},
        {"a packed row typed", [this] {
             click(editor()->get_form()->rdbtn_16_bit);
             go_to(far);
         }, [this] { type_cell(int(far % 320) / 16, "0xFFFF"); },
         [](std::vector<short int> p) {
             for (size_t i = far / 16 * 16; i < far / 16 * 16 + 16; ++i)
                 p = with_bit0(p, {i}, true);
             return p;
         }, true},
        {"Invert of two rows", [this] {
             go_to(far);
             select_rows({0, 3});
         }, [this] { menu("Invert"); }, [](std::vector<short int> p) { return with_bit0(p, {far, far + 3}, true); }, true},
        {"Paste into two rows", [this] {
             go_to(0);
             select_rows({0});
             menu("Copy");
             go_to(far);
             select_rows({1, 2});
         }, [this] { menu("Paste"); }, [](std::vector<short int> p) { return with_bit0(p, {far + 1, far + 2}, true); },
         true},
        {"Insert", [&] {
             all_channels();
             go_to(far);
             select_rows({0});
         }, [this] { menu("Insert"); },
         [](std::vector<short int> p) {
             p.insert(p.begin() + far, 0);
             return p;
         }, true},
        {"Delete", [&] {
             all_channels();
             go_to(far);
             select_rows({0, 1});
         }, [this] { menu("Delete"); },
         [](std::vector<short int> p) {
             p.erase(p.begin() + far, p.begin() + far + 2);
             return p;
         }, true},
        {"Zero of D0", nothing_to_do, [this] { click(editor()->get_form()->btn_zero); },
         [](std::vector<short int> p) {
             for (short int &w : p)
                 w = short(w & ~1);
             return p;
         }, true},
        {"Zero of all channels", all_channels, [this] { click(editor()->get_form()->btn_zero); },
         [](std::vector<short int> p) { return std::vector<short int>(p.size(), 0); }, true},
        {"Default of all channels", all_channels, [this] { click(editor()->get_form()->btn_default); },
         [](std::vector<short int> p) { return clock_words(p.size()); }, true},
        // A longer pattern's new samples are zeros the file holds without room for them.
        {"Wave Length grown", nothing_to_do,
         [this] { type_and_leave(editor()->get_wave_length_frame(), QString::number(grown + 1000)); },
         [](std::vector<short int> p) {
             p.resize(grown + 1000, 0);
             return p;
         }, false},
    };
    for (const digital_case_t &c : cases)
        for (const bool room : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (room ? ", room enough" : ", no room"));
            TearDown();
            SetUp();
            c.prepare();
            const std::vector<short int> before = pattern();
            const doc_state_t document = state();
            prompt_script_t prompts;
            if (!room) {
                ASSERT_TRUE(test_working_disk().leave_room(0));
            }
            c.edit();
            test_working_disk().free_room();
            const std::vector<short int> after = pattern();
            if (room || !c.needs_room) {
                EXPECT_EQ(after == c.done(before), true) << "the edit was made";
                EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
            } else {
                EXPECT_EQ(after == before, true) << "the pattern as it was";
                EXPECT_EQ(prompts.texts.join("|").toStdString(), disk_full.toStdString()) << "one message, naming the disk";
            }
            expect_shows(after);
            expect_same(state(), document);

            // OK, with no room again: the document takes the pattern the editor showed.
            prompts.texts.clear();
            ASSERT_TRUE(test_working_disk().leave_room(0));
            click(editor()->get_form()->btn_ok);
            test_working_disk().free_room();
            EXPECT_EQ(editor(), nullptr);
            EXPECT_EQ(doc_samples(doc) == after, true) << "the pattern handed over";
            EXPECT_EQ(doc->wave_object->get_wv_type(), LIB_WV_DIGITAL);
            EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
        }
}

// Waveform Math on a short sine, its constant typed key by key, across the room the disk
// has left in steps of a page: the sum is made whole without a word, or refused with one
// message and the document as it was, however often the dialog recomputed on the way.

TEST_F(DigitalEditorFullDisk, AnUnreadablePatternIsLeftAsItWasWithTheReason)
{
    const QString unreadable = "The digital wave could not be read: nothing was changed.";
    enum fault_t { folder, gone };
    const struct
    {
        const char *name;
        std::function<void()> prepare;
        std::function<void()> edit;
        fault_t fault;
    } cases[] = {
        {"Zero of D0", [] {}, [this] { click(editor()->get_form()->btn_zero); }, folder},
        {"Invert of D0", [] {}, [this] { click(editor()->get_form()->btn_invert); }, folder},
        {"Default of D0", [] {}, [this] { click(editor()->get_form()->btn_default); }, folder},
        {"Channel Copy D0 to D1", [this] {
             editor()->get_form()->src_comb->setCurrentIndex(0);
             editor()->get_form()->dest_comb->setCurrentIndex(1);
         }, [this] { click(editor()->get_form()->btn_ch_copy); }, folder},
        {"Zero of all channels, the file gone", [this] { click(editor()->get_form()->rdbtn_all_ch); },
         [this] { click(editor()->get_form()->btn_zero); }, gone},
        {"Invert of D0, the file gone", [] {}, [this] { click(editor()->get_form()->btn_invert); }, gone},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.prepare();
        const std::vector<short int> before = pattern();
        const doc_state_t document = state();
        const std::string path = editor()->get_digwv()->get_wv_data()->samples.get_path();
        const std::string kept = path + ".kept";
        ASSERT_EQ(std::rename(path.c_str(), kept.c_str()), 0);
        if (c.fault == folder) {
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        }
        prompt_script_t prompts;
        c.edit();
        // The file back: whatever the edit left in its place goes.
        if (::rmdir(path.c_str()) != 0)
            std::remove(path.c_str());
        ASSERT_EQ(std::rename(kept.c_str(), path.c_str()), 0);
        EXPECT_EQ(prompts.texts.join("|").toStdString(), unreadable.toStdString()) << "one message, naming the cause";
        EXPECT_EQ(pattern() == before, true) << "the pattern as it was";
        expect_same(state(), document);
        go_to(0);
        expect_shows(before);
    }
}


} // namespace
