#pragma once
#include <string>

// The file a sample store held before a whole new content took its place, kept beside
// it ("..._aside.bin") until the content is kept with all that goes with it, or given up.
// It is set aside and put back by renames, which need no room on the disk and no second
// name of a file (which not every file system gives).
class lib_wv_aside_t
{
public:
    explicit lib_wv_aside_t(const std::string &store_path);
    // A content neither kept nor given up is given up: the old file goes back (and stays
    // aside should even that fail: it is never removed but by drop).
    ~lib_wv_aside_t();
    lib_wv_aside_t(const lib_wv_aside_t &) = delete;
    lib_wv_aside_t &operator=(const lib_wv_aside_t &) = delete;

    const std::string &store() const { return m_store; }
    // Puts the whole new content written to `scratch` (closed) in the store's place, its
    // old file set aside. False, the store's file as it was, when a rename failed or a
    // content is already aside. Should the old file not even get its name back, the new
    // content is removed and the old one comes back by copy (copy_back) before this
    // returns; where that fails too the store has an empty file and the old one is held.
    bool take(const std::string &scratch);
    // The new content is kept: the old file goes.
    void drop();
    // The old file back in the store's place, the new content removed. False when the
    // rename failed: the new content stays in place and the old file aside (held).
    bool put_back();
    // Where even that rename fails: the old file's content written into the store's own
    // file (over the new content, whose file has this one name, or into a new one), which
    // needs no rename onto the store's name; the old file goes once its content is whole
    // there. False when it is not (a full disk): the store's file is then emptied, never
    // left with a part of either content, and the old file stays aside (held).
    bool copy_back();
    // Whether a new content is in place with the old file aside.
    bool held() const { return m_held; }

private:
    std::string m_store;
    std::string m_path;
    bool m_held = false;
    // Whether the store had a file before the content took its place.
    bool m_had = false;
};
