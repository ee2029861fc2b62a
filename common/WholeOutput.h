#pragma once
#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

namespace kelvaro
{

// What a command or an export writes, checked to its end. A file is written
// beside its target, its owner's alone (0600) whatever the umask, and renamed
// into place only when every byte is on disk: a failed write leaves an
// earlier file of that name as it was and no partial file. Without a path
// the bytes go to the standard output, flushed, and any failure counts.
class WholeOutput
{
public:
    explicit WholeOutput(const QString& path);
    WholeOutput(const WholeOutput&) = delete;
    WholeOutput& operator=(const WholeOutput&) = delete;

    // False with the reason when the target cannot be written at all.
    bool Open(QString* error = nullptr);
    // Appends; once a write has failed, the rest are not tried.
    bool Write(const QByteArray& bytes);
    // The device, for writers that take one (images, PDF).
    QIODevice& device();
    // Puts the file in place or flushes the standard output; false with the
    // reason when any byte did not arrive.
    bool Finish(QString* error = nullptr);

private:
    bool Fail(QString* error);

    QString path_;
    QSaveFile file_;
    QFile standardOutput_;
    bool failed_ = false; // a write fell short
    QString reason_;      // why, as the system said
};

// `bytes` to `path` (to the standard output when empty) as WholeOutput writes them.
bool WriteWholeOutput(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace kelvaro
