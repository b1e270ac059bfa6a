#pragma once
// What the tests of the shell scripts share: a folder of its own per case, and files
// written and read whole (the scripts, the stand-in programs and what they record).
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

// The whole content of a file ("" when it cannot be read).
inline std::string script_file_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void script_put_file(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The file made executable, for a script or a stand-in of a program; whether it could be.
inline bool script_put_program(const std::string &path, const std::string &text)
{
    script_put_file(path, text);
    return chmod(path.c_str(), 0755) == 0;
}

// A new folder for case n of a table, in the working directory: its absolute path, as
// the scripts run from elsewhere; "" when it could not be made.
inline std::string script_case_dir(int n)
{
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return "";
    const std::string dir = std::string(cwd) + "/case" + std::to_string(n);
    return mkdir(dir.c_str(), 0755) == 0 ? dir : "";
}
