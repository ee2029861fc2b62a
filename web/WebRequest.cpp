#include "web/WebRequest.h"

namespace kelvaro
{

QString WebRequest::Cookie(const QString& name) const
{
    const QStringList pairs = Header(QStringLiteral("cookie")).split(u';');
    for (const QString& pair : pairs) {
        const qsizetype equals = pair.indexOf(u'=');
        if (equals > 0 && pair.left(equals).trimmed() == name)
            return pair.mid(equals + 1).trimmed();
    }
    return {};
}

} // namespace kelvaro
