#pragma once

// Real write failures for tests of the safe save: the kernel refuses the write,
// no code of ours is replaced.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

namespace lorvex::test {

// While it lives, writing a file past `limit` bytes fails with EFBIG ("File too
// large"), for any user and without special rights.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldSignal = std::signal(SIGXFSZ, SIG_IGN); // the error instead of the signal
        rlimit lim = FOld;
        lim.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldSignal);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit FOld{};
    void (*FOldSignal)(int) = SIG_DFL;
};

// A 64 KB tmpfs mounted on a temporary folder. Mounting needs rights a test
// run does not always have: Mounted() tells, and the test skips itself.
class TSmallDisk
{
public:
    TSmallDisk()
    {
        if (FDir.isValid())
            FMounted = ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0,
                               "size=64k,mode=0777") == 0;
    }
    ~TSmallDisk()
    {
        if (FMounted)
            ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk &) = delete;
    TSmallDisk &operator=(const TSmallDisk &) = delete;

    bool Mounted() const { return FMounted; }
    QString Path(const QString &name) const { return FDir.filePath(name); }

    // Fills the rest of the disk with a file of its own; true when it is full.
    bool Fill() const
    {
        QFile f(Path(QStringLiteral("filler")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(1024, 'x');
        for (int i = 0; i < 1024; ++i) {
            if (f.write(block) != block.size())
                return true;
        }
        return false;
    }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};

} // namespace lorvex::test
