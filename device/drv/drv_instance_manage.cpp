/*
 * Builds and owns the single set of driver objects for the USB module and hands them out through
 * accessors. The instance lives in a slot that the first get_instance call fills. Its constructor
 * stores the product id, then creates the transport (through the factory, or a new drv_reg_usb_t)
 * followed by the drivers. init and reinit_chip run the chip start-up, and uninit closes the
 * transport. drv_reset_driver_layer destroys the instance and resets other drivers' module-level
 * state, so the next accessor call builds a new one.
 */
#include "drv_instance_manage.h"

#include "cali.h"
#include "drv_amp_vextral.h"
#include "drv_arb_wave.h"
#include "drv_bus.h"
#include "drv_clock_source_vextral.h"
#include "drv_combine.h"
#include "drv_data_pattern.h"
#include "drv_filter.h"
#include "drv_fpga_vextral.h"
#include "drv_freq_vextral.h"
#include "drv_hc4051_vextral.h"
#include "drv_hc595_vextral.h"
#include "drv_output.h"
#include "drv_phase.h"
#include "drv_pulse_vextral.h"
#include "drv_reg_usb.h"
#include "drv_square.h"
#include "drv_valid_check_zqw1000.h"
#include "drv_voltage_overload_interrupt_vextral.h"
#include "drv_voltage_overload_vextral.h"
#include "drv_wave_data_vextral.h"
#include "drv_wave_manage_vextral.h"
#include "drv_wave_ram.h"
#include "drv_reg_access.h"
#include "gos.h"
#include "lib_instance_slot.h"


namespace {

// The product code the constructor prints for the module.
constexpr int DRV_PRODUCE_CODE_VEXTRAL = 14100;

drv_reg_transport_factory_t &drv_transport_factory()
{
    // The factory is a function-local static, so it is constructed on first use whatever order
    // other files' statics are initialised in.
    static drv_reg_transport_factory_t factory;
    return factory;
}

std::unique_ptr<drv_reg_spi_t> drv_make_reg_transport()
{
    const drv_reg_transport_factory_t &factory = drv_transport_factory();
    std::unique_ptr<drv_reg_spi_t> transport = factory ? factory() : nullptr;
    // An empty factory and one that returns null both fall back to a new drv_reg_usb_t, so the
    // manager never holds a null transport.
    return transport ? std::move(transport) : std::make_unique<drv_reg_usb_t>();
}

// The instance, built by the first accessor call; a slot rather than a function static
// so that tests can drop it.
lib_instance_slot_t<drv_instance_manage_t> s_instance;

} // namespace

void drv_set_reg_transport_factory(drv_reg_transport_factory_t factory)
{
    // The factory takes effect only when a manager is next built; an existing manager keeps its
    // transport.
    drv_transport_factory() = std::move(factory);
}

drv_instance_manage_t *drv_instance_manage_t::get_instance() { return s_instance.get(); }

void drv_reset_driver_layer()
{
    // drv_reg_access_reset runs only when a manager exists, and it runs before that manager and
    // its transport are destroyed.
    if (s_instance.has())
        drv_reg_access_reset();
    s_instance.reset();
    // The remaining resets run whether or not a manager existed.
    cali_reset_instance();
    drv_output_reset_states();
    drv_phase_reset_remembered();
    drv_arb_wave_reset_remembered();
    drv_filter_reset_states();
    drv_reg_usb_reset_state();
}

drv_instance_manage_t::drv_instance_manage_t()
{
    gos_printf("drv_instance_manage_t::drv_instance_manage_t()\n");
    gos_printf("produce_id: %d \n", DRV_PRODUCE_CODE_VEXTRAL);
    gos_printf("(DRV_PRODUCT_VEXTRAL)\n");
    // The id must be stored before _init_instance, which chooses the drivers by it. With the
    // default 0, no product drivers would be made and the arbitrary-wave driver would receive null
    // pointers.
    set_product_id(DRV_PRODUCT_VEXTRAL);
    _init_instance();
    // Construction leaves the manager not initialised even though the transport was opened; only
    // init sets the mark.
    _is_init = false;
}

drv_instance_manage_t::~drv_instance_manage_t() = default;

int32 drv_instance_manage_t::get_product_id() const
{
    return _drv_product;
}

void drv_instance_manage_t::set_product_id(int32 product)
{
    _drv_product = product;
    gos_printf("_drv_product=%d\n", product);
}

