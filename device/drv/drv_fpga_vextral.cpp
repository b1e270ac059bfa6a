/*
 * Drives the USB module's FPGA through register reads and writes and the transport's byte
 * transfers. Most methods are a single register update or a fixed answer. The flash methods share
 * one sequence: select the user or boot flash in register 24, move data in pieces with a fixed
 * pause after each transfer, then release through register 255. Ranges that fit a 16-bit address
 * use the short frame; reads beyond it are refused, while writes switch to the 24-bit frame. The
 * boot image path erases first and pads its last piece with 0xFF.
 */
#include "drv_fpga_vextral.h"

#include "drv_flash_chunk.h"
#include "drv_fpga_atten.h"
#include "drv_fpga_reg.h"
#include "drv_reg_spi.h"
#include "gos.h"
#include "lib_trunc.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr long double DRV_VEXTRAL_DDS_CLOCK = 1.25e14L;
constexpr long double DRV_VEXTRAL_DDS_RANGE = 281474976710656.0L;

constexpr uint16 DRV_VEXTRAL_ADC_VALUE = 0x0FFF;
constexpr long double DRV_VEXTRAL_DC_CODE_PER_VOLT = 10922.0L;
constexpr int32 DRV_VEXTRAL_GAIN_UNITY = 1024;
constexpr uint16 DRV_VEXTRAL_REF_OUT = 0x0002;

constexpr uint16 DRV_VEXTRAL_USER_FLASH = 0x0100;
constexpr uint16 DRV_VEXTRAL_BOOT_FLASH = 0x0200;
constexpr uint16 DRV_VEXTRAL_FLASH_RELEASE = 0xFFFF;
constexpr uint32 DRV_VEXTRAL_FLASH_CHUNK = 128;
constexpr uint32 DRV_VEXTRAL_BOOT_CHUNK = 256;
constexpr int DRV_VEXTRAL_SELECT_WAIT_US = 10000;
constexpr int DRV_VEXTRAL_PAGE_WAIT_US = 300000;
constexpr int DRV_VEXTRAL_READ_WAIT_US = 10000;
constexpr int DRV_VEXTRAL_BOOT_PAGE_WAIT_US = 50000;
constexpr int DRV_VEXTRAL_BOOT_ERASE_WAIT_US = 5000000;
constexpr float DRV_VEXTRAL_PROGRESS_ERASED = 0.2f;

// Register 24 is also the relay word, which its driver keeps in a shadow and writes
// straight to the transport; the flash select goes the same way and leaves the shadow
// alone (the next relay write clears the select bits again).
int32 drv_vextral_select_flash(drv_reg_spi_t *transport, uint16 set, uint16 clear)
{
    // Only the low 16 bits of the register are kept, so no upper bits are written back. For
    // example, v = 0x0203 with set 0x0100 and clear 0x0200 gives 0x0103.
    const uint32 v = static_cast<uint32>(transport->reg_read_fpga_reg(DRV_FPGA_REG_RELAY_WORD)) & 0xFFFF;
    transport->reg_write_fpga_reg(DRV_FPGA_REG_RELAY_WORD, (v & ~static_cast<uint32>(clear)) | set);
    gos_usleep(DRV_VEXTRAL_SELECT_WAIT_US);
    return 1;
}

} // namespace

void drv_fpga_vextral_t::init_fpga() {}

int32 drv_fpga_vextral_t::get_overload_state(uint32 *state)
{
    // A set bit returns 0 before *state is touched, so the caller's value stays as it was.
    if (reg_read(DRV_FPGA_REG_OVERLOAD_STATUS) & 0x0002)
        return 0;
    if (state)
        *state = 0;
    return 1;
}

void drv_fpga_vextral_t::set_time_base_dac(int32) {}

void drv_fpga_vextral_t::set_atten(int32 ch, drv_fpga_atten_t *atten)
{
    if (!is_channel(ch) || !atten)
        return;
    // A disabled attenuator is written back into the caller's record as 0 dB, which
    // set_digital_gain maps to unity.
    if (!atten->on)
        atten->gain_db = 0.0L;
    set_digital_gain(ch, atten->gain_db);
}

int32 drv_fpga_vextral_t::read_adc()
{
    return poll_adc(DRV_VEXTRAL_ADC_VALUE);
}

void drv_fpga_vextral_t::set_dc_level(int32 ch, long double volts)
{
    // Out-of-range channels are ignored. The product is truncated and only its low 16 bits are
    // written, so 1.5 V gives 16383 and -1 V gives -10922, written as 0xD556.
    if (is_channel(ch))
        reg_write(DRV_FPGA_REG_DC_LEVEL[ch],
                  static_cast<uint32>(static_cast<uint64>(lib_trunc_i64(volts * DRV_VEXTRAL_DC_CODE_PER_VOLT)) & 0xFFFF));
}

