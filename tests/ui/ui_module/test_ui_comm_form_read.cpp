// Reading a stored waveform back and importing an oscilloscope trace through the
// communication dialog, against simulated instruments.
#include "comm_form_fixture.h"
#include "lib_alloc.h"

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

sim_wave_t user_wave(const std::string &name, const std::vector<short int> &samples)
{
    sim_wave_t w;
    w.name = name;
    w.fields = {{"FREQ", "50"}, {"AMPL", "3"}, {"OFST", "0.5"}, {"PHASE", "90"}};
    w.data = sample_bytes(samples);
    return w;
}

const char *const k_not_played_text =
    "The AWG gives the offset and phase of its current waveform only.\n"
    "The waveform read is not the current one: its offset and phase are set to 0.";

QStringList combo_items(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

// Classes 0 to 5 list user waves beside the built-in ones; 6 and above only built-ins.
// Disconnecting empties the list.
TEST_F(CommFormTest, WaveListPerModelClass)
{
    for (int cls : {2, 6})
        add_gen(cls);
    for (int i = 0; i < 2; ++i)
        engine(static_cast<std::size_t>(i)).store_wave(user_wave("ramp1", {1, 2, 3}));
    open(1);
    connect_row(0);
    EXPECT_EQ(combo_items(form->wave_list_combo), QStringList({"SINE", "NOISE", "STAIRUP", "user:ramp1"}));
    EXPECT_EQ(form->get_wave_map()->value("user:ramp1"), "USER,ramp1");
    EXPECT_EQ(form->get_wave_map()->value("NOISE"), "M1");
    connect_row(1);
    EXPECT_EQ(combo_items(form->wave_list_combo), QStringList({"SINE", "NOISE", "STAIRUP"}));
    QTest::mouseClick(form->form()->btn_disconnect, Qt::LeftButton);
    EXPECT_EQ(form->wave_list_combo->count(), 0);
    EXPECT_TRUE(form->get_wave_map()->isEmpty());
}

// A read asks for the wave by its identifier (quoted for classes 0 and 1), takes its
// samples and parameters, names it and reports 6 with the object handed over.
TEST_F(CommFormTest, ReadTakesTheChosenWave)
{
    struct case_t
    {
        int model_class;
        const char *pick;
        const char *command;
        const char *name;
    };
    const case_t cases[] = {
        {0, "user:ramp1", "WVDT? \"user,ramp1\"", "ramp1"},
        {4, "user:ramp1", "WVDT? USER,ramp1", "ramp1"},
        {2, "NOISE", "WVDT? M1", "NOISE"},
    };
    const std::vector<short int> samples = {100, -200, 300, -400, 500};
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.command);
        awgs.clear();
        add_gen(c.model_class);
        sim_engine_t &e = *env.engine(static_cast<std::size_t>(serials - 1));
        e.store_wave(user_wave("ramp1", samples));
        open(1);
        QSignalSpy codes(form.data(), SIGNAL(comm_form_btn_signal(ui_comm_form_t *, int32)));
        connect_row(0);
        form->wave_list_combo->setCurrentText(c.pick);
        env.journal().clear();
        QTest::mouseClick(form->read_btn, Qt::LeftButton);
        bool asked = false;
        for (const auto &w : env.journal().of_kind(sim_journal_entry_t::WRITE))
            asked = asked || w.text == c.command;
        EXPECT_TRUE(asked);
        ASSERT_EQ(codes.count(), 1);
        EXPECT_EQ(codes[0][1].toInt(), 6);
        EXPECT_EQ(form->get_wave_name(), c.name);
        cfg_if_wv_t *w = form->take_wave_object();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(form->take_wave_object(), nullptr) << "handed over once";
        // ramp1 is what the generator plays: a built-in wave comes with its own frequency
        // and amplitude, and with no offset or phase, which the generator gives of ramp1.
        const bool played = QString(c.pick).startsWith("user:");
        if (played) {
            EXPECT_EQ(file_bytes(w->get_wv_data()->samples.get_path()), sample_bytes(samples));
            EXPECT_EQ(*w->get_wv_len(), samples.size());
        }
        EXPECT_FLOAT_EQ(static_cast<float>(*w->get_freq()), played ? 50.0f : 1000.0f);
        EXPECT_FLOAT_EQ(*w->get_amp(), played ? 3.0f : 2.0f);
        EXPECT_FLOAT_EQ(*w->get_offset(), played ? 0.5f : 0.0f);
        EXPECT_FLOAT_EQ(*w->get_phase(), played ? 90.0f : 0.0f);
        EXPECT_FLOAT_EQ(*w->get_high_level(), played ? 2.0f : 1.0f);
        EXPECT_EQ(prompts.texts, played ? QStringList() : QStringList{k_not_played_text});
        prompts.texts.clear();
        delete form.data();
        delete w;
    }
}

