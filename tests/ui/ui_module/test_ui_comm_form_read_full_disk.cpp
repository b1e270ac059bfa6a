// Reading a stored waveform back with little room left in the working folder: a read the
// disk has no room for says so, and with the room it goes through.
#include "comm_form_fixture.h"
#include "test_small_disk.h"

#include <QFile>
#include <cstring>

namespace {

const QString k_disk_full = "There is not enough room on the disk.\nPlease free some space on the disk, and try again.";

// 20,000 samples: 40,000 bytes on the disk, and as many again for a rewrite of them.
std::vector<short int> ramp_codes()
{
    std::vector<short int> v(20000);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<short int>(int(i * 37 % 60000) - 30000);
    return v;
}

class CommFormReadFullDisk : public CommFormTest
{
protected:
    void TearDown() override
    {
        CommFormTest::TearDown();
        test_working_disk().free_room();
    }
};

} // namespace

// The room for the received samples, and for their rewrite where the amplitude is below
// the model's least (1 mV on a class-2 generator, which takes 2 mV at least): too little
// of it refuses the read with the disk's message, the dialog open and its waveform as it
// was; enough of it reads the wave.
TEST_F(CommFormReadFullDisk, ReadTheDiskHasNoRoomForSaysSo)
{
    struct case_t
    {
        const char *name;
        const char *amp;
        uint64 room;
        bool read;
        bool samples_kept; // refused before the received samples replaced the waveform's
    };
    const case_t cases[] = {
        {"no room for the samples", "3", 8u << 10, false, true},
        {"room for the samples", "3", 64u << 10, true, false},
        {"room for the samples, not for their rewrite", "0.001", 48u << 10, false, false},
        {"room for the samples and their rewrite", "0.001", 128u << 10, true, false},
    };
    const std::vector<short int> codes = ramp_codes();
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        awgs.clear();
        add_gen(2);
        sim_wave_t stored;
        stored.name = "ramp1";
        stored.fields = {{"FREQ", "50"}, {"AMPL", c.amp}, {"OFST", "0"}, {"PHASE", "0"}};
        stored.data = sample_bytes(codes);
        env.engine(static_cast<std::size_t>(serials - 1))->store_wave(stored);
        open(1);
        QSignalSpy handed(form.data(), SIGNAL(comm_form_btn_signal(ui_comm_form_t *, int32)));
        connect_row(0);
        form->wave_list_combo->setCurrentText("user:ramp1");
        cfg_if_wv_t *w = form->get_wave();
        const std::string had = file_bytes(w->get_wv_data()->samples.get_path());
        prompts.texts.clear();
        ASSERT_TRUE(test_working_disk().leave_room(c.room)) << test_working_disk().room();
        QTest::mouseClick(form->read_btn, Qt::LeftButton);
        test_working_disk().free_room();
        if (c.read) {
            EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
            ASSERT_EQ(handed.count(), 1);
            EXPECT_EQ(handed[0][1].toInt(), 6);
            EXPECT_EQ(w->get_wv_data()->samples.size(), codes.size());
            EXPECT_EQ(*w->get_freq(), 50.0);
            // Taken as the main window takes it, and dropped with its file: the next row
            // finds the disk as this one did.
            std::unique_ptr<cfg_if_wv_t> taken(form->take_wave_object());
            ASSERT_NE(taken, nullptr);
            taken->set_clear_on_release(1);
        } else {
            EXPECT_EQ(prompts.texts, QStringList{k_disk_full});
            EXPECT_EQ(handed.count(), 0) << "nothing handed over";
            EXPECT_TRUE(form->isVisible()) << "the dialog stays open";
            EXPECT_EQ(*w->get_freq(), 1000.0) << "the waveform's frequency as built";
            EXPECT_EQ(w->get_wv_data()->amp, 2.0f) << "its scale as built";
            if (c.samples_kept) {
                EXPECT_EQ(file_bytes(w->get_wv_data()->samples.get_path()), had) << "no samples taken";
            }
        }
        delete form.data();
    }
}