void drv_fpga_vextral_t::trigger_ch(int32)
{
    // Both writes happen on every call, so the register always goes from 0 to 1 whatever it held
    // before. The channel argument is not used.
    reg_write(DRV_FPGA_REG_MANUAL_TRIGGER, 0);
    reg_write(DRV_FPGA_REG_MANUAL_TRIGGER, 1);
}

int32 drv_fpga_vextral_t::get_counter_level_dac(uint32 *code)
{
    // This is always the second DC-level register, whatever channel the caller has in mind.
    const uint16 v = reg_read(DRV_FPGA_REG_DC_LEVEL[1]);
    if (code)
        *code = v;
    return 1;
}

int32 drv_fpga_vextral_t::set_ref_out(int32 on)
{
    uint16 v = reg_read(DRV_FPGA_REG_CLOCK);
    // Only 1 and 0 change bit 1; any other value still rewrites the register with what was read.
    if (on == 1)
        v |= DRV_VEXTRAL_REF_OUT;
    else if (on == 0)
        v &= ~DRV_VEXTRAL_REF_OUT;
    reg_write(DRV_FPGA_REG_CLOCK, v);
    return 1;
}

void drv_fpga_vextral_t::set_digital_gain(int32 ch, long double db)
{
    int32 code = DRV_VEXTRAL_GAIN_UNITY;
    // These are exact comparisons, so only those three values leave unity: 10.5 dB or 9.999 dB
    // both give 1024.
    if (db == 10.0L)
        code = 317;
    else if (db == 20.0L)
        code = 103;
    else if (db == 30.0L)
        code = 32;
    write_gain_reg(ch, code);
}

namespace {

// The transport's short byte frames carry a 16-bit address: a range past it would wrap
// round onto the start of the flash.
bool drv_fits_short_address(uint32 addr, uint32 count)
{
    // The sum is taken in 64 bits so a huge count cannot wrap. The end may equal 0x10000, so addr
    // 0xFF80 with 128 bytes fits and 0xFF81 does not.
    return static_cast<uint64>(addr) + count <= 0x10000;
}

} // namespace

int32 drv_fpga_vextral_t::write_flash_page(uint32 addr, uint32 count, const uint8 *data)
{
    if (!data)
        return 0;
    // Pages beyond 64 KiB go in the frame with the 24-bit address.
    const int32 status = drv_fits_short_address(addr, count)
                             ? transport()->reg_write_fpga_data_by_byte(static_cast<uint16>(addr), data, count)
                             : transport()->reg_write_fpga_data_by_byte(addr, data, count);
    // The 300 ms pause follows every page, whichever frame carried it, and also follows a transfer
    // that reported failure.
    gos_usleep(DRV_VEXTRAL_PAGE_WAIT_US);
    return status;
}

int32 drv_fpga_vextral_t::read_flash_data(uint32 addr, uint32 count, uint8 *out)
{
    if (!out)
        return 0;
    // The read request has no wider address: a range beyond 64 KiB is not read rather
    // than read from the wrong place.
    if (!drv_fits_short_address(addr, count))
        return 0;
    const int32 status = transport()->reg_read_fpga_data(static_cast<uint16>(addr), out, count);
    gos_usleep(DRV_VEXTRAL_READ_WAIT_US);
    return status;
}

int32 drv_fpga_vextral_t::get_flash_chunks(drv_flash_chunk_t *chunks)
{
    if (chunks)
        *chunks = {DRV_VEXTRAL_FLASH_CHUNK, DRV_VEXTRAL_FLASH_CHUNK};
    return 1;
}

int32 drv_fpga_vextral_t::write_flash(uint32 addr, uint32 len, const uint8 *data, const drv_flash_chunk_t *chunks)
{
    // A zero chunk size is refused before any register access; a zero length then succeeds without
    // selecting the flash.
    if (!data || !chunks || chunks->write_chunk == 0)
        return 0;
    if (len == 0)
        return 1;
    // There is no short-address check here, because each page picks its own frame in
    // write_flash_page. The pieces' results are not passed on, and 1 follows the release.
    begin_flash_access();
    write_flash_pieces(addr, len, data, chunks->write_chunk);
    end_flash_access();
    return 1;
}

int32 drv_fpga_vextral_t::read_flash(uint32 addr, uint32 len, uint8 *out, const drv_flash_chunk_t *chunks)
{
    if (!out || !chunks || chunks->read_chunk == 0)
        return 0;
    if (len == 0)
        return 1;
    // A range reaching past the read frame's 16-bit address is refused whole, so that
    // the caller learns it got nothing.
    if (!drv_fits_short_address(addr, len))
        return 0;
    begin_flash_access();
    read_flash_pieces(addr, len, out, chunks->read_chunk);
    end_flash_access();
    return 1;
}

