/*
 * A C caller of the installed device library, compiled with what pkg-config gives for
 * qelmod and nothing else: the start-up without a module, setters with accepted,
 * clamped and refused values, and the close, printing "call=result" for each.
 * Exits 77 without starting when a module is plugged in (the run must not drive real
 * hardware) and 3 when the start-up fails.
 */
#include <qelmod.h>

#include <stdio.h>

#define SHOW(call) printf("%s=%d\n", #call, (int)(call))

int main(void)
{
    if (vextral_device_detected() != 0) {
        printf("a module is plugged in: not started\n");
        return 77;
    }
    const int started = awg_cfg_init();
    printf("awg_cfg_init()=%d\n", started);
    if (started != 1)
        return 3;
    SHOW(awg_set_wave_type(1, true));
    SHOW(awg_set_freqency(5000.0L));
    SHOW(awg_set_freqency(2.0e9L));
    SHOW(awg_set_wave_ampl(2.0L));
    SHOW(awg_set_duty(33));
    SHOW(awg_set_load(0));
    SHOW(awg_set_wave_type(-5, true));
    SHOW(awg_set_ch_switch(1, true));
    SHOW(awg_cfg_uninit());
    return 0;
}