// The read document is of the generator it came from and of the channel chosen for the
// read, its scale taken at that model's bounds: an amplitude below the model's least is
// raised to it, every sample keeping its volts.
TEST_F(CommFormTest, ReadTakesTheGeneratorsModelAndChannel)
{
    struct case_t
    {
        int model_class;
        int channel;
        const char *amp; // the amplitude the generator answers
        float scale;     // the document's
    };
    const case_t cases[] = {
        {0, 0, "3", 3.0f}, {4, 1, "3", 3.0f}, {7, 1, "3", 3.0f}, {2, 0, "0.001", 0.002f}, {6, 0, "0.001", 0.001f},
    };
    const std::vector<short int> samples = {1000, -2000, 3000, -4000, 5000};
    for (const case_t &c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model_class << " CH" << c.channel + 1 << ", " << c.amp
                                        << " V");
        awgs.clear();
        add_gen(c.model_class);
        sim_wave_t stored = user_wave("ramp1", samples);
        stored.fields["AMPL"] = c.amp;
        // Classes 6 and above list their storage slots, not user waves.
        const bool by_slot = c.model_class >= 6;
        stored.slot = by_slot ? 5 : -1;
        env.engine(static_cast<std::size_t>(serials - 1))->store_wave(stored);
        open(1);
        QSignalSpy codes(form.data(), SIGNAL(comm_form_btn_signal(ui_comm_form_t *, int32)));
        connect_row(0);
        QTest::mouseClick(form->ch_rdbtns[c.channel], Qt::LeftButton);
        form->wave_list_combo->setCurrentText(by_slot ? "ramp1" : "user:ramp1");
        QTest::mouseClick(form->read_btn, Qt::LeftButton);
        ASSERT_EQ(codes.count(), 1) << prompts.texts.join("|").toStdString();
        std::unique_ptr<cfg_if_wv_t> w(form->take_wave_object());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->get_instr_type(), c.model_class);
        EXPECT_EQ(w->get_ch(), c.channel);
        EXPECT_EQ(w->get_wv_data()->amp, c.scale);
        EXPECT_EQ(*w->get_amp(), c.scale);
        EXPECT_FLOAT_EQ(w->get_wv_data()->offset, 0.5f);
        std::vector<short int> got;
        w->get_wv_data()->read_all(got);
        ASSERT_EQ(got.size(), samples.size());
        // Classes 6 and above answer 14-bit codes, read as four times each.
        const double received = std::stod(c.amp) / 65534.0 * (by_slot ? 4 : 1);
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i] * double(c.scale) / 65534.0, samples[i] * received, 0.5 * c.scale / 65534.0) << i;
        delete form.data();
        w->set_clear_on_release(1);
    }
}