int32 drv_fpga_vextral_t::begin_flash_access()
{
    return drv_vextral_select_flash(transport(), DRV_VEXTRAL_USER_FLASH, DRV_VEXTRAL_BOOT_FLASH);
}

int32 drv_fpga_vextral_t::begin_boot_flash_access()
{
    return drv_vextral_select_flash(transport(), DRV_VEXTRAL_BOOT_FLASH, DRV_VEXTRAL_USER_FLASH);
}

int32 drv_fpga_vextral_t::end_flash_access()
{
    reg_write(DRV_FPGA_REG_FLASH_RELEASE, DRV_VEXTRAL_FLASH_RELEASE);
    gos_usleep(DRV_VEXTRAL_SELECT_WAIT_US);
    return 1;
}

int32 drv_fpga_vextral_t::get_boot_flash_chunks(drv_flash_chunk_t *chunks)
{
    if (chunks)
        *chunks = {DRV_VEXTRAL_BOOT_CHUNK, DRV_VEXTRAL_BOOT_CHUNK};
    return 1;
}

int32 drv_fpga_vextral_t::write_boot_image(uint32 addr, uint32 len, const uint8 *data,
                                           drv_flash_progress_cb_t progress)
{
    drv_flash_chunk_t chunks = {0, 0};
    get_boot_flash_chunks(&chunks);
    // The chunk comes from get_boot_flash_chunks, and the bound of 256 keeps every copy inside
    // piece.
    const uint32 c = chunks.write_chunk;
    // An empty image would leave the module with an erased boot flash.
    if (!data || len == 0 || c == 0 || c > DRV_VEXTRAL_BOOT_CHUNK)
        return 0;
    begin_boot_flash_access();
    // The erase, with its 5 s pause, is issued before any piece is written, and the 0.2 report
    // marks its end.
    erase_boot_flash();
    if (progress)
        progress(DRV_VEXTRAL_PROGRESS_ERASED, 1);
    uint8 piece[DRV_VEXTRAL_BOOT_CHUNK];
    // This is the rounded-up piece count. For example, len 600 with c 256 gives n 3, written at
    // addr, addr+256 and addr+512; the last piece carries 88 image bytes and 168 bytes of 0xFF.
    const uint64 n = (static_cast<uint64>(len) + c - 1) / c;
    // A single piece (len up to c) is padded and written as a full c bytes, so the flash always
    // receives whole pieces.
    if (len < c || n <= 1) {
        std::memset(piece, 0xFF, sizeof piece);
        std::memcpy(piece, data, len);
        write_flash_data24(addr, c, piece);
    } else {
        for (uint64 k = 0; k < n; ++k) {
            const uint64 done = k * c;
            const uint8 *source = data + done;
            if (k + 1 == n) {
                std::memset(piece, 0xFF, sizeof piece);
                std::memcpy(piece, source, len - done);
                source = piece;
            }
            write_flash_data24(addr + static_cast<uint32>(done), c, source);
            if (progress) {
                // A report follows each piece and uses k, not k+1. For n 3 the reports read 0.2,
                // about 0.456 and about 0.713, so this method never reports 1.0.
                const long double fraction = static_cast<long double>(k) / static_cast<long double>(n);
                progress(static_cast<float>(0.2L + fraction / 1.3L), 1);
            }
        }
    }
    end_flash_access();
    return 1;
}

int32 drv_fpga_vextral_t::write_flash_data24(uint32 addr, uint32 count, const uint8 *data)
{
    if (!data)
        return 0;
    const int32 status = transport()->reg_write_fpga_data_by_byte(addr, data, count);
    gos_usleep(DRV_VEXTRAL_BOOT_PAGE_WAIT_US);
    return status;
}

int32 drv_fpga_vextral_t::erase_boot_flash()
{
    reg_write(DRV_FPGA_REG_BOOT_FLASH_ERASE, 0);
    // The 5 s pause runs inside the call, so write_boot_image blocks at least that long before its
    // first piece.
    gos_usleep(DRV_VEXTRAL_BOOT_ERASE_WAIT_US);
    return 1;
}

long double drv_fpga_vextral_t::get_dds_clock()
{
    return DRV_VEXTRAL_DDS_CLOCK;
}

long double drv_fpga_vextral_t::get_dds_phase_range()
{
    return DRV_VEXTRAL_DDS_RANGE;
}

bool drv_fpga_vextral_t::replaces_write_boot_image() const
{
    return true;
}
