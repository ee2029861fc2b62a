#pragma once
// File modes as a shell user's umask makes them.
#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace kelvaro::test
{

// The umask of a usual login (022) while the guard lives; the test's own afterwards.
class UsualUmask
{
public:
    UsualUmask() : saved_(::umask(022)) {}
    ~UsualUmask() { ::umask(saved_); }
    UsualUmask(const UsualUmask&) = delete;
    UsualUmask& operator=(const UsualUmask&) = delete;

private:
    mode_t saved_;
};

// The permission bits of `path` (not followed when a link); -1 when it is missing.
inline int Mode(const QString& path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

} // namespace kelvaro::test
