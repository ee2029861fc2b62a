#pragma once
// Text typed into a widget as a nurse types it.
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace kelvaro::test
{

// ASCII as key presses; Chinese arrives from the input method, one committed
// character at a time.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(c);
        QCoreApplication::sendEvent(widget, &commit);
    }
}

} // namespace kelvaro::test
