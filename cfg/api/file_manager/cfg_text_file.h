#pragma once
#include "cfg_big_buffer.h"
#include "lib_file_io.h"
#include "lib_types.h"

#include <cstddef>
#include <string>
#include <vector>

// Opens a waveform file for reading. A folder is refused (on some systems it opens, and
// would read as an empty file). On failure `error` gets the reason (errno).
lib_fd_t cfg_open_source(const std::string &path, int &error);

// A text file read as the waveform readers see it: in logical chunks of `chunk` bytes
// from the start of the file (the first chunk holds everything the header searches look
// at; the readers end the data at a line that outgrows a chunk), each taken in windows
// of a few megabytes so that memory stays small and is reused, the unconsumed rest of a
// window kept in front of the next. Two buffers take turns, so that the next window can
// be read, piece by piece on any threads, while the current one is collected. The
// buffers go back to the system with the object.
class cfg_text_file_t
{
public:
    cfg_text_file_t(std::size_t chunk, std::size_t window);
    cfg_text_file_t(const cfg_text_file_t &) = delete;
    cfg_text_file_t &operator=(const cfg_text_file_t &) = delete;

    // False when the file cannot be opened; open_error() then tells why (errno).
    bool open(const std::string &path);
    int open_error() const { return m_error; }
    // Tells one opening from every other in the process (0 before the first).
    uint64 serial() const { return m_serial; }
    // Looks through the first chunk: `head` gets the start of the file up to the end of
    // every line the searches of the first chunk look at (the first line, and the first
    // line holding each of `keys`), so that they find there what they would find in the
    // whole chunk; the whole chunk when one of those lines has no end in it. Returns the
    // length of the first chunk, or -9 when memory runs out.
    long long read_head(const char *const *keys, std::size_t key_count, std::string &head);
    // The text starts anew at this file offset (pos 0 is that byte).
    void start_at(uint64 offset);
    // Drops the text before pos (pos becomes 0) and appends the next window, which never
    // runs past the end of a chunk; sets file_end at the end of the file and chunk_done
    // when the text reaches the end of a chunk (or of the file). The bytes read, -1 when
    // file_end was already set, or -9 (the text emptied) when memory runs out.
    int read(bool &file_end, bool &chunk_done, std::size_t &pos);
    // The same in three steps: prepare_next gives the number of pieces of the next
    // window (0 when file_end is set, -9 when memory runs out), read_piece reads one of
    // them (from any thread, each once), and finish_next then does the rest of read.
    int prepare_next(bool file_end);
    // The bytes the pieces of the next window ask for (0 when prepare_next gave none).
    std::size_t next_size() const { return m_want; }
    void read_piece(int piece);
    int finish_next(bool &file_end, bool &chunk_done, std::size_t &pos);

    const char *data() const { return m_text; }
    std::size_t size() const { return m_len; }
    std::size_t chunk() const { return m_chunk; }
    // The window size, made to split a chunk evenly.
    std::size_t window() const { return m_window; }
    // The file offset of a position in the text.
    uint64 offset_of(std::size_t pos) const { return m_next - m_len + pos; }
    // The line, counted from 1, that the byte at a file offset stands in.
    uint64 line_at(uint64 offset) const;
    // Whether the file holds nothing but blanks (spaces, tabs, line ends) from a file
    // offset to its end; when not, `first` gets the offset of the first other byte.
    bool blank_from(uint64 offset, uint64 &first) const;
    // Reads up to n bytes at the file offset into `to`; the bytes read.
    std::size_t read_at(uint64 offset, char *to, std::size_t n) const;
    // Closes the file and frees the buffers.
    void release();

private:
    const std::size_t m_chunk;
    const std::size_t m_window;
    lib_fd_t m_fd;
    int m_error = 0;
    uint64 m_serial = 0;
    cfg_big_buffer_t m_buf[2];
    int m_cur = 0;             // the buffer that holds the text
    const char *m_text = nullptr;
    std::size_t m_len = 0;
    uint64 m_next = 0;         // file offset of the next byte to read
    uint64 m_length = 0;       // the file's length when it was opened (unknown: the most)
    // The window being read into the other buffer, after room for the current rest.
    std::size_t m_want = 0;
    std::size_t m_room = 0;
    std::vector<std::size_t> m_got; // bytes each piece read
};
