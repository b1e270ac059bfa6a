#include "cfg_text_file.h"

#include "lib_diag.h"
#include "lib_parallel.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

// Bytes one thread reads of a window, or looks through of the first chunk, at a time.
constexpr std::size_t k_piece_bytes = std::size_t(1) << 20;
// The header search's reads, small enough to stay in the processor's cache.
constexpr std::size_t k_block_bytes = std::size_t(64) << 10;

constexpr std::uint64_t k_add = 0x4040404040404040ull, k_high = 0x8080808080808080ull;

// Whether eight bytes hold one from '@' up: every key starts with a letter, and the rows
// of a waveform file are digits and punctuation.
inline bool has_letter(const char *p)
{
    std::uint64_t w[4];
    std::memcpy(w, p, sizeof w);
    return (((w[0] | (w[0] + k_add)) | (w[1] | (w[1] + k_add)) | (w[2] | (w[2] + k_add)) | (w[3] | (w[3] + k_add))) &
            k_high) != 0;
}

// First places of keys in a text seen window by window, as std::string_view::find over
// the whole text would give them.
class key_finder_t
{
public:
    key_finder_t(const char *const *keys, std::size_t count)
        : m_keys(keys, keys + count), m_at(count, std::string_view::npos), m_left(count)
    {
        for (std::string_view k : m_keys)
            m_overlap = std::max(m_overlap, k.size() - 1);
    }

    // The text from file offset `base` on; keys that start in [base, base + scan) are
    // looked for (the bytes after that only complete a key that starts before).
    void look(std::string_view text, std::uint64_t base, std::size_t scan)
    {
        std::size_t i = 0;
        for (; m_left > 0 && i + 32 <= scan; i += 32)
            if (has_letter(text.data() + i))
                for (std::size_t j = i; j < i + 32; ++j)
                    try_at(text, base, j);
        for (; m_left > 0 && i < scan; ++i)
            try_at(text, base, i);
    }

    std::size_t overlap() const { return m_overlap; }
    const std::vector<std::uint64_t> &places() const { return m_at; }

private:
    void try_at(std::string_view text, std::uint64_t base, std::size_t i)
    {
        if (static_cast<unsigned char>(text[i]) < 0x40)
            return;
        for (std::size_t k = 0; k < m_keys.size(); ++k)
            if (m_at[k] == std::string_view::npos && m_keys[k][0] == text[i] &&
                text.compare(i, m_keys[k].size(), m_keys[k]) == 0) {
                m_at[k] = base + i;
                --m_left;
            }
    }

    std::vector<std::string_view> m_keys;
    std::vector<std::uint64_t> m_at;
    std::size_t m_left;
    std::size_t m_overlap = 0;
};

// What the reader says and returns when memory runs out.
int out_of_memory()
{
    lib_diag_line("cfg_bin_main_t::read_outside_file:std::bad_alloc");
    return -9;
}

} // namespace

cfg_text_file_t::cfg_text_file_t(std::size_t chunk, std::size_t window)
    : m_chunk(chunk), m_window((chunk + (chunk + window - 1) / window - 1) / ((chunk + window - 1) / window))
{
    // Windows split each chunk evenly: a window never ends just short of a chunk's end.
}

lib_fd_t cfg_open_source(const std::string &path, int &error)
{
    error = 0;
    lib_fd_t fd = lib_open_read(path);
    if (!fd.ok()) {
        error = errno;
        return fd;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        error = errno;
        return lib_fd_t();
    }
    if (S_ISDIR(st.st_mode)) {
        error = EISDIR;
        return lib_fd_t();
    }
    return fd;
}

bool cfg_text_file_t::open(const std::string &path)
{
    static std::atomic<uint64> openings{0};
    m_fd = cfg_open_source(path, m_error);
    m_serial = ++openings;
    m_len = 0;
    m_next = 0;
    struct stat st;
    m_length = m_fd.ok() && ::fstat(m_fd.get(), &st) == 0 ? uint64(std::max<off_t>(st.st_size, 0)) : UINT64_MAX;
    return m_fd.ok();
}

std::size_t cfg_text_file_t::read_at(uint64 offset, char *to, std::size_t n) const
{
    return lib_pread_all(m_fd.get(), to, n, offset);
}