drv_wave_manage_t *drv_instance_manage_t::get_wave_manage() const { return _wave_manage.get(); }
drv_phase_t *drv_instance_manage_t::get_phase() const { return _phase.get(); }
drv_arb_wave_t *drv_instance_manage_t::get_arb_wave() const { return _arb_wave.get(); }
drv_voltage_overload_t *drv_instance_manage_t::get_voltage_overload() const { return _voltage_overload.get(); }
drv_combine_t *drv_instance_manage_t::get_combine() const { return _combine.get(); }
drv_freq_t *drv_instance_manage_t::get_freq() const { return _freq.get(); }
drv_data_pattern_t *drv_instance_manage_t::get_data_pattern() const { return _data_pattern.get(); }
drv_wave_data_t *drv_instance_manage_t::get_wave_data() const { return _wave_data.get(); }
drv_wave_ram_t *drv_instance_manage_t::get_wave_ram() const { return _wave_ram.get(); }
drv_fpga_t *drv_instance_manage_t::get_fpga() const { return _fpga.get(); }
drv_hc595_t *drv_instance_manage_t::get_hc595() const { return _hc595.get(); }
drv_hc4051_t *drv_instance_manage_t::get_hc4051() const { return _hc4051.get(); }
drv_amp_t *drv_instance_manage_t::get_amp() const { return _amp.get(); }
drv_clock_source_t *drv_instance_manage_t::get_clock_source() const { return _clock_source.get(); }
drv_mod_t *drv_instance_manage_t::get_mod() const { return _mod; }
drv_valid_check_t *drv_instance_manage_t::get_valid_check() const { return _valid_check.get(); }
drv_pulse_t *drv_instance_manage_t::get_pulse() const { return _pulse.get(); }
drv_square_t *drv_instance_manage_t::get_square() const { return _square.get(); }
drv_voltage_overload_interrupt_t *drv_instance_manage_t::get_overload_interrupt() const
{
    return _overload_interrupt.get();
}
drv_reg_spi_t *drv_instance_manage_t::get_reg_transport() const { return _reg_transport.get(); }

bool drv_instance_manage_t::init()
{
    gos_printf("bool drv_instance_manage_t::init()\n");
    const bool result = _init_chip();
    // The mark is set whatever _init_chip answers, so is_init tells that init ran, not that it
    // succeeded.
    _is_init = true;
    return result;
}

bool drv_instance_manage_t::is_init() const
{
    return _is_init;
}

void drv_instance_manage_t::uninit()
{
    // uninit and reinit_chip act only for the USB product id, which is the only id the constructor
    // sets.
    if (_drv_product == DRV_PRODUCT_VEXTRAL)
        drv_spi_uninit();
}

void drv_instance_manage_t::reinit_chip()
{
    if (_drv_product == DRV_PRODUCT_VEXTRAL)
        _init_chip_vextral();
}

void drv_instance_manage_t::_init_instance()
{
    if (_drv_product == DRV_PRODUCT_VEXTRAL)
        _init_vextral_instance();
    // Every product.
    _combine = std::make_unique<drv_combine_t>();
    // This runs after the product drivers, so the FPGA, phase and frequency pointers it receives
    // are already set.
    _arb_wave = std::make_unique<drv_arb_wave_t>(_fpga.get(), _phase.get(), _freq.get());
    _data_pattern = std::make_unique<drv_data_pattern_t>();
}

void drv_instance_manage_t::_init_vextral_instance()
{
    gos_printf("drv_instance_manage_t::_init_vextral_instance() \n");
    std::unique_ptr<drv_reg_spi_t> transport = drv_make_reg_transport();
    // The transport is opened before it is moved into the member, and its result is not checked.
    transport->reg_init_spi_driver();
    _reg_transport = std::move(transport);
    _phase = std::make_unique<drv_phase_t>();
    _wave_manage = std::make_unique<drv_wave_manage_vextral_t>();
    _wave_data = std::make_unique<drv_wave_data_vextral_t>();
    _wave_ram = std::make_unique<drv_wave_ram_t>();
    _fpga = std::make_unique<drv_fpga_vextral_t>();
    // It takes references to the FPGA and phase drivers, so both must be created before it.
    _freq = std::make_unique<drv_freq_vextral_t>(*_fpga, *_phase);
    _hc595 = std::make_unique<drv_hc595_vextral_t>();
    _hc4051 = std::make_unique<drv_hc4051_vextral_t>();
    _amp = std::make_unique<drv_amp_vextral_t>();
    _clock_source = std::make_unique<drv_clock_source_vextral_t>();
    _valid_check = std::make_unique<drv_valid_check_zqw1000_t>();
    _pulse = std::make_unique<drv_pulse_vextral_t>();
    _square = std::make_unique<drv_square_t>();
    _overload_interrupt = std::make_unique<drv_voltage_overload_interrupt_vextral_t>();
    _voltage_overload = std::make_unique<drv_voltage_overload_vextral_t>();
}

bool drv_instance_manage_t::_init_chip()
{
    // Only the USB module is built; its start-up answers false by design.
    _init_chip_vextral();
    return false;
}

void drv_instance_manage_t::_init_chip_vextral()
{
    gos_printf("void drv_instance_manage_t::_init_chip_vextral() \n");
    // Transport start-up comes before the calibration object's init.
    drv_spi_init();
    cali_get_instance()->init();
}
