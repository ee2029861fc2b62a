#pragma once
#include <QObject>

#include <memory>

namespace kelvaro
{

class TF_Main;

// The main window as the program runs it: one at the start, and a new one
// after each 切换用户, whose start-up logs the next user in and gives him his
// menus, section and lists from the beginning. Each window whose start-up
// logged someone in gets its idle lock.
class WindowHost : public QObject
{
public:
    WindowHost();
    ~WindowHost() override;

    // A new main window, shown: its start-up runs, the login included.
    void Open();
    TF_Main* Window() const { return window_.get(); }

private:
    void Reopen();

    std::unique_ptr<TF_Main> window_;
};

} // namespace kelvaro