long long cfg_text_file_t::read_head(const char *const *keys, std::size_t key_count, std::string &head)
{
    head.clear();
    // The first chunk is looked through piece by piece on several threads, each piece in
    // blocks that stay in the thread's cache, a block read with the bytes that complete
    // a key starting in it.
    const std::size_t overlap = key_finder_t(keys, key_count).overlap();
    const std::size_t pieces = (m_chunk + k_piece_bytes - 1) / k_piece_bytes;
    struct piece_t
    {
        std::vector<uint64> at;
        uint64 first_lf = std::string_view::npos;
        uint64 end = std::string_view::npos; // where a short read ended the file
    };
    std::vector<piece_t> found;
    try {
        found.resize(pieces);
    } catch (const std::bad_alloc &) {
        return out_of_memory();
    }
    std::atomic<bool> no_memory{false};
    // The end of the file, once a read came short there: a piece that starts after it
    // finds nothing that counts, and reads nothing.
    std::atomic<uint64> ended{m_chunk};
    // No larger than the chunk, which tests make small.
    const std::size_t buf_bytes = std::min(k_block_bytes, m_chunk) + overlap;
#pragma omp parallel for schedule(dynamic, 1) num_threads(lib_team_size(std::min<uint64>(m_length, m_chunk), k_piece_bytes))
    for (std::size_t k = 0; k < pieces; ++k) {
        piece_t &p = found[k];
        if (k * k_piece_bytes >= ended.load(std::memory_order_relaxed))
            continue;
        try {
            key_finder_t finder(keys, key_count);
            std::vector<char> buf(buf_bytes);
            const uint64 piece_end = std::min<uint64>((k + 1) * k_piece_bytes, m_chunk);
            for (uint64 from = k * k_piece_bytes; from < piece_end; from += k_block_bytes) {
                const std::size_t block = std::size_t(std::min<uint64>(k_block_bytes, piece_end - from));
                // Keys must start in the chunk; at its end none is completed by later bytes.
                const std::size_t want = block + std::size_t(std::min<uint64>(overlap, m_chunk - from - block));
                const std::size_t got = read_at(from, buf.data(), want);
                const std::string_view text(buf.data(), got);
                const std::size_t scan = std::min(got, block);
                if (p.first_lf == std::string_view::npos) {
                    const void *lf = std::memchr(buf.data(), '\n', scan);
                    if (lf)
                        p.first_lf = from + std::size_t(static_cast<const char *>(lf) - buf.data());
                }
                finder.look(text, from, scan);
                if (got < want) {
                    p.end = from + got;
                    for (uint64 seen = ended.load(); p.end < seen && !ended.compare_exchange_weak(seen, p.end);) {
                    }
                    break;
                }
            }
            p.at = finder.places();
        } catch (const std::bad_alloc &) {
            no_memory = true;
        }
    }
    if (no_memory) {
        return out_of_memory();
    }
    // The first chunk ends at the first short read; places are the first of all pieces
    // (a piece passed over found none).
    uint64 first_chunk = m_chunk;
    for (const piece_t &p : found)
        first_chunk = std::min(first_chunk, p.end);
    if (first_chunk == 0)
        return 0;
    uint64 first_lf = std::string_view::npos;
    std::vector<uint64> places(key_count, std::string_view::npos);
    for (const piece_t &p : found) {
        if (p.first_lf < first_chunk)
            first_lf = std::min(first_lf, p.first_lf);
        for (std::size_t k = 0; k < p.at.size(); ++k)
            if (p.at[k] < first_chunk)
                places[k] = std::min(places[k], p.at[k]);
    }
    // The end of the line of each place, within the chunk.
    uint64 need = first_lf == std::string_view::npos ? first_chunk : first_lf + 1;
    std::vector<char> buf;
    for (uint64 at : places) {
        if (at == std::string_view::npos)
            continue;
        uint64 lf = std::string_view::npos;
        for (uint64 from = at; lf == std::string_view::npos && from < first_chunk;) {
            const std::size_t n = std::size_t(std::min<uint64>(k_block_bytes, first_chunk - from));
            try {
                buf.resize(std::size_t(std::min<uint64>(k_block_bytes, first_chunk)));
            } catch (const std::bad_alloc &) {
                return out_of_memory();
            }
            const std::size_t got = read_at(from, buf.data(), n);
            const void *hit = std::memchr(buf.data(), '\n', got);
            if (hit)
                lf = from + std::size_t(static_cast<const char *>(hit) - buf.data());
            if (got < n)
                break;
            from += got;
        }
        need = std::max(need, lf == std::string_view::npos ? first_chunk : lf + 1);
    }
    try {
        head.resize(std::size_t(need));
    } catch (const std::bad_alloc &) {
        return out_of_memory();
    }
    head.resize(read_at(0, &head[0], head.size()));
    return static_cast<long long>(first_chunk);
}