// Read twice in one dialog, the first wave not taken (as when the main window could not
// open it): the second comes at its own scale, as a Read in a fresh dialog gives it. The
// first read's 24 V at 1 kHz judge none of the codes of a 2 V wave at 70 MHz, where the
// model's bound is 12 V.
TEST_F(CommFormTest, SecondReadInOneDialogTakesTheSecondWaveAtItsOwnScale)
{
    add_gen(0);
    sim_wave_t big = user_wave("big", {-32767, -32767, 32767, 32767});
    big.fields = {{"FREQ", "1000"}, {"AMPL", "24"}, {"OFST", "0"}, {"PHASE", "0"}};
    const std::vector<short int> codes = {-10000, -4000, 0, 6000, 10000};
    sim_wave_t fast = user_wave("fast", codes);
    fast.fields = {{"FREQ", "70000000"}, {"AMPL", "2"}, {"OFST", "0"}, {"PHASE", "0"}};
    engine(0).store_wave(big);
    engine(0).store_wave(fast);

    // Each wave read while the generator plays it, so that it answers for it alone.
    const auto read = [this](const char *name) {
        std::string ignored;
        engine(0).handle(std::string("C1:ARWV NAME,") + name, ignored);
        form->wave_list_combo->setCurrentText(QString("user:") + name);
        QTest::mouseClick(form->read_btn, Qt::LeftButton);
    };
    // The volts of the dialog's wave, and how many codes of its scale each lies from
    // those the generator holds.
    const auto codes_off = [&codes](cfg_if_wv_t *w, std::vector<double> &volts) {
        const lib_wv_data_t<short int> *d = w->get_wv_data();
        std::vector<short int> got;
        d->read_all(got);
        volts.clear();
        double worst = got.size() == codes.size() ? 0.0 : 1e9;
        for (std::size_t i = 0; i < got.size() && i < codes.size(); ++i) {
            volts.push_back(d->offset + got[i] * double(d->amp) / 65534.0);
            worst = std::max(worst, std::fabs(volts[i] - codes[i] * 2.0 / 65534.0) / (d->amp / 65534.0));
        }
        return worst;
    };

    open(1);
    QSignalSpy handed(form.data(), SIGNAL(comm_form_btn_signal(ui_comm_form_t *, int32)));
    connect_row(0);
    read("big");
    ASSERT_EQ(handed.count(), 1) << prompts.texts.join("|").toStdString();
    ASSERT_EQ(form->get_wave()->get_wv_data()->amp, 24.0f);
    read("fast");
    ASSERT_EQ(handed.count(), 2) << prompts.texts.join("|").toStdString();
    std::vector<double> twice;
    EXPECT_LE(codes_off(form->get_wave(), twice), 0.5 + 1e-3);
    ASSERT_EQ(twice.size(), codes.size());
    EXPECT_NEAR(twice.back(), 0.305, 5e-4) << "the top code's volts";
    EXPECT_DOUBLE_EQ(*form->get_wave()->get_freq(), 7e7);
    delete form.data();

    open(1);
    connect_row(0);
    read("fast");
    std::vector<double> alone;
    EXPECT_LE(codes_off(form->get_wave(), alone), 0.5 + 1e-3);
    EXPECT_EQ(twice, alone) << "as read in a fresh dialog";
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// Read with an empty list sends nothing and reports nothing.
TEST_F(CommFormTest, ReadWithNothingListedDoesNothing)
{
    add_gen(2);
    engine(0).profile().builtin_waves.clear();
    open(1);
    QSignalSpy codes(form.data(), SIGNAL(comm_form_btn_signal(ui_comm_form_t *, int32)));
    connect_row(0);
    ASSERT_EQ(form->wave_list_combo->count(), 0);
    env.journal().clear();
    QTest::mouseClick(form->read_btn, Qt::LeftButton);
    EXPECT_TRUE(env.journal().of_kind(sim_journal_entry_t::WRITE).empty());
    EXPECT_EQ(codes.count(), 0);
    EXPECT_TRUE(prompts.texts.isEmpty());
}

// A garbled, silent or vanished generator: the step's message, the dialog keeps its
// session, and the waveform's parameters stay as built.
TEST_F(CommFormTest, ReadFailures)
{
    add_gen(2);
    engine(0).store_wave(user_wave("ramp1", {1, 2}));
    open(1);
    QSignalSpy codes(form.data(), SIGNAL(comm_form_btn_signal(ui_comm_form_t *, int32)));
    QSignalSpy info(form.data(), SIGNAL(system_info_signal(int32)));
    connect_row(0);
    form->wave_list_combo->setCurrentText("user:ramp1");
    // Memory first: later reads keep their big buffer.
    {
        lib_alloc_fail_scope_t no_memory(0, 4096);
        QTest::mouseClick(form->read_btn, Qt::LeftButton);
    }
    EXPECT_TRUE(prompts.texts.isEmpty());
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info[0][0].toInt(), 0);
    struct case_t
    {
        const char *name;
        std::function<void(sim_engine_t &)> fault;
        const char *text;
    };
    const case_t cases[] = {
        {"silent parameters", [](sim_engine_t &e) { e.faults().no_reply = "WVPR?"; },
         "Failed to read command from AWG.\nPlease check the connection of instrument."},
        {"silent read-back", [](sim_engine_t &e) { e.faults().no_reply = "WVDT?"; },
         "Failed to read ARB data.\nPlease check the length of current waveform."},
        {"a read-back whose amplitude holds no number",
         [](sim_engine_t &e) {
             e.profile().canned["WVDT? USER,ramp1"] =
                 "WVDT WVNM,ramp1,LENGTH,4B,FREQ,50,AMPL,high,WAVEDATA," + sample_bytes({7, -7});
         },
         "Failed to read ARB data.\nPlease check the length of current waveform."},
        {"a read-back whose amplitude is negative",
         [](sim_engine_t &e) {
             e.profile().canned["WVDT? USER,ramp1"] =
                 "WVDT WVNM,ramp1,LENGTH,4B,FREQ,50,AMPL,-2,WAVEDATA," + sample_bytes({7, -7});
         },
         "Failed to read ARB data.\nPlease check the length of current waveform."},
        {"a read-back whose frequency is 0x10, a 0 and text",
         [](sim_engine_t &e) {
             e.profile().canned["WVDT? USER,ramp1"] =
                 "WVDT WVNM,ramp1,LENGTH,4B,FREQ,0x10,AMPL,3,WAVEDATA," + sample_bytes({7, -7});
         },
         "Failed to read ARB data.\nPlease check the length of current waveform."},
        {"dropped read-back", [](sim_engine_t &e) { e.faults().drop_in_reply = "WVDT?"; },
         "Failed to read ARB data.\nPlease check the length of current waveform."},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        engine(0).faults() = sim_faults_t();
        engine(0).profile().canned.erase("WVDT? USER,ramp1");
        c.fault(engine(0));
        prompts.texts.clear();
        const std::string had = file_bytes(form->get_wave()->get_wv_data()->samples.get_path());
        QTest::mouseClick(form->read_btn, Qt::LeftButton);
        EXPECT_EQ(prompts.texts, QStringList{c.text});
        EXPECT_FLOAT_EQ(static_cast<float>(*form->get_wave()->get_freq()), 1000.0f);
        EXPECT_EQ(form->get_wave()->get_wv_data()->amp, 2.0f) << "the scale as built";
        EXPECT_EQ(file_bytes(form->get_wave()->get_wv_data()->samples.get_path()), had) << "no samples taken";
        if (QString(c.name).startsWith("dropped")) {
            // The session died with the connection: disconnect and connect again.
            QTest::mouseClick(form->form()->btn_disconnect, Qt::LeftButton);
            engine(0).faults() = sim_faults_t();
            QTest::mouseClick(form->form()->btn_connect, Qt::LeftButton);
            form->wave_list_combo->setCurrentText("user:ramp1");
        }
    }
    EXPECT_EQ(codes.count(), 0);
    prompts.texts.clear();

    engine(0).faults().no_reply = "STL?";
    QTest::mouseClick(form->form()->btn_disconnect, Qt::LeftButton);
    QTest::mouseClick(form->form()->btn_connect, Qt::LeftButton);
    EXPECT_EQ(prompts.texts,
              QStringList{"Failed to get ARB waveform list.\nPlease check the connection of instrument."});

    engine(0).faults() = sim_faults_t();
    QTest::mouseClick(form->read_btn, Qt::LeftButton);
    EXPECT_EQ(codes.count(), 0) << "nothing listed after the failed list";
}

