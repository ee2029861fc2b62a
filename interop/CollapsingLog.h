#pragma once
#include <QString>

#include <functional>

namespace kelvaro
{

// Writes log lines, but a line the same as the one before is only counted:
// a sender that repeats one fault a million times costs two lines, the
// fault and how often it came again. The count is written before the next
// other line, and at the latest when the log ends.
class CollapsingLog
{
public:
    using Writer = std::function<void(const QString& line)>;
    explicit CollapsingLog(Writer write);
    ~CollapsingLog();
    CollapsingLog(const CollapsingLog&) = delete;
    CollapsingLog& operator=(const CollapsingLog&) = delete;

    void Write(const QString& line);
    // Writes the count of repeats, if any, and forgets the line before.
    void Flush();

private:
    Writer write_;
    QString last_;
    qint64 repeats_ = 0;
};

} // namespace kelvaro