uint64 cfg_text_file_t::line_at(uint64 offset) const
{
    // Asked once, when the data stops early: the file is read again up to the offset.
    char buf[16384];
    uint64 line = 1;
    for (uint64 from = 0; from < offset;) {
        const std::size_t n = std::size_t(std::min<uint64>(sizeof buf, offset - from));
        const std::size_t got = read_at(from, buf, n);
        line += uint64(std::count(buf, buf + got, '\n'));
        if (got < n)
            break;
        from += got;
    }
    return line;
}

bool cfg_text_file_t::blank_from(uint64 offset, uint64 &first) const
{
    // Asked once, where the data stops: the rest of the file is read from there, whatever
    // windows and chunks it spans, up to its first byte that is not blank.
    char buf[16384];
    for (uint64 from = offset;;) {
        const std::size_t got = read_at(from, buf, sizeof buf);
        for (std::size_t i = 0; i < got; ++i) {
            const char c = buf[i];
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') {
                first = from + i;
                return false;
            }
        }
        if (got < sizeof buf)
            return true;
        from += got;
    }
}

void cfg_text_file_t::start_at(uint64 offset)
{
    m_text = m_buf[m_cur].data();
    m_len = 0;
    m_next = offset;
}

int cfg_text_file_t::prepare_next(bool file_end)
{
    m_want = 0;
    if (file_end)
        return 0;
    const uint64 chunk_end = (m_next / m_chunk + 1) * m_chunk;
    m_want = std::size_t(std::min<uint64>(m_window, chunk_end - m_next));
    // Up to the length the file had when it was opened, and a byte more to find its end
    // there: the buffer of a small file stays small.
    if (m_next <= m_length && m_length - m_next < m_want)
        m_want = std::size_t(m_length - m_next + 1);
    // Room in front for the rest of the current text, which is not known yet: most
    // rests are a part of one line; a longer one is moved in later.
    m_room = std::max<std::size_t>(std::size_t(64) << 10, std::min<std::size_t>(m_len, m_window));
    if (!m_buf[1 - m_cur].reserve(m_room + m_want)) {
        release();
        return out_of_memory();
    }
    m_got.assign((m_want + k_piece_bytes - 1) / k_piece_bytes, 0);
    return int(m_got.size());
}

void cfg_text_file_t::read_piece(int piece)
{
    const std::size_t at = std::size_t(piece) * k_piece_bytes;
    const std::size_t n = std::min(k_piece_bytes, m_want - at);
    m_got[std::size_t(piece)] = read_at(m_next + at, m_buf[1 - m_cur].data() + m_room + at, n);
}

int cfg_text_file_t::finish_next(bool &file_end, bool &chunk_done, std::size_t &pos)
{
    if (file_end)
        return -1;
    // The pieces up to the first one cut short by the end of the file.
    std::size_t got = 0;
    for (std::size_t k = 0; k < m_got.size(); ++k) {
        got += m_got[k];
        if (m_got[k] < std::min(k_piece_bytes, m_want - k * k_piece_bytes))
            break;
    }
    cfg_big_buffer_t &next = m_buf[1 - m_cur];
    const std::size_t drop = std::min(pos, m_len);
    const std::size_t rest = m_len - drop;
    std::size_t start = 0;
    if (rest <= m_room) {
        start = m_room - rest;
    } else {
        // A line longer than the room: the new bytes move up behind it (the text grows,
        // doubling, up to about a chunk).
        const std::size_t need = rest + got;
        if (need > next.capacity() && !next.reserve(std::max(need, next.capacity() * 2), m_room + got)) {
            release();
            return out_of_memory();
        }
        std::memmove(next.data() + rest, next.data() + m_room, got);
    }
    if (rest > 0)
        std::memcpy(next.data() + start, m_text + drop, rest);
    m_cur = 1 - m_cur;
    m_text = next.data() + start;
    m_len = rest + got;
    pos = 0;
    m_next += got;
    file_end = got < m_want;
    chunk_done = file_end || m_next % m_chunk == 0;
    return static_cast<int>(got);
}

int cfg_text_file_t::read(bool &file_end, bool &chunk_done, std::size_t &pos)
{
    const int pieces = prepare_next(file_end);
    if (pieces < 0)
        return pieces;
    for (int k = 0; k < pieces; ++k)
        read_piece(k);
    return finish_next(file_end, chunk_done, pos);
}

void cfg_text_file_t::release()
{
    m_fd.reset();
    m_buf[0].release();
    m_buf[1].release();
    m_text = nullptr;
    m_len = 0;
}
