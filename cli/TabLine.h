#pragma once
#include <QStringList>

namespace kelvaro
{

// Fields separated by tabs, ending the line; a tab or line break typed into
// a field would split it, so it reads as a blank.
QString TabLine(QStringList fields);

} // namespace kelvaro