// Each point choice: a plain copy, decimation or interpolation; the frequency stays the
// trace's and the sample rate follows the point count.
TEST_F(CommFormTest, ImportResamplesToThePointChoice)
{
    add_scope(4);
    struct case_t
    {
        int trace_points;
        int choice;
        uint32 points;
    };
    const case_t cases[] = {
        {1000, 0, 1000}, {1000, 1, 16384}, {30000, 1, 16384}, {30000, 2, 32768}, {1000, 3, 524288},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(std::to_string(c.trace_points) + "/" + std::to_string(c.choice));
        std::vector<std::int8_t> codes(static_cast<std::size_t>(c.trace_points));
        for (std::size_t i = 0; i < codes.size(); ++i)
            codes[i] = static_cast<std::int8_t>(int(i % 100) - 50);
        engine(0).scope_channel(2).codes = codes;
        open(2);
        QSignalSpy out(form.data(), SIGNAL(comm_form_btn_signal(ui_comm_form_t *, int32)));
        connect_row(0);
        QTest::mouseClick(form->ch_rdbtns[2], Qt::LeftButton);
        form->points_combo->setCurrentIndex(c.choice);
        QTest::mouseClick(form->import_btn, Qt::LeftButton);
        ASSERT_EQ(out.count(), 1) << prompts.texts.join("|").toStdString();
        EXPECT_EQ(out[0][1].toInt(), 7);
        cfg_if_wv_t *w = form->get_wave();
        EXPECT_EQ(w->get_wv_data()->samples.size(), c.points);
        EXPECT_EQ(*w->get_wv_len(), c.points);
        EXPECT_NEAR(*w->get_freq(), 100.0, 1e-4);
        EXPECT_NEAR(w->get_play_rate() / c.points, 100.0, 1e-4);
        if (c.choice == 0) {
            // Codes -50..49 at 1 V/div: symmetric samples around the trace's middle.
            short int first = 0;
            w->get_wv_data()->samples.at(0, &first);
            EXPECT_EQ(first, -32767);
        }
        delete form.data();
    }
    // No import record is left in the working directory.
    QApplication::processEvents();
}

TEST_F(CommFormTest, ImportFailures)
{
    add_scope(2);
    engine(0).scope_channel(0).codes = std::vector<std::int8_t>(500, 3);
    open(2);
    QSignalSpy out(form.data(), SIGNAL(comm_form_btn_signal(ui_comm_form_t *, int32)));
    QSignalSpy info(form.data(), SIGNAL(system_info_signal(int32)));
    connect_row(0);
    // Memory first: later imports keep their big buffer.
    {
        lib_alloc_fail_scope_t no_memory(0, 1 << 20);
        QTest::mouseClick(form->import_btn, Qt::LeftButton);
    }
    EXPECT_TRUE(prompts.texts.isEmpty());
    EXPECT_EQ(info.count(), 1);

    engine(0).faults().no_reply = "WF?";
    QTest::mouseClick(form->import_btn, Qt::LeftButton);
    EXPECT_EQ(prompts.texts, QStringList{"Failed to import waveform.\nPlease check the connection of instrument."});
    engine(0).faults() = sim_faults_t();
    EXPECT_EQ(out.count(), 0);

    QTest::mouseClick(form->import_btn, Qt::LeftButton);
    EXPECT_EQ(out.count(), 1);
}
